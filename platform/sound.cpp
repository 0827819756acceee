// The sound service: sndPlaySound and whether a sound server answers, served by the sound plugin
// (numira-sound.so, on libpulse), which is loaded when a sound or the server is first asked for,
// so that a program that plays nothing never maps libpulse and its codecs.
#include "platform/plugins/sound_plugin_internal.h"
#include "platform/plugins_internal.h"

using namespace platform_internal;

namespace {

bool everAsked = false;

const SoundPlugin* Plugin() {
  everAsked = true;
  using Entry = const SoundPlugin* (*)();
  static const SoundPlugin* plugin = [] {
    auto entry = reinterpret_cast<Entry>(PluginEntry("numira-sound.so", "NumiraSoundPlugin"));
    return entry ? entry() : nullptr;
  }();
  return plugin;
}

}  // namespace

bool SoundServerAnswers() {
  const SoundPlugin* plugin = Plugin();
  return plugin && plugin->serverAnswers();
}

BOOL sndPlaySound(const void* sound, UINT flags) {
  // Nothing plays before the first sound: stopping needs no plugin.
  if (!sound && !everAsked) return TRUE;
  const SoundPlugin* plugin = Plugin();
  if (!plugin) return sound ? FALSE : TRUE;
  return plugin->play(sound, flags);
}
