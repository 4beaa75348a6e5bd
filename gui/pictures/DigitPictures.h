#pragma once

#include <QImage>
#include <QPixmap>
#include <array>

// The seven-segment pictures of the gauge bar's clock and error count, drawn by the program:
// red segments on black, each lit segment dark red with a bright red edge.
inline constexpr int kDigitPictureWidth = 30;
inline constexpr int kDigitPictureHeight = 51;
inline constexpr int kColonPictureWidth = 13;
inline constexpr int kColonPictureHeight = 51;

// Picture `index` of a digit: 0 to 9 show that digit, 10 (kBlankDigit) shows no segment lit.
// Any other index shows none either.
QImage DigitImage(int index);

// The clock's colon, lit (two red squares) or dark (all black).
QImage ColonImage(bool lit);

// The thirteen pictures, drawn once and shared by every display that shows them.
class CDigitPictures {
 public:
  CDigitPictures();

  // The picture of `index` (0 to 10); an index outside that range gives the blank digit.
  const QPixmap& Digit(int index) const;
  const QPixmap& Colon(bool lit) const { return lit ? m_colon : m_blankColon; }

 private:
  std::array<QPixmap, 11> m_digits;
  QPixmap m_colon;
  QPixmap m_blankColon;
};
