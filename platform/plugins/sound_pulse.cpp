// The sound plugin (numira-sound.so): sndPlaySound on libpulse's threaded main loop, loaded by
// platform/sound.cpp on first use so that libpulse and its codecs stay out of a program that
// plays nothing. The sound server is talked to from the loop's own thread, so a sound plays
// while the program goes on, and the program's thread touches the server's objects only with the
// loop locked. One sound plays at a time: a new one disconnects the stream of the one before,
// which the server then drops at once.
#include "platform/plugins/sound_plugin_internal.h"

#include <pulse/pulseaudio.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// How long a server may take to accept the connection before it counts as not answering.
constexpr pa_usec_t kConnectTimeout = 3 * PA_USEC_PER_SEC;
// The largest wave looked at: more than any click, less than a mistaken length could make
// dangerous.
constexpr uint32_t kMaxWaveBytes = 16u << 20;

struct Wave {
  pa_sample_spec spec{};
  const uint8_t* samples = nullptr;
  size_t bytes = 0;
};

uint32_t Le32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Reads the format and data chunks of a RIFF WAVE file, never past the extent its RIFF header
// gives.
bool ParseWave(const uint8_t* file, Wave* wave) {
  if (std::memcmp(file, "RIFF", 4) != 0 || std::memcmp(file + 8, "WAVE", 4) != 0) return false;
  const uint32_t riffSize = Le32(file + 4);
  if (riffSize < 4 || riffSize > kMaxWaveBytes) return false;
  const uint8_t* end = file + 8 + riffSize;
  bool haveFormat = false;
  for (const uint8_t* chunk = file + 12; end - chunk >= 8;) {
    const uint32_t size = Le32(chunk + 4);
    const uint8_t* body = chunk + 8;
    if (size > static_cast<size_t>(end - body)) return false;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      const uint16_t format = Le16(body), channels = Le16(body + 2), bits = Le16(body + 14);
      const uint32_t rate = Le32(body + 4);
      if (format != 1 || channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate < 1 ||
          rate > PA_RATE_MAX) {
        return false;
      }
      wave->spec.format = bits == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
      wave->spec.channels = static_cast<uint8_t>(channels);
      wave->spec.rate = rate;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
      const size_t frame = pa_frame_size(&wave->spec);
      wave->samples = body;
      wave->bytes = size / frame * frame;
      return wave->bytes > 0;
    }
    chunk = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return false;
}

// The sound playing: its stream and its own copy of the samples.
struct Playing {
  pa_stream* stream = nullptr;
  std::vector<uint8_t> samples;
  pa_operation* drain = nullptr;
  bool ended = false;  // played to the end, or failed
};

struct SoundState {
  pa_threaded_mainloop* loop = nullptr;
  pa_context* context = nullptr;
  bool connectTimedOut = false;
  Playing* current = nullptr;

  ~SoundState();
};

SoundState& Sound() {
  static SoundState state;
  return state;
}

// With the loop locked.
void Destroy(Playing* playing) {
  if (!playing) return;
  if (playing->drain) {
    pa_operation_cancel(playing->drain);
    pa_operation_unref(playing->drain);
  }
  pa_stream_set_state_callback(playing->stream, nullptr, nullptr);
  if (PA_STREAM_IS_GOOD(pa_stream_get_state(playing->stream))) {
    pa_stream_disconnect(playing->stream);
  }
  pa_stream_unref(playing->stream);
  delete playing;
}

// With the loop locked: stops and forgets the sound playing.
void StopCurrent(SoundState& s) {
  Destroy(s.current);
  s.current = nullptr;
}

// A stream that has ended is let go from the loop itself, outside the stream's own callbacks.
void ReleaseEnded(pa_mainloop_api* api, pa_defer_event* event, void* userdata) {
  api->defer_free(event);
  auto& s = *static_cast<SoundState*>(userdata);
  if (s.current && s.current->ended) StopCurrent(s);
}

void MarkEnded(Playing* playing) {
  SoundState& s = Sound();
  playing->ended = true;
  pa_threaded_mainloop_signal(s.loop, 0);
  if (playing == s.current) {
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(s.loop);
    api->defer_new(api, ReleaseEnded, &s);
  }
}

void Drained(pa_stream*, int, void* userdata) {
  MarkEnded(static_cast<Playing*>(userdata));
}

void StreamState(pa_stream* stream, void* userdata) {
  auto* playing = static_cast<Playing*>(userdata);
  switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
      // The whole sound at once (the server queues it), then drain, which also starts a stream
      // that holds less than its prebuffer.
      if (pa_stream_write(stream, playing->samples.data(), playing->samples.size(), nullptr, 0,
                          PA_SEEK_RELATIVE) < 0) {
        MarkEnded(playing);
        break;
      }
      playing->drain = pa_stream_drain(stream, Drained, playing);
      if (!playing->drain) MarkEnded(playing);
      break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
      MarkEnded(playing);
      break;
    default:
      break;
  }
}

void ContextState(pa_context*, void* userdata) {
  pa_threaded_mainloop_signal(static_cast<SoundState*>(userdata)->loop, 0);
}

void ConnectTimeout(pa_mainloop_api*, pa_time_event*, const timeval*, void* userdata) {
  auto& s = *static_cast<SoundState*>(userdata);
  s.connectTimedOut = true;
  pa_threaded_mainloop_signal(s.loop, 0);
}

// With the loop locked: a context that is ready, made anew when there is none or the old one
// has failed.
bool ConnectLocked(SoundState& s) {
  if (s.context && pa_context_get_state(s.context) == PA_CONTEXT_READY) return true;
  StopCurrent(s);
  if (s.context) {
    pa_context_disconnect(s.context);
    pa_context_unref(s.context);
  }
  s.context = pa_context_new(pa_threaded_mainloop_get_api(s.loop), "Numira");
  if (!s.context) return false;
  pa_context_set_state_callback(s.context, ContextState, &s);
  if (pa_context_connect(s.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
  s.connectTimedOut = false;
  pa_time_event* timeout =
      pa_context_rttime_new(s.context, pa_rtclock_now() + kConnectTimeout, ConnectTimeout, &s);
  pa_context_state_t state;
  while ((state = pa_context_get_state(s.context)) != PA_CONTEXT_READY &&
         PA_CONTEXT_IS_GOOD(state) && !s.connectTimedOut) {
    pa_threaded_mainloop_wait(s.loop);
  }
  if (timeout) pa_threaded_mainloop_get_api(s.loop)->time_free(timeout);
  if (state == PA_CONTEXT_READY) return true;
  pa_context_disconnect(s.context);
  return false;
}

// Starts the loop's thread on first use; answers with the loop locked when it returns true.
bool LockLoop(SoundState& s) {
  if (!s.loop) {
    pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
    if (!loop) return false;
    if (pa_threaded_mainloop_start(loop) < 0) {
      pa_threaded_mainloop_free(loop);
      return false;
    }
    s.loop = loop;
  }
  pa_threaded_mainloop_lock(s.loop);
  return true;
}

SoundState::~SoundState() {
  if (!loop) return;
  pa_threaded_mainloop_lock(loop);
  StopCurrent(*this);
  if (context) {
    pa_context_disconnect(context);
    pa_context_unref(context);
  }
  pa_threaded_mainloop_unlock(loop);
  pa_threaded_mainloop_stop(loop);
  pa_threaded_mainloop_free(loop);
}

bool ServerAnswers() {
  SoundState& s = Sound();
  if (!LockLoop(s)) return false;
  const bool ready = ConnectLocked(s);
  pa_threaded_mainloop_unlock(s.loop);
  return ready;
}

BOOL Play(const void* sound, UINT flags) {
  SoundState& s = Sound();
  if (!sound) {
    if (s.loop) {
      pa_threaded_mainloop_lock(s.loop);
      StopCurrent(s);
      pa_threaded_mainloop_unlock(s.loop);
    }
    return TRUE;
  }
  Wave wave;
  if (!(flags & SND_MEMORY) || !ParseWave(static_cast<const uint8_t*>(sound), &wave)) {
    return FALSE;
  }
  if (!LockLoop(s)) return FALSE;
  BOOL started = FALSE;
  if (ConnectLocked(s)) {
    StopCurrent(s);
    auto* playing = new Playing;
    playing->samples.assign(wave.samples, wave.samples + wave.bytes);
    playing->stream = pa_stream_new(s.context, "Numira sound", &wave.spec, nullptr);
    if (!playing->stream) {
      delete playing;
    } else {
      s.current = playing;
      pa_stream_set_state_callback(playing->stream, StreamState, playing);
      if (pa_stream_connect_playback(playing->stream, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr,
                                     nullptr) < 0) {
        StopCurrent(s);
      } else {
        started = TRUE;
        if (!(flags & SND_ASYNC)) {
          while (s.current == playing && !playing->ended)
            pa_threaded_mainloop_wait(s.loop);
          StopCurrent(s);
        }
      }
    }
  }
  pa_threaded_mainloop_unlock(s.loop);
  return started;
}

}  // namespace

extern "C" const SoundPlugin* NumiraSoundPlugin() {
  static const SoundPlugin plugin{ServerAnswers, Play};
  return &plugin;
}
