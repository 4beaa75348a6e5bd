#pragma once

#include <QDialog>

class QPushButton;

// The question asked after a course was saved while the companion tutor is known:
// accepted ("Yes") hands the course to the companion, rejected ("No") does not.
class CLoadCourseDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CLoadCourseDialog(QWidget* parent = nullptr);
  ~CLoadCourseDialog() override;

  QPushButton* yesButton() const { return m_yes; }
  QPushButton* noButton() const { return m_no; }

 private:
  QPushButton* m_yes;
  QPushButton* m_no;
};
