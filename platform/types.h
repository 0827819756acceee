// The basic vocabulary of the platform layer: integer types of the Windows 3.x interface, typed
// 16-bit handles, rectangles and points, and the word/long packing macros that messages use.
// Plain C++; no Qt.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using LONG = int32_t;
// WPARAM is 16 bits wide as on the platform the windows were written for; LPARAM and LRESULT are
// pointer-wide so that messages can carry pointers.
using WPARAM = uint16_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = DWORD;
using ATOM = WORD;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// A handle: a 16-bit number from a handle table of its own kind. Each kind is its own type, so a
// brush cannot be passed where a window is expected. 0 is "no handle".
template <class Tag>
struct Handle {
  uint16_t id = 0;
  constexpr Handle() = default;
  constexpr Handle(std::nullptr_t) {}
  constexpr explicit Handle(int value) : id(static_cast<uint16_t>(value)) {}
  constexpr explicit operator bool() const { return id != 0; }
  // Packing a handle into a message parameter or a result: (WPARAM)h, (LPARAM)h, (LRESULT)h.
  constexpr explicit operator uint16_t() const { return id; }
  constexpr explicit operator intptr_t() const { return id; }
  friend constexpr bool operator==(Handle a, Handle b) { return a.id == b.id; }
  friend constexpr bool operator==(Handle a, std::nullptr_t) { return a.id == 0; }
};

using HWND = Handle<struct WindowTag>;
using HDC = Handle<struct DeviceContextTag>;
using HMENU = Handle<struct MenuTag>;
using HACCEL = Handle<struct AcceleratorTag>;
using HGLOBAL = Handle<struct GlobalMemoryTag>;
using HINSTANCE = Handle<struct InstanceTag>;
using HMODULE = HINSTANCE;
using HCURSOR = Handle<struct CursorTag>;
using HICON = Handle<struct IconTag>;
using HBRUSH = Handle<struct BrushTag>;
using HPEN = Handle<struct PenTag>;
using HFONT = Handle<struct FontTag>;
using HBITMAP = Handle<struct BitmapTag>;
using HRSRC = Handle<struct ResourceTag>;

// Any drawing object (brush, pen, font, bitmap) where the kind is not known at compile time:
// stock objects and SelectObject's generic form. Converts to and from each object kind.
struct HGDIOBJ {
  uint16_t id = 0;
  constexpr HGDIOBJ() = default;
  constexpr HGDIOBJ(std::nullptr_t) {}
  constexpr explicit HGDIOBJ(int value) : id(static_cast<uint16_t>(value)) {}
  constexpr HGDIOBJ(HBRUSH h) : id(h.id) {}
  constexpr HGDIOBJ(HPEN h) : id(h.id) {}
  constexpr HGDIOBJ(HFONT h) : id(h.id) {}
  constexpr HGDIOBJ(HBITMAP h) : id(h.id) {}
  constexpr operator HBRUSH() const { return HBRUSH(id); }
  constexpr operator HPEN() const { return HPEN(id); }
  constexpr operator HFONT() const { return HFONT(id); }
  constexpr operator HBITMAP() const { return HBITMAP(id); }
  constexpr explicit operator bool() const { return id != 0; }
  constexpr explicit operator uint16_t() const { return id; }
  constexpr explicit operator intptr_t() const { return id; }
  friend constexpr bool operator==(HGDIOBJ a, HGDIOBJ b) { return a.id == b.id; }
};

struct POINT {
  int16_t x = 0;
  int16_t y = 0;
};
struct SIZE {
  int16_t cx = 0;
  int16_t cy = 0;
};
// A rectangle: left and top inside, right and bottom just outside.
struct RECT {
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
};

constexpr WORD LOWORD(intptr_t value) {
  return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(intptr_t value) {
  return static_cast<WORD>((value >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(WORD value) {
  return static_cast<BYTE>(value & 0xFF);
}
constexpr BYTE HIBYTE(WORD value) {
  return static_cast<BYTE>(value >> 8);
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
  return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr DWORD MAKELONG(WORD low, WORD high) {
  return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
}
// A handle in the low word of lParam, as WM_COMMAND carries the control that sent it.
template <class Tag>
constexpr LPARAM MAKELPARAM(Handle<Tag> low, WORD high) {
  return MAKELPARAM(low.id, high);
}

constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF c) {
  return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
  return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
  return static_cast<BYTE>((c >> 16) & 0xFF);
}

// Resources named by number travel as "names" whose pointer value is below 0x10000.
inline const char* MAKEINTRESOURCE(WORD id) {
  return reinterpret_cast<const char*>(static_cast<uintptr_t>(id));
}
inline bool IS_INTRESOURCE(const char* name) {
  return reinterpret_cast<uintptr_t>(name) < 0x10000;
}
