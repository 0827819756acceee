// Menus and accelerators. A menu is a record of items; the menu bar of a window is a QMenuBar whose
// popups are refilled from the records each time they open, after WM_INITMENU (first popup of a
// menu session) and WM_INITMENUPOPUP have let the window change them. Highlighting an item sends
// WM_MENUSELECT; choosing it posts WM_COMMAND. Accelerator tables turn key messages into
// WM_COMMAND with MAKELPARAM(0, 1).
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <functional>

#include "platform/menus_internal.h"
#include "platform/message_loop_internal.h"
#include "platform/text_internal.h"
#include "platform/window_internal.h"

namespace platform_internal {
namespace {

// The flags decide which other field counts: `popup` is set only with MF_POPUP, and `id` only
// without it. AppendMenu strips MF_BYPOSITION and MF_END, so what is stored describes the item and
// not how a caller named it.
struct MenuItem {
  UINT flags = 0;
  WORD id = 0;
  std::string text;
  HMENU popup;
};

// `owner` is the window that gets the menu's messages; while it is null, an opening popup sends
// nothing and stays empty. `qmenu` is the widget last made for this menu, and becomes null by
// itself when Qt deletes that widget.
struct MenuRecord {
  bool popup = false;
  std::vector<MenuItem> items;
  HWND owner;
  QPointer<QMenu> qmenu;
};

struct AccelRecord {
  std::vector<ACCEL> entries;
};

struct MenuService {
  HandleTable<MenuRecord> menus{0x0010};
  HandleTable<AccelRecord> accelerators{0x0010};
  // Keyed by the address of the template, so loading the same template again can hand back the
  // table already made.
  std::map<const AcceleratorTemplate*, uint16_t> loadedAccelerators;
  // True from the first popup opening until CheckMenuClosed finds no popup left; `owner` is
  // meaningful during that time.
  bool active = false;
  HWND owner;
};

MenuService& Service() {
  static MenuService service;
  return service;
}

MenuRecord* Menu(HMENU menu) {
  return Service().menus.Get(menu.id);
}

QString QtText(const std::string& s) {
  return ToUnicode(s.c_str(), -1, ANSI_CHARSET);
}

// The item named by position or by command (searched through the popups).
bool FindItem(HMENU menu, UINT item, UINT flags, MenuRecord** record, size_t* index) {
  // By position only this menu's own items count; by command the search goes down into popups, so
  // `*record` may be a nested menu and `*index` counts within it. On failure neither output is
  // written, and callers must test the result before using them.
  MenuRecord* m = Menu(menu);
  if (!m) return false;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return false;
    *record = m;
    *index = item;
    return true;
  }
  for (size_t k = 0; k < m->items.size(); ++k) {
    const MenuItem& it = m->items[k];
    // Separators usually carry id 0, so without this test a search for command 0 would stop at
    // one. Popups have no command of their own and are only searched through.
    if (!(it.flags & (MF_POPUP | MF_SEPARATOR)) && it.id == item) {
      *record = m;
      *index = k;
      return true;
    }
    if ((it.flags & MF_POPUP) && FindItem(it.popup, item, flags, record, index)) return true;
  }
  return false;
}

// Parse builds nested popups before any window is known, so this walk is what gives a loaded menu
// tree its owner at every level.
void SetOwner(HMENU menu, HWND owner) {
  MenuRecord* m = Menu(menu);
  if (!m) return;
  m->owner = owner;
  for (const MenuItem& it : m->items) {
    if (it.flags & MF_POPUP) SetOwner(it.popup, owner);
  }
}

void FillMenu(HMENU menu);

void Opened(HMENU popup, int index) {
  MenuRecord* m = Menu(popup);
  if (!m || !m->owner) return;
  // Copied now because the handlers called below may change or destroy the menu; `m` must not be
  // used after the first SendMessage.
  HWND owner = m->owner;
  MenuService& s = Service();
  // The flag is set before WM_INITMENU goes out, so another popup opening in the same session
  // sends only WM_INITMENUPOPUP.
  if (!s.active) {
    s.active = true;
    s.owner = owner;
    SendMessage(owner, WM_INITMENU, static_cast<WPARAM>(GetMenu(owner)), 0);
  }
  SendMessage(owner, WM_INITMENUPOPUP, static_cast<WPARAM>(popup),
              MAKELPARAM(static_cast<WORD>(index), 0));
  // Goes by handle, not by the earlier pointer: if the window destroyed the popup in its handler,
  // the lookup fails and nothing is filled.
  FillMenu(popup);
  // The pointer keeps the cursor the window set while the menu opened (a menu walked in
  // context-help mode keeps the help cursor).
  if (MenuRecord* opened = Menu(popup); opened && opened->qmenu)
    opened->qmenu->setCursor(CurrentCursor());
}

// The widget starts empty and gets its items from Opened when Qt is about to show it. The
// connection holds the handle rather than the record, so a menu destroyed in the meantime is
// simply not found. The parent widget owns the new one.
QMenu* MakeQMenu(HMENU popup, const std::string& title, QWidget* parent, int index) {
  auto* qm = new QMenu(QtText(title), parent);
  if (MenuRecord* m = Menu(popup)) m->qmenu = qm;
  QObject::connect(qm, &QMenu::aboutToShow, [popup, index] { Opened(popup, index); });
  return qm;
}

void FillMenu(HMENU menu) {
  MenuRecord* m = Menu(menu);
  if (!m || !m->qmenu) return;
  QMenu* qm = m->qmenu;
  qm->clear();
  HWND owner = m->owner;
  for (size_t k = 0; k < m->items.size(); ++k) {
    const MenuItem& it = m->items[k];
    if (it.flags & MF_SEPARATOR) {
      qm->addSeparator();
      continue;
    }
    bool enabled = !(it.flags & (MF_GRAYED | MF_DISABLED));
    if (it.flags & MF_POPUP) {
      // `k` counts separators too, so the index matches the positions used by GetSubMenu: with
      // Open, a separator and Recent, the popup Recent reports 2.
      QMenu* sub = MakeQMenu(it.popup, it.text, qm, static_cast<int>(k));
      sub->menuAction()->setEnabled(enabled);
      qm->addMenu(sub);
      continue;
    }
    QAction* a = qm->addAction(QtText(it.text));
    a->setEnabled(enabled);
    // Qt ignores setChecked on an action that is not checkable, so this comes first. Qt also
    // toggles a checkable action when it is chosen, but the next fill takes the state from the
    // record again, so only CheckMenuItem changes it for good.
    a->setCheckable(it.flags & MF_CHECKED);
    a->setChecked(it.flags & MF_CHECKED);
    WORD id = it.id;
    UINT flags = it.flags;
    // Posted, not sent, so the command runs from the message loop and not inside Qt's handling of
    // the click. The handle and id are captured by value because the item may be gone by then, and
    // the window is checked again for the same reason.
    QObject::connect(a, &QAction::triggered, [owner, id] {
      if (Win(owner)) PostMessage(owner, WM_COMMAND, id, 0);
    });
    QObject::connect(a, &QAction::hovered, [owner, id, flags, menu] {
      if (Win(owner)) {
        SendMessage(owner, WM_MENUSELECT, id, MAKELPARAM(static_cast<WORD>(flags), menu.id));
      }
    });
  }
}

// Refresh does not reach the bar itself, so a change to a bar item shows only after DrawMenuBar or
// SetMenu comes through here. A window whose menu has no record is left with an empty bar.
void RebuildBar(WindowRecord* w) {
  if (!w->menuBar) return;
  QMenuBar* bar = w->menuBar;
  bar->clear();
  MenuRecord* m = Menu(w->menu);
  if (!m) return;
  HWND owner = w->handle;
  HMENU barMenu = w->menu;
  for (size_t k = 0; k < m->items.size(); ++k) {
    const MenuItem& it = m->items[k];
    bool enabled = !(it.flags & (MF_GRAYED | MF_DISABLED));
    if (it.flags & MF_SEPARATOR) continue;
    if (it.flags & MF_POPUP) {
      QMenu* qm = MakeQMenu(it.popup, it.text, bar, static_cast<int>(k));
      QAction* a = bar->addMenu(qm);
      a->setEnabled(enabled);
      HMENU popup = it.popup;
      UINT flags = it.flags;
      QObject::connect(a, &QAction::hovered, [owner, popup, flags, barMenu] {
        if (Win(owner)) {
          SendMessage(owner, WM_MENUSELECT, popup.id,
                      MAKELPARAM(static_cast<WORD>(flags | MF_POPUP), barMenu.id));
        }
      });
      continue;
    }
    QAction* a = bar->addAction(QtText(it.text));
    a->setEnabled(enabled);
    WORD id = it.id;
    QObject::connect(a, &QAction::triggered, [owner, id] {
      if (Win(owner)) PostMessage(owner, WM_COMMAND, id, 0);
    });
  }
}

// A hidden popup needs nothing, as it is refilled when it opens. For a visible one the table is
// searched for the handle, because a record does not know its own and FillMenu needs it.
void Refresh(MenuRecord* m) {
  if (!m) return;
  if (m->qmenu && m->qmenu->isVisible()) {
    for (auto& [id, rec] : Service().menus.All()) {
      if (rec.get() == m) FillMenu(HMENU(id));
    }
  }
}

void DestroyTree(HMENU menu) {
  MenuRecord* m = Menu(menu);
  if (!m) return;
  // The popup handles are copied out first, since the item list goes away with the record.
  std::vector<HMENU> subs;
  for (const MenuItem& it : m->items) {
    if (it.flags & MF_POPUP) subs.push_back(it.popup);
  }
  Service().menus.Remove(menu.id);
  for (HMENU s : subs)
    DestroyTree(s);
}

// All levels share `pos`, so a nested call leaves it just past its popup. With File (popup), Open,
// Exit (end), Help (popup, end), About (end), the inner call for File takes entries 1 and 2 and
// returns with `pos` 3, where the outer level reads Help.
HMENU Parse(const MenuEntry* entries, int count, int* pos, bool popup) {
  HMENU menu = popup ? CreatePopupMenu() : CreateMenu();
  while (*pos < count) {
    const MenuEntry& e = entries[(*pos)++];
    UINT flags = e.flags & ~MF_END;
    if (e.flags & MF_POPUP) {
      HMENU sub = Parse(entries, count, pos, true);
      AppendMenu(menu, flags, sub.id, e.text);
    } else {
      AppendMenu(menu, flags, e.id, e.text);
    }
    // Tested after the popup has been read, so a popup entry marked MF_END still gets its contents
    // before its own level ends.
    if (e.flags & MF_END) break;
  }
  return menu;
}

// The modifiers recorded with the key event are preferred; the current key state is used only
// without a record. The match is exact: an entry with fVirt 0x09 (FVIRTKEY and FCONTROL) takes
// Ctrl+S but not Ctrl+Shift+S.
bool ModifiersMatch(BYTE fVirt, const KeyInput* k) {
  bool shift = k ? k->shift : GetKeyState(VK_SHIFT) < 0;
  bool control = k ? k->control : GetKeyState(VK_CONTROL) < 0;
  bool alt = k ? k->alt : GetKeyState(VK_MENU) < 0;
  return shift == ((fVirt & FSHIFT) != 0) && control == ((fVirt & FCONTROL) != 0) &&
         alt == ((fVirt & FALT) != 0);
}

// A popup closed by Escape leaves Qt's menu bar holding the keyboard with a title it does not
// draw as highlighted: every key, Ctrl+C and F1 would go to a bar that shows nothing. The menu
// ends there instead, and the keys go back to the window that had them.
void LeaveBarKeyboardMode(WindowRecord* w) {
  if (!w || !w->menuBar || !w->menuBar->hasFocus()) return;
  HWND focus = GetFocus();
  // The focused window gets the keys back only if it belongs to this top-level window; otherwise
  // the top-level window itself takes them.
  WindowRecord* f = focus && TopOf(focus) == w ? Win(focus) : w;
  QWidget* target = f && f->widget ? f->widget.data() : nullptr;
  if (!target) {
    w->menuBar->clearFocus();
    return;
  }
  Windowing().settingQtFocus = true;
  target->setFocus(Qt::OtherFocusReason);
  Windowing().settingQtFocus = false;
}

}  // namespace

void AttachMenuBar(WindowRecord* w) {
  if (!w || !w->frame) return;
  if (!w->menuBar) {
    w->menuBar = new QMenuBar(w->frame);
    // Keeps the bar inside the frame on desktops that would move it to a global menu bar.
    w->menuBar->setNativeMenuBar(false);
    HWND owner = w->handle;
    w->menuBar->setMouseTracking(true);
    QObject::connect(w->menuBar, &QMenuBar::hovered, [owner](QAction*) {
      if (Win(owner)) MouseOver(owner, HTMENU, WM_MOUSEMOVE);
    });
  }
  RebuildBar(w);
  w->menuBar->show();
  LayoutFrame(w);
}

bool MenuActive() {
  return Service().active;
}
HWND MenuOwner() {
  return Service().owner;
}

// PumpQt calls this after its passes, which is how a menu closed by Qt is noticed. The state is
// cleared before any message goes out, so a handler that pumps messages cannot report the same
// closing twice.
void CheckMenuClosed() {
  MenuService& s = Service();
  if (!s.active || QApplication::activePopupWidget()) return;
  s.active = false;
  HWND owner = s.owner;
  s.owner = HWND();
  LeaveBarKeyboardMode(Win(owner));
  if (Win(owner)) SendMessage(owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
}

bool SystemCloseGrayed(HWND hwnd) {
  WindowRecord* w = Win(hwnd);
  if (!w || !w->systemMenu) return false;
  // If SC_CLOSE was deleted from the menu, GetMenuState answers 0xFFFFFFFF, which contains both
  // bits, so closing then counts as grayed too.
  return GetMenuState(w->systemMenu, SC_CLOSE, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED);
}

}  // namespace platform_internal

using namespace platform_internal;

HMENU CreateMenu() {
  return HMENU(Service().menus.Add(std::make_unique<MenuRecord>()));
}

HMENU CreatePopupMenu() {
  auto m = std::make_unique<MenuRecord>();
  m->popup = true;
  return HMENU(Service().menus.Add(std::move(m)));
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, const char* text) {
  MenuRecord* m = Menu(menu);
  if (!m) return FALSE;
  MenuItem it;
  it.flags = flags & ~(MF_BYPOSITION | MF_END);
  if (flags & MF_POPUP) {
    it.popup = HMENU(static_cast<int>(idOrPopup));
    if (!Menu(it.popup)) return FALSE;
    // A popup added to a menu that already belongs to a window takes over that window, so its
    // opening is reported there.
    if (MenuRecord* sub = Menu(it.popup)) sub->owner = m->owner;
  } else {
    it.id = static_cast<WORD>(idOrPopup);
  }
  it.text = text ? text : "";
  m->items.push_back(it);
  return TRUE;
}

HMENU LoadMenuIndirect(const MenuTemplate* menu) {
  if (!menu || !menu->entries || menu->count <= 0) return HMENU();
  int pos = 0;
  return Parse(menu->entries, menu->count, &pos, false);
}

HMENU LoadMenu(HINSTANCE, const char* name) {
  return LoadMenuIndirect(FindMenuTemplate(name));
}

BOOL DestroyMenu(HMENU menu) {
  if (!Menu(menu)) return FALSE;
  DestroyTree(menu);
  return TRUE;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  WindowRecord* w = Win(hwnd);
  if (!w || w->parent) return FALSE;
  // The previous menu is not destroyed; it stays with the caller.
  w->menu = menu;
  SetOwner(menu, hwnd);
  AttachMenuBar(w);
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  WindowRecord* w = Win(hwnd);
  return w && !w->parent ? w->menu : HMENU();
}

HMENU GetSubMenu(HMENU menu, int position) {
  MenuRecord* m = Menu(menu);
  if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return HMENU();
  const MenuItem& it = m->items[position];
  return (it.flags & MF_POPUP) ? it.popup : HMENU();
}

int GetMenuItemCount(HMENU menu) {
  MenuRecord* m = Menu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  MenuRecord* m = Menu(menu);
  if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return 0xFFFFFFFF;
  const MenuItem& it = m->items[position];
  // Commands are 16 bits wide, so 0xFFFFFFFF cannot be mistaken for one.
  return (it.flags & MF_POPUP) ? 0xFFFFFFFF : it.id;
}

int EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuRecord* m;
  size_t index;
  if (!FindItem(menu, item, flags, &m, &index)) return -1;
  MenuItem& it = m->items[index];
  int old = static_cast<int>(it.flags & (MF_GRAYED | MF_DISABLED));
  // Both bits are replaced together, and MF_ENABLED is 0, so passing it clears them: an item with
  // flags 0x0009 becomes 0x0008 and the call answers 1.
  it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  Refresh(m);
  return old;
}

int CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuRecord* m;
  size_t index;
  if (!FindItem(menu, item, flags, &m, &index)) return -1;
  MenuItem& it = m->items[index];
  int old = static_cast<int>(it.flags & MF_CHECKED);
  it.flags = (it.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  Refresh(m);
  return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuRecord* m;
  size_t index;
  if (!FindItem(menu, item, flags, &m, &index)) return 0xFFFFFFFF;
  const MenuItem& it = m->items[index];
  UINT state = it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
  if (it.flags & MF_POPUP) {
    // The item count goes above the low byte: a popup of 5 items gives 0x0510. A count can overlap
    // MF_SEPARATOR (8 items give 0x0810), so test MF_POPUP before reading these bits.
    if (MenuRecord* sub = Menu(it.popup)) state |= static_cast<UINT>(sub->items.size()) << 8;
  }
  return state;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
  MenuRecord* m;
  size_t index;
  if (!FindItem(menu, item, flags, &m, &index)) return FALSE;
  // Read before the erase, which destroys the item. A search by command does not return popups, so
  // removing one takes MF_BYPOSITION, and its whole tree is destroyed with it.
  HMENU popup = (m->items[index].flags & MF_POPUP) ? m->items[index].popup : HMENU();
  m->items.erase(m->items.begin() + static_cast<long>(index));
  if (popup) DestroyTree(popup);
  Refresh(m);
  return TRUE;
}

BOOL DrawMenuBar(HWND hwnd) {
  WindowRecord* w = Win(hwnd);
  if (!w || !w->menuBar) return FALSE;
  RebuildBar(w);
  return TRUE;
}

void EndMenu() {
  // Each round closes the popup on top, innermost first; the limit keeps a popup that refuses to
  // close from looping forever.
  for (int guard = 0; guard < 16; ++guard) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) break;
    popup->close();
  }
  CheckMenuClosed();
}

BOOL TrackPopupMenu(HMENU menu, UINT, int x, int y, int, HWND owner, const RECT*) {
  MenuRecord* m = Menu(menu);
  if (!m || !Win(owner)) return FALSE;
  SetOwner(menu, owner);
  QMenu shown;
  m->qmenu = &shown;
  FillMenu(menu);
  shown.exec(QPoint(x, y));
  // Looked up again because handlers run while the menu is shown and may destroy it. The chosen
  // command is only posted, so it waits in the queue.
  if ((m = Menu(menu))) m->qmenu = nullptr;
  return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  WindowRecord* w = Win(hwnd);
  if (!w || w->parent) return HMENU();
  // Reverting just drops the menu; the next call without `revert` builds the default items anew.
  if (revert) {
    if (w->systemMenu) DestroyMenu(w->systemMenu);
    w->systemMenu = HMENU();
    return HMENU();
  }
  if (!w->systemMenu) {
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    if (MenuRecord* r = Menu(m)) r->owner = hwnd;
    w->systemMenu = m;
  }
  return w->systemMenu;
}

// --- Accelerators -------------------------------------------------------------------------------

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (!entries || count <= 0) return HACCEL();
  auto a = std::make_unique<AccelRecord>();
  // The entries are copied, so the caller's array need not outlive the call.
  a->entries.assign(entries, entries + count);
  return HACCEL(Service().accelerators.Add(std::move(a)));
}

HACCEL LoadAccelerators(HINSTANCE, const char* name) {
  const AcceleratorTemplate* t = FindAcceleratorTemplate(name);
  if (!t) return HACCEL();
  auto& loaded = Service().loadedAccelerators;
  // Every load of a template shares one handle without counting uses, so a single
  // DestroyAcceleratorTable ends it for all of them.
  if (auto it = loaded.find(t); it != loaded.end() && Service().accelerators.Get(it->second)) {
    return HACCEL(it->second);
  }
  HACCEL h = CreateAcceleratorTable(t->entries, t->count);
  loaded[t] = h.id;
  return h;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  if (!Service().accelerators.Get(table.id)) return FALSE;
  Service().accelerators.Remove(table.id);
  for (auto it = Service().loadedAccelerators.begin(); it != Service().loadedAccelerators.end();) {
    it = it->second == table.id ? Service().loadedAccelerators.erase(it) : std::next(it);
  }
  return TRUE;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg) {
  AccelRecord* a = Service().accelerators.Get(table.id);
  if (!a || !msg || !Win(hwnd)) return 0;
  bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
  if (!keyDown && !character) return 0;
  const KeyInput* k = KeyOf(msg->lParam);
  for (const ACCEL& e : a->entries) {
    bool virtualKey = e.fVirt & FVIRTKEY;
    bool match = false;
    if (keyDown && virtualKey) {
      // Alt is compared through the key record and not through the message type, because F10
      // arrives as WM_SYSKEYDOWN without Alt.
      match = e.key == msg->wParam && ModifiersMatch(e.fVirt, k);
    } else if (character && !virtualKey) {
      bool alt = msg->message == WM_SYSCHAR;
      // Shift and Ctrl are not compared here, as they have already shaped the character: an entry
      // for 'A' does not match 'a'.
      match = e.key == msg->wParam && alt == ((e.fVirt & FALT) != 0);
    }
    if (match) {
      // The first matching entry wins. The handler may destroy the table, so the function returns
      // at once without touching the entries again.
      SendMessage(hwnd, WM_COMMAND, e.cmd, MAKELPARAM(0, 1));
      return 1;
    }
  }
  return 0;
}
