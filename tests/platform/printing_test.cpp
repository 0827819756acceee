// Printing: a two-page document printed through the escapes to a PDF file, whose text pdftotext
// reads back; the printer's page size, resolution and font metrics; the abort procedure.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/windows.h"
#include "support/scripted_dialogs.h"

namespace {

// Takes a print job from the queued dialog answer to the finished PDF. PrintDlg hands out the
// device context, and the escapes on it follow the order SETABORTPROC, STARTDOC, NEWFRAME for each
// page, ENDDOC. The abort procedure is passed as a plain function pointer and cannot capture, so
// it reports through this global, which the test sets to 0 before installing it.
int aborts = 0;
BOOL CountingAbort(HDC, int) {
  ++aborts;
  return TRUE;
}

// Runs pdftotext through the shell and answers "" when it fails, so the searches in the test then
// find nothing. The path stands in single quotes and must not contain one. The text file stays
// behind for the caller to unlink.
std::string PdfText(const std::string& pdf) {
  std::string txt = pdf + ".txt";
  std::string cmd = "pdftotext -layout '" + pdf + "' '" + txt + "'";
  if (system(cmd.c_str()) != 0) return "";
  std::ifstream in(txt);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Printing, TwoPagesToPdfReadBack) {
  std::string pdf = "/tmp/numira-print-test-" + std::to_string(getpid()) + ".pdf";
  platform_test::PushPrintDialogAnswer(pdf);
  PRINTDLG pd;
  pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIES;
  ASSERT_TRUE(PrintDlg(&pd));
  ASSERT_TRUE(pd.hDC);
  HDC dc = pd.hDC;
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
  // At 300 pixels an inch the limits below ask for about 6.7 by 9.3 inches of printable page.
  int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
  EXPECT_GT(width, 2000);
  EXPECT_GT(height, 2800);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_GT(tm.tmHeight, 30) << "printer fonts are measured in printer pixels";
  // TMPF_FIXED_PITCH means the opposite of its name: the bit is set for a variable pitch, so 0 is
  // the fixed pitch wanted here.
  EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "the printer font has a fixed pitch";
  auto* names = static_cast<DEVNAMES*>(GlobalLock(pd.hDevNames));
  ASSERT_NE(names, nullptr);
  EXPECT_STREQ(reinterpret_cast<char*>(names) + names->wDeviceOffset, "PDF");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(names) + names->wOutputOffset), pdf);
  GlobalUnlock(pd.hDevNames);

  aborts = 0;
  EXPECT_GT(Escape(dc, SETABORTPROC, 0, reinterpret_cast<const void*>(&CountingAbort), nullptr), 0);
  const char* name = "NUMIRA Amortization Schedule...";
  ASSERT_GT(Escape(dc, STARTDOC, static_cast<int>(strlen(name)), name, nullptr), 0);
  TextOut(dc, 0, 0, "First page line", 15);
  // One line height above the bottom edge, so the footer fits on the page whole.
  TextOut(dc, width / 2, height - tm.tmHeight, "Page 1 of 2", 11);
  EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  TextOut(dc, 0, 0, "Second page line", 16);
  EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  // One call for each of the two NEWFRAMEs; the other escapes add none.
  EXPECT_EQ(aborts, 2);
  DeleteDC(dc);
  GlobalFree(pd.hDevMode);
  GlobalFree(pd.hDevNames);

  std::string text = PdfText(pdf);
  size_t first = text.find("First page line");
  size_t footer = text.find("Page 1 of 2");
  size_t second = text.find("Second page line");
  size_t pageBreak = text.find('\f');
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_NE(footer, std::string::npos);
  EXPECT_LT(first, pageBreak);
  EXPECT_GT(second, pageBreak) << "the second line is on the second page";
  // pdftotext ends each page with a form feed, so the second one must be the last character; a
  // third page would put another after it.
  EXPECT_EQ(text.find('\f', pageBreak + 1), text.size() - 1) << "two pages, no blank third";
  unlink(pdf.c_str());
  unlink((pdf + ".txt").c_str());
}

TEST(Printing, CancelledDialogAnswersFalse) {
  platform_test::PushPrintDialogAnswer("");
  PRINTDLG pd;
  pd.Flags = PD_RETURNDC;
  EXPECT_FALSE(PrintDlg(&pd));
  EXPECT_FALSE(pd.hDC);
}

TEST(Printing, AbortProcedureAnsweringFalseAbortsTheDocument) {
  std::string pdf = "/tmp/numira-print-abort-" + std::to_string(getpid()) + ".pdf";
  platform_test::PushPrintDialogAnswer(pdf);
  PRINTDLG pd;
  pd.Flags = PD_RETURNDC;
  ASSERT_TRUE(PrintDlg(&pd));
  auto stop = [](HDC, int) -> BOOL { return FALSE; };
  // The unary plus turns the captureless lambda into a function pointer, which reinterpret_cast
  // needs.
  Escape(pd.hDC, SETABORTPROC, 0, reinterpret_cast<const void*>(+stop), nullptr);
  ASSERT_GT(Escape(pd.hDC, STARTDOC, 4, "Test", nullptr), 0);
  // The refusal takes effect here, at the end of the page: STARTDOC still succeeded, and the
  // ENDDOC that follows an aborted job answers an error.
  EXPECT_EQ(Escape(pd.hDC, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT);
  EXPECT_LT(Escape(pd.hDC, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(pd.hDC);
  unlink(pdf.c_str());
}

}  // namespace
