// The sound service: sndPlaySound of the multimedia system, on the desktop's sound server
// (PulseAudio, or PipeWire through its PulseAudio interface), and whether such a server answers.
// Plain declarations; no Qt.
//
//   [x] sndPlaySound of a RIFF WAVE file in memory (SND_MEMORY), SND_ASYNC and SND_SYNC;
//       whether a sound server answers
//   [ ] sound files by name, sounds named in the settings, SND_LOOP, SND_NOSTOP, SND_NODEFAULT
//       (no default sound is ever played), waveOut and MIDI
#pragma once

#include "platform/types.h"

constexpr UINT SND_SYNC = 0x0000;       // answer when the sound has ended
constexpr UINT SND_ASYNC = 0x0001;      // answer as soon as it plays
constexpr UINT SND_NODEFAULT = 0x0002;  // no default sound when this one cannot be played
constexpr UINT SND_MEMORY = 0x0004;     // `sound` points at a RIFF WAVE file in memory

// Plays the RIFF WAVE file in memory at `sound` (SND_MEMORY; its length is taken from its RIFF
// header), PCM of 8 or 16 bits, mono or stereo. The samples are copied, so the caller may free
// them once this returns. A sound still playing is stopped and replaced. Null stops what is
// playing and answers TRUE. FALSE when no server answers, the data is no such wave, or
// SND_MEMORY is missing (files are not played); there is never a default sound.
BOOL sndPlaySound(const void* sound, UINT flags);

// True when a sound server answers now. Connects without starting a server (no autospawn) and
// keeps the connection for the sounds to come. What talks to the server is loaded on the first
// call of this or of sndPlaySound, not before.
bool SoundServerAnswers();
