#pragma once

// The wide-character curses interface (get_wch, add_wch, cchar_t) of ncursesw.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>
