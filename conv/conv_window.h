// The window of numira-conv: what to convert, a value field, the from and to units, the custom
// compounding and the day basis where they matter, the result as the user types, and Copy, which
// puts the result on the clipboard as the calculator's Paste reads it.
#pragma once

#include <QWidget>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class ConvWindow : public QWidget {
 public:
  explicit ConvWindow(QWidget* parent = nullptr);

  // The result as copied: empty while there is none.
  QString ResultText() const { return resultText_; }

 private:
  void FillUnits();
  void Recompute();
  void Swap();
  void Copy();

  QFormLayout* form_;
  QComboBox* quantity_;
  QLineEdit* value_;
  QComboBox* from_;
  QComboBox* to_;
  QSpinBox* periods_;
  QComboBox* basis_;
  QLabel* result_;
  QPushButton* copy_;
  QString resultText_;
};
