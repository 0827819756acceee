// The program's resources: the registry of dialog templates, menus and accelerator tables that
// the program hands over as C++ data, the string table of the core, and the images of
// resources/images/ built into the layer (bitmaps, icons, cursors), found by name without regard
// to case.
#include <QFile>
#include <QImage>
#include <algorithm>
#include <vector>

#include "platform/resources_internal.h"
#include "platform/windows.h"
#include "resources/string_table.h"

namespace {

struct ResourceRegistry {
  std::vector<const DialogTemplate*> dialogs;
  std::vector<const MenuTemplate*> menus;
  std::vector<const AcceleratorTemplate*> accelerators;
};

ResourceRegistry& Registry() {
  static ResourceRegistry registry;
  return registry;
}

bool SameResourceName(const char* a, const char* b) {
  if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b)) return a == b;
  return QString::fromLatin1(a).compare(QString::fromLatin1(b), Qt::CaseInsensitive) == 0;
}

template <class T>
void AddNamed(std::vector<const T*>& list, const T* item) {
  if (!item) return;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [item](const T* t) { return SameResourceName(t->name, item->name); }),
             list.end());
  list.push_back(item);
}

template <class T>
const T* FindNamed(const std::vector<const T*>& list, const char* name) {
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
const MenuTemplate* FindMenuTemplate(const char* name) {
  return FindNamed(Registry().menus, name);
}
const AcceleratorTemplate* FindAcceleratorTemplate(const char* name) {
  return FindNamed(Registry().accelerators, name);
}

int LoadString(HINSTANCE, UINT id, char* out, int size) {
  if (!out || size <= 0) return 0;
  out[0] = 0;
  if (!HasString(static_cast<int>(id))) return 0;
  snprintf(out, static_cast<size_t>(size), "%s", StringText(static_cast<int>(id)));
  return static_cast<int>(strlen(out));
}

namespace platform_internal {

QImage LoadResourceImage(const char* kind, const char* name) {
  if (!name || IS_INTRESOURCE(name)) return QImage();
  QString path =
      QString(":/numira/images/%1/%2.png").arg(kind, QString::fromLatin1(name).toLower());
  if (!QFile::exists(path)) return QImage();
  return QImage(path);
}

}  // namespace platform_internal
