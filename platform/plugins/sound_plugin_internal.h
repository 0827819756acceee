// What the sound plugin (numira-sound.so, built from sound_pulse.cpp) offers the sound service:
// the entry NumiraSoundPlugin answers its table. Plain declarations; no Qt.
#pragma once

#include "platform/sound.h"

struct SoundPlugin {
  bool (*serverAnswers)();                      // SoundServerAnswers, connecting now
  BOOL (*play)(const void* sound, UINT flags);  // sndPlaySound
};

extern "C" __attribute__((visibility("default"))) const SoundPlugin* NumiraSoundPlugin();
