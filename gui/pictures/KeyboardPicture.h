#pragma once

#include <QPixmap>

// The tall picture of keyboard keys down the left of the start wizard and the end sheet,
// drawn by the program: kKeyboardPictureWidth x kKeyboardPictureHeight pixels.
inline constexpr int kKeyboardPictureWidth = 208;
inline constexpr int kKeyboardPictureHeight = 341;

QPixmap KeyboardPicture();
