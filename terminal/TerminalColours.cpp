#include "terminal/TerminalColours.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace pellimore {
namespace {

struct Rgb {
  int red;
  int green;
  int blue;
};

// Red is in the lowest byte of a Colour and blue in the third, the reverse of the usual 0xRRGGBB.
Rgb ToRgb(Colour colour) {
  return {static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
          static_cast<int>((colour >> 16) & 0xFF)};
}

int DistanceSquared(Rgb a, Rgb b) {
  const int dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
  return dr * dr + dg * dg + db * db;
}

// The six levels of each axis of the xterm colour cube.
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};
constexpr int kCubeStart = 16;
constexpr int kGreyStart = 232;
constexpr int kGreySteps = 24;
constexpr int kGreyFirstLevel = 8;
constexpr int kGreyLevelStep = 10;

// WCAG 2: the relative luminance of a colour, and the contrast of two, from 1 to 21.
double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Colour colour) {
  const Rgb rgb = ToRgb(colour);
  return 0.2126 * Linear(rgb.red) + 0.7152 * Linear(rgb.green) + 0.0722 * Linear(rgb.blue);
}

// The lighter colour goes on top, so the order of the arguments does not matter. White and black
// give 1.05 / 0.05 = 21, equal colours give 1.
double ContrastRatio(Colour a, Colour b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast that body text needs to read easily (WCAG 2, level AA).
constexpr double kBodyTextContrast = 4.5;

int NearestCubeLevel(int value) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kCubeLevels[i] - value) < std::abs(kCubeLevels[best] - value)) {
      best = i;
    }
  }
  return best;
}

constexpr Rgb kAnsi[16] = {
    {0, 0, 0},     {205, 0, 0},     {0, 205, 0},     {205, 205, 0},   {0, 0, 238}, {205, 0, 205},
    {0, 205, 205}, {229, 229, 229}, {127, 127, 127}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {92, 92, 255}, {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

}  // namespace

ColourDepth DepthFor(int colours, bool directColour) {
  if (directColour && colours >= 0x1000000) {
    return ColourDepth::kDirect;
  }
  if (colours >= 256) {
    return ColourDepth::kPalette256;
  }
  if (colours >= 16) {
    return ColourDepth::kPalette16;
  }
  if (colours >= 8) {
    return ColourDepth::kPalette8;
  }
  return ColourDepth::kMonochrome;
}

// A null pointer, as getenv gives for an unset variable, counts as no. The match is exact,
// including case.
bool AnnouncesTrueColour(const char* colorterm) {
  return colorterm != nullptr &&
         (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
}

// Choosing each channel by itself gives the nearest cube entry, because the squared distance is a
// sum over the channels. For (128, 128, 128) the cube offers 102, level 135 at distance 147, and
// the grey ramp 244, an exact match, which wins. A tie goes to the cube. Numbers below 16 are left
// out, as terminals commonly let the user recolour them.
int NearestXterm256(Colour colour) {
  const Rgb rgb = ToRgb(colour);
  const int r = NearestCubeLevel(rgb.red), g = NearestCubeLevel(rgb.green),
            b = NearestCubeLevel(rgb.blue);
  const int cube = kCubeStart + 36 * r + 6 * g + b;
  const int cubeDistance = DistanceSquared(rgb, {kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]});

  int grey = 0;
  int greyDistance = std::numeric_limits<int>::max();
  for (int i = 0; i < kGreySteps; ++i) {
    const int level = kGreyFirstLevel + kGreyLevelStep * i;
    const int distance = DistanceSquared(rgb, {level, level, level});
    if (distance < greyDistance) {
      greyDistance = distance;
      grey = kGreyStart + i;
    }
  }
  return greyDistance < cubeDistance ? grey : cube;
}

int NearestAnsi(Colour colour, int count) {
  const Rgb rgb = ToRgb(colour);
  int best = 0;
  for (int i = 1; i < count && i < 16; ++i) {
    if (DistanceSquared(rgb, kAnsi[i]) < DistanceSquared(rgb, kAnsi[best])) {
      best = i;
    }
  }
  return best;
}

// A number outside the palette, such as the -1 of a monochrome terminal, gives black.
Colour PaletteColour(int number) {
  if (number < 0 || number >= kGreyStart + kGreySteps) {
    return 0;
  }
  if (number < kCubeStart) {
    const Rgb ansi = kAnsi[number];
    return RgbColour(ansi.red, ansi.green, ansi.blue);
  }
  if (number < kGreyStart) {
    // Takes apart 36 * r + 6 * g + b: number 102 leaves 86, which gives the indices 2, 2 and 2,
    // level 135 in each channel.
    const int cube = number - kCubeStart;
    return RgbColour(kCubeLevels[cube / 36], kCubeLevels[(cube / 6) % 6], kCubeLevels[cube % 6]);
  }
  const int level = kGreyFirstLevel + kGreyLevelStep * (number - kGreyStart);
  return RgbColour(level, level, level);
}

namespace {

// A colour already given to another text, and how far from it (squared, in RGB) the new
// colour is to stand: as far as the two colours asked for stand apart.
struct Apart {
  int number;
  int distance;
};

// The nearest palette colour to `text` that keeps its contrast against `background`,
// passing over the colours in `taken`, and those nearer to them than asked, while a
// readable colour is left without them.
int ReadableColourNumber(Colour text, Colour background, ColourDepth depth,
                         std::initializer_list<Apart> taken) {
  int first = 0;
  int end = 0;
  switch (depth) {
    case ColourDepth::kPalette256:
      first = kCubeStart;
      end = kGreyStart + kGreySteps;
      break;
    case ColourDepth::kPalette16:
      end = 16;
      break;
    case ColourDepth::kPalette8:
      end = 8;
      break;
    case ColourDepth::kDirect:
    case ColourDepth::kMonochrome:
      return TerminalColourNumber(text, depth);
  }
  const Colour shownBackground = PaletteColour(TerminalColourNumber(background, depth));
  const double wanted = std::min(ContrastRatio(text, background), kBodyTextContrast);
  const Rgb rgb = ToRgb(text);
  int best = -1;
  int bestFree = -1;
  int bestApart = -1;
  int bestDistance = std::numeric_limits<int>::max();
  int bestFreeDistance = std::numeric_limits<int>::max();
  int bestApartDistance = std::numeric_limits<int>::max();
  for (int number = first; number < end; ++number) {
    const Colour candidate = PaletteColour(number);
    if (ContrastRatio(candidate, shownBackground) < wanted) {
      continue;
    }
    const int distance = DistanceSquared(rgb, ToRgb(candidate));
    if (distance < bestDistance) {
      best = number;
      bestDistance = distance;
    }
    bool free = true;
    bool apart = true;
    for (const Apart& other : taken) {
      free = free && other.number != number;
      apart =
          apart && other.number != number &&
          DistanceSquared(ToRgb(candidate), ToRgb(PaletteColour(other.number))) >= other.distance;
    }
    if (free && distance < bestFreeDistance) {
      bestFree = number;
      bestFreeDistance = distance;
    }
    if (apart && distance < bestApartDistance) {
      bestApart = number;
      bestApartDistance = distance;
    }
  }
  if (bestApart >= 0) {
    return bestApart;
  }
  if (bestFree >= 0) {
    return bestFree;
  }
  return best >= 0 ? best : TerminalColourNumber(text, depth);
}

}  // namespace

int TextColourNumber(Colour text, Colour background, ColourDepth depth) {
  return ReadableColourNumber(text, background, depth, {});
}

TypingColourNumbers TypingTextColours(Colour background, Colour source, Colour good, Colour bad,
                                      ColourDepth depth) {
  TypingColourNumbers numbers;
  numbers.background = TerminalColourNumber(background, depth);
  numbers.source = TextColourNumber(source, background, depth);
  // Colours that were the same stay the same: only a palette that merges different colours
  // is asked for another one.
  // Correct text is told from the text still to type by colour alone, so the two stand at
  // least as far apart as the colours asked for; the wrong text also has its underline.
  const auto apart = [](Colour a, Colour b) { return DistanceSquared(ToRgb(a), ToRgb(b)); };
  numbers.good = good == source ? numbers.source
                                : ReadableColourNumber(good, background, depth,
                                                       {{numbers.source, apart(good, source)}});
  numbers.bad = bad == good     ? numbers.good
                : bad == source ? numbers.source
                                : ReadableColourNumber(bad, background, depth,
                                                       {{numbers.source, 0}, {numbers.good, 0}});
  return numbers;
}

int TerminalColourNumber(Colour colour, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kDirect: {
      const Rgb rgb = ToRgb(colour);
      // Swaps the byte order: a Colour of 0x0000FF, pure red, becomes 0xFF0000.
      return (rgb.red << 16) | (rgb.green << 8) | rgb.blue;
    }
    case ColourDepth::kPalette256:
      return NearestXterm256(colour);
    case ColourDepth::kPalette16:
      return NearestAnsi(colour, 16);
    case ColourDepth::kPalette8:
      return NearestAnsi(colour, 8);
    case ColourDepth::kMonochrome:
      break;
  }
  return -1;
}

}  // namespace pellimore
