#pragma once

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <deque>
#include <functional>

// Answers the modal windows a test provokes, in the order they come up, from inside the
// modal loops that run them. A modal window that comes up with no answer waiting is
// noted and dismissed, so an unexpected question fails the test instead of hanging it.
class ModalAnswerer : public QObject {
 public:
  ModalAnswerer() {
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start(5);
  }

  template <typename Window>
  void Expect(std::function<void(Window*)> answer) {
    m_answers.push_back([answer](QWidget* widget) {
      Window* window = qobject_cast<Window*>(widget);
      if (window == nullptr) {
        return false;
      }
      answer(window);
      return true;
    });
  }

  // Class names of the windows that came up with no answer waiting, or of another kind than
  // the answer expected.
  const QStringList& unexpected() const { return m_unexpected; }
  bool allAnswered() const { return m_answers.empty(); }

 private:
  void poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
      return;
    }
    for (const QPointer<QWidget>& seen : m_seen) {
      if (seen == modal) {
        return;
      }
    }
    m_seen.append(modal);
    // The answer runs after this timer's slot has returned: an answer that opens another
    // modal window (a file dialog asking before overwriting) must not block the polling.
    QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(modal)] {
      if (window != nullptr) {
        answer(window);
      }
    });
  }

  void answer(QWidget* modal) {
    if (!m_answers.empty()) {
      auto answer = std::move(m_answers.front());
      m_answers.pop_front();
      if (answer(modal)) {
        return;
      }
    }
    m_unexpected << QString::fromLatin1(modal->metaObject()->className());
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  }

  QTimer m_timer;
  std::deque<std::function<bool(QWidget*)>> m_answers;
  QList<QPointer<QWidget>> m_seen;
  QStringList m_unexpected;
};

// Every window a test opened is gone: no top-level window is visible, and no dialog or
// main window outlives the test.
inline void VerifyNoWindowLeft() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    const QByteArray name = widget->metaObject()->className();
    QVERIFY2(!widget->isVisible(), name.constData());
    QVERIFY2(qobject_cast<QDialog*>(widget) == nullptr, name.constData());
    QVERIFY2(qobject_cast<QMainWindow*>(widget) == nullptr, name.constData());
  }
}
