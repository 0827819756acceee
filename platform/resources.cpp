// The program's resources: the registry of dialog templates, menus and accelerator tables that
// the program hands over as C++ data, the string table of the core, and the images of
// resources/images/ built into the layer (bitmaps, icons, cursors), found by name without regard
// to case, and the other built-in files (the click sound) read as bytes.
#include <QFile>
#include <QImage>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/resources_internal.h"
#include "platform/test_hooks.h"
#include "platform/windows.h"
#include "strings/string_table.h"

namespace {

// The lists hold bare pointers and free nothing, so a template and its name must stay alive as
// long as they can be looked up.
struct ResourceRegistry {
  std::vector<const DialogTemplate*> dialogs;
  std::vector<const MenuTemplate*> menus;
  std::vector<const AcceleratorTemplate*> accelerators;
  std::vector<std::string> foundFiles;  // HRSRC n is foundFiles[n - 1]
};

ResourceRegistry& Registry() {
  static ResourceRegistry registry;
  return registry;
}

// A name may be a small integer in pointer form. Such a value must not be read as text, so it is
// compared by value, and an integer never matches a string.
bool SameResourceName(const char* a, const char* b) {
  if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b)) return a == b;
  return QString::fromLatin1(a).compare(QString::fromLatin1(b), Qt::CaseInsensitive) == 0;
}

template <class T>
void AddNamed(std::vector<const T*>& list, const T* item) {
  if (!item) return;
  // Older entries of the same name go first, so a name occurs at most once in a list and FindNamed
  // cannot return a replaced template. Adding the same item twice leaves one entry, now at the
  // end.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [item](const T* t) { return SameResourceName(t->name, item->name); }),
             list.end());
  list.push_back(item);
}

template <class T>
const T* FindNamed(const std::vector<const T*>& list, const char* name) {
  // Without this check a null name would be compared like any other and could match a template
  // that has no name.
  if (!name) return nullptr;
  for (const T* t : list) {
    if (SameResourceName(t->name, name)) return t;
  }
  return nullptr;
}

}  // namespace

void AddDialogTemplate(const DialogTemplate* tmpl) {
  AddNamed(Registry().dialogs, tmpl);
}
void AddMenuTemplate(const MenuTemplate* menu) {
  AddNamed(Registry().menus, menu);
}
void AddAcceleratorTemplate(const AcceleratorTemplate* table) {
  AddNamed(Registry().accelerators, table);
}
const DialogTemplate* FindDialogTemplate(const char* name) {
  return FindNamed(Registry().dialogs, name);
}
// The caller gets a copy of the list, but its pointers are to the registered templates themselves.
std::vector<const DialogTemplate*> platform_test::DialogTemplates() {
  return Registry().dialogs;
}
const MenuTemplate* FindMenuTemplate(const char* name) {
  return FindNamed(Registry().menus, name);
}
const AcceleratorTemplate* FindAcceleratorTemplate(const char* name) {
  return FindNamed(Registry().accelerators, name);
}

int LoadString(HINSTANCE, UINT id, char* out, int size) {
  if (!out || size <= 0) return 0;
  // Emptied before the lookup, so an unknown id leaves an empty string and not old contents.
  out[0] = 0;
  if (!HasString(static_cast<int>(id))) return 0;
  snprintf(out, static_cast<size_t>(size), "%s", StringText(static_cast<int>(id)));
  // The length is measured on the result because snprintf answers the uncut length: "Cancel" with
  // size 4 gives "Can" and 3, not 6.
  return static_cast<int>(strlen(out));
}

namespace {

// The folder and extension of the built-in files of each resource type.
struct ResourceType {
  const char* type;
  const char* folder;
  const char* extension;
};
// FindResource knows just the types listed here; a new row is enough for it to look for another
// type's files.
constexpr ResourceType kResourceTypes[] = {
    {"SOUND", "sounds", ".wav"},
};

// Ids count from 1, which leaves 0 for the null handle. An id beyond the list is refused as well.
const std::string* FoundFile(HRSRC resource) {
  const auto& found = Registry().foundFiles;
  if (resource.id == 0 || resource.id > found.size()) return nullptr;
  return &found[resource.id - 1];
}

}  // namespace

HRSRC FindResource(HINSTANCE, const char* name, const char* type) {
  // Integer names and types are turned away because the path below is built from their text.
  if (!name || !type || IS_INTRESOURCE(name) || IS_INTRESOURCE(type)) return HRSRC();
  for (const ResourceType& t : kResourceTypes) {
    if (!SameResourceName(t.type, type)) continue;
    // Type "sound" and name "Click" give ":/numira/sounds/click.wav". The name is lowered, so the
    // built-in files need lower-case names to be found.
    const std::string path = QString(":/numira/%1/%2%3")
                                 .arg(t.folder, QString::fromLatin1(name).toLower(), t.extension)
                                 .toStdString();
    if (!QFile::exists(QString::fromStdString(path))) return HRSRC();
    auto& found = Registry().foundFiles;
    auto at = std::find(found.begin(), found.end(), path);
    // Paths are only ever appended, so handles given out earlier keep their meaning, and finding
    // the same file again answers the same handle.
    if (at == found.end()) at = found.insert(found.end(), path);
    return HRSRC(static_cast<int>(at - found.begin()) + 1);
  }
  return HRSRC();
}

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
  const std::string* path = FoundFile(resource);
  return path ? static_cast<DWORD>(QFile(QString::fromStdString(*path)).size()) : 0;
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
  const std::string* path = FoundFile(resource);
  if (!path) return HGLOBAL();
  QFile file(QString::fromStdString(*path));
  if (!file.open(QIODevice::ReadOnly)) return HGLOBAL();
  const QByteArray bytes = file.readAll();
  // An empty file still asks for one byte, so that there is a block to hand back; SizeofResource
  // answers 0 for it. Every call makes a new block, which the caller has to free.
  HGLOBAL block =
      GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(std::max<qsizetype>(1, bytes.size())));
  if (void* p = GlobalLock(block)) {
    std::memcpy(p, bytes.constData(), static_cast<size_t>(bytes.size()));
    GlobalUnlock(block);
  }
  return block;
}

const void* LockResource(HGLOBAL loaded) {
  return GlobalLock(loaded);
}
BOOL UnlockResource(HGLOBAL loaded) {
  return GlobalUnlock(loaded);
}
BOOL FreeResource(HGLOBAL loaded) {
  // GlobalFree answers null on success, hence the reversed result.
  return GlobalFree(loaded) ? FALSE : TRUE;
}

namespace platform_internal {

namespace {
// Null and integer names give an empty path, which both callers below take as no image. The name
// is lowered but the kind is used as it stands.
QString ResourceImagePath(const char* kind, const char* name) {
  if (!name || IS_INTRESOURCE(name)) return QString();
  return QString(":/numira/images/%1/%2.png").arg(kind, QString::fromLatin1(name).toLower());
}
}  // namespace

// The image is also null when the file exists but cannot be decoded, so a true answer from
// HasResourceImage does not promise a usable image here.
QImage LoadResourceImage(const char* kind, const char* name) {
  const QString path = ResourceImagePath(kind, name);
  if (path.isEmpty() || !QFile::exists(path)) return QImage();
  return QImage(path);
}

bool HasResourceImage(const char* kind, const char* name) {
  const QString path = ResourceImagePath(kind, name);
  return !path.isEmpty() && QFile::exists(path);
}

}  // namespace platform_internal
