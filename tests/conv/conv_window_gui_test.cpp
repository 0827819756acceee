// The window of numira-conv offscreen: typing a value updates the result at once, Copy puts the
// result on the clipboard as plain text, and a value that is not a number disables Copy.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "conv/conv_window.h"

namespace {

// One application for the program, made before the first window (listing the tests needs none).
QApplication* App() {
  static int argc = 1;
  static char name[] = "conv_gui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return app;
}

class ConvWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    window.show();
    QApplication::clipboard()->setText("before");
  }
  template <class T>
  T* Child(const char* name) {
    T* child = window.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  void Choose(const char* quantity, const char* from, const char* to) {
    auto* q = Child<QComboBox>("quantity");
    q->setCurrentIndex(q->findText(quantity));
    auto* f = Child<QComboBox>("from");
    f->setCurrentIndex(f->findText(from));
    auto* t = Child<QComboBox>("to");
    t->setCurrentIndex(t->findText(to));
  }
  void Type(const char* text) {
    QLineEdit* value = Child<QLineEdit>("value");
    value->clear();
    QTest::keyClicks(value, text);
  }
  QApplication* app_ = App();  // made before the window
  ConvWindow window;
};

TEST_F(ConvWindowTest, ResultFollowsTheTypingAndCopyPutsItOnTheClipboard) {
  Choose("Length", "Miles", "Metres");
  Type("2");
  EXPECT_EQ(Child<QLabel>("result")->text(), "3218.688");
  Type("2.5");
  EXPECT_EQ(Child<QLabel>("result")->text(), "4023.36");
  QTest::mouseClick(Child<QPushButton>("copy"), Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), "4023.36");
}

TEST_F(ConvWindowTest, RatesAndSwap) {
  Choose("Interest rate", "Nominal annual %, compounded monthly", "Effective annual %");
  Type("12");
  EXPECT_EQ(Child<QLabel>("result")->text(), "12.682503013197");
  QTest::mouseClick(Child<QPushButton>("swap"), Qt::LeftButton);
  EXPECT_EQ(Child<QComboBox>("from")->currentText(), "Effective annual %");
  // 12 × (1.12^(1/12) - 1)
  EXPECT_NEAR(Child<QLabel>("result")->text().toDouble(), 11.38655152149966, 1e-12);
}

TEST_F(ConvWindowTest, NoResultNoCopy) {
  Choose("Temperature", "Degrees Celsius", "Kelvins");
  Type("abc");
  EXPECT_EQ(Child<QLabel>("result")->text(), "Not a number");
  EXPECT_FALSE(Child<QPushButton>("copy")->isEnabled());
  Type("-300");
  EXPECT_EQ(Child<QLabel>("result")->text(), "Below absolute zero");
  EXPECT_FALSE(Child<QPushButton>("copy")->isEnabled());
  QTest::mouseClick(Child<QPushButton>("copy"), Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), "before");
  Type("25");
  EXPECT_EQ(Child<QLabel>("result")->text(), "298.15");
  EXPECT_TRUE(Child<QPushButton>("copy")->isEnabled());
}

}  // namespace
