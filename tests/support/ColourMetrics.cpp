/*
 * Turns packed colours into numbers that tests can compare. A colour is split into its channels
 * and the sRGB gamma is undone; luminance and contrast stop there with a weighted sum, while
 * lightness and colour difference go on through XYZ to CIELAB. Simulated colour blindness comes
 * between those two steps, on the linear values. Nothing is kept between calls, so they can come
 * in any order.
 */
#include "tests/support/ColourMetrics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pellimore::test_support {
namespace {

using Vector = std::array<double, 3>;
using Matrix = std::array<Vector, 3>;

// Linear RGB to what a protanope or deuteranope sees, in linear RGB.
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
// Linear sRGB to CIE XYZ, and the D65 white.
constexpr Matrix kToXyz = {{{0.4124564, 0.3575761, 0.1804375},
                            {0.2126729, 0.7151522, 0.0721750},
                            {0.0193339, 0.1191920, 0.9503041}}};
constexpr Vector kWhite = {0.95047, 1.0, 1.08883};

double Linear(int channel) {
  const double c = channel / 255.0;
  // The curve is a straight line near black and a power above it: channel 128 gives c = 0.502 and
  // about 0.216 linear, so half the channel value is far less than half the light.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Vector LinearRgb(Colour colour) {
  return {Linear(static_cast<int>(colour & 0xFF)), Linear(static_cast<int>((colour >> 8) & 0xFF)),
          Linear(static_cast<int>((colour >> 16) & 0xFF))};
}

Vector Times(const Matrix& m, const Vector& v) {
  Vector out{};
  for (std::size_t i = 0; i < 3; ++i) {
    out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  }
  return out;
}

Vector Lab(const Vector& linearRgb) {
  const Vector xyz = Times(kToXyz, linearRgb);
  auto f = [](double t) {
    constexpr double kDelta = 6.0 / 29.0;
    // The cube root is infinitely steep at zero, so below (6/29)^3, about 0.0089, a straight line
    // takes over. Black gives t = 0 and f = 4/29, hence L* = 116 * 4/29 - 16 = 0.
    return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0 / 29.0;
  };
  const double fx = f(xyz[0] / kWhite[0]), fy = f(xyz[1] / kWhite[1]), fz = f(xyz[2] / kWhite[2]);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

Vector Seen(Colour colour, ColourVision vision) {
  Vector rgb = LinearRgb(colour);
  if (vision != ColourVision::kNormal) {
    rgb = Times(vision == ColourVision::kProtanopia ? kProtanopia : kDeuteranopia, rgb);
    for (double& c : rgb) {
      // The matrix rows can leave the range of a screen: pure green under kProtanopia gets a red
      // of 1.052583, which is cut to 1.
      c = std::clamp(c, 0.0, 1.0);
    }
  }
  return rgb;
}

}  // namespace

double RelativeLuminance(Colour colour) {
  const Vector rgb = LinearRgb(colour);
  return 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
}

double ContrastRatio(Colour a, Colour b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  // The added 0.05 keeps the divisor above zero for black; white on black gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double Lightness(Colour colour) {
  return Lab(LinearRgb(colour))[0];
}

double DeltaE(Colour a, Colour b, ColourVision vision) {
  const Vector la = Lab(Seen(a, vision)), lb = Lab(Seen(b, vision));
  return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

}  // namespace pellimore::test_support
