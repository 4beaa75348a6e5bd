#include "gui/widgets/PicturePage.h"

#include <QHBoxLayout>
#include <QLabel>

#include "gui/pictures/KeyboardPicture.h"
#include "gui/widgets/DialogUnits.h"

namespace {
// The page's controls keep this distance from its right edge.
constexpr int kRightMargin = 8;
}  // namespace

QLabel* LayOutBesideKeyboardPicture(QWidget& page, int pageWidth, int pageHeight, int gap,
                                    QLayout* content) {
  const DialogUnits units(page.font());
  page.setMinimumSize(units.size(pageWidth, pageHeight));

  auto* picture = new QLabel;
  picture->setPixmap(KeyboardPicture());
  picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  picture->setFixedSize(picture->sizeHint());
  picture->setAccessibleName(QStringLiteral("Keyboard"));

  auto* row = new QHBoxLayout(&page);
  row->setContentsMargins(0, 0, units.x(kRightMargin), 0);
  row->addWidget(picture, 0, Qt::AlignTop);
  row->addSpacing(units.x(gap));
  row->addLayout(content);
  return picture;
}
