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

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "conv/conv_window.h"
#include "support/test_application.h"

namespace {

// A configuration directory of the tests' own, so that the user's win.ini does not count.
std::string ConfigDirectory() {
  static std::string path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "conv-gui-XXXXXX").string();
    std::string made = mkdtemp(pattern.data());
    std::filesystem::create_directory(made + "/numira");
    setenv("XDG_CONFIG_HOME", made.c_str(), 1);
    setenv("LC_ALL", "C", 1);
    return made;
  }();
  return path;
}

void WriteWinIni(const std::string& text) {
  std::ofstream(ConfigDirectory() + "/numira/win.ini", std::ios::trunc) << text;
}

// One application for the program, made before the first window (listing the tests needs none).
QApplication* App() {
  ConfigDirectory();
  return &test_support::TestApplication("conv_gui_tests");
}

class ConvWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteWinIni("");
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

// Each quantity starts with the pair of units a user most often converts between; the window
// opens on the first, the rates, with the value 1.
TEST_F(ConvWindowTest, EachQuantityStartsWithItsCommonPair) {
  EXPECT_EQ(Child<QComboBox>("quantity")->currentText(), "Interest rate");
  EXPECT_EQ(Child<QComboBox>("from")->currentText(), "Nominal annual %, compounded monthly");
  EXPECT_EQ(Child<QComboBox>("to")->currentText(), "Effective annual %");
  // (1 + 0.01 / 12)^12 - 1, in per cent
  EXPECT_NEAR(Child<QLabel>("result")->text().toDouble(), 1.0045960887181, 1e-12);
  struct Case {
    const char *quantity, *from, *to;
  };
  const Case cases[] = {
      {"Period", "Years", "Days"},
      {"Length", "Miles", "Kilometres"},
      {"Area", "Acres", "Hectares"},
      {"Volume", "US gallons", "Litres"},
      {"Mass", "Pounds", "Kilograms"},
      {"Temperature", "Degrees Fahrenheit", "Degrees Celsius"},
      {"Interest rate", "Nominal annual %, compounded monthly", "Effective annual %"},
  };
  auto* quantity = Child<QComboBox>("quantity");
  for (const Case& c : cases) {
    quantity->setCurrentIndex(quantity->findText(c.quantity));
    ASSERT_EQ(quantity->currentText(), c.quantity);
    EXPECT_EQ(Child<QComboBox>("from")->currentText(), c.from) << c.quantity;
    EXPECT_EQ(Child<QComboBox>("to")->currentText(), c.to) << c.quantity;
  }
}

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

// The calculator's decimal comma: typed, shown and copied, so that its Paste agrees.
TEST_F(ConvWindowTest, UsesTheCalculatorsDecimalCharacter) {
  WriteWinIni("[intl]\nsThousand=.\nsDecimal=,\n");
  Choose("Length", "Miles", "Metres");
  Type("1234,5");
  EXPECT_EQ(Child<QLabel>("result")->text(), "1986735,168");
  QTest::mouseClick(Child<QPushButton>("copy"), Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), "1986735,168");
  Type("1234.5");
  EXPECT_EQ(Child<QLabel>("result")->text(), "Not a number");
  Choose("Temperature", "Degrees Celsius", "Degrees Fahrenheit");
  Type("1");
  EXPECT_EQ(Child<QLabel>("result")->text(), "33,8");
}

}  // namespace
