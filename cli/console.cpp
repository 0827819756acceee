// numira-keys: reads keystroke tokens, feeds them to the engine through the recording host and
// prints what the display shows.
#include "cli/console.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/line_editor.h"
#include "core/data_file.h"
#include "core/profile.h"
#include "engine/engine.h"
#include "engine/key_names.h"
#include "engine/key_table.h"
#include "engine/recording_host.h"
#include "history/history.h"
#include "reports/core/schedule_text.h"
#include "strings/string_table.h"

namespace {

constexpr const char* kUsage =
    "usage: numira-keys [options] [token ...]\n"
    "\n"
    "Keys the tokens into the calculator and prints the display (at most fifteen significant\n"
    "digits). Without tokens the tokens are read from standard input, each line keyed as it\n"
    "arrives; on a terminal a line at a time, with line editing and a history kept in the\n"
    "configuration directory, where 'help' lists the token names and 'quit' ends.\n"
    "\n"
    "Tokens: numbers (12.5, -3, 1e-5; the point may also be written as the decimal character\n"
    "the display shows, 1,5 under --intl . ,), key names (n i PV PMT FV CHS ENTER + - * / ...),\n"
    "shifted functions (AMORT NPV IRR 12x CF0 CFj DATE sqrt LN FIX2 SCI ...), #NN for a raw\n"
    "key code, BKSP for the erase command. '#' followed by a space (or alone) starts a\n"
    "comment to the end of the line or of the arguments; any other token starting with '#'\n"
    "is unknown.\n"
    "\n"
    "options:\n"
    "  --json           print the whole state as one JSON object\n"
    "  --trace          print the display after every token and at every pause (PSE)\n"
    "  --max-steps N    stop a running program after N steps (default 1000000)\n"
    "  --intl SEP DEC   thousands separator and decimal character (default: the [intl]\n"
    "                   settings of win.ini, else the locale, else , and .)\n"
    "  --state FILE     load a data file (.FIN) before the first key\n"
    "  --save FILE      write a data file after the last key\n"
    "  --schedule KIND  after the last key print the amortization schedule of the financial\n"
    "                   registers instead of the display: 'text' as it is printed (lines\n"
    "                   end in CR LF), 'csv' as comma-separated values\n"
    "  --tape [FILE]    after the run write the tape, one line per operation as a printing\n"
    "                   calculator prints it, to standard error (or to FILE; a FILE named\n"
    "                   like a token is written with its directory, ./ENTER)\n"
    "  -h, --help       show this text\n"
    "  --version        show the version\n"
    "\n"
    "A program started by R/S runs to its end after the token that started it; Ctrl+C stops\n"
    "it as a key pressed during the run would.\n"
    "\n"
    "Exit status: 0 done, 1 the calculator ends showing an error, 2 unknown token or bad\n"
    "option (reported with its place: position N among the arguments, line L, token T of\n"
    "standard input), 3 a data file that could not be read or written (or the tape's file\n"
    "not written), 4 no schedule (n above 2044, or bad annuity data).\n";

using Options = ConsoleOptions;

const char* kAnnunciatorNames[] = {"f", "g", "BEGIN", "D.MY", "C", "PRGM"};

std::string DisplayLine() {
  const RecordingDisplay& d = Recording();
  std::string line = d.shownText;
  const std::string exponent = ExponentFieldText();
  if (!exponent.empty()) line += "  " + exponent;
  std::string annunciators;
  for (int bit = 0; bit < 6; ++bit) {
    if (!(d.shownAnnunciators & (1u << bit))) continue;
    if (!annunciators.empty()) annunciators += ' ';
    annunciators += kAnnunciatorNames[bit];
  }
  if (!annunciators.empty()) line += "  [" + annunciators + "]";
  return line;
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x80) {
      // Display bytes are Windows-1252; each byte becomes the code point of that byte's
      // Latin-1 reading, which is exact for every text the display shows.
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string JsonReal(Real value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "\"%.21Lg\"", value);
  return buffer;
}

template <typename T, typename F>
std::string JsonArray(const T* values, int count, F each) {
  std::string out = "[";
  for (int k = 0; k < count; ++k) {
    if (k) out += ", ";
    out += each(values[k]);
  }
  return out + "]";
}

std::string StateJson() {
  const RecordingDisplay& d = Recording();
  const MachineState& m = machine;
  std::string out = "{\n";
  auto field = [&out](const char* name, const std::string& value, bool last = false) {
    out += "  \"";
    out += name;
    out += "\": " + value + (last ? "\n" : ",\n");
  };
  field("display", JsonString(d.shownText));
  field("exponent", d.exponentVisible ? std::to_string(d.shownExponentSign == '-' ? -d.shownExponent
                                                                                  : d.shownExponent)
                                      : "null");
  std::string names = "[";
  for (int bit = 0; bit < 6; ++bit) {
    if (!(d.shownAnnunciators & (1u << bit))) continue;
    if (names.size() > 1) names += ", ";
    names += JsonString(kAnnunciatorNames[bit]);
  }
  field("annunciators", names + "]");
  field("beeps", std::to_string(d.beeps));
  field("entryState", JsonString(EntryStateName(m.entryState)));
  field("x", JsonReal(m.x));
  field("y", JsonReal(m.y));
  field("z", JsonReal(m.z));
  field("t", JsonReal(m.t));
  field("lastX", JsonReal(m.lastX));
  field("n", JsonReal(m.n));
  field("i", JsonReal(m.i));
  field("pv", JsonReal(m.pv));
  field("pmt", JsonReal(m.pmt));
  field("fv", JsonReal(m.fv));
  field("reg", JsonArray(m.reg, kRegisterCount, JsonReal));
  field("cashFlowCounts",
        JsonArray(m.cashFlowCounts, kCashFlowCount, [](int16_t v) { return std::to_string(v); }));
  field("displayDigits", std::to_string(m.displayDigits));
  field("sciMode", m.sciMode ? "true" : "false");
  field("pc", std::to_string(m.pc));
  field("runState", std::to_string(m.runState));
  field("program", JsonArray(m.program, kProgramSize, [](uint32_t v) { return std::to_string(v); }),
        true);
  return out + "}";
}

// Keys one token; false when the token is unknown.
bool KeyToken(const std::string& token) {
  std::vector<int> keys;
  if (!TokenToKeys(token, keys, machine.decimalChar)) return false;
  for (int key : keys) {
    if (key == kEraseCommand)
      PressErase();
    else
      PressKey(key, kSourceKeyboard);
  }
  return true;
}

void PrintDisplay(const Options& options) {
  if (options.json)
    std::printf("%s\n", StateJson().c_str());
  else
    std::printf("%s\n", DisplayLine().c_str());
  std::fflush(stdout);
}

const Options* traceOptions = nullptr;  // set with --trace: every pause prints the display
void (*recordingPause)(unsigned, bool) = nullptr;
EngineHost consoleHost;

void TracePause(unsigned ms, bool processMessages) {
  recordingPause(ms, processMessages);
  if (traceOptions) PrintDisplay(*traceOptions);
}

// The recording host, with pauses that show up in the trace.
void InstallConsoleHost(const Options& options) {
  InstallRecordingHost();
  consoleHost = Host();
  recordingPause = consoleHost.pause;
  consoleHost.pause = TracePause;
  traceOptions = options.trace ? &options : nullptr;
  InstallEngineHost(&consoleHost);
}

volatile std::sig_atomic_t interruptRequested = 0;

void RequestInterrupt(int) {
  interruptRequested = 1;
}

// Lets a program started by the last token run to its end, as the idle loop of the calculator
// would. Steps are executed one at a time (what RunProgramSlice repeats) so that they can be
// counted; Ctrl+C and the step limit stop the run as a key pressed during it would.
void RunToEnd(const Options& options) {
  if (machine.runState != kRunning) return;
  interruptRequested = 0;
  struct sigaction stop = {}, previous = {};
  stop.sa_handler = RequestInterrupt;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGINT, &stop, &previous);
  long long steps = 0;
  while (machine.runState == kRunning) {
    if (interruptRequested) {
      InterruptRun();
      std::fprintf(stderr, "numira-keys: program interrupted at step %02d\n", machine.pc);
    } else if (steps >= options.maxSteps) {
      InterruptRun();
      std::fprintf(stderr,
                   "numira-keys: program stopped at step %02d after %lld steps (--max-steps)\n",
                   machine.pc, steps);
    } else {
      ExecuteStep();
      ++steps;
    }
  }
  sigaction(SIGINT, &previous, nullptr);
}

// A count of steps: digits only, at most 18 of them.
bool ParseStepCount(const char* text, long long& count) {
  const std::size_t length = std::strlen(text);
  if (length == 0 || length > 18 || std::strspn(text, "0123456789") != length) return false;
  count = std::strtoll(text, nullptr, 10);
  return true;
}

}  // namespace

int ParseConsoleOptions(int argc, char** argv, ConsoleOptions& options) {
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--json") {
      options.json = true;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--intl") {
      if (k + 2 >= argc || std::strlen(argv[k + 1]) != 1 || std::strlen(argv[k + 2]) != 1) {
        std::fprintf(stderr, "numira-keys: --intl takes two single characters, SEP and DEC\n");
        return 2;
      }
      options.intlGiven = true;
      options.separator = argv[k + 1][0];
      options.decimal = argv[k + 2][0];
      k += 2;
    } else if (arg == "--state" || arg == "--save") {
      if (k + 1 >= argc || argv[k + 1][0] == '\0') {
        std::fprintf(stderr, "numira-keys: %s takes the path of a data file\n", arg.c_str());
        return 2;
      }
      (arg == "--state" ? options.statePath : options.savePath) = argv[++k];
    } else if (arg == "--schedule") {
      const std::string kind = k + 1 < argc ? argv[k + 1] : "";
      if (kind != "text" && kind != "csv") {
        std::fprintf(stderr, "numira-keys: --schedule takes text or csv\n");
        return 2;
      }
      options.schedule = kind == "csv" ? ScheduleTextKind::Csv : ScheduleTextKind::Print;
      ++k;
    } else if (arg == "--tape") {
      options.tape = true;
      // The next argument is the tape's file unless it is an option, a comment or a token.
      std::vector<int> keys;
      if (k + 1 < argc && argv[k + 1][0] != '\0' && std::strncmp(argv[k + 1], "--", 2) != 0 &&
          !StartsComment(argv[k + 1]) && !TokenToKeys(argv[k + 1], keys))
        options.tapePath = argv[++k];
    } else if (arg == "--max-steps") {
      if (k + 1 >= argc || !ParseStepCount(argv[k + 1], options.maxSteps)) {
        std::fprintf(stderr, "numira-keys: --max-steps takes a count of steps, 0 or more\n");
        return 2;
      }
      ++k;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--version") {
      std::printf("numira-keys %s\n", NUMIRA_VERSION);
      return 0;
    } else if (StartsComment(arg)) {
      break;
    } else if (arg == "--") {
      for (++k; k < argc && !StartsComment(argv[k]); ++k)
        options.tokens.push_back(argv[k]);
    } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      std::fprintf(stderr, "numira-keys: unknown option %s (see --help)\n", arg.c_str());
      return 2;
    } else {
      options.tokens.push_back(arg);
    }
  }
  return -1;
}

namespace {

// Keys a list of tokens: the arguments (line 0) or one line of input (counted from 1). Returns
// false after reporting the first unknown token with its place.
bool KeyTokens(const std::vector<std::string>& tokens, const Options& options, std::size_t line) {
  std::size_t position = 0;
  for (const std::string& token : tokens) {
    ++position;
    if (!KeyToken(token)) {
      if (line == 0)
        std::fprintf(stderr, "numira-keys: unknown token '%s' at position %zu\n", token.c_str(),
                     position);
      else
        std::fprintf(stderr, "numira-keys: unknown token '%s' at line %zu, token %zu\n",
                     token.c_str(), line, position);
      return false;
    }
    RunToEnd(options);
    if (options.trace) PrintDisplay(options);
  }
  return true;
}

// The separators of the [intl] settings as the window program reads them: win.ini in the
// configuration directory, else the user's locale, else the usual ones.
void ReadIntlSettings() {
  // A win.ini that is a pipe, a device or too large is not read: one line says so.
  SetProfileNotice([](const char* message) {
    std::fprintf(stderr, "numira-keys: %s; defaults used\n", message);
  });
  char text[8];
  GetProfileString("intl", "sThousand", ",", text, sizeof text);
  machine.thousandsSeparator = text[0];  // an empty separator means no grouping
  GetProfileString("intl", "sDecimal", ".", text, sizeof text);
  if (text[0] != '\0') machine.decimalChar = text[0];
  GetProfileString("intl", "sCurrency", "$", text, sizeof text);
  if (text[0] != '\0') machine.currencySymbol = text[0];
}

constexpr int kErrorShown = 1;
constexpr int kUnknownToken = 2;
constexpr int kDataFileFailed = 3;

// --state: false after saying why the file could not be loaded (the window program's message).
bool LoadState(const std::string& path) {
  int code = 0;
  if (ReadDataFile(path.c_str(), &code, DataFileKinds::AnyFile)) return true;
  if (code == 0)
    std::fprintf(stderr, "numira-keys: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
  else
    std::fprintf(stderr, "numira-keys: %s\n",
                 LoadErrorMessage(code, path.c_str(), StringText(kTextAppBaseName)).c_str());
  return false;
}

// --save: the exit status, after one line that says why the write failed.
int SaveState(const Options& options) {
  if (options.savePath.empty()) return 0;
  int code = 0;
  if (WriteDataFile(options.savePath.c_str(), &code, DataFileKinds::AnyFile)) return 0;
  if (const char* reason = WriteErrorReason(code))
    std::fprintf(stderr, "numira-keys: cannot write %s: %s\n", options.savePath.c_str(), reason);
  else
    std::fprintf(stderr, "numira-keys: cannot write %s\n", options.savePath.c_str());
  return kDataFileFailed;
}

constexpr int kNoSchedule = 4;

// --schedule: the schedule of the financial registers as the window program exports it, or the
// exit status and the reason there is none.
int PrintSchedule(ScheduleTextKind kind) {
  const ScheduleInputs inputs = ScheduleInputsOf(machine);
  ScheduleRowStore store;
  std::optional<std::string> text;
  const char* reason = "bad annuity data";
  try {
    if (!ComputeSchedule(inputs, store)) {
      reason = "n above 2044";
    } else {
      const ScheduleSummary summary = SummarizeSchedule(machine.n, inputs, SumSchedule(store.rows));
      text = BuildScheduleText(kind, &inputs, MakeExportHeaderRows(summary), store);
    }
  } catch (const MathError&) {
  }
  if (!text) {
    std::fprintf(stderr, "numira-keys: no schedule: %s\n", reason);
    return kNoSchedule;
  }
  std::fwrite(text->data(), 1, text->size(), stdout);
  std::fflush(stdout);
  return 0;
}

// The status of a session that keyed all its tokens, after what it prints at the end (the
// schedule asked for, else the display when `showDisplay`): a failed save's, the schedule's,
// else whether the calculator ends showing an error.
int EndStatus(const Options& options, bool showDisplay) {
  if (int status = SaveState(options); status != 0) return status;
  if (options.schedule) {
    if (int status = PrintSchedule(*options.schedule); status != 0) return status;
  } else if (showDisplay && !options.trace) {
    PrintDisplay(options);
  }
  return machine.entryState == EntryState::ErrorShown ? kErrorShown : 0;
}

// Prints `label` and `words`, wrapped to fit a terminal of 80 columns.
void PrintWrapped(const char* label, const std::vector<std::string>& words) {
  std::string line = label;
  for (const std::string& word : words) {
    if (line.size() + 1 + word.size() > 79) {
      std::printf("%s\n", line.c_str());
      line = std::string(std::strlen(label), ' ');
    }
    line += ' ' + word;
  }
  std::printf("%s\n", line.c_str());
}

// The answer to "help": every name the key table knows, by prefix.
void PrintTokenNames() {
  std::vector<std::string> plain, withF, withG;
  for (const KeyInfo& key : kKeyTable) {
    if (key.name) plain.push_back(key.name);
    if (key.fName) withF.push_back(key.fName);
    if (key.gName) withG.push_back(key.gName);
  }
  PrintWrapped("keys:", plain);
  PrintWrapped("f:   ", withF);
  PrintWrapped("g:   ", withG);
  std::printf(
      "also: numbers (12.5 -3 1e-5, or 1,5 where the display's decimal character is ','),\n"
      "      #NN a raw key code, BKSP erases, 'help', 'quit'\n");
  std::fflush(stdout);
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A terminal session: a line at a time with line editing, the display after each; an unknown
// token drops the rest of its line.
void Interactive(const Options& options) {
  LineEditor editor(ConfigDirectory() + "/numira-keys.history");
  std::fputs("numira-keys: type keys; help lists them, quit or Ctrl+D ends\n", stderr);
  PrintDisplay(options);
  std::string text;
  for (std::size_t line = 1; editor.Read(text); ++line) {
    const std::string command = Trimmed(text);
    if (command == "quit") break;
    if (command == "help") {
      PrintTokenNames();
      continue;
    }
    KeyTokens(SplitTokens(text), options, line);
    if (!options.trace) PrintDisplay(options);
  }
}

// The tokens of the arguments, of standard input or of the terminal; the exit status.
int KeySession(const Options& options) {
  if (options.tokens.empty() && isatty(STDIN_FILENO)) {
    Interactive(options);
    return EndStatus(options, false);
  }
  if (options.tokens.empty()) {
    std::string text;
    for (std::size_t line = 1; std::getline(std::cin, text); ++line)
      if (!KeyTokens(SplitTokens(text), options, line)) return kUnknownToken;
  } else if (!KeyTokens(options.tokens, options, 0)) {
    return kUnknownToken;
  }
  return EndStatus(options, true);
}

// --tape: the lines of the session to standard error or the file; the session's status, or
// kDataFileFailed when the file could not be written.
int WriteTape(const Options& options, int status) {
  CompleteOpenOperation();
  const Tape& tape = History().tape;
  const std::string text = TapeText(tape, 0, tape.size(), "\n");
  if (options.tapePath.empty()) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    return status;
  }
  if (int error = ReplaceFileContents(options.tapePath, text); error != 0) {
    std::fprintf(stderr, "numira-keys: cannot write %s: %s\n", options.tapePath.c_str(),
                 std::strerror(error));
    return kDataFileFailed;
  }
  return status;
}

}  // namespace

int ConsoleMain(int argc, char** argv) {
  Options options;
  if (int status = ParseConsoleOptions(argc, argv, options); status >= 0) return status;

  InstallConsoleHost(options);
  machine = MachineState{};
  if (options.intlGiven) {
    machine.thousandsSeparator = options.separator;
    machine.decimalChar = options.decimal;
  } else {
    ReadIntlSettings();
  }
  ShowX();
  if (!options.statePath.empty() && !LoadState(options.statePath)) return kDataFileFailed;
  if (options.tape) StartHistory();
  const int status = KeySession(options);
  return options.tape ? WriteTape(options, status) : status;
}
