#pragma once

// The X client headers the benchmark uses, in one place. Xlib defines `Status` as a macro for
// int, which would rename the program's own Status class wherever both are seen; it is taken
// back here, after every X header that needs it.

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#undef Status
