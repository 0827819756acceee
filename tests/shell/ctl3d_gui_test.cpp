// The binding of the three-dimensional control library, with stand-in libraries built for the
// tests: the bind count, the guarded calls and what they pass on, and the libraries refused.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "shell/ctl3d.h"

namespace {

const HINSTANCE kInstance(0x0123);

// The stand-in's own record of its calls, read through a handle of the test's own (which also
// keeps the library and its record loaded while the binding frees and loads it).
class FakeLibrary {
 public:
  explicit FakeLibrary(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    EXPECT_NE(handle_, nullptr) << dlerror();
    if (!handle_) return;
    calls_ = reinterpret_cast<int (*)(const char*)>(dlsym(handle_, "FakeCtl3dCalls"));
    arg_ = reinterpret_cast<intptr_t (*)(int)>(dlsym(handle_, "FakeCtl3dLastArg"));
  }
  ~FakeLibrary() {
    if (handle_) dlclose(handle_);
  }
  int Calls(const char* entry) const { return calls_ ? calls_(entry) : -1; }
  intptr_t Arg(int i) const { return arg_ ? arg_(i) : -1; }

 private:
  void* handle_;
  int (*calls_)(const char*) = nullptr;
  intptr_t (*arg_)(int) = nullptr;
};

class Ctl3dTest : public testing::Test {
 protected:
  void TearDown() override {
    while (Ctl3dBindCount() != 0)
      UnbindCtl3d(kInstance);
  }
};

TEST_F(Ctl3dTest, BindTwiceUnbindOnceStaysBound) {
  FakeLibrary fake(FAKE_CTL3D_COMPLETE);
  ASSERT_TRUE(BindCtl3d(kInstance, FAKE_CTL3D_COMPLETE));
  EXPECT_EQ(fake.Calls("Ctl3dRegister"), 1);
  EXPECT_EQ(fake.Arg(0), 0x0123);
  ASSERT_TRUE(BindCtl3d(kInstance, FAKE_CTL3D_COMPLETE));
  EXPECT_EQ(Ctl3dBindCount(), 2);
  EXPECT_EQ(fake.Calls("Ctl3dRegister"), 1) << "a second bind only counts";

  EXPECT_EQ(UnbindCtl3d(kInstance), 2);  // the count before
  EXPECT_EQ(Ctl3dBindCount(), 1);
  EXPECT_EQ(fake.Calls("Ctl3dUnregister"), 0);
  EXPECT_EQ(Ctl3dGetVer(), 0x0231) << "still bound";

  EXPECT_EQ(UnbindCtl3d(kInstance), 1);  // what unregistering answered
  EXPECT_EQ(fake.Calls("Ctl3dUnregister"), 1);
  EXPECT_EQ(fake.Arg(0), 0x0123);
  EXPECT_EQ(Ctl3dBindCount(), 0);
  EXPECT_EQ(UnbindCtl3d(kInstance), 0);

  // Unbound, the guarded calls answer 0 and call nothing.
  EXPECT_EQ(Ctl3dGetVer(), 0);
  EXPECT_FALSE(Ctl3dSubclassDlg(HWND(5), 0xFFFF));
  EXPECT_EQ(fake.Calls("Ctl3dGetVer"), 1);
  EXPECT_EQ(fake.Calls("Ctl3dSubclassDlg"), 0);
}

TEST_F(Ctl3dTest, GuardedCallsPassTheirArgumentsOn) {
  FakeLibrary fake(FAKE_CTL3D_COMPLETE);
  ASSERT_TRUE(BindCtl3d(kInstance, FAKE_CTL3D_COMPLETE));
  struct Case {
    const char* entry;
    intptr_t (*call)();
    intptr_t answer;
    intptr_t args[4];
  };
  const Case cases[] = {
      {"Ctl3dSubclassDlg",
       [] { return intptr_t(Ctl3dSubclassDlg(HWND(0x0042), 0xFFFF)); },
       1,
       {0x42, 0xFFFF, 0, 0}},
      {"Ctl3dGetVer", [] { return intptr_t(Ctl3dGetVer()); }, 0x0231, {0, 0, 0, 0}},
      {"Ctl3dEnabled", [] { return intptr_t(Ctl3dEnabled()); }, 1, {0, 0, 0, 0}},
      {"Ctl3dCtlColorEx",
       [] { return intptr_t(Ctl3dCtlColorEx(0x0019, 0x0077, 0x00030055)); },
       0x0777,
       {0x19, 0x77, 0x30055, 0}},
      {"Ctl3dColorChange", [] { return intptr_t(Ctl3dColorChange()); }, 1, {0, 0, 0, 0}},
      {"Ctl3dSubclassCtl",
       [] { return intptr_t(Ctl3dSubclassCtl(HWND(0x0101))); },
       1,
       {0x101, 0, 0, 0}},
      {"Ctl3dDlgFramePaint",
       [] { return intptr_t(Ctl3dDlgFramePaint(HWND(0x0202), 0x0086, 1, -7)); },
       0x12345678,
       {0x202, 0x86, 1, -7}},
      {"Ctl3dAutoSubclass",
       [] { return intptr_t(Ctl3dAutoSubclass(HINSTANCE(0x0303))); },
       1,
       {0x303, 0, 0, 0}},
      {"Ctl3dRegister",
       [] { return intptr_t(Ctl3dRegister(HINSTANCE(0x0404))); },
       1,
       {0x404, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const int before = fake.Calls(c.entry);
    EXPECT_EQ(c.call(), c.answer) << c.entry;
    EXPECT_EQ(fake.Calls(c.entry), before + 1) << c.entry;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(fake.Arg(i), c.args[i]) << c.entry << " argument " << i;
  }
}

TEST_F(Ctl3dTest, LibrariesThatCannotServeAreRefusedAndLetGo) {
  const char* const refused[] = {kCtl3dLibrary,  // none is installed here
                                 FAKE_CTL3D_INCOMPLETE, FAKE_CTL3D_REFUSING,
                                 "/nonexistent/libctl3d.so"};
  for (const char* library : refused) {
    EXPECT_FALSE(BindCtl3d(kInstance, library)) << library;
    EXPECT_EQ(Ctl3dBindCount(), 0) << library;
    EXPECT_EQ(Ctl3dGetVer(), 0) << library;
    EXPECT_EQ(dlopen(library, RTLD_NOW | RTLD_NOLOAD), nullptr) << library << " left loaded";
  }
  // The library missing an entry point is never asked to register.
  FakeLibrary incomplete(FAKE_CTL3D_INCOMPLETE);
  EXPECT_FALSE(BindCtl3d(kInstance, FAKE_CTL3D_INCOMPLETE));
  EXPECT_EQ(incomplete.Calls("Ctl3dRegister"), 0);
  FakeLibrary refusing(FAKE_CTL3D_REFUSING);
  EXPECT_FALSE(BindCtl3d(kInstance, FAKE_CTL3D_REFUSING));
  EXPECT_EQ(refusing.Calls("Ctl3dRegister"), 1);
  EXPECT_EQ(refusing.Calls("Ctl3dUnregister"), 0);
}

}  // namespace
