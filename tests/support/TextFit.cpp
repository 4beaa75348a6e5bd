/*
 * Walks the child widgets of a window and sets the room each text needs against the room it has,
 * collecting every shortfall in pixels. FindClippedTexts gives the window to a Finder, whose Run
 * picks the children to look at and whose Check sends each to the measure for its kind. Except for
 * charts, scroll areas and kinds not listed there, a widget then also goes to CheckCutByParent,
 * which looks at the widgets around it. Sizes, fonts and styles are read as they stand, so the
 * window must be laid out before the call.
 */
#include "tests/support/TextFit.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <algorithm>
#include <cmath>

namespace pellimore::test_support {

namespace {

// QLineEdit keeps this much between its frame and its text on either side.
constexpr int kLineEditTextMargin = 2;
// The common style draws a combo box's text this far inside its edit field, on either side.
constexpr int kComboTextMargin = 1;
// Between an icon and the text beside it, as the styles draw a button's or a box's icon.
constexpr int kIconSpacing = 4;
// A chart's text item keeps this much at either end of its text.
constexpr int kChartTextMargin = 4;
// A text shown in the report is cut to this many characters.
constexpr int kReportedLength = 60;

// Gives a reader enough to find the widget, as in "QLabel 'hint' in SettingsPage". The climb ends
// at the first ancestor with a useful object name, a class that is not Qt's, or the window;
// unnamed plain containers on the way are passed over.
QString Named(const QWidget& widget) {
  QString name = QString::fromLatin1(widget.metaObject()->className());
  if (!widget.objectName().isEmpty()) {
    name += QStringLiteral(" '%1'").arg(widget.objectName());
  }
  for (const QWidget* up = widget.parentWidget(); up != nullptr; up = up->parentWidget()) {
    // Qt's widget classes begin with Q, so a class name that does not is taken for one of the
    // program's.
    const bool ours = !QByteArray(up->metaObject()->className()).startsWith('Q');
    // Names beginning with "qt_" are ones Qt gives to its internal widgets, and they would not
    // help to find the place.
    if (!up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_"))) {
      name += QStringLiteral(" in %1 '%2'")
                  .arg(QString::fromLatin1(up->metaObject()->className()), up->objectName());
      break;
    }
    if (ours || up->isWindow()) {
      name += QStringLiteral(" in %1").arg(QString::fromLatin1(up->metaObject()->className()));
      break;
    }
  }
  return name;
}

// Collects the findings of one pass over one window. It keeps only a reference to the window,
// which must outlive it, and m_found is not emptied, so each pass needs a new Finder.
class Finder {
 public:
  explicit Finder(const QWidget& window) : m_window(window) {}

  QList<ClippedText> Run() {
    for (const QWidget* widget : m_window.findChildren<QWidget*>()) {
      // findChildren also returns widgets inside child dialogs and other windows of their own,
      // which the first test leaves out. isVisibleTo asks whether a widget would show if the
      // window did, so the window itself may still be hidden.
      if (widget->window() != &m_window || !widget->isVisibleTo(&m_window) ||
          widget->width() <= 0 || widget->height() <= 0) {
        continue;
      }
      Check(*widget);
    }
    return m_found;
  }

 private:
  // Takes the plain difference between need and room, so the checks can call it without testing
  // first: zero or less means that the text fits. givesWay names the direction in which room is
  // lacking, and is left empty for everything but dock titles, axis titles and scrolled contents.
  void Short(const QWidget& widget, const QString& text, const QString& where, int shortfall,
             std::optional<Qt::Orientation> givesWay = std::nullopt) {
    if (shortfall > 0) {
      m_found.append({.widget = Named(widget),
                      .text = WithoutMnemonic(text).left(kReportedLength),
                      .where = where,
                      .shortfall = shortfall,
                      .givesWay = givesWay});
    }
  }

  // qobject_cast accepts subclasses too, so a class derived from QLabel is measured as a label. A
  // widget of a kind not listed is never reported, and a new kind needs a branch here. It also
  // needs one in ShownText if being cut by its parent should count.
  void Check(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
      CheckLabel(*label);
    } else if (const auto* push = qobject_cast<const QPushButton*>(&widget)) {
      CheckPushButton(*push);
    } else if (qobject_cast<const QCheckBox*>(&widget) != nullptr ||
               qobject_cast<const QRadioButton*>(&widget) != nullptr) {
      CheckIndicatorButton(*static_cast<const QAbstractButton*>(&widget));
    } else if (const auto* tool = qobject_cast<const QToolButton*>(&widget)) {
      CheckToolButton(*tool);
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
      CheckLineEdit(*edit);
    } else if (const auto* box = qobject_cast<const QComboBox*>(&widget)) {
      CheckComboBox(*box);
    } else if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
      CheckGroupBox(*group);
    } else if (const auto* tabs = qobject_cast<const QTabBar*>(&widget)) {
      CheckTabBar(*tabs);
    } else if (const auto* header = qobject_cast<const QHeaderView*>(&widget)) {
      CheckHeader(*header);
    } else if (const auto* bar = qobject_cast<const QMenuBar*>(&widget)) {
      CheckMenuActions(*bar, bar->actions(), [bar](QAction* a) { return bar->actionGeometry(a); });
    } else if (const auto* menu = qobject_cast<const QMenu*>(&widget)) {
      CheckMenuActions(*menu, menu->actions(),
                       [menu](QAction* a) { return menu->actionGeometry(a); });
    } else if (const auto* dock = qobject_cast<const QDockWidget*>(&widget)) {
      CheckDockTitle(*dock);
    } else if (const auto* chart = qobject_cast<const QChartView*>(&widget)) {
      CheckAxisTitles(*chart);
      return;
    } else if (const auto* scroller = qobject_cast<const QScrollArea*>(&widget)) {
      CheckScrolled(*scroller);
      return;
    } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget)) {
      // The vertical scroll bar of a QPlainTextEdit counts lines, so one step is a line's height
      // in pixels. That of a QTextEdit counts pixels already, hence the 1 below.
      CheckUnscrolledText(*plain, plain->toPlainText(), plain->fontMetrics().lineSpacing());
    } else if (const auto* rich = qobject_cast<const QTextEdit*>(&widget)) {
      CheckUnscrolledText(*rich, rich->toPlainText(), 1);
    } else {
      return;
    }
    CheckCutByParent(widget);
  }

  // A widget partly outside the widget it stands in is cut off there, whatever its text.
  // Up to the nearest scrolled viewport: what scrolls can be scrolled to.
  void CheckCutByParent(const QWidget& widget) {
    // Stays in the widget's own coordinates throughout, while offset grows into the widget's
    // position within the ancestor at hand. A label 100 wide at x = 250 in a parent 300 wide sees
    // that parent as -250 to 49, keeps 0 to 49 and is 50 short.
    QRect shown = widget.rect();
    QPoint offset(0, 0);
    const QWidget* child = &widget;
    for (const QWidget* up = widget.parentWidget(); up != nullptr; up = up->parentWidget()) {
      // The viewport is recognised from its parent, the scroll area, and the climb stops before
      // clipping to it. What lies beyond a QScrollArea's viewport is reported once by
      // CheckScrolled, not again for each widget inside.
      const auto* area = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
      if (area != nullptr && area->viewport() == up) {
        break;
      }
      offset += child->pos();
      shown = shown.intersected(up->rect().translated(-offset));
      // The window is clipped to, but not passed: its own position is relative to the screen or to
      // another window and must not enter offset.
      if (up == &m_window || up->isWindow()) {
        break;
      }
      child = up;
    }
    const QString text = ShownText(widget);
    if (text.isEmpty()) {
      return;
    }
    // A widget wholly outside leaves an empty rectangle, so its full width and height are
    // reported.
    Short(widget, text, QStringLiteral("width, cut by the widget around it"),
          widget.width() - shown.width());
    Short(widget, text, QStringLiteral("height, cut by the widget around it"),
          widget.height() - shown.height());
  }

  // Gives the one text a widget stands for, or an empty string, which keeps CheckCutByParent
  // silent. Tab bars, headers, menus and text boxes end up there. So does a line edit showing only
  // its placeholder, although CheckLineEdit does measure that.
  static QString ShownText(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
      return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
      return button->text();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
      return edit->displayText();
    }
    if (const auto* box = qobject_cast<const QComboBox*>(&widget)) {
      return box->currentText();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
      return group->title();
    }
    if (const auto* dock = qobject_cast<const QDockWidget*>(&widget)) {
      return dock->windowTitle();
    }
    return QString();
  }

  // Measures the text in the way the label would draw it, as rich text through a QTextDocument or
  // as plain text through font metrics, and compares both width and height with the contents less
  // margin and indent.
  void CheckLabel(const QLabel& label) {
    const QString text = label.text();
    if (text.isEmpty() || !label.pixmap().isNull() || label.movie() != nullptr) {
      return;
    }
    QRect room = label.contentsRect();
    room.adjust(label.margin(), label.margin(), -label.margin(), -label.margin());
    // A negative indent, the default, leaves the amount to the label, and nothing is taken off for
    // it here. Only the width of the room matters below, so it makes no difference on which side
    // the indent is taken.
    if (label.indent() > 0) {
      room.adjust(label.indent(), 0, 0, 0);
    }
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    QSize needed;
    if (rich) {
      QTextDocument document;
      document.setDefaultFont(label.font());
      // A QTextDocument otherwise keeps a margin of its own around the text, which would make
      // every rich label seem to need more than it does.
      document.setDocumentMargin(0);
      document.setHtml(text);
      // Without a text width the document breaks lines only where the text does, as a label
      // without word wrap shows it. With one, the ideal width passes the room only when something
      // in the text cannot be broken.
      if (label.wordWrap()) {
        document.setTextWidth(room.width());
      }
      // The document measures in fractions of a pixel; rounding up keeps a text that needs 80.2
      // from passing in 80.
      needed = QSize(static_cast<int>(std::ceil(document.idealWidth())),
                     static_cast<int>(std::ceil(document.size().height())));
    } else {
      // A label treats "&" as a shortcut mark only when it has a buddy. Without one, the character
      // is drawn and must be counted in the width.
      const int flags = label.buddy() != nullptr ? Qt::TextShowMnemonic : 0;
      const QFontMetrics metrics(label.font());
      // The wrapped measure is given the real width and practically endless height, so that the
      // rectangle can grow downwards by as many lines as the text takes.
      needed = label.wordWrap() ? metrics
                                      .boundingRect(QRect(0, 0, room.width(), QWIDGETSIZE_MAX),
                                                    flags | Qt::TextWordWrap, text)
                                      .size()
                                : metrics.size(flags, text);
    }
    // A word longer than the line is cut; a sentence that wraps onto more lines than the
    // label is high loses its last ones.
    Short(label, text, QStringLiteral("width"), needed.width() - room.width());
    Short(label, text, QStringLiteral("height"), needed.height() - room.height());
    // Asks the label itself as well, for its whole height rather than the room inside it. A label
    // that is too low can therefore appear twice, under two different descriptions.
    if (label.wordWrap()) {
      Short(label, text, QStringLiteral("height for its width"),
            label.heightForWidth(label.width()) - label.height());
    }
  }

  // The room an icon takes from the text beside it: 16 pixels wide gives 20, and no icon gives 0,
  // without the spacing.
  static int IconWidth(const QIcon& icon, const QSize& size) {
    return icon.isNull() ? 0 : size.width() + kIconSpacing;
  }

  void CheckPushButton(const QPushButton& button) {
    const QString text = button.text();
    if (text.isEmpty()) {
      return;
    }
    // The button's initStyleOption is protected, so the option is filled by hand. It has to match
    // the button's real state, since the style works out the contents rectangle from it.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = text;
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    option.features = QStyleOptionButton::None;
    // A style may keep a strip around a button that is or can become the default one, which leaves
    // less room for the text.
    if (button.autoDefault() || button.isDefault()) {
      option.features |= QStyleOptionButton::AutoDefaultButton;
    }
    if (button.isDefault()) {
      option.features |= QStyleOptionButton::DefaultButton;
    }
    if (button.menu() != nullptr) {
      option.features |= QStyleOptionButton::HasMenu;
    }
    if (button.isFlat()) {
      option.features |= QStyleOptionButton::Flat;
    }
    const QStyle* style = button.style();
    // The text stands inside the frame with the style's button margin about it, as the
    // button's own size from its contents allows.
    const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, &button);
    const QSize textSize = button.fontMetrics().size(Qt::TextShowMnemonic, text);
    int needed = textSize.width() + IconWidth(option.icon, option.iconSize);
    if (button.menu() != nullptr) {
      needed += style->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button);
    }
    // With a room of 80, a margin of 6, a text of 60 and an icon of 16, the need is 80 against 74,
    // so the button is 6 short. The margin is taken off the width only.
    Short(button, text, QStringLiteral("width"), needed - (room.width() - margin));
    Short(button, text, QStringLiteral("height"), textSize.height() - room.height());
  }

  // Serves check boxes and radio buttons alike. The contents rectangle from the style already
  // leaves out the box or the dot, so only the icon and the text are added up.
  void CheckIndicatorButton(const QAbstractButton& button) {
    const QString text = button.text();
    if (text.isEmpty()) {
      return;
    }
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = text;
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    const bool check = qobject_cast<const QCheckBox*>(&button) != nullptr;
    const QRect room = button.style()->subElementRect(
        check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, &button);
    const QSize textSize = button.fontMetrics().size(Qt::TextShowMnemonic, text);
    Short(button, text, QStringLiteral("width"),
          textSize.width() + IconWidth(option.icon, option.iconSize) - room.width());
    Short(button, text, QStringLiteral("height"), textSize.height() - room.height());
  }

  void CheckToolButton(const QToolButton& button) {
    // These buttons show no text, so nothing of it can be cut. Under the follow-style setting a
    // button with an icon is taken to show the icon alone, and one without an icon is still
    // measured.
    if (button.text().isEmpty() || button.toolButtonStyle() == Qt::ToolButtonIconOnly ||
        (button.toolButtonStyle() == Qt::ToolButtonFollowStyle && !button.icon().isNull())) {
      return;
    }
    // A tool button asks for no more than its text and icon need.
    Short(button, button.text(), QStringLiteral("width"),
          button.sizeHint().width() - button.width());
    Short(button, button.text(), QStringLiteral("height"),
          button.sizeHint().height() - button.height());
  }

  void CheckLineEdit(const QLineEdit& edit) {
    // A combo box's field is the combo box's to check, with its items.
    if (qobject_cast<const QComboBox*>(edit.parentWidget()) != nullptr) {
      return;
    }
    // An empty field shows its placeholder, which can be cut just as well. displayText is what is
    // on the screen, so a password is measured as its masking characters.
    const QString text = edit.displayText().isEmpty() ? edit.placeholderText() : edit.displayText();
    if (text.isEmpty()) {
      return;
    }
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    // A field without a frame has no line for the style to take off, and a width other than 0
    // would make its room too small.
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit.isReadOnly()) {
      option.state |= QStyle::State_ReadOnly;
    }
    QRect room = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    room = room.marginsRemoved(edit.textMargins());
    // The margin lies on both sides: contents 100 wide leave 96 for the text.
    const int available = room.width() - 2 * kLineEditTextMargin;
    Short(edit, text, QStringLiteral("width"),
          edit.fontMetrics().horizontalAdvance(text) - available);
    Short(edit, text, QStringLiteral("height"), edit.fontMetrics().height() - room.height());
  }

  void CheckComboBox(const QComboBox& box) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    option.frame = box.hasFrame();
    option.currentText = box.currentText();
    option.currentIcon = box.itemIcon(box.currentIndex());
    option.iconSize = box.iconSize();
    option.subControls = QStyle::SC_All;
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, &box);
    // An editable box shows its text in a line edit, so the margin of a line edit applies instead
    // of the one the style uses.
    const int margin = box.isEditable() ? kLineEditTextMargin : kComboTextMargin;
    const int available = field.width() - 2 * margin;
    const QFontMetrics metrics = box.fontMetrics();
    const auto needed = [&](int index) {
      return metrics.horizontalAdvance(box.itemText(index)) +
             IconWidth(box.itemIcon(index), box.iconSize());
    };
    if (!box.currentText().isEmpty()) {
      // Text typed into an editable box may match no item; findText then gives -1 and the text is
      // measured without an icon.
      const int current = box.findText(box.currentText());
      const int width =
          current >= 0 ? needed(current) : metrics.horizontalAdvance(box.currentText());
      Short(box, box.currentText(), QStringLiteral("width"), width - available);
    }
    // Any item can become the current one, and shows in the same field then.
    int worst = -1;
    // Only the widest item is kept, so a box gives one finding for its list and not one for each
    // item. Among equally wide items the first stays, and an empty box leaves worst at -1.
    for (int index = 0; index < box.count(); ++index) {
      if (worst < 0 || needed(index) > needed(worst)) {
        worst = index;
      }
    }
    // The current item has been measured above, so it is not reported a second time.
    if (worst >= 0 && worst != box.currentIndex()) {
      Short(box, box.itemText(worst), QStringLiteral("width, as the current item"),
            needed(worst) - available);
    }
    Short(box, box.currentText(), QStringLiteral("height"), metrics.height() - field.height());
  }

  void CheckGroupBox(const QGroupBox& group) {
    if (group.title().isEmpty()) {
      return;
    }
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = group.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (group.isCheckable()) {
      option.subControls |= QStyle::SC_GroupBoxCheckBox;
    }
    option.features = group.isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    // The style places the title as long as its text is: past the box's edge, it is cut.
    const QRect title = group.style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxLabel, &group);
    const QRect inside = group.rect();
    // A centred or right-aligned title can also run out on the left, so the worse of the two sides
    // counts. In a box 200 wide the last pixel is 199, and a title ending at 219 is 20 short.
    Short(group, group.title(), QStringLiteral("width"),
          std::max(title.right() - inside.right(), inside.left() - title.left()));
  }

  void CheckTabBar(const QTabBar& bar) {
    // Tabs above or below their page run across. On the other shapes the text runs along the
    // height of the tab, so its length is set against the height of the room.
    const bool across =
        bar.shape() == QTabBar::RoundedNorth || bar.shape() == QTabBar::RoundedSouth ||
        bar.shape() == QTabBar::TriangularNorth || bar.shape() == QTabBar::TriangularSouth;
    for (int index = 0; index < bar.count(); ++index) {
      if (!bar.isTabVisible(index) || bar.tabText(index).isEmpty()) {
        continue;
      }
      QStyleOptionTab option;
      option.initFrom(&bar);
      option.rect = bar.tabRect(index);
      option.text = bar.tabText(index);
      option.icon = bar.tabIcon(index);
      option.iconSize = bar.iconSize();
      option.shape = bar.shape();
      const QRect room = bar.style()->subElementRect(QStyle::SE_TabBarTabText, &option, &bar);
      const int needed = bar.fontMetrics().size(Qt::TextShowMnemonic, option.text).width();
      // Tabs are counted from 0, so "tab 0" is the first, and hidden tabs keep their numbers.
      const QString where = QStringLiteral("tab %1").arg(index);
      Short(bar, option.text, where, needed - (across ? room.width() : room.height()));
      // A tab beyond the bar's edge is out of sight until the bar is scrolled.
      const QRect tab = bar.tabRect(index);
      // Independent of the check above: a tab can be wide enough for its text and still end at 230
      // in a bar whose last pixel is 199, which makes it 31 short.
      Short(bar, option.text, where + QStringLiteral(", beyond the bar"),
            across ? tab.right() - bar.rect().right() : tab.bottom() - bar.rect().bottom());
    }
  }

  void CheckHeader(const QHeaderView& header) {
    const QAbstractItemModel* model = header.model();
    if (model == nullptr) {
      return;
    }
    // The view draws a section's title bold while its column is selected, and sizes
    // sections for that.
    QFont bold = header.font();
    bold.setBold(true);
    // A horizontal header has one section for each column of the model, a vertical one a section
    // for each row. Sections are the model's numbers, so one that the user has moved is still
    // reported under its own.
    const int count = header.orientation() == Qt::Horizontal
                          ? model->columnCount(header.rootIndex())
                          : model->rowCount(header.rootIndex());
    for (int section = 0; section < count; ++section) {
      if (header.isSectionHidden(section)) {
        continue;
      }
      const QString text = model->headerData(section, header.orientation()).toString();
      if (text.isEmpty()) {
        continue;
      }
      QStyleOptionHeader option;
      option.initFrom(&header);
      option.section = section;
      option.text = text;
      option.orientation = header.orientation();
      option.textAlignment = header.defaultAlignment();
      option.fontMetrics = QFontMetrics(bold);
      // The sort arrow shares the section with the title, so the style must know of it to ask for
      // enough room. SortDown is set whichever way the column is sorted.
      if (header.isSortIndicatorShown() && header.sortIndicatorSection() == section) {
        option.sortIndicator = QStyleOptionHeader::SortDown;
      }
      const QSize needed =
          header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header);
      // The size of a section runs along the header: a width for columns, a height for rows. The
      // need is therefore taken in the same direction.
      const int size = header.sectionSize(section);
      Short(header, text, QStringLiteral("section %1").arg(section),
            (header.orientation() == Qt::Horizontal ? needed.width() : needed.height()) - size);
    }
  }

  // Shared by menu bars and menus. Each has an actionGeometry, but QWidget, their common base, has
  // none, so the caller passes in the call.
  template <typename Geometry>
  void CheckMenuActions(const QWidget& menu, const QList<QAction*>& actions, Geometry geometry) {
    for (QAction* action : actions) {
      if (!action->isVisible() || action->isSeparator() || action->text().isEmpty()) {
        continue;
      }
      // An action the menu has no room for is given no place in it (a menu bar moves it to
      // its extension), or a place past its edge.
      const QRect place = geometry(action);
      const int needed = menu.fontMetrics().size(Qt::TextShowMnemonic, action->text()).width();
      // An empty place has no edge to compare, so the full width of the text is given as the
      // shortfall and the edge check is skipped.
      if (place.isEmpty()) {
        Short(menu, action->text(), QStringLiteral("width, no room at all"), needed);
        continue;
      }
      Short(menu, action->text(), QStringLiteral("width, past the edge"),
            place.right() - menu.rect().right());
    }
  }

  void CheckDockTitle(const QDockWidget& dock) {
    // With a title bar widget of its own, a dock does not draw this title. The extent of the title
    // bar is read from where the held widget begins, so a dock that holds nothing cannot be
    // measured.
    if (dock.titleBarWidget() != nullptr || dock.isFloating() || dock.windowTitle().isEmpty() ||
        dock.widget() == nullptr) {
      return;
    }
    const bool upright = dock.features().testFlag(QDockWidget::DockWidgetVerticalTitleBar);
    const QRect content = dock.widget()->geometry();
    QStyleOptionDockWidget option;
    option.initFrom(&dock);
    option.title = dock.windowTitle();
    // These flags tell the style which buttons the title bar carries, and so how much of the band
    // is left for the title.
    option.closable = dock.features().testFlag(QDockWidget::DockWidgetClosable);
    option.movable = dock.features().testFlag(QDockWidget::DockWidgetMovable);
    option.floatable = dock.features().testFlag(QDockWidget::DockWidgetFloatable);
    option.verticalTitleBar = upright;
    // The title bar is the band the dock keeps beside or above what it holds.
    option.rect = upright ? QRect(0, 0, content.left(), dock.height())
                          : QRect(0, 0, dock.width(), content.top());
    // In a dock 300 wide whose contents begin at y = 24, the band is 300 by 24 and the title runs
    // along the 300. An upright bar lies to the left of the contents, and there the title runs
    // along the height.
    const QRect room =
        dock.style()->subElementRect(QStyle::SE_DockWidgetTitleBarText, &option, &dock);
    const int needed = dock.fontMetrics().horizontalAdvance(option.title);
    Short(dock, option.title, QStringLiteral("title"),
          needed - (upright ? room.height() : room.width()),
          upright ? Qt::Vertical : Qt::Horizontal);
  }

  // A chart titles each axis along it and elides a title longer than the plot, less the
  // margin its text item keeps at either end.
  void CheckAxisTitles(const QChartView& view) {
    const QChart* chart = view.chart();
    if (chart == nullptr) {
      return;
    }
    const QRectF plot = chart->plotArea();
    for (const QAbstractAxis* axis : chart->axes()) {
      if (!axis->isVisible() || !axis->isTitleVisible() || axis->titleText().isEmpty()) {
        continue;
      }
      const int needed = QFontMetrics(axis->titleFont()).horizontalAdvance(axis->titleText()) +
                         2 * kChartTextMargin;
      const qreal along = axis->orientation() == Qt::Vertical ? plot.height() : plot.width();
      // A title of 192 needs 200 with its margins. A plot 199.6 long is rounded down to 199,
      // because part of a pixel is no room, and the title is 1 short.
      Short(view, axis->titleText(), QStringLiteral("axis title"),
            needed - static_cast<int>(std::floor(along)),
            axis->orientation() == Qt::Vertical ? Qt::Vertical : Qt::Horizontal);
    }
  }

  void CheckScrolled(const QScrollArea& area) {
    if (area.widget() == nullptr) {
      return;
    }
    const QString text = QStringLiteral("(contents of %1)").arg(Named(*area.widget()));
    // The maximum of a QScrollArea's scroll bar is how far its contents reach past the viewport:
    // contents 500 high in a view of 420 give 80, and contents that fit give 0.
    const int across = area.horizontalScrollBar()->maximum();
    const int down = area.verticalScrollBar()->maximum();
    if (across > 0) {
      // Added directly instead of through Short, which would cut the text built above to
      // kReportedLength characters.
      m_found.append({.widget = Named(area),
                      .text = text,
                      .where = QStringLiteral("width, scrolled out of sight"),
                      .shortfall = across,
                      .givesWay = Qt::Horizontal});
    }
    if (down > 0) {
      m_found.append({.widget = Named(area),
                      .text = text,
                      .where = QStringLiteral("height, scrolled out of sight"),
                      .shortfall = down,
                      .givesWay = Qt::Vertical});
    }
  }

  // A text box without scroll bars shows what fits and no more.
  void CheckUnscrolledText(const QAbstractScrollArea& area, const QString& text, int stepPixels) {
    if (text.isEmpty()) {
      return;
    }
    if (area.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
      // The bar keeps its range even when it is never shown, so its maximum tells how much is
      // hidden: 3 lines at 18 pixels each give 54. The two directions are judged separately, each
      // by its own policy.
      Short(area, text, QStringLiteral("height, with no scroll bar"),
            area.verticalScrollBar()->maximum() * stepPixels);
    }
    if (area.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
      Short(area, text, QStringLiteral("width, with no scroll bar"),
            area.horizontalScrollBar()->maximum());
    }
  }

  // A reference, not a copy: Run also compares its address with each widget's window to tell this
  // window's widgets from those of others.
  const QWidget& m_window;
  QList<ClippedText> m_found;
};

}  // namespace

// Turns button or menu text into what is seen on the screen: "&File" gives "File" and "Save &&
// quit" gives "Save & quit". A single "&" at the very end is dropped.
QString WithoutMnemonic(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&')) {
      // The length is tested first, so the character after a final "&" is never read. Stepping
      // over the second of a pair keeps it from starting a new mark: "&&&Open" gives "&Open".
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
        shown += QLatin1Char('&');
        ++i;
      }
      continue;
    }
    shown += text[i];
  }
  return shown;
}

// Each call measures anew and keeps nothing from the one before. An empty list means that none of
// the checks found a shortfall.
QList<ClippedText> FindClippedTexts(const QWidget& window) {
  return Finder(window).Run();
}

// Gives one line for each finding, such as QLabel 'hint': "Name" 12 px short in width. An empty
// list gives an empty string.
QString DescribeClippedTexts(const QList<ClippedText>& clipped) {
  QStringList lines;
  for (const ClippedText& one : clipped) {
    lines << QStringLiteral("%1: \"%2\" %3 px short in %4")
                 .arg(one.widget, one.text)
                 .arg(one.shortfall)
                 .arg(one.where);
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace pellimore::test_support
