#pragma once

// Measures of how well colours read, for the tests of the colours the program ships: the
// WCAG contrast ratio, and the CIE 1976 colour difference as seen with normal vision or
// with one of the two common red-green colour blindnesses.

#include "settings/Settings.h"

namespace pellimore::test_support {

enum class ColourVision { kNormal, kProtanopia, kDeuteranopia };

// WCAG 2 relative luminance of an sRGB colour laid out 0x00BBGGRR, 0 (black) to 1 (white).
double RelativeLuminance(Colour colour);

// WCAG 2 contrast ratio, 1 to 21, the same whichever colour is the text.
double ContrastRatio(Colour a, Colour b);

// CIE L* (0 to 100) of the colour with normal vision.
double Lightness(Colour colour);

// CIE 1976 delta E (the distance in CIELAB, D65) between the two colours as they look with
// `vision`; dichromacy is simulated with the full-severity matrices of Machado, Oliveira and
// Fernandes (2009) on linear RGB.
double DeltaE(Colour a, Colour b, ColourVision vision);

}  // namespace pellimore::test_support
