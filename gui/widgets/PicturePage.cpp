#include "gui/widgets/PicturePage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "gui/pictures/KeyboardPicture.h"
#include "gui/widgets/DialogUnits.h"
#include "gui/widgets/FittingScrollArea.h"

namespace {
// The page's controls keep this distance from its right edge.
constexpr int kRightMargin = 8;

}  // namespace

QLabel* LayOutBesideKeyboardPicture(QWidget& page, int pageWidth, int pageHeight, int gap,
                                    QLayout* content) {
  const DialogUnits units(page.font());
  // The controls stand on a sheet of their own inside the page: on a screen too small for
  // the page (a laptop at twice the pixels) the page is no larger than the screen and its
  // controls scroll, rather than run off the screen's edge.
  auto* scroller = new CFittingScrollArea;
  auto* sheet = new QWidget;
  scroller->setWidget(sheet);
  auto* outer = new QHBoxLayout(&page);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroller);

  auto* picture = new QLabel;
  picture->setPixmap(KeyboardPicture());
  picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  picture->setFixedSize(picture->sizeHint());
  picture->setAccessibleName(QObject::tr("Keyboard"));

  // The page's least size is a spacer under the controls' row, not a minimum set on the
  // sheet: one set there would let the scroll area squeeze the row below what it needs.
  auto* grid = new QGridLayout(sheet);
  grid->setContentsMargins(0, 0, 0, 0);
  const QSize least = units.size(pageWidth, pageHeight);
  grid->addItem(
      new QSpacerItem(least.width(), least.height(), QSizePolicy::Minimum, QSizePolicy::Minimum), 0,
      0);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, units.x(kRightMargin), 0);
  row->addWidget(picture, 0, Qt::AlignTop);
  row->addSpacing(units.x(gap));
  row->addLayout(content);
  grid->addLayout(row, 0, 0);
  return picture;
}
