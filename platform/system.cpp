// System services: time, the program file, the Windows directory (the configuration directory),
// version and flags, free memory and disk space, the heap use of the layer's tables, shared
// libraries with the layer's own modules, and starting programs without a shell.
#include <dlfcn.h>
#include <spawn.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi_internal.h"
#include "platform/sound.h"
#include "platform/test_hooks_internal.h"
#include "platform/window_internal.h"

// Answers questions about the machine, its folders and its modules from Linux and Qt sources in
// the form Windows callers expect, and starts programs. What outlives a call (the library table,
// the error mode and the list of started processes) sits in one SystemService behind
// SystemState(). A handle from GetModuleHandle or LoadLibrary is the key into that table for
// GetProcAddress, FreeLibrary and GetHeapSpaces; built-in modules are marked pseudo there.
// GetWinFlags and GetFreeMemory ask the test hooks first and go on to their own values when these
// answer zero.
extern char** environ;

namespace platform_internal {
size_t GlobalBlockCount();
}

namespace {

// A pseudo record has a null handle, so it must not reach dlsym or dlclose. In the other records,
// handle is one dlopen reference, which FreeLibrary gives back.
struct Library {
  void* handle = nullptr;
  std::string name;
  bool pseudo = false;  // one of the layer's own modules
};

struct SystemService {
  // Instance and module handles: 32 and up, so that the error answers below 32 stay apart.
  platform_internal::HandleTable<Library> libraries{0x0040};
  UINT errorMode = 0;
  std::vector<pid_t> started;  // programs started by WinExec, not yet reaped
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
SystemService& SystemState() {
  static SystemService service;
  return service;
}

platform_internal::HandleTable<Library>& Libraries() {
  return SystemState().libraries;
}

// Searches before adding, so asking twice for a built-in module gives the same handle. The
// comparison is exact: callers pass the name in capitals.
HMODULE PseudoModule(const std::string& name) {
  for (auto& [id, lib] : Libraries().All()) {
    if (lib->pseudo && lib->name == name) return HMODULE(id);
  }
  auto lib = std::make_unique<Library>();
  lib->name = name;
  lib->pseudo = true;
  return HMODULE(Libraries().Add(std::move(lib)));
}

// Null counts as an empty string. The cast to unsigned char is needed because toupper is undefined
// for negative values other than EOF, which bytes above 127 become where char is signed.
std::string Upper(const char* s) {
  std::string out = s ? s : "";
  for (char& c : out)
    c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return out;
}

// The share of a 64 KB heap that a table of `records` records of `bytes` bytes each leaves free.
DWORD HeapOf(size_t records, size_t bytes) {
  constexpr size_t kHeap = 65535;
  // The cap keeps the subtraction below from wrapping once a table outgrows the heap. 100 records
  // of 32 bytes use 3200 and leave 62335 in the low word; 3000 of them would use 96000, are cut to
  // 65535 and leave 0.
  size_t used = std::min(kHeap, records * bytes);
  return MAKELONG(static_cast<WORD>(kHeap - used), static_cast<WORD>(kHeap));
}

}  // namespace

DWORD GetTickCount() {
  timespec ts;
  // The monotonic clock does not jump when someone sets the system time.
  clock_gettime(CLOCK_MONOTONIC, &ts);
  uint64_t ms =
      static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<DWORD>(ms);
}

int GetModuleFileName(HINSTANCE, char* out, int size) {
  if (!out || size <= 0) return 0;
  char path[PATH_MAX];
  // readlink writes no terminator, so one byte is held back for it. A failed read ends as an empty
  // string and the answer 0.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n < 0) n = 0;
  path[n] = 0;
  int len = std::min<int>(size - 1, static_cast<int>(n));
  memcpy(out, path, len);
  out[len] = 0;
  return len;
}

BOOL GetUserFolder(int csidl, char* out, int size) {
  if (!out || size <= 0) return FALSE;
  out[0] = 0;
  QString folder;
  if (csidl == CSIDL_PERSONAL)
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  else if (csidl == CSIDL_PROFILE)
    folder = QDir::homePath();
  // An unknown csidl leaves the folder empty and fails here as well.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return FALSE;
  QByteArray path = QDir::cleanPath(folder).toLocal8Bit();
  if (path.size() + 1 > size) return FALSE;
  memcpy(out, path.constData(), static_cast<size_t>(path.size()) + 1);
  return TRUE;
}

UINT GetWindowsDirectory(char* out, UINT size) {
  std::string dir = ConfigDirectory();
  if (!out || size == 0) return static_cast<UINT>(dir.size() + 1);
  // An answer of size or more tells the caller that nothing was copied. For a directory of 20
  // characters, size 20 gives 21 and an empty string, while size 21 gives the text and 20.
  if (dir.size() + 1 > size) {
    out[0] = 0;
    return static_cast<UINT>(dir.size() + 1);
  }
  memcpy(out, dir.c_str(), dir.size() + 1);
  return static_cast<UINT>(dir.size());
}

DWORD GetVersion() {
  return 0x0A03;
}

DWORD GetWinFlags() {
  if (DWORD reported = platform_internal::WinFlagsOverride()) return reported;
  return WF_PMODE | WF_ENHANCED | WF_CPU486 | WF_80x87;
}

uint64_t GetFreeMemory() {
  if (uint64_t reported = platform_internal::FreeSpaceOverride()) return reported;
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  unsigned long long value = 0;
  std::string unit;
  // Each turn reads a name, a number and a unit: "MemAvailable: 2048 kB" gives 2097152 bytes.
  // Without that entry the loop runs out and sysinfo's free RAM is used, a lower figure because it
  // leaves out memory the kernel could reclaim.
  while (meminfo >> key >> value >> unit) {
    if (key == "MemAvailable:") return value * 1024ull;
  }
  struct sysinfo info;
  if (sysinfo(&info) == 0) return static_cast<uint64_t>(info.freeram) * info.mem_unit;
  return 0;
}

DWORD GetFreeSpace(UINT) {
  // The cap has to come before the cast: 4 GiB cast directly would give 0.
  return static_cast<DWORD>(std::min<uint64_t>(GetFreeMemory(), 0xFFFFFFFFull));
}

BOOL GetCurrentDiskFreeSpace(DiskFreeSpace* out) {
  return GetDiskFreeSpace(".", out);
}

BOOL GetDiskFreeSpace(const char* path, DiskFreeSpace* out) {
  if (!out || !path) return FALSE;
  struct statvfs fs;
  if (statvfs(path, &fs) != 0) return FALSE;
  // Units are scaled down until the counts fit 32 bits.
  unsigned long long unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
  unsigned long long total = fs.f_blocks, available = fs.f_bavail;
  // Halving the counts while doubling the unit keeps the size in bytes, apart from rounding. Six
  // billion units of 4096 bytes become three billion of 8192.
  while (total > 0xFFFFFFFFull) {
    total /= 2;
    available /= 2;
    unit *= 2;
  }
  out->drive = 'C';
  out->totalUnits = static_cast<DWORD>(total);
  out->availableUnits = static_cast<DWORD>(available);
  out->bytesPerUnit = static_cast<DWORD>(std::min<unsigned long long>(unit, 0xFFFFFFFFull));
  return TRUE;
}

// Computed afresh from the current record counts at each call. Real libraries and unknown handles
// give 0.
DWORD GetHeapSpaces(HMODULE module) {
  Library* lib = Libraries().Get(module.id);
  if (!lib || !lib->pseudo) return 0;
  if (lib->name == "USER") {
    return HeapOf(platform_internal::Windows().Count(), sizeof(platform_internal::WindowRecord));
  }
  if (lib->name == "GDI") {
    return HeapOf(
        platform_internal::GdiObjects().Count() + platform_internal::DeviceContexts().Count(), 32);
  }
  return HeapOf(platform_internal::GlobalBlockCount(), 16);
}

HMODULE GetModuleHandle(const char* name) {
  if (!name) return HMODULE();
  std::string upper = Upper(name);
  if (upper == "USER" || upper == "GDI" || upper == "KERNEL") return PseudoModule(upper);
  // The multimedia system is the layer's sound service.
  if (upper == "MMSYSTEM" || upper == "MMSYSTEM.DLL") return PseudoModule("MMSYSTEM");
  for (auto& [id, lib] : Libraries().All()) {
    if (!lib->pseudo && Upper(lib->name.c_str()) == upper) return HMODULE(id);
  }
  // RTLD_NOLOAD finds a library only if the process already has it. The hit is recorded, so the
  // next question for this name is answered from the table with the same handle.
  void* handle = dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
  if (!handle) return HMODULE();
  auto lib = std::make_unique<Library>();
  lib->handle = handle;
  lib->name = name;
  return HMODULE(Libraries().Add(std::move(lib)));
}

// Each successful call adds its own record and dlopen reference. Loading one library twice
// therefore gives two handles, and each needs its own FreeLibrary.
HINSTANCE LoadLibrary(const char* name) {
  if (!name || !*name) return HINSTANCE(2);
  void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return HINSTANCE(2);
  auto lib = std::make_unique<Library>();
  lib->handle = handle;
  lib->name = name;
  uint16_t id = Libraries().Add(std::move(lib));
  // Zero means the table gave no handle, so the reference goes back to the loader before the error
  // is answered.
  if (!id) {
    dlclose(handle);
    return HINSTANCE(8);
  }
  return HINSTANCE(id);
}

void FreeLibrary(HINSTANCE library) {
  Library* lib = Libraries().Get(library.id);
  if (!lib || lib->pseudo) return;
  if (lib->handle) dlclose(lib->handle);
  Libraries().Remove(library.id);
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  Library* lib = Libraries().Get(module.id);
  if (!lib || !name) return nullptr;
  if (lib->pseudo) {
    struct Export {
      const char* module;
      const char* name;
      WORD ordinal;
      FARPROC proc;
    };
    static const Export kExports[] = {
        {"USER", "ENDMENU", 187, reinterpret_cast<FARPROC>(&EndMenu)},
        {"MMSYSTEM", "SNDPLAYSOUND", 2, reinterpret_cast<FARPROC>(&sndPlaySound)},
    };
    for (const Export& e : kExports) {
      if (lib->name != e.module) continue;
      // An ordinal is a number in the shape of a pointer and must not be read as text, so this
      // test comes before Upper. The table's names are in capitals, so "sndPlaySound" matches here
      // whatever its case, while dlsym below is case-sensitive.
      if (IS_INTRESOURCE(name) ? reinterpret_cast<uintptr_t>(name) == e.ordinal
                               : Upper(name) == e.name) {
        return e.proc;
      }
    }
    return nullptr;
  }
  if (IS_INTRESOURCE(name)) return nullptr;
  return reinterpret_cast<FARPROC>(dlsym(lib->handle, name));
}

UINT SetErrorMode(UINT mode) {
  UINT old = SystemState().errorMode;
  SystemState().errorMode = mode;
  return old;
}

HFILE OpenFile(const char* path, OFSTRUCT* info, UINT style) {
  if (!path || !(style & OF_EXIST) || access(path, F_OK) != 0) return HFILE_ERROR;
  if (info) {
    char full[PATH_MAX];
    const char* name = realpath(path, full) ? full : path;
    snprintf(info->szPathName, sizeof info->szPathName, "%s", name);
  }
  return 1;
}

UINT WinExec(const std::vector<std::string>& argv, int) {
  if (argv.empty() || argv[0].empty()) return 2;
  // The pointers lead into argv's own strings, which outlive the call. The list must end with a
  // null.
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    // posix_spawnp answers the error code itself. Codes without a case here, such as ENOEXEC,
    // become 31.
    switch (rc) {
      case ENOENT:
      case ENOTDIR:
        return 2;
      case EACCES:
      case EPERM:
        return 5;
      case ENOMEM:
        return 8;
    }
    return 31;
  }
  // The child is not waited for; children that have ended are reaped at the next start.
  std::vector<pid_t>& started = SystemState().started;
  // waitpid with WNOHANG answers the process id for a child that has ended and 0 for one still
  // running. Of 100, 200 and 300 with only 200 ended, 200 is dropped and the others stay for a
  // later sweep.
  started.erase(std::remove_if(started.begin(), started.end(),
                               [](pid_t p) { return waitpid(p, nullptr, WNOHANG) == p; }),
                started.end());
  started.push_back(pid);
  return 33;
}

bool DesktopAsksForContrast() {
  // The cast fails both for no application and for one without a GUI, which has no palette to ask.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  const QPalette palette = QGuiApplication::palette();
  return palette.color(QPalette::Window).lightness() <
         palette.color(QPalette::WindowText).lightness();
}
