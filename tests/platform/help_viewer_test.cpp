// The help window behind WinHelp, offscreen: a topic by number, the index, a number without a
// topic, help on help, search, links with Back and Forward, a file that cannot be opened, and
// HELP_QUIT with the window's place kept in the settings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/profile.h"
#include "platform/help.h"
#include "platform/test_hooks.h"
#include "support/scripted_dialogs.h"

namespace {

// The tests send requests through WinHelp, then look among Qt's top-level widgets for the window
// they produced and compare its title, plain text, buttons and geometry with this fixture. SetUp
// writes the text to a file that Help() names in its requests, and TearDown quits help before
// removing it. The message box log is cleared for each test, but the place stored in NUMIRA.INI is
// not, so tests that depend on a place set it themselves. In the fixture, each "lines" count must
// equal the body lines after it: topic 28 has 5, counting both fence lines.
constexpr const char* kFixture =
    "NUMIRA-HELP 1\n"
    "index 6001\n"
    "help-on-help 6003\n"
    "topic 6001\n"
    "title Index\n"
    "group Start\n"
    "lines 3\n"
    "- [Using help](#6003)\n"
    "- [The 5 key](#28)\n"
    "- [Annuities](#9003)\n"
    "topic 6003\n"
    "title Using help\n"
    "group Start\n"
    "lines 1\n"
    "Click a link; Back returns.\n"
    "topic 28\n"
    "title The 5 key\n"
    "group Keys\n"
    "lines 5\n"
    "Keys the digit five. See [annuities](#9003).\n"
    "```keys\n"
    "5 ENTER\n"
    "\xE2\x86\x92  5.00\n"
    "```\n"
    "topic 9003\n"
    "title Annuities\n"
    "group Guides\n"
    "lines 1\n"
    "A loan is an annuity: equal payments at equal intervals.\n";

// At namespace scope because RecordHelp is a plain function with no object to hold state. The test
// that uses it clears it first.
std::vector<std::pair<UINT, DWORD>> recordedHelp;

class HelpViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time from sharing a file.
    path_ = "/tmp/numira-help-test-" + std::to_string(getpid()) + ".hlp";
    // The temporary stream is destroyed at the end of the statement, so the text is flushed and
    // closed before a request reads it.
    std::ofstream(path_) << kFixture;
    platform_test::MessageBoxLog().clear();
  }
  void TearDown() override {
    WinHelp(HWND(), nullptr, HELP_QUIT, 0);
    std::remove(path_.c_str());
  }

  BOOL Help(UINT command, DWORD data = 0) { return WinHelp(HWND(), path_.c_str(), command, data); }

  // Looks the window up afresh on each call and skips hidden ones, so a closed window that still
  // exists as a widget counts as none. Returns null when help is not showing.
  static QWidget* Window() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "numiraHelp" && w->isVisible()) return w;
    return nullptr;
  }
  // Gives null both when no help window is visible and when it has no child of that name and type.
  template <class T>
  static T* Child(const char* name) {
    QWidget* w = Window();
    return w ? w->findChild<T*>(name) : nullptr;
  }
  static std::string Title() { return Window() ? Window()->windowTitle().toStdString() : ""; }
  static std::string Text() {
    QTextBrowser* b = Child<QTextBrowser>("topic");
    return b ? b->toPlainText().toStdString() : "";
  }
  // Emits the browser's own signal in place of a mouse click on a link. The result of Child is
  // used directly, so a help window must be open.
  static void Follow(const char* link) {
    emit Child<QTextBrowser>("topic")->anchorClicked(QUrl(link));
  }
  // click() does nothing on a disabled button, so the enabled state is asserted first; otherwise a
  // dead button would go unnoticed here. A failed ASSERT returns from Click alone, and the calling
  // test carries on.
  static void Click(const char* button) {
    QPushButton* b = Child<QPushButton>(button);
    ASSERT_NE(b, nullptr) << button;
    ASSERT_TRUE(b->isEnabled()) << button;
    b->click();
  }

  std::string path_;
};

TEST_F(HelpViewerTest, ShowsTheTopicOfANumberTheIndexAndHelpOnHelp) {
  struct {
    UINT command;
    DWORD data;
    const char* title;
    const char* text;
  } cases[] = {
      {HELP_CONTEXT, 28, "Numira Help - The 5 key", "Keys the digit five."},
      {HELP_INDEX, 0, "Numira Help - Index", "The 5 key"},
      {HELP_HELPONHELP, 0, "Numira Help - Using help", "Back returns."},
      {HELP_CONTEXT, 6001, "Numira Help - Index", "Annuities"},
  };
  // The window is not closed between cases, so each request must replace the page of the one
  // before.
  for (const auto& c : cases) {
    EXPECT_EQ(Help(c.command, c.data), TRUE) << c.title;
    EXPECT_EQ(Title(), c.title);
    EXPECT_NE(Text().find(c.text), std::string::npos) << c.title << ": " << Text();
  }
  // A worked example reads as the keys and the display they give.
  Help(HELP_CONTEXT, 28);
  // The fenced block of topic 28 is reformatted: "5 ENTER" gets the "Keys:" label, and the line
  // with the arrow becomes "Display: 5.00", without the arrow.
  EXPECT_NE(Text().find("Keys:    5 ENTER\nDisplay: 5.00"), std::string::npos) << Text();
  // Counts hidden windows too, unlike Window(), so the five requests so far must have shared one
  // window rather than left closed ones behind.
  int windows = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    windows += w->objectName() == "numiraHelp";
  EXPECT_EQ(windows, 1);
  EXPECT_EQ(Help(0x0105), FALSE);  // not a command of the help engine
}

TEST_F(HelpViewerTest, ANumberWithoutATopicShowsTheIndexAndSaysSo) {
  EXPECT_EQ(Help(HELP_CONTEXT, 4216), TRUE);
  EXPECT_EQ(Title(), "Numira Help - Index");
  EXPECT_NE(Text().find("There is no help topic number 4216."), std::string::npos) << Text();
  // The notice is added to the index, whose links are still there.
  EXPECT_NE(Text().find("Using help"), std::string::npos);
}

TEST_F(HelpViewerTest, SearchFindsTheTopicsHoldingEveryWord) {
  ASSERT_EQ(Help(HELP_INDEX), TRUE);
  QLineEdit* search = Child<QLineEdit>("search");
  ASSERT_NE(search, nullptr);
  // Mixed case checks that matching ignores case, while the result line repeats the query as
  // typed. Both words occur together only in topic 9003.
  search->setText("equal PAYMENTS");
  emit search->returnPressed();
  EXPECT_EQ(Title(), "Numira Help - Search");
  EXPECT_NE(Text().find("1 topic holds every word of \"equal PAYMENTS\":"), std::string::npos)
      << Text();
  EXPECT_NE(Text().find("Annuities"), std::string::npos);
  Follow("#9003");
  EXPECT_EQ(Title(), "Numira Help - Annuities");

  search->setText("nowhere");
  // The first search went through the Return key's signal; this one takes the button's route.
  Click("find");
  EXPECT_NE(Text().find("No topic holds every word of \"nowhere\"."), std::string::npos);
}

// The history runs 28, then 28 9003. Back to 28 followed by the index cuts off 9003 and leaves 28
// 6001; Back again and help on help leave 28 6003, so the last Back lands on 28.
TEST_F(HelpViewerTest, LinksBackAndForward) {
  ASSERT_EQ(Help(HELP_CONTEXT, 28), TRUE);
  ASSERT_EQ(Help(HELP_CONTEXT, 28), TRUE);  // the same page again is no new step
  EXPECT_FALSE(Child<QPushButton>("back")->isEnabled());
  Follow("#9003");
  EXPECT_EQ(Title(), "Numira Help - Annuities");
  Click("back");
  EXPECT_EQ(Title(), "Numira Help - The 5 key");
  EXPECT_FALSE(Child<QPushButton>("back")->isEnabled());
  Click("forward");
  EXPECT_EQ(Title(), "Numira Help - Annuities");
  EXPECT_FALSE(Child<QPushButton>("forward")->isEnabled());
  // A new page after Back drops the pages ahead of it.
  Click("back");
  Click("index");
  EXPECT_EQ(Title(), "Numira Help - Index");
  EXPECT_FALSE(Child<QPushButton>("forward")->isEnabled());
  Click("back");
  EXPECT_EQ(Title(), "Numira Help - The 5 key");
  // A request from the program is a step of the history too.
  Help(HELP_HELPONHELP);
  Click("back");
  EXPECT_EQ(Title(), "Numira Help - The 5 key");
}

TEST_F(HelpViewerTest, AFileThatCannotBeOpenedIsReportedNamingThePath) {
  EXPECT_EQ(WinHelp(HWND(), "/nonexistent/numira.hlp", HELP_CONTEXT, 28), FALSE);
  ASSERT_EQ(platform_test::MessageBoxLog().size(), 1u);
  EXPECT_NE(platform_test::MessageBoxLog()[0].text.find("/nonexistent/numira.hlp"),
            std::string::npos);
  // A failed open reports the error without leaving an empty window.
  EXPECT_EQ(Window(), nullptr);

  std::ofstream(path_) << "NUMIRA-HELP 1\nindex 1\n";
  EXPECT_EQ(Help(HELP_INDEX), FALSE);
  ASSERT_EQ(platform_test::MessageBoxLog().size(), 2u);
  EXPECT_NE(platform_test::MessageBoxLog()[1].text.find(path_ + ".\nIt is damaged (line 3"),
            std::string::npos)
      << platform_test::MessageBoxLog()[1].text;
}

TEST_F(HelpViewerTest, QuitClosesTheWindowAndItsPlaceIsKept) {
  ASSERT_EQ(Help(HELP_CONTEXT, 28), TRUE);
  Window()->setGeometry(40, 50, 420, 330);
  EXPECT_EQ(Help(HELP_QUIT), TRUE);
  QApplication::processEvents();
  EXPECT_EQ(Window(), nullptr);
  // The fallback of 0 makes a missing key fail the comparison.
  EXPECT_EQ(GetPrivateProfileInt("Help", "Width", 0, "NUMIRA.INI"), 420);
  EXPECT_EQ(GetPrivateProfileInt("Help", "Height", 0, "NUMIRA.INI"), 330);

  ASSERT_EQ(Help(HELP_INDEX), TRUE);
  EXPECT_EQ(Window()->geometry(), QRect(40, 50, 420, 330));
  // Closed by the user, it keeps its place too, and the next request opens it again.
  Window()->setGeometry(60, 70, 500, 400);
  Window()->close();
  QApplication::processEvents();
  EXPECT_EQ(GetPrivateProfileInt("Help", "X", 0, "NUMIRA.INI"), 60);
  ASSERT_EQ(Help(HELP_CONTEXT, 28), TRUE);
  EXPECT_EQ(Title(), "Numira Help - The 5 key");
  EXPECT_EQ(Window()->geometry(), QRect(60, 70, 500, 400));

  // A place on no screen any more gives the default size instead.
  Help(HELP_QUIT);
  // Written after the quit, because closing stores the window's place and would overwrite this
  // value. Only X changes, yet the stored 500 by 400 is given up as well.
  WritePrivateProfileString("Help", "X", "30000", "NUMIRA.INI");
  ASSERT_EQ(Help(HELP_CONTEXT, 28), TRUE);
  EXPECT_EQ(Window()->size(), QSize(600, 520));
}

// Wherever the place kept or the default would put it, and however small the screen, the window
// opens wholly on its screen, frame included, at the size kept where that fits.
TEST_F(HelpViewerTest, TheWindowOpensWhollyOnTheScreenFrameIncluded) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget calculator;  // the program's own window, framed as the help window will be
  calculator.setGeometry(area.left() + 20, area.top() + 30, 200, 100);
  calculator.show();
  QApplication::processEvents();
  // Without a frame, frameGeometry() equals geometry() and the checks below could not tell whether
  // the frame was allowed for.
  ASSERT_NE(calculator.frameGeometry(), calculator.geometry()) << "no frame to allow for";
  // The place to store before opening, and whether its size can be kept once the frame is added.
  struct Kept {
    QRect place;
    bool sizeFits;
  };
  // QRect's right() is the last column inside, so the first case ends at right - 400 + 419, 19
  // pixels past the edge, and its bottom at bottom - 300 + 329, 29 past.
  const Kept cases[] = {
      {QRect(area.right() - 400, area.bottom() - 300, 420, 330), true},  // over the corner
      {QRect(area.left() + 10, area.bottom() - 100, 400, 250), true},    // below the edge
      {QRect(area.left(), area.top(), 400, 250), true},                  // the frame above the top
      {QRect(area.left() - 60, area.top() + 20, 2 * area.width(), 300), false},  // too wide
      {QRect(30000, 40, 400, 300), true},  // on no screen: the default size
  };
  for (const Kept& k : cases) {
    WritePrivateProfileString("Help", "X", std::to_string(k.place.x()).c_str(), "NUMIRA.INI");
    WritePrivateProfileString("Help", "Y", std::to_string(k.place.y()).c_str(), "NUMIRA.INI");
    WritePrivateProfileString("Help", "Width", std::to_string(k.place.width()).c_str(),
                              "NUMIRA.INI");
    WritePrivateProfileString("Help", "Height", std::to_string(k.place.height()).c_str(),
                              "NUMIRA.INI");
    ASSERT_EQ(Help(HELP_INDEX), TRUE);
    QApplication::processEvents();
    const QRect outer = Window()->frameGeometry();
    EXPECT_TRUE(area.contains(outer))
        << k.place.x() << "," << k.place.y() << ": " << outer.x() << "," << outer.y() << " "
        << outer.width() << "x" << outer.height();
    // The size is compared only where it should survive: the too wide window has to shrink, and
    // the one on no screen takes the default. Those two are checked for containment alone.
    if (k.sizeFits && k.place.x() < 30000) {
      EXPECT_EQ(Window()->size(), k.place.size());
    }
    // Closing makes the next pass open from the stored values. It also stores this window's place,
    // which the next pass overwrites before opening.
    Help(HELP_QUIT);
  }
}

TEST_F(HelpViewerTest, EscapeClosesTheWindowAndKeepsItsPlace) {
  ASSERT_EQ(Help(HELP_CONTEXT, 28), TRUE);
  Window()->setGeometry(50, 60, 420, 330);
  Window()->activateWindow();
  QApplication::processEvents();
  // The key goes to the text browser, not the window, so Escape has to work while the page has the
  // focus.
  QTest::keyClick(Child<QTextBrowser>("topic"), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(GetPrivateProfileInt("Help", "X", 0, "NUMIRA.INI"), 50);
}

TEST_F(HelpViewerTest, AtItsNarrowestTheSearchFieldStillShowsItsPrompt) {
  ASSERT_EQ(Help(HELP_INDEX), TRUE);
  // Qt holds a top-level widget to its minimum size, so asking for 1 by 1 gives the narrowest
  // window the layout permits.
  Window()->resize(1, 1);
  QApplication::processEvents();
  QLineEdit* search = Child<QLineEdit>("search");
  ASSERT_NE(search, nullptr);
  EXPECT_GE(search->width(), search->fontMetrics().horizontalAdvance(search->placeholderText()));
  EXPECT_LE(Window()->width(), 400) << "narrow enough to sit beside the calculator";
}

// Stands in for the viewer: it notes the command and data, ignores the window and path, and
// returns TRUE, which WinHelp's caller receives.
BOOL RecordHelp(HWND, const char*, UINT command, DWORD data) {
  recordedHelp.push_back({command, data});
  return TRUE;
}

TEST_F(HelpViewerTest, AnInstalledEngineTakesTheRequestsInPlaceOfTheWindow) {
  recordedHelp.clear();
  SetHelpEngine(RecordHelp);
  EXPECT_EQ(Help(HELP_CONTEXT, 28), TRUE);
  EXPECT_EQ(Help(HELP_INDEX), TRUE);
  // Null brings the built-in window back. The checks made while the recorder is installed are
  // EXPECTs, which do not return, so a failure there cannot leave it in place for later tests.
  SetHelpEngine(nullptr);
  EXPECT_EQ(Window(), nullptr);
  // Requests arrive in order; the index request carries 0, the default data of Help().
  EXPECT_EQ(recordedHelp,
            (std::vector<std::pair<UINT, DWORD>>{{HELP_CONTEXT, 28}, {HELP_INDEX, 0}}));
  EXPECT_EQ(Help(HELP_CONTEXT, 28), TRUE);
  EXPECT_EQ(Title(), "Numira Help - The 5 key");
}

}  // namespace
