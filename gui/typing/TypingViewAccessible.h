#pragma once

#include <QAccessibleWidget>

class CPellimoreView;

// What a screen reader finds in the typing view: editable text whose text is the exercise,
// whose caret is where the next character is typed, and whose value is what has been typed
// so far. The view announces each typed character as inserted text and each Backspace as
// removed text.
class CTypingViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit CTypingViewAccessible(CPellimoreView* view);

  // Makes every typing view offer this interface; called before the first view is made,
  // since an interface once made for a widget is kept for the widget's life.
  static void Install();

  void* interface_cast(QAccessible::InterfaceType type) override;
  QString text(QAccessible::Text kind) const override;
  QAccessible::State state() const override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  CPellimoreView* view() const;
};
