// The installed EngineHost.
#include "engine/engine_host.h"

#include <cstdio>
#include <cstdlib>

namespace {
const EngineHost* installedHost = nullptr;
}

void InstallEngineHost(const EngineHost* host) {
  installedHost = host;
}

const EngineHost& Host() {
  // Checked at each access, so a call before InstallEngineHost ends with a message instead of
  // dereferencing a null pointer.
  if (!installedHost) {
    std::fputs("numira: the engine was used before a host was installed\n", stderr);
    std::abort();
  }
  return *installedHost;
}
