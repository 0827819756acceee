// Every dialog template of the program made as a dialog, offscreen: its client area is the
// template's size in dialog units, its controls lie inside it, and only a pop-up without caption
// draws a border of its own around it. Run at scale factors 1 and 2.
#include <string>

#include "face_window.h"
#include "platform/dialogs.h"
#include "resources/app_resources.h"

namespace face_test {
namespace {

BOOL Passive(HWND, UINT, WPARAM, LPARAM) {
  return FALSE;
}

std::string NameOf(const DialogTemplate* t) {
  return IS_INTRESOURCE(t->name) ? std::to_string(reinterpret_cast<uintptr_t>(t->name)) : t->name;
}

class DialogTemplates : public FaceWindowTest {
 protected:
  void SetUp() override {
    FaceWindowTest::SetUp();
    RegisterAppResources();
  }
};

TEST_F(DialogTemplates, EachClientAreaIsItsTemplateSizeAndHoldsItsControls) {
  HWND owner = CreateWindow("FaceTestParent", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                            480, HWND(), HMENU(), HINSTANCE());
  ASSERT_TRUE(owner);
  const std::vector<const DialogTemplate*> templates = platform_test::DialogTemplates();
  // The viewers, the editors, the splash, About, the schedule, its abort box and its graph.
  ASSERT_GE(templates.size(), 10u);
  for (const DialogTemplate* t : templates) {
    const std::string name = NameOf(t);
    HWND dialog = CreateDialogIndirect(HINSTANCE(), t, owner, Passive, 0);
    ASSERT_TRUE(dialog) << name;
    ShowWindow(dialog, SW_SHOWNA);
    Pump();
    RECT size{0, 0, t->cx, t->cy};
    MapDialogRect(dialog, &size);
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, size.right) << name;
    EXPECT_EQ(client.bottom, size.bottom) << name;
    EXPECT_GT(client.right, 0) << name;

    // The frame goes around the client area; a pop-up without caption is left undecorated and
    // draws its one-pixel border itself.
    RECT outer;
    GetWindowRect(dialog, &outer);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    EXPECT_TRUE(outer.left <= origin.x && outer.top <= origin.y &&
                outer.right >= origin.x + client.right && outer.bottom >= origin.y + client.bottom)
        << name;
    if ((t->style & WS_CAPTION) != WS_CAPTION) {
      const int border = (t->style & WS_BORDER) ? 1 : 0;
      EXPECT_EQ(outer.right - outer.left, client.right + 2 * border) << name;
      EXPECT_EQ(outer.bottom - outer.top, client.bottom + 2 * border) << name;
      EXPECT_EQ(origin.x - outer.left, border) << name;
    }

    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      const RECT r = PlaceOf(c);
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
          << name << " control " << GetDlgCtrlID(c) << " at " << r.left << "," << r.top << " "
          << r.right << "," << r.bottom << " outside " << client.right << "x" << client.bottom;
    }
    DestroyWindow(dialog);
  }
  DestroyWindow(owner);
}

}  // namespace
}  // namespace face_test
