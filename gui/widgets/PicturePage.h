#pragma once

class QLabel;
class QLayout;
class QWidget;

// The start wizard's page and the end sheet's page share one arrangement: the keyboard
// picture down the left edge, in a sunken frame, and the page's own controls beside it.
// `pageWidth` and `pageHeight` are the page's least size and `gap` the space between the
// picture and `content`, all in dialog units of the page's font. Picture and controls stand
// in a scroll area that fills the page, so that a page on a screen smaller than it scrolls.
// Gives the picture, which the page's layout holds, for a page that puts something else in
// its place.
QLabel* LayOutBesideKeyboardPicture(QWidget& page, int pageWidth, int pageHeight, int gap,
                                    QLayout* content);
