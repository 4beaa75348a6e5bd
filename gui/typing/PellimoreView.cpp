#include "gui/typing/PellimoreView.h"

#include <QAccessible>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <algorithm>
#include <vector>

#include "gui/typing/GaugeBar.h"
#include "gui/typing/PellimoreDoc.h"
#include "gui/typing/TypingViewAccessible.h"
#include "gui/widgets/Announcer.h"
#include "gui/widgets/QtDrawingSurface.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "settings/Settings.h"
#include "view/TextDrawing.h"

#if PELLIMORE_HAVE_XCB
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#endif

namespace {

QString FromCp1252(const std::string& bytes) {
  return QString::fromStdString(pellimore::Cp1252ToUtf8(bytes));
}

constexpr int kTimerPeriodMs = 1000;
constexpr int kTab = 9;
// The room kept ahead of the caret is at most a third of the view's width.
constexpr int kCaretRoomDivisor = 3;

QRect ToQRect(const pellimore::Rect& r) {
  return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

pellimore::Rect ToRect(const QRect& r) {
  return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

// What a scroll of the contents by `moved` (as QWidget::scroll takes it) brings into `view`:
// the strips along the edges that the moved pixels left.
QRegion ExposedBy(const QRect& view, const QPoint& moved) {
  QRegion exposed;
  if (moved.y() < 0) {
    exposed += QRect(view.left(), view.bottom() + 1 + moved.y(), view.width(), -moved.y());
  } else if (moved.y() > 0) {
    exposed += QRect(view.left(), view.top(), view.width(), moved.y());
  }
  if (moved.x() < 0) {
    exposed += QRect(view.right() + 1 + moved.x(), view.top(), -moved.x(), view.height());
  } else if (moved.x() > 0) {
    exposed += QRect(view.left(), view.top(), moved.x(), view.height());
  }
  return exposed & view;
}

// Returns once the display server has handled everything the program has sent it: on X11 a
// round trip on the connection Qt draws through, so that what was flushed is on the screen.
// Elsewhere it returns at once.
void WaitForDisplayServer() {
#if PELLIMORE_HAVE_XCB
  // Other platforms (offscreen among them) may answer for X11 too, without a connection.
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
    return;
  }
  if (xcb_connection_t* connection = x11->connection()) {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  }
#endif
}

// Keys that are commands elsewhere (copy, paste, cut, undo, open, save, next pane) and type
// nothing in the view.
bool IsIgnoredShortcut(const QKeyEvent& event) {
  const int key = event.key();
  if (event.modifiers() & Qt::ControlModifier) {
    switch (key) {
      case Qt::Key_C:
      case Qt::Key_V:
      case Qt::Key_X:
      case Qt::Key_Z:
      case Qt::Key_O:
      case Qt::Key_S:
        return true;
      default:
        break;
    }
  }
  return key == Qt::Key_F6;
}

}  // namespace

CPellimoreView::CPellimoreView(CPellimoreDoc& document, const pellimore::CSettings& settings,
                               CGaugeBar& bar, QWidget* parent)
    : QAbstractScrollArea((CTypingViewAccessible::Install(), parent)),
      m_document(document),
      m_settings(settings),
      m_bar(bar),
      m_announcer(new CAnnouncer(this)),
      m_errorSoundOn(settings.sound) {
  setObjectName(QStringLiteral("typingView"));
  setAccessibleName(tr("Exercise"));
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  // Every pixel of the viewport is painted by the view itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // Dead keys and compose sequences are finished by the input method, which hands the
  // view the composed character.
  setAttribute(Qt::WA_InputMethodEnabled);
  m_timer.setInterval(kTimerPeriodMs);
  connect(&m_timer, &QTimer::timeout, this, &CPellimoreView::OnTimer);
}

QPoint CPellimoreView::scrollOffset() const {
  return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CPellimoreView::LayoutExercise() {
  m_timer.stop();
  // A fresh exercise is measured afresh: its caret has not been drawn yet.
  m_layout = {};
  QtDrawingSurface surface(nullptr, viewport(), {});
  pellimore::MeasureLineHeight(m_layout, surface, m_settings);
  m_documentWidth = pellimore::MeasureDocumentWidth(m_document.exercise(), surface);
  updateScrollRanges();
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
  viewport()->update();
  emit positionChanged();
  m_announcer->Announce(FromCp1252(std::string(
      pellimore::AnnounceStart(m_settings.speech, pellimore::PositionOf(m_document.exercise())))));
}

void CPellimoreView::updateScrollRanges() {
  const pellimore::LayoutSize size = pellimore::GetLayoutSize(m_document.exercise(), m_layout);
  const QSize visible = viewport()->size();
  // As wide as the text needs: when it fits, there is nothing to scroll sideways and no bar.
  horizontalScrollBar()->setRange(0, std::max(0, m_documentWidth - visible.width()));
  horizontalScrollBar()->setPageStep(visible.width());
  verticalScrollBar()->setRange(0, std::max(0, size.height - visible.height()));
  verticalScrollBar()->setPageStep(visible.height());
  verticalScrollBar()->setSingleStep(std::max(1, m_layout.lineHeight));
}

void CPellimoreView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollRanges();
  const pellimore::CTypingExercise& exercise = m_document.exercise();
  if (m_layout.lineHeight >= 0 && !exercise.finished()) {
    scrollToCaret();
  }
}

int CPellimoreView::currentLineScroll() const {
  const pellimore::CTypingExercise& exercise = m_document.exercise();
  const int lineHeight = m_layout.lineHeight;
  // The current line stands kTextTop pixels below the top edge, as far as the scroll range
  // allows; in a window too short for that margin and kLeastLines rows (a small screen at a
  // large scale), the margin gives way, and in one too short for a row the line being typed
  // still stays in sight.
  const int viewHeight = viewport()->height();
  const int topGap =
      std::clamp(std::min(viewHeight - kLeastLines * lineHeight, viewHeight - lineHeight - 1), 0,
                 pellimore::kTextTop);
  return pellimore::kTextTop - topGap + exercise.line() * lineHeight;
}

int CPellimoreView::linesInSight() const {
  const int lineHeight = m_layout.lineHeight;
  if (lineHeight <= 0) {
    return 0;
  }
  const int rowTop = pellimore::kTextTop + m_document.exercise().line() * lineHeight -
                     verticalScrollBar()->value();
  return std::max(0, (viewport()->height() - rowTop) / lineHeight);
}

void CPellimoreView::scrollToCaret() {
  verticalScrollBar()->setValue(currentLineScroll());
  followCaretSideways(caretX(measuringSurface()));
}

QtDrawingSurface CPellimoreView::measuringSurface() const {
  QtDrawingSurface surface(nullptr, viewport(), {});
  surface.SelectTextFont(m_settings.font_name, m_settings.font_size);
  return surface;
}

int CPellimoreView::caretX(const QtDrawingSurface& measure) const {
  // LocateCaret only measures; the surface it is given is a copy of the measuring one.
  QtDrawingSurface surface = measure;
  pellimore::TextLayout layout = m_layout;
  return pellimore::kTextLeft + pellimore::LocateCaret(m_document.exercise(), layout, surface).x;
}

QRect CPellimoreView::caretRectAt(int x, int line) const {
  const int lineHeight = std::max(m_layout.lineHeight, 0);
  return QRect(x - pellimore::kCaretSerifHalfWidth, pellimore::kTextTop + line * lineHeight,
               2 * pellimore::kCaretSerifHalfWidth + 1, lineHeight + 1);
}

QRegion CPellimoreView::keyChange(const pellimore::TypedKey& key, const QRect& oldCaret,
                                  int caretAt, const QtDrawingSurface& measure) const {
  const QRect newCaret = caretRectAt(caretAt, key.caretAfter.line);
  // Where the caret of a place stands across the document: the carets before and after the
  // key are known, any other place is measured along its typed row.
  const auto xAt = [&](pellimore::TextPlace place) {
    if (place == key.caretAfter) {
      return caretAt;
    }
    if (place == key.caretBefore) {
      return oldCaret.left() + pellimore::kCaretSerifHalfWidth;
    }
    const pellimore::CLineList& typedLines = m_document.exercise().typedLines();
    const std::string_view typed =
        place.line < typedLines.GetLineCount() ? typedLines.LineView(place.line) : "";
    const auto count = std::min(typed.size(), static_cast<std::size_t>(std::max(place.column, 0)));
    QtDrawingSurface surface = measure;
    return pellimore::kTextLeft +
           (count == 0 ? 0 : surface.GetTextExtent(typed.substr(0, count)).cx);
  };
  const int width = scrollOffset().x() + viewport()->width();
  const auto rowFrom = [&](int row, int left) {
    QRect rect = ToQRect(pellimore::RowRect(m_layout, row, width));
    rect.setLeft(left);
    return rect;
  };
  const int row = key.from.line;
  QRegion changed;
  switch (key.change) {
    case pellimore::TypedKey::Change::kNothing:
      return changed;
    case pellimore::TypedKey::Change::kCell: {
      // One rectangle over the cell and the caret that stood before it: one pass of the
      // drawing rules.
      const QRect cell =
          caretRectAt(xAt(key.from), row).united(caretRectAt(xAt({row, key.from.column + 1}), row));
      changed = QRegion(cell.united(oldCaret));
      break;
    }
    case pellimore::TypedKey::Change::kRows:
      changed = QRegion(rowFrom(row, caretRectAt(xAt(key.from), row).left()));
      if (key.lastLine > row) {
        changed += rowFrom(row + 1, 0).united(rowFrom(key.lastLine, 0));
      }
      changed += oldCaret;
      break;
  }
  return changed + newCaret;
}

void CPellimoreView::followCaretSideways(int caretX) {
  // Sideways the view follows the caret with a margin's room ahead of it, as it does
  // downwards; a caret past the widest source line (wrong wide characters) widens the
  // document to keep it in reach.
  const int visible = viewport()->width();
  const int room = std::min(pellimore::kTextLeft, visible / kCaretRoomDivisor);
  if (caretX + room > m_documentWidth) {
    m_documentWidth = caretX + room;
    updateScrollRanges();
  }
  QScrollBar* sideways = horizontalScrollBar();
  if (caretX + room > sideways->value() + visible) {
    sideways->setValue(caretX + room - visible);
  } else if (caretX - room < sideways->value()) {
    sideways->setValue(caretX - room);
  }
}

void CPellimoreView::scrollContentsBy(int dx, int dy) {
  // The pixels that stay in view move; only what comes into view is painted.
  viewport()->scroll(dx, dy);
}

bool CPellimoreView::focusNextPrevChild(bool) {
  // Tab is a character of the exercise, never a move to the next control.
  return false;
}

void CPellimoreView::keyPressEvent(QKeyEvent* event) {
  event->accept();
  if (IsIgnoredShortcut(*event) || (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
    return;
  }
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      OnChar(pellimore::kEnter);
      return;
    case Qt::Key_Escape:
      OnChar(pellimore::kEscape);
      return;
    case Qt::Key_Backspace:
      OnChar(pellimore::kBackspace);
      return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      OnChar(kTab);
      return;
    default:
      break;
  }
  // Delete, the arrows and the other keys that move or edit carry no character of their
  // own (Qt gives Delete the text DEL); only keys that stand for text type, and keys the
  // platform could not name but that bring text.
  if (event->key() >= Qt::Key_Escape && event->key() < Qt::Key_unknown) {
    return;
  }
  // Control with a letter types that letter's control code, whatever text the platform
  // attaches to it; control with any other key types nothing.
  if (event->modifiers() & Qt::ControlModifier) {
    if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
      OnChar(event->key() - Qt::Key_A + 1);
    }
    return;
  }
  typeText(event->text());
}

void CPellimoreView::inputMethodEvent(QInputMethodEvent* event) {
  event->accept();
  typeText(event->commitString());
}

QVariant CPellimoreView::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImCursorRectangle) {
    // The composition window opens at the caret.
    return ToQRect(pellimore::CaretRect(m_layout)).translated(viewport()->pos() - scrollOffset());
  }
  return QAbstractScrollArea::inputMethodQuery(query);
}

void CPellimoreView::typeText(const QString& text) {
  for (const char32_t ch : text.toUcs4()) {
    const int code = pellimore::UnicodeToCp1252(ch);
    if (code >= 0) {
      OnChar(code);
    }
  }
}

void CPellimoreView::OnChar(int code) {
  pellimore::Session& session = m_document.session();
  if (session.exercise().finished()) {
    return;
  }
  if (m_layout.lineHeight < 0) {
    // Typed before it was laid out: the rows need their spacing to scroll by.
    QtDrawingSurface surface(nullptr, viewport(), {});
    pellimore::MeasureLineHeight(m_layout, surface, m_settings);
    updateScrollRanges();
  }
  // Where the caret stood before this key: it is erased there by the repaint.
  const QRect oldCaret = ToQRect(pellimore::CaretRect(m_layout));

  // Only a screen reader, or whoever follows textTyped, needs the caret's offset: counting it
  // is a walk over the rows.
  const bool announce = QAccessible::isActive() ||
                        isSignalConnected(QMetaMethod::fromSignal(&CPellimoreView::textTyped));
  const int offsetBefore = announce ? CaretOffset() : 0;
  const pellimore::KeyWatch watch = pellimore::WatchKey(session.exercise());
  const pellimore::TypedKey key = session.Type(code);
  if (key.ended && key.change == pellimore::TypedKey::Change::kNothing) {
    // A key after a timed test's time: not typed, and the test is over.
    ShowEnded();
    emit exerciseEnded();
    return;
  }
  if (key.clockStarted) {
    m_timer.start();
  }

  // Only the cells the key changed and the caret on either side of them can differ from what
  // is shown: a repaint of everything would draw the same pixels there and cost many times as
  // much. They are painted at once, not at the next pass of the event loop, so the key shows
  // before anything else is done for it.
  const QtDrawingSurface measure = measuringSurface();
  const int caretAt = caretX(measure);
  const QPoint offset = scrollOffset();
  const QRegion changed = keyChange(key, oldCaret, caretAt, measure);

  // A key that moves to another line shows first where the view stands, as any key does, and
  // the view scrolls a row after it. The scroll moves most of the view's pixels in the X
  // server, which takes longer than the key's cells: sent at once, it would be handled with
  // them and hold the key back. So the key's cells are on the screen before the scroll is
  // sent; the frame between is the view as it stood, with the key in it, never a torn one.
  QScrollBar& scrollBar = *verticalScrollBar();
  const int scrollTo = std::clamp(currentLineScroll(), scrollBar.minimum(), scrollBar.maximum());
  const bool scrolls = scrollTo != scrollBar.value();
  viewport()->repaint(changed.translated(-offset));
  if (scrolls) {
    WaitForDisplayServer();
    // The scroll bar is drawn again once the rows are out, at the next pass of the event
    // loop: were it dirty now, the repaint below would draw it first.
    scrollBar.setUpdatesEnabled(false);
    scrollBar.setValue(scrollTo);
  }
  // Scrolling moves the pixels that stay in view and paints only the strip that comes in.
  followCaretSideways(caretAt);
  const QPoint moved = offset - scrollOffset();
  if (!moved.isNull()) {
    viewport()->repaint(ExposedBy(viewport()->rect(), moved));
  }
  if (scrolls) {
    scrollBar.setUpdatesEnabled(true);
  }
  const pellimore::GaugeFigures gauges = session.gauges();
  if (key.errorsChanged) {
    m_bar.ShowErrorCount(gauges.errorCount);
  }
  m_bar.SetProgress(gauges.progress);
  m_bar.SetAccuracy(gauges.accuracy);
  emit positionChanged();

  if (announce) {
    announceKey(code, offsetBefore);
  }
  speakKey(code, watch);

  if (key.ended) {
    ShowEnded();
    // The end sheet opens once this key has been handled, from the event loop.
    emit exerciseEnded();
  }
}

void CPellimoreView::announceKey(int code, int offsetBefore) {
  const int offset = CaretOffset();
  if (code == pellimore::kBackspace) {
    if (offset < offsetBefore) {
      const QString gone = ExerciseText().mid(offset, offsetBefore - offset);
      emit textTaken(offset, gone);
      QAccessibleTextRemoveEvent removed(this, offset, gone);
      QAccessible::updateAccessibility(&removed);
    }
  } else if (code != pellimore::kEscape) {
    const QChar typed = QtDrawingSurface::DisplayChar(
        static_cast<unsigned char>(code == pellimore::kEnter ? ' ' : code));
    emit textTyped(offsetBefore, QString(typed), offset);
    QAccessibleTextInsertEvent inserted(this, offsetBefore, QString(typed));
    QAccessible::updateAccessibility(&inserted);
    QAccessibleValueChangeEvent value(this, TypedText());
    QAccessible::updateAccessibility(&value);
  }
  QAccessibleTextCursorEvent caret(this, offset);
  QAccessible::updateAccessibility(&caret);
}

void CPellimoreView::speakKey(int code, const pellimore::KeyWatch& watch) {
  const pellimore::CTypingExercise& exercise = m_document.exercise();
  const pellimore::HeardKey heard = pellimore::HearKey(watch, code, exercise);
  if (heard.wrong && m_errorSoundOn) {
    m_errorSound.Play();
  }
  // Said after the key's pixels are on the screen; without a screen reader it is only kept.
  m_announcer->Announce(FromCp1252(
      pellimore::AnnounceAfterKey(m_settings.speech, heard, pellimore::PositionOf(exercise))));
}

void CPellimoreView::SpeakFigures() {
  m_announcer->Announce(QString::fromStdString(
      pellimore::AnnounceFiguresNow(m_document.exercise(), m_document.session().clockNow())));
}

void CPellimoreView::ToggleErrorSound() {
  m_errorSoundOn = !m_errorSoundOn;
  m_announcer->Announce(m_errorSoundOn ? tr("Error sound on") : tr("Error sound off"));
}

namespace {

QString JoinLines(const pellimore::CTypingExercise& exercise, bool typed) {
  QString text;
  const int rows = exercise.sourceLines().GetLineCount();
  for (int row = 0; row < rows; ++row) {
    if (row > 0) {
      text += QLatin1Char('\n');
    }
    if (typed && row >= exercise.typedLines().GetLineCount()) {
      break;
    }
    const std::string_view line =
        typed ? exercise.typedLines().LineView(row) : exercise.sourceLines().LineView(row);
    for (const char byte : line) {
      text += QtDrawingSurface::DisplayChar(static_cast<unsigned char>(byte));
    }
  }
  return text;
}

}  // namespace

QString CPellimoreView::ExerciseText() const {
  return JoinLines(m_document.exercise(), false);
}

QString CPellimoreView::TypedText() const {
  const pellimore::CTypingExercise& exercise = m_document.exercise();
  QString typed = JoinLines(exercise, true);
  // Up to the caret: the rows after it hold nothing typed yet.
  return typed.left(std::min<qsizetype>(typed.size(), CaretOffset()));
}

int CPellimoreView::rowOffset(int row) const {
  const pellimore::CTypingExercise& exercise = m_document.exercise();
  int offset = 0;
  const int rows = std::min(row, exercise.sourceLines().GetLineCount());
  for (int r = 0; r < rows; ++r) {
    offset += exercise.sourceLines().GetLineLength(r) + 1;
  }
  return offset;
}

int CPellimoreView::CaretOffset() const {
  const pellimore::CTypingExercise& exercise = m_document.exercise();
  const int rows = exercise.sourceLines().GetLineCount();
  if (exercise.line() >= rows) {
    return std::max(0, rowOffset(rows) - 1);
  }
  return rowOffset(exercise.line()) +
         std::min(exercise.column(), exercise.sourceLines().GetLineLength(exercise.line()));
}

QRect CPellimoreView::CharacterRect(int offset) const {
  const pellimore::CTypingExercise& exercise = m_document.exercise();
  const int rows = exercise.sourceLines().GetLineCount();
  int row = 0;
  while (row + 1 < rows && rowOffset(row + 1) <= offset) {
    ++row;
  }
  if (rows == 0 || offset < 0 || m_layout.lineHeight < 0) {
    return {};
  }
  const std::string_view line = exercise.sourceLines().LineView(row);
  const auto column = static_cast<std::size_t>(
      std::min<int>(offset - rowOffset(row), static_cast<int>(line.size())));
  QtDrawingSurface surface(nullptr, viewport(), {});
  surface.SelectTextFont(m_settings.font_name, m_settings.font_size);
  const int left = column == 0 ? 0 : surface.GetTextExtent(line.substr(0, column)).cx;
  const int width = column < line.size() ? surface.GetTextExtent(line.substr(column, 1)).cx : 1;
  return QRect(pellimore::kTextLeft + left, pellimore::kTextTop + row * m_layout.lineHeight, width,
               m_layout.lineHeight)
      .translated(-scrollOffset());
}

int CPellimoreView::OffsetAt(const QPoint& point) const {
  const pellimore::CTypingExercise& exercise = m_document.exercise();
  const int rows = exercise.sourceLines().GetLineCount();
  if (rows == 0 || m_layout.lineHeight <= 0) {
    return -1;
  }
  const QPoint at = point + scrollOffset();
  const int row = (at.y() - pellimore::kTextTop) / m_layout.lineHeight;
  if (at.y() < pellimore::kTextTop || row >= rows) {
    return -1;
  }
  const std::string_view line = exercise.sourceLines().LineView(row);
  QtDrawingSurface surface(nullptr, viewport(), {});
  surface.SelectTextFont(m_settings.font_name, m_settings.font_size);
  const std::vector<int> widths = surface.GetPrefixWidths(line);
  const int x = at.x() - pellimore::kTextLeft;
  std::size_t column = 0;
  while (column < line.size() && widths[column + 1] <= x) {
    ++column;
  }
  return rowOffset(row) + static_cast<int>(column);
}

void CPellimoreView::TextSizeChanged() {
  const pellimore::CTypingExercise& exercise = m_document.exercise();
  // The row spacing follows the new font; what is typed stays where it is in the text.
  m_layout.lineHeight = -1;
  QtDrawingSurface surface(nullptr, viewport(), {});
  pellimore::MeasureLineHeight(m_layout, surface, m_settings);
  m_documentWidth = pellimore::MeasureDocumentWidth(exercise, surface);
  updateScrollRanges();
  if (!exercise.finished()) {
    scrollToCaret();
  }
  viewport()->update();
}

void CPellimoreView::OnTimer() {
  pellimore::Session& session = m_document.session();
  // A timed test ends at zero, not at the tick after it: the last second is waited out to
  // the millisecond.
  if (m_timer.isActive() && session.TestTimeUp()) {
    ShowEnded();
    emit exerciseEnded();
    return;
  }
  if (session.exerciseKind() == pellimore::ExerciseKind::kTimedTest) {
    const pellimore::Tick left = session.TestTimeLeft();
    if (left > 0 && left < 1000) {
      QTimer::singleShot(static_cast<int>(left), this, &CPellimoreView::OnTimer);
    }
  }
  const pellimore::GaugeFigures gauges = m_document.session().gauges();
  m_bar.ShowClock(gauges.clockSeconds);
  m_bar.SetSpeed(gauges.speed);
}

void CPellimoreView::ShowEnded() {
  m_timer.stop();
  // A finished exercise has no caret; Stop ends it without a keystroke that would repaint.
  viewport()->update();
}

void CPellimoreView::paintEvent(QPaintEvent* event) {
  const pellimore::CTypingExercise& exercise = m_document.exercise();
  // Qt composes the paint in the window's backing store and shows it in one piece when the
  // paint is done, so the text never shows half drawn: a buffer of the view's own would only
  // add a copy of every pixel.
  QPainter painter(viewport());
  const QPoint offset = scrollOffset();
  painter.translate(-offset);
  // A line end asks for its rows and for the strip that scrolled into view, far apart: each
  // is painted as a clip box of its own, so the rows between them are not drawn for nothing.
  for (const QRect& rect : event->region()) {
    QtDrawingSurface surface(&painter, viewport(), ToRect(rect.translated(offset)));
    pellimore::PaintAll(exercise, m_layout, surface, m_settings);
  }
}
