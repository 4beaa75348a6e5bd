#pragma once

#include <cstdint>

#include "settings/Settings.h"

namespace pellimore {

// How many colours the terminal can show, best first.
enum class ColourDepth {
  kDirect,      // any 24-bit colour (a direct-colour terminal description)
  kPalette256,  // the xterm 256-colour palette
  kPalette16,   // the sixteen ANSI colours
  kPalette8,    // the eight ANSI colours
  kMonochrome,  // no colour at all
};

// Picks the depth from what the terminal description offers: its colour count and whether
// it takes direct (RGB) colour values.
ColourDepth DepthFor(int colours, bool directColour);

// True when COLORTERM announces 24-bit colour ("truecolor" or "24bit").
bool AnnouncesTrueColour(const char* colorterm);

// The terminal's colour number for a colour laid out 0x00BBGGRR: the packed 0xRRGGBB value
// for a direct-colour terminal, else the nearest colour of the palette (for 256 colours,
// of the 6x6x6 cube and the grey ramp, which unlike 0-15 have fixed values); -1 without
// colour.
int TerminalColourNumber(Colour colour, ColourDepth depth);

// The terminal's colour number for text of colour `text` on `background`: as
// TerminalColourNumber, but in a palette the nearest colour that keeps the contrast the two
// colours have, up to the 4.5:1 of body text, against the background as the palette shows
// it. The plain nearest colour can fall on the background's own colour, or near it.
int TextColourNumber(Colour text, Colour background, ColourDepth depth);

// The colour numbers of the typing view: its background, and its source, correct and wrong
// text, each keeping its contrast as TextColourNumber does. Where the palette has colours
// enough, the three texts also keep apart: the correct text takes another readable colour
// than the source, the wrong text another than both. All -1 without colour.
struct TypingColourNumbers {
  int background = -1;
  int source = -1;
  int good = -1;
  int bad = -1;
};
TypingColourNumbers TypingTextColours(Colour background, Colour source, Colour good, Colour bad,
                                      ColourDepth depth);

// The nearest entry of the xterm 256-colour palette among 16-255.
int NearestXterm256(Colour colour);

// The nearest of the first `count` (8 or 16) ANSI colours, taken at xterm's default values.
int NearestAnsi(Colour colour, int count);

// The colour (0x00BBGGRR) that the xterm palette shows for a colour number 0-255, the
// ANSI colours at xterm's default values; black for a number outside the palette.
Colour PaletteColour(int number);

}  // namespace pellimore
