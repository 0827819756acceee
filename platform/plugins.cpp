// The plugins' loader: where a plugin file is looked for, and its one loading.
#include <dlfcn.h>

#include <map>
#include <string>

#include "platform/plugins_internal.h"
#include "platform/system.h"

namespace {

// The running program's folder, without the trailing slash.
std::string ProgramFolder() {
  char path[4096];
  const int n = GetModuleFileName(HINSTANCE(), path, sizeof path);
  std::string folder(path, static_cast<size_t>(n));
  const size_t slash = folder.rfind('/');
  return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

void* Load(const char* name) {
  const std::string folder = ProgramFolder();
  if (folder.empty()) return nullptr;
  // Installed, the library folder's numira/plugins/; in the build tree, numira-plugins/ at its
  // top, beside the program or one or two folders above the tests and benchmarks.
  for (const char* relative :
       {NUMIRA_PLUGIN_RELATIVE, "numira-plugins", "../numira-plugins", "../../numira-plugins"}) {
    const std::string path = folder + "/" + relative + "/" + name;
    if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
  }
  return nullptr;
}

}  // namespace

namespace platform_internal {

void* PluginEntry(const char* name, const char* symbol) {
  static std::map<std::string, void*> loaded;  // a plugin that is not there is not looked for again
  auto it = loaded.find(name);
  if (it == loaded.end()) it = loaded.emplace(name, Load(name)).first;
  return it->second ? dlsym(it->second, symbol) : nullptr;
}

}  // namespace platform_internal
