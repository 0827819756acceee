// libFuzzer target: the console's option parser and token reader. The input is a command line,
// one argument per line; it also goes through the token reader as standard input would. An
// accepted command line stays within what its options allow; a token the reader refuses adds no
// key, one it accepts adds keys of the face or the erase command (or a raw code it spelt out).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/console.h"
#include "engine/key_names.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

// The parser prints help and complaints; the sanitizers and the fuzzer report on their own
// descriptor, which stays open.
void Silence() {
  static const bool silenced = [] {
    FILE* sink = std::fopen("/dev/null", "w");
    if (sink != nullptr) stdout = stderr = sink;
    return true;
  }();
  (void)silenced;
}

void CheckTokens(const std::vector<std::string>& tokens) {
  for (const std::string& token : tokens) {
    Check(!token.empty() && !StartsComment(token), "no empty token, no comment");
    std::vector<int> keys = {7};
    if (!TokenToKeys(token, keys)) {
      Check(keys.size() == 1, "an unknown token adds nothing");
      continue;
    }
    Check(keys.size() > 1, "a token adds a key");
    const bool raw = token[0] == '#';
    for (size_t k = 1; k < keys.size(); ++k)
      Check(raw || (keys[k] >= 10 && keys[k] <= 49) || keys[k] == kEraseCommand, "key codes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Silence();
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments = {"numira-keys"};
  size_t start = 0;
  for (size_t end; (end = input.find('\n', start)) != std::string::npos; start = end + 1)
    arguments.push_back(input.substr(start, end - start));
  arguments.push_back(input.substr(start));
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);

  ConsoleOptions options;
  const int status = ParseConsoleOptions(static_cast<int>(arguments.size()), argv.data(), options);
  Check(status == -1 || status == 0 || status == 2, "exit status");
  if (status == -1) {
    Check(options.maxSteps >= 0, "step limit");
    Check(options.tokens.size() < arguments.size(), "tokens come from the arguments");
    for (const std::string& token : options.tokens)
      CheckTokens(SplitTokens(token));
  }
  for (size_t line = 0; line < arguments.size(); ++line)
    CheckTokens(SplitTokens(arguments[line]));
  return 0;
}
