// Private side of the plugins: the parts of the layer that need a large library of their own
// (the sound server's client, Qt's printing) are shared objects of their own, loaded on first
// use, so that a program that never plays a sound or prints never maps those libraries.
#pragma once

namespace platform_internal {

// The entry `symbol` of the plugin file `name`, loaded once, looked for relative to the
// program's folder: the installed tree's plugin folder (the library folder's numira/plugins/), else
// the build tree's numira-plugins/. Null when the plugin or the entry is not there.
void* PluginEntry(const char* name, const char* symbol);

}  // namespace platform_internal
