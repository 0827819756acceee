// The face as people see it, compared with the committed pictures of tests/face/golden/: the face
// at its default size with annunciators and an exponent, a pressed key, a large and a small window,
// a two-colour screen, and the high-contrast face. The pictures are read back from the backing
// image, pixel by pixel; a picture that differs is saved with a picture of its differences in
// face-artifacts/ of the build directory. NUMIRA_UPDATE_GOLDEN=1 writes the golden pictures
// instead, after a change to the face that is meant.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "face_window.h"

using face_test::FaceWindowTest;

namespace {

// Antialiased edges may shift by a shade between builds; a changed shape or colour does not.
constexpr int kTolerance = 8;

bool Differs(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) > kTolerance || std::abs(qGreen(a) - qGreen(b)) > kTolerance ||
         std::abs(qBlue(a) - qBlue(b)) > kTolerance;
}

class FaceSnapshot : public FaceWindowTest {
 protected:
  // Compares width x height pixels of the parent's client area with the golden picture `name`.
  void ExpectLooksAsGolden(const std::string& name, int width, int height) {
    QImage actual(width, height, QImage::Format_RGB32);
    HDC hdc = GetDC(parent);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        COLORREF c = GetPixel(hdc, x, y);
        actual.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
      }
    ReleaseDC(parent, hdc);

    const std::string goldenPath =
        std::string(NUMIRA_SOURCE_DIR) + "/tests/face/golden/face-" + name + ".png";
    if (std::getenv("NUMIRA_UPDATE_GOLDEN")) {
      EXPECT_TRUE(actual.save(QString::fromStdString(goldenPath))) << goldenPath;
      return;
    }
    const QImage golden =
        QImage(QString::fromStdString(goldenPath)).convertToFormat(actual.format());
    int differing = 0;
    QImage diff(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const QRgb a = actual.pixel(x, y);
        const bool bad = golden.size() != actual.size() || Differs(a, golden.pixel(x, y));
        differing += bad;
        // Differences in red on a pale copy of the face.
        const int grey = 192 + qGray(a) / 4;
        diff.setPixel(x, y, bad ? qRgb(255, 0, 0) : qRgb(grey, grey, grey));
      }
    if (differing == 0) return;

    const std::string artifacts = std::string(NUMIRA_BINARY_DIR) + "/face-artifacts";
    std::filesystem::create_directories(artifacts);
    const std::string actualPath = artifacts + "/face-" + name + ".png";
    const std::string diffPath = artifacts + "/face-" + name + "-diff.png";
    actual.save(QString::fromStdString(actualPath));
    diff.save(QString::fromStdString(diffPath));
    ADD_FAILURE() << "face " << name << ": "
                  << (golden.isNull()
                          ? "no golden picture at " + goldenPath
                          : std::to_string(differing) + " pixels differ from " + goldenPath +
                                " by more than " + std::to_string(kTolerance))
                  << "; the face is in " << actualPath << ", the differences in " << diffPath;
  }

  // The main window's grey behind the face, as the shell paints it.
  void PaintBody(int width, int height) {
    HDC hdc = GetDC(parent);
    RECT r{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
    FillRect(hdc, &r, face.brFaceBackground);
    ReleaseDC(parent, hdc);
    InvalidateRect(parent, nullptr, FALSE);
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      InvalidateRect(child, nullptr, FALSE);
    Pump();
  }
};

TEST_F(FaceSnapshot, LooksAsTheGoldenPictures) {
  MakeFace(400, 300);
  SendMessage(face.displayWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("-1,234,567.89"));
  SendMessage(face.displayWindow, CDM_SETEXPONENT, static_cast<WPARAM>(-12), 0);
  SendMessage(face.displayWindow, CDM_SETANNUNCIATORS, 0x3F, 0);
  PaintBody(400, 300);
  ExpectLooksAsGolden("400x300", 400, 300);

  SetFocus(KeyButtonFor(kKeyPoint));
  SendMessage(KeyButtonFor(kKeyPoint), BM_SETSTATE, 1, 0);
  ExpectLooksAsGolden("400x300-point-pressed", 400, 300);
  TearDown();

  MakeFace(800, 600);
  SendMessage(face.displayWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("12.50"));
  SendMessage(face.displayWindow, CDM_SETANNUNCIATORS, 0x14, 0);
  PaintBody(800, 600);
  ExpectLooksAsGolden("800x600", 800, 600);
  TearDown();

  MakeFace(160, 110);
  PaintBody(160, 110);
  ExpectLooksAsGolden("160x110", 160, 110);
  TearDown();

  platform_test::SetScreenCaps(640, 480, 2);
  startup.ScreenColors = 2;
  MakeFace(400, 300);
  SendMessage(face.displayWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("0.00"));
  SendMessage(face.displayWindow, CDM_SETANNUNCIATORS, 0x04, 0);
  PaintBody(400, 300);
  ExpectLooksAsGolden("400x300-two-colour", 400, 300);
}

TEST_F(FaceSnapshot, TheHighContrastFaceLooksAsItsGoldenPictures) {
  options.HighContrast = true;
  MakeFace(400, 300);
  SendMessage(face.displayWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("-1,234,567.89"));
  SendMessage(face.displayWindow, CDM_SETEXPONENT, static_cast<WPARAM>(-12), 0);
  SendMessage(face.displayWindow, CDM_SETANNUNCIATORS, 0x3F, 0);
  PaintBody(400, 300);
  ExpectLooksAsGolden("400x300-high-contrast", 400, 300);
  TearDown();

  MakeFace(800, 600);
  SendMessage(face.displayWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("12.50"));
  SendMessage(face.displayWindow, CDM_SETANNUNCIATORS, 0x14, 0);
  PaintBody(800, 600);
  ExpectLooksAsGolden("800x600-high-contrast", 800, 600);
  options.HighContrast = false;
}

}  // namespace
