// Saves pictures of the face as people see it (build directory, face-*.png), for looking at: the
// face at its default size with annunciators and an exponent, pressed keys, a small window and a
// two-colour screen. The pictures are read back from the backing image, pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "face_window.h"

using face_test::FaceWindowTest;

namespace {

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  PutBigEndian(png, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  png.insert(png.end(), typed.begin(), typed.end());
  PutBigEndian(png, Crc32(typed.data(), typed.size()));
}

// An RGB picture as a PNG file, its pixel rows in stored (uncompressed) deflate blocks.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
  std::vector<uint8_t> raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    raw.insert(raw.end(), rgb.begin() + y * width * 3, rgb.begin() + (y + 1) * width * 3);
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  for (size_t at = 0; at < raw.size() || raw.empty();) {
    size_t n = std::min<size_t>(65535, raw.size() - at);
    bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
    at += n;
    if (last) break;
  }
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(z, (b << 16) | a);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", z);
  PutChunk(png, "IEND", {});
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(file);
}

class FaceSnapshot : public FaceWindowTest {
 protected:
  // Saves width x height pixels of the parent's client area; answers the distinct colours seen.
  void Save(const std::string& name, int width, int height) {
    std::vector<uint8_t> rgb;
    HDC hdc = GetDC(parent);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        COLORREF c = GetPixel(hdc, x, y);
        rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
      }
    ReleaseDC(parent, hdc);
    std::string path = std::string(NUMIRA_BINARY_DIR) + "/face-" + name + ".png";
    EXPECT_TRUE(WritePng(path, width, height, rgb)) << path;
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

TEST_F(FaceSnapshot, SavesTheFaceForPeopleToLookAt) {
  MakeFace(400, 300);
  SendMessage(displayWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("-1,234,567.89"));
  SendMessage(displayWindow, CDM_SETEXPONENT, static_cast<WPARAM>(-12), 0);
  SendMessage(displayWindow, CDM_SETANNUNCIATORS, 0x3F, 0);
  PaintBody(400, 300);
  Save("400x300", 400, 300);

  SetFocus(KeyButtonFor(kKeyPoint));
  SendMessage(KeyButtonFor(kKeyPoint), BM_SETSTATE, 1, 0);
  Save("400x300-point-pressed", 400, 300);
  TearDown();

  MakeFace(800, 600);
  SendMessage(displayWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("12.50"));
  SendMessage(displayWindow, CDM_SETANNUNCIATORS, 0x14, 0);
  PaintBody(800, 600);
  Save("800x600", 800, 600);
  TearDown();

  MakeFace(160, 110);
  PaintBody(160, 110);
  Save("160x110", 160, 110);
  TearDown();

  platform_test::SetScreenCaps(640, 480, 2);
  startup.ScreenColors = 2;
  MakeFace(400, 300);
  SendMessage(displayWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("0.00"));
  SendMessage(displayWindow, CDM_SETANNUNCIATORS, 0x04, 0);
  PaintBody(400, 300);
  Save("400x300-two-colour", 400, 300);
}

}  // namespace
