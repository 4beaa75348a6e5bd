/*
 * Answers a screen reader's questions about the typing view from the view's current state: the
 * exercise, the caret, the typed text and where characters stand. Install registers a factory with
 * Qt, which calls it when an accessible interface for a view is first wanted. The object it makes
 * keeps no copy of the text but asks the view afresh. Requests to select, move the caret or scroll
 * do nothing.
 */
#include "gui/typing/TypingViewAccessible.h"

#include <algorithm>

#include "gui/typing/PellimoreView.h"

namespace {

// A null result leaves the object to other factories and to Qt's own interfaces; Qt takes
// ownership of the one returned.
QAccessibleInterface* CreateTypingViewAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String("CPellimoreView") && object != nullptr) {
    return new CTypingViewAccessible(static_cast<CPellimoreView*>(object));
  }
  return nullptr;
}

}  // namespace

void CTypingViewAccessible::Install() {
  // The static's initialiser runs once, so repeated calls register the factory only once.
  static const bool installed = [] {
    QAccessible::installFactory(CreateTypingViewAccessible);
    return true;
  }();
  (void)installed;
}

CTypingViewAccessible::CTypingViewAccessible(CPellimoreView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

CPellimoreView* CTypingViewAccessible::view() const {
  return static_cast<CPellimoreView*>(widget());
}

void* CTypingViewAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) {
    // The cast matters: the text interface is the second base, so its address differs from that of
    // the object, and a void pointer cannot be adjusted later.
    return static_cast<QAccessibleTextInterface*>(this);
  }
  return QAccessibleWidget::interface_cast(type);
}

QString CTypingViewAccessible::text(QAccessible::Text kind) const {
  if (kind == QAccessible::Value) {
    return view()->TypedText();
  }
  return QAccessibleWidget::text(kind);
}

QAccessible::State CTypingViewAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.editable = true;
  state.multiLine = true;
  state.selectableText = false;
  return state;
}

// The exercise is typed, never selected: there is no selection to give or to set.
void CTypingViewAccessible::selection(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = 0;
}

int CTypingViewAccessible::selectionCount() const {
  return 0;
}

void CTypingViewAccessible::addSelection(int, int) {}

void CTypingViewAccessible::removeSelection(int) {}

void CTypingViewAccessible::setSelection(int, int, int) {}

int CTypingViewAccessible::cursorPosition() const {
  return view()->CaretOffset();
}

// The caret moves only by typing.
void CTypingViewAccessible::setCursorPosition(int) {}

QString CTypingViewAccessible::text(int startOffset, int endOffset) const {
  const QString whole = view()->ExerciseText();
  // Out-of-range offsets are cut to the text: of 10 characters, (7, 20) gives the last three, (4,
  // -1) runs from 4 to the end, and (6, 2) is empty because the end may not precede the start.
  const int start = std::clamp(startOffset, 0, static_cast<int>(whole.size()));
  const int end = endOffset < 0 ? static_cast<int>(whole.size())
                                : std::clamp(endOffset, start, static_cast<int>(whole.size()));
  return whole.mid(start, end - start);
}

int CTypingViewAccessible::characterCount() const {
  return static_cast<int>(view()->ExerciseText().size());
}

QRect CTypingViewAccessible::characterRect(int offset) const {
  const QRect local = view()->CharacterRect(offset);
  if (local.isNull()) {
    return {};
  }
  // The view measures in its viewport, the screen reader in screen pixels; only the corner needs
  // mapping. offsetAtPoint maps the other way.
  return QRect(view()->viewport()->mapToGlobal(local.topLeft()), local.size());
}

int CTypingViewAccessible::offsetAtPoint(const QPoint& point) const {
  return view()->OffsetAt(view()->viewport()->mapFromGlobal(point));
}

void CTypingViewAccessible::scrollToSubstring(int, int) {}

QString CTypingViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = offset;
  *endOffset = offset;
  return {};
}
