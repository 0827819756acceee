// Dialogs: windows of the dialog class made from templates in dialog units (base units from the
// template's font), WM_INITDIALOG and its focus rule, modal dialogs run in a nested loop with the
// owner disabled, modeless ones fed by IsDialogMessage, the dialog keyboard (Tab, Shift+Tab,
// Enter, Escape, mnemonics) and the helpers that reach a dialog's controls.
#include <QString>
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/dialogs_internal.h"
#include "platform/message_loop_internal.h"
#include "platform/window_internal.h"

namespace platform_internal {
namespace {

// Turns a template into a window with controls and keeps the dialog's state on its window record,
// to be found again from the handle. Create scales dialog units by the template font, makes the
// controls and sends WM_INITDIALOG; a modal dialog then runs a nested loop until EndDialog sets
// the ended flag, while a modeless one returns at once. Messages reach the program's procedure
// first and DefDlgProc when it answers zero. IsDialogMessage turns keys into focus moves and
// WM_COMMAND, and tab order, mnemonics and id lookups follow the order of the child list.
DialogState* StateOf(HWND dialog) {
  WindowRecord* w = Win(dialog);
  return w ? w->dialog.get() : nullptr;
}

// Base units of a font: the average width of the letters and the cell height.
void BaseUnits(HFONT font, int* x, int* y) {
  HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  if (!dc) {
    *x = 8;
    *y = 16;
    return;
  }
  SelectObject(dc, font);
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE s;
  // The 52 letters are measured in one string. cx / 26 is twice the average width, and adding 1
  // before halving rounds it: a width of 390 gives 15, then 8.
  GetTextExtentPoint(dc, kLetters, 52, &s);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  DeleteDC(dc);
  *x = std::max(1, (s.cx / 26 + 1) / 2);
  *y = std::max(1, static_cast<int>(tm.tmHeight));
}

// Falls back to the stock system font when the template names no face, no positive size, or
// "System" in any case of letters.
HFONT TemplateFont(const DialogTemplate* t) {
  if (t->pointSize <= 0 || !t->faceName ||
      QString::fromLatin1(t->faceName).compare("System", Qt::CaseInsensitive) == 0) {
    return HFONT(GetStockObject(SYSTEM_FONT));
  }
  HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc) DeleteDC(dc);
  // "MS Sans Serif" is a raster face whose smallest size is 8 points: a template asking for less
  // got that size, and was laid out in its base units.
  int points = t->pointSize;
  if (QString::fromLatin1(t->faceName).compare("MS Sans Serif", Qt::CaseInsensitive) == 0)
    points = std::max(points, 8);
  LOGFONT lf;
  // A negative height asks for the character height without internal leading. Adding 36, half of
  // 72, rounds the division: 8 points at 96 dpi give (768 + 36) / 72 = 11, so -11.
  lf.lfHeight = static_cast<int16_t>(-((points * dpi + 36) / 72));
  lf.lfWeight = FW_BOLD;
  lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", t->faceName);
  return CreateFontIndirect(&lf);
}

bool IsPushButton(HWND hwnd) {
  WindowRecord* w = Win(hwnd);
  if (!w || w->kind != ControlKind::Button) return false;
  // The low four style bits are one number, the button type, so they are compared whole and not
  // tested as flags.
  DWORD type = w->style & 0x0F;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool IsTabStop(HWND hwnd) {
  WindowRecord* w = Win(hwnd);
  return w && (w->style & WS_TABSTOP) && w->visible && w->enabled;
}

// Picks the button for Enter in three steps: a focused push button, then the first child styled as
// default, then the child with the stored default id. The result is null when even that id has no
// control.
HWND DefaultButton(HWND dialog) {
  DialogState* d = StateOf(dialog);
  HWND focus = GetFocus();
  if (focus && IsChildOf(focus, dialog) && IsPushButton(focus)) return focus;
  WindowRecord* w = Win(dialog);
  if (w) {
    for (HWND c : w->children) {
      WindowRecord* cw = Win(c);
      if (cw && cw->kind == ControlKind::Button && (cw->style & 0x0F) == BS_DEFPUSHBUTTON) return c;
    }
  }
  return GetDlgItem(dialog, d ? d->defId : IDOK);
}

void Command(HWND dialog, int id, HWND control) {
  // A disabled control swallows its command, but a null control does not: Escape still sends
  // IDCANCEL in a dialog without a Cancel button.
  if (control && !IsWindowEnabled(control)) return;
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(control, BN_CLICKED));
}

// The letter after the single "&" of a control's text, in lower case; 0 when there is none.
char MnemonicOf(const std::string& text) {
  // Stopping one short of the end keeps a final "&" from being read as a marker.
  for (size_t k = 0; k + 1 < text.size(); ++k) {
    if (text[k] != '&') continue;
    if (text[k + 1] != '&')
      return static_cast<char>(std::tolower(static_cast<unsigned char>(text[k + 1])));
    // Steps over the second half of "&&", which stands for a literal ampersand: "A&&B&C" answers
    // 'c', not 'b'.
    ++k;
  }
  return 0;
}

bool ShowsMnemonic(const WindowRecord* w) {
  if (!w->visible || !w->enabled) return false;
  if (w->kind == ControlKind::Button) return true;
  // Other kinds, such as edit fields, never offer a letter, and SS_NOPREFIX makes the ampersand
  // plain text.
  if (w->kind != ControlKind::Static || (w->style & SS_NOPREFIX)) return false;
  DWORD type = w->style & 0x1F;
  return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE ||
         type == SS_LEFTNOWORDWRAP;
}

// Alt and the underlined letter (or the letter alone): a button is pressed, a static or group
// box gives the focus to the next control that takes it. False when no control has the letter.
bool PressMnemonic(HWND dialog, char letter) {
  WindowRecord* d = Win(dialog);
  if (!d || !std::isalnum(static_cast<unsigned char>(letter))) return false;
  letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  const std::vector<HWND>& children = d->children;
  for (size_t k = 0; k < children.size(); ++k) {
    WindowRecord* c = Win(children[k]);
    // The first match in child order wins, so a later control with the same letter is not reached.
    if (!c || !ShowsMnemonic(c) || MnemonicOf(c->text) != letter) continue;
    DWORD type = c->style & 0x0F;
    if (c->kind == ControlKind::Button && type != BS_GROUPBOX) {
      if (type == BS_AUTOCHECKBOX) {
        LRESULT checked = SendMessage(children[k], BM_GETCHECK, 0, 0);
        SendMessage(children[k], BM_SETCHECK, checked ? 0 : 1, 0);
      }
      if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) SetFocus(children[k]);
      Command(dialog, GetDlgCtrlID(children[k]), children[k]);
      return true;
    }
    // A label serves the next usable control after it in child order, which makes the order of the
    // template's items matter. Statics, group boxes and hidden or disabled controls are passed
    // over.
    for (size_t next = k + 1; next < children.size(); ++next) {
      WindowRecord* n = Win(children[next]);
      if (n && n->visible && n->enabled && n->kind != ControlKind::Static &&
          !(n->kind == ControlKind::Button && (n->style & 0x0F) == BS_GROUPBOX)) {
        SetFocus(children[next]);
        return true;
      }
    }
    // The letter belongs to this label, so it counts as taken even when nothing after it can have
    // the focus.
    return true;
  }
  return false;
}

// Builds the dialog for both the modal and the modeless calls. The result is null when there is no
// template, when the window or one of its controls cannot be made, or when the dialog is destroyed
// during WM_INITDIALOG. A modal dialog comes back still hidden, and its caller shows it.
HWND Create(HINSTANCE instance, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM initParam,
            bool modal) {
  if (!t) return HWND();
  auto state = std::make_shared<DialogState>();
  state->proc = proc;
  state->modal = modal;
  state->font = TemplateFont(t);
  BaseUnits(state->font, &state->baseX, &state->baseY);
  // A horizontal unit is a quarter of baseX and a vertical one an eighth of baseY: with base units
  // of 8 by 16, an item of 40 by 14 units becomes 80 by 28 pixels.
  auto px = [&](int du) { return du * state->baseX / 4; };
  auto py = [&](int du) { return du * state->baseY / 8; };
  POINT origin{static_cast<int16_t>(px(t->x)), static_cast<int16_t>(py(t->y))};
  // The template's position counts from the owner's client area; with DS_ABSALIGN or without an
  // owner it is already a screen position.
  if (!(t->style & DS_ABSALIGN) && Win(owner)) ClientToScreen(owner, &origin);
  // WS_VISIBLE is held back so that the window appears only after its controls exist and
  // WM_INITDIALOG has run.
  DWORD style = (t->style & ~WS_VISIBLE & ~WS_CHILD) | WS_POPUP;
  HWND dialog = CreateWindow("#32770", t->caption ? t->caption : "", style, origin.x, origin.y,
                             px(t->cx), py(t->cy), owner, HMENU(), instance);
  if (!dialog) return HWND();
  WindowRecord* w = Win(dialog);
  // The template's size is the client area: the caption and the frame go around it.
  SetClientSize(w, QSize(px(t->cx), py(t->cy)));
  w->dialog = state;
  w->font = state->font;
  for (int k = 0; k < t->itemCount; ++k) {
    const DialogItemTemplate& item = t->items[k];
    HWND control = CreateWindow(item.className, item.text ? item.text : "",
                                item.style | WS_CHILD | WS_VISIBLE, px(item.x), py(item.y),
                                px(item.cx), py(item.cy), dialog, HMENU(item.id), instance);
    // One control that cannot be made undoes the whole dialog, so callers never get a partly
    // filled one.
    if (!control) {
      DestroyWindow(dialog);
      return HWND();
    }
    SendMessage(control, WM_SETFONT, static_cast<WPARAM>(state->font), 0);
    if (WindowRecord* cw = Win(control)) {
      if (cw->kind == ControlKind::Button && (cw->style & 0x0F) == BS_DEFPUSHBUTTON) {
        // Each default push button overwrites the id, so the last one in the template sets it.
        state->defId = static_cast<WORD>(item.id);
      }
    }
  }
  // The first tab stop travels in wParam. A nonzero answer accepts it for the focus, while zero
  // means that the procedure has placed the focus itself.
  HWND first = GetNextDlgTabItem(dialog, HWND(), FALSE);
  LRESULT answer = SendMessage(dialog, WM_INITDIALOG, static_cast<WPARAM>(first), initParam);
  // The procedure may have destroyed the dialog, so the handle is checked before it is used again.
  if (!IsWindow(dialog)) return HWND();
  if (answer && first && IsWindow(first)) SetFocus(first);
  // A modeless dialog that was ended during WM_INITDIALOG stays hidden.
  if (!modal && (t->style & WS_VISIBLE) && !state->ended) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

}  // namespace

LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* w = Win(hwnd);
  // The copied pointer keeps the state alive while the procedure runs, even if that destroys the
  // window. Messages that come before Create attaches the state find none and get the default
  // handling.
  std::shared_ptr<DialogState> d = w ? w->dialog : nullptr;
  if (d && d->proc) {
    BOOL answer = d->proc(hwnd, message, wParam, lParam);
    if (answer) return answer;
  }
  return DefDlgProc(hwnd, message, wParam, lParam);
}

}  // namespace platform_internal

using namespace platform_internal;

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* d = StateOf(dialog);
  switch (message) {
    case WM_ERASEBKGND: {
      // The dialog asks itself for the background, so its own procedure can answer a brush for
      // CTLCOLOR_DLG; wParam is the device context being erased.
      HBRUSH brush(static_cast<uint16_t>(
          SendMessage(dialog, WM_CTLCOLOR, wParam, MAKELPARAM(dialog, CTLCOLOR_DLG))));
      RECT r;
      GetClientRect(dialog, &r);
      if (brush) FillRect(HDC(wParam), &r, brush);
      return 1;
    }
    case WM_CLOSE:
      // Closing acts as a click on Cancel. The command is posted, so it is handled after WM_CLOSE
      // has returned, and the procedure decides whether the dialog ends.
      PostMessage(dialog, WM_COMMAND, IDCANCEL,
                  MAKELPARAM(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
      return 0;
    case WM_SETFOCUS:
      // The dialog window does not keep the focus itself while it has a tab stop to pass it to.
      if (HWND first = GetNextDlgTabItem(dialog, HWND(), FALSE)) SetFocus(first);
      return 0;
    case DM_GETDEFID:
      return d ? static_cast<LRESULT>(MAKELONG(d->defId, DC_HASDEFID)) : 0;
    case DM_SETDEFID:
      if (d) {
        // The old button is demoted because DefaultButton takes the first child with the default
        // style and could otherwise still choose it.
        if (HWND old = GetDlgItem(dialog, d->defId); old && IsPushButton(old)) {
          SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        }
        d->defId = wParam;
        if (HWND now = GetDlgItem(dialog, d->defId); now && IsPushButton(now)) {
          SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
      }
      return TRUE;
    case WM_COMMAND:
    case WM_INITDIALOG:
      return 0;
  }
  return DefWindowProc(dialog, message, wParam, lParam);
}

// Runs a dialog to its end and answers the result given to EndDialog, or -1 when it could not be
// made.
int DialogBoxIndirect(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                      LPARAM initParam) {
  WindowRecord* ownerTop = TopOf(owner);
  HWND ownerHandle = ownerTop ? ownerTop->handle : HWND();
  // Only an owner found enabled is enabled again, so a dialog opened over an already disabled
  // window leaves it disabled.
  bool reenable = ownerHandle && IsWindowEnabled(ownerHandle);
  if (reenable) EnableWindow(ownerHandle, FALSE);
  HWND dialog = Create(instance, tmpl, owner, proc, initParam, true);
  if (!dialog) {
    if (reenable) EnableWindow(ownerHandle, TRUE);
    return -1;
  }
  // This reference outlives the window, which keeps the loop's flag and the result readable after
  // DestroyWindow.
  std::shared_ptr<DialogState> d = Win(dialog)->dialog;
  // EndDialog may already have been called in WM_INITDIALOG; the dialog is then never shown and no
  // loop starts.
  if (!d->ended) {
    ShowWindow(dialog, SW_SHOW);
    RunNestedLoop(&d->ended, dialog);
  }
  // The owner is enabled before the dialog goes, since a disabled window cannot take the
  // activation and another window could come forward instead.
  if (reenable && IsWindow(ownerHandle)) EnableWindow(ownerHandle, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (IsWindow(ownerHandle)) SetActiveWindow(ownerHandle);
  return d->result;
}

int DialogBoxParam(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc,
                   LPARAM initParam) {
  const DialogTemplate* t = FindDialogTemplate(templateName);
  // An unknown template answers -1 before the owner is disabled.
  if (!t) return -1;
  return DialogBoxIndirect(instance, t, owner, proc, initParam);
}

int DialogBox(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, templateName, owner, proc, 0);
}

HWND CreateDialogIndirect(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                          LPARAM initParam) {
  // The owner stays enabled and no loop runs here, so the program's own loop has to pass messages
  // to IsDialogMessage for the dialog keyboard to work.
  return Create(instance, tmpl, owner, proc, initParam, false);
}

HWND CreateDialogParam(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc,
                       LPARAM initParam) {
  const DialogTemplate* t = FindDialogTemplate(templateName);
  if (!t) return HWND();
  return CreateDialogIndirect(instance, t, owner, proc, initParam);
}

HWND CreateDialog(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc) {
  return CreateDialogParam(instance, templateName, owner, proc, 0);
}

// Destroys nothing: it records the result and raises the flag that ends the modal loop, after
// which DialogBoxIndirect removes the window. A modeless dialog is only hidden and remains for the
// program to destroy.
BOOL EndDialog(HWND dialog, int result) {
  DialogState* d = StateOf(dialog);
  if (!d) return FALSE;
  d->ended = true;
  d->result = result;
  if (!d->modal) ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

// TRUE means that the message has been dealt with, by a key action or by dispatching it below, so
// the caller must not dispatch it again. FALSE means that it does not belong to this dialog or its
// children.
BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (!msg || !Win(dialog) || !StateOf(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChildOf(msg->hwnd, dialog)) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    switch (msg->wParam) {
      case VK_TAB: {
        bool back = GetKeyState(VK_SHIFT) < 0;
        HWND focus = GetFocus();
        // When the focus is outside the dialog, Tab starts at the first stop and Shift+Tab at the
        // last.
        HWND next = GetNextDlgTabItem(dialog, IsChildOf(focus, dialog) ? focus : HWND(), back);
        if (next) SetFocus(next);
        // An edit field reached by Tab has all of its text selected, ready to be typed over.
        WindowRecord* nw = Win(next);
        if (nw && nw->kind == ControlKind::Edit)
          SendMessage(next, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
        return TRUE;
      }
      case VK_RETURN: {
        HWND button = DefaultButton(dialog);
        // Without a button to press, Enter still sends IDOK.
        int id = button ? GetDlgCtrlID(button) : IDOK;
        Command(dialog, id, button);
        return TRUE;
      }
      case VK_ESCAPE:
        Command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
        return TRUE;
    }
  }
  if (msg->message == WM_CHAR &&
      (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B)) {
    // Dropped here, these characters do not reach the focused control through the dispatch below.
    return TRUE;
  }
  // The mnemonics: Alt and a letter anywhere, the letter alone outside an edit field.
  if (msg->message == WM_SYSKEYDOWN && GetKeyState(VK_CONTROL) >= 0 &&
      ((msg->wParam >= 'A' && msg->wParam <= 'Z') || (msg->wParam >= '0' && msg->wParam <= '9'))) {
    if (PressMnemonic(dialog, static_cast<char>(msg->wParam))) return TRUE;
  }
  if (msg->message == WM_SYSCHAR && std::isalnum(static_cast<int>(msg->wParam) & 0xFF)) {
    return TRUE;  // taken with its key above, or nothing of the dialog has it
  }
  if (msg->message == WM_CHAR) {
    WindowRecord* focus = Win(GetFocus());
    bool inEdit = focus && focus->kind == ControlKind::Edit;
    // In an edit field the letter is text to be typed. Elsewhere a character that matches no
    // mnemonic goes on to the control.
    if (!inEdit && PressMnemonic(dialog, static_cast<char>(msg->wParam))) return TRUE;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
  WindowRecord* w = Win(dialog);
  if (!w) return HWND();
  for (HWND c : w->children) {
    WindowRecord* cw = Win(c);
    // Ids are compared as 16-bit values, so -1 finds a control with id 65535. Among controls that
    // share an id the first child is found.
    if (cw && cw->id == static_cast<WORD>(id)) return c;
  }
  return HWND();
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SetWindowText(c, text) : FALSE;
}

int GetDlgItemText(HWND dialog, int id, char* out, int size) {
  // Emptied first, so that a missing control leaves a valid empty string; GetDlgItemInt relies on
  // this.
  if (out && size > 0) out[0] = 0;
  HWND c = GetDlgItem(dialog, id);
  return c ? GetWindowText(c, out, size) : 0;
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  char text[64];
  GetDlgItemText(dialog, id, text, sizeof text);
  const char* p = text;
  while (*p == ' ' || *p == '\t')
    ++p;
  bool negative = false;
  // In an unsigned read the minus sign is left in place and fails the digit test below, so "-5" is
  // not translated.
  if (*p == '-' && isSigned) negative = true, ++p;
  if (*p < '0' || *p > '9') {
    if (translated) *translated = FALSE;
    return 0;
  }
  long long v = 0;
  // Stopping at 100000 prevents overflow, as that is already beyond the accepted range: "1234567"
  // stops at 123456 and is refused. Text after the digits is ignored, so "12ab" gives 12.
  while (*p >= '0' && *p <= '9' && v < 100000)
    v = v * 10 + (*p++ - '0');
  // The limits are those of 16-bit integers: a signed read takes -32768 but not 32768.
  bool ok = negative ? v <= 32768 : v <= (isSigned ? 32767 : 65535);
  if (translated) *translated = ok ? TRUE : FALSE;
  if (!ok) return 0;
  return static_cast<UINT>(negative ? -v : v);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[16];
  // The flag only chooses how the same bits are read: all ones are written as -1 or as 4294967295.
  if (isSigned) {
    snprintf(text, sizeof text, "%d", static_cast<int>(value));
  } else {
    snprintf(text, sizeof text, "%u", value);
  }
  return SetDlgItemText(dialog, id, text);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SendMessage(c, message, wParam, lParam) : 0;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  WindowRecord* w = Win(dialog);
  if (!w) return HWND();
  std::vector<HWND> stops;
  for (HWND c : w->children) {
    if (IsTabStop(c)) stops.push_back(c);
  }
  if (stops.empty()) return HWND();
  auto it = std::find(stops.begin(), stops.end(), control);
  // A null control, or one that is not a tab stop now, starts from the end that matches the
  // direction.
  if (it == stops.end()) return previous ? stops.back() : stops.front();
  size_t k = static_cast<size_t>(it - stops.begin());
  size_t n = stops.size();
  // Adding n - 1 steps back without taking an unsigned index below zero: with three stops, back
  // from 0 gives (0 + 2) % 3 = 2. A lone stop answers itself.
  return stops[previous ? (k + n - 1) % n : (k + 1) % n];
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  DialogState* d = StateOf(dialog);
  if (!d || !rect) return FALSE;
  // Multiplying before dividing keeps the precision: 6 units with a baseX of 7 give 42 / 4 = 10.
  rect->left = static_cast<int16_t>(rect->left * d->baseX / 4);
  rect->right = static_cast<int16_t>(rect->right * d->baseX / 4);
  rect->top = static_cast<int16_t>(rect->top * d->baseY / 8);
  rect->bottom = static_cast<int16_t>(rect->bottom * d->baseY / 8);
  return TRUE;
}

DWORD GetDialogBaseUnits() {
  int x = 8, y = 16;
  // These units describe the system font; a dialog with another font has its own, which
  // MapDialogRect uses.
  BaseUnits(HFONT(GetStockObject(SYSTEM_FONT)), &x, &y);
  return MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y));
}
