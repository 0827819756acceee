// libFuzzer target: the help file reader on arbitrary bytes. Whatever the file holds, a file that
// is accepted has its index and help-on-help topics, every topic has a number, and links,
// examples and search work on every body.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  HelpFile file;
  std::string error;
  if (!ParseHelpFile(text, file, &error)) {
    if (error.empty() || !file.topics.empty()) std::abort();
    return 0;
  }
  if (!file.Find(file.indexTopic) || !file.Find(file.helpOnHelpTopic)) std::abort();
  for (const HelpTopic& topic : file.topics) {
    if (topic.numbers.empty() || file.Find(topic.numbers[0]) == nullptr) std::abort();
    LinksOf(topic.body);
    for (const KeysExample& example : KeysExamplesOf(topic.body))
      if (example.line < 1) std::abort();
  }
  SearchHelp(file, text.substr(0, 16));
  return 0;
}
