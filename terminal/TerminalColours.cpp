#include "terminal/TerminalColours.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace pellimore {
namespace {

struct Rgb {
  int red;
  int green;
  int blue;
};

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

int NearestCubeLevel(int value) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kCubeLevels[i] - value) < std::abs(kCubeLevels[best] - value))
      best = i;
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
  if (directColour && colours >= 0x1000000)
    return ColourDepth::kDirect;
  if (colours >= 256)
    return ColourDepth::kPalette256;
  if (colours >= 16)
    return ColourDepth::kPalette16;
  if (colours >= 8)
    return ColourDepth::kPalette8;
  return ColourDepth::kMonochrome;
}

bool AnnouncesTrueColour(const char* colorterm) {
  return colorterm != nullptr &&
         (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
}

int NearestXterm256(Colour colour) {
  const Rgb rgb = ToRgb(colour);
  const int r = NearestCubeLevel(rgb.red), g = NearestCubeLevel(rgb.green),
            b = NearestCubeLevel(rgb.blue);
  const int cube = kCubeStart + 36 * r + 6 * g + b;
  const int cubeDistance = DistanceSquared(rgb, {kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]});

  int grey = 0;
  int greyDistance = std::numeric_limits<int>::max();
  for (int i = 0; i < kGreySteps; ++i) {
    const int level = 8 + 10 * i;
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
    if (DistanceSquared(rgb, kAnsi[i]) < DistanceSquared(rgb, kAnsi[best]))
      best = i;
  }
  return best;
}

int TerminalColourNumber(Colour colour, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kDirect: {
      const Rgb rgb = ToRgb(colour);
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
