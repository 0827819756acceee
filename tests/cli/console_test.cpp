// The contract of numira-keys: tokens, the output line, the JSON fields and the exit status.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "file_fixtures.h"
#include "run_program.h"

namespace {

// Without --intl the console takes its separators from win.ini and the locale: every test runs
// it with an empty configuration directory and the C locale unless it says otherwise.
class ConsoleSurroundings : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    setenv("LC_ALL", "C", 1);
  }
  ScratchDirectory config;
};
ConsoleSurroundings* const surroundings =
    static_cast<ConsoleSurroundings*>(::testing::AddGlobalTestEnvironment(new ConsoleSurroundings));

ProgramResult Console(const std::vector<std::string>& args, const std::string& input = "") {
  return RunProgram(ConsolePath(), args, input);
}

TEST(Console, PrintsTheDisplayAfterTheLastToken) {
  struct {
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {{"7", "ENTER", "2", "/"}, " 3.50\n"},
      {{"1234.5678"}, " 1,234.5678\n"},
      {{"1234567890", "ENTER"}, " 1.23  009\n"},
      {{"1.5e-12", "ENTER"}, " 1.50  -012\n"},
      {{"2", "EEX", "5", "CHS"}, " 2.  -005\n"},
      {{"BEG", "f"}, " 0.00  [f BEGIN]\n"},
      {{"STO", "EEX", "D.MY", "5", "SCI"}, " 5.00  000  [BEGIN D.MY C]\n"},
      {{"--intl", ".", ",", "1234.5", "ENTER"}, " 1.234,50\n"},
      {{"--intl", ".", ",", "1234,5", "ENTER"}, " 1.234,50\n"},
  };
  // BEG is in the second case only: each run starts from a fresh calculator.
  cases[6].out = " 5.00  000  [D.MY C]\n";
  for (const auto& c : cases) {
    const ProgramResult r = Console(c.args);
    EXPECT_EQ(r.status, 0) << c.args[0];
    EXPECT_EQ(r.out, c.out) << c.args[0];
    EXPECT_EQ(r.err, "");
  }
}

TEST(Console, EndingOnAnErrorGivesStatus1) {
  const struct {
    std::vector<std::string> args;
    const char* input;
    int status;
    const char* out;
  } cases[] = {
      {{"1", "ENTER", "0", "/"}, "", 1, "ERROR: Division by Zero\n"},
      {{}, "1 ENTER\n0 /\n", 1, "ERROR: Division by Zero\n"},
      {{"1", "ENTER", "0", "/", "CLx"}, "", 0, " 0.00\n"},  // a key clears the error
      {{"--intl", ",", ".", "1,5"}, "", 2, ""},             // "," is not the decimal character here
  };
  for (const auto& c : cases) {
    const ProgramResult r = Console(c.args, c.input);
    EXPECT_EQ(r.status, c.status) << c.input;
    EXPECT_EQ(r.out, c.out) << c.input;
  }
}

TEST(Console, UnknownTokenOnStandardInputIsPlacedByLineAndToken) {
  const ProgramResult r = Console({}, "1 ENTER\n# a comment\n2 + bogus 7\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "numira-keys: unknown token 'bogus' at line 3, token 3\n");
}

TEST(Console, ReadsTokensFromStandardInputWithComments) {
  const ProgramResult r = Console({}, "# interest on a deposit\n200 ENTER 15 %  # 15 percent\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, " 30.00\n");
}

// The same comment rule from the arguments and from standard input.
TEST(Console, CommentsAndHashTokensAreTheSameEverywhere) {
  struct Case {
    std::vector<std::string> args;
    const char* input;
    int status;
    const char* out;
  } cases[] = {
      {{"2", "ENTER", "3", "+", "#", "add", "them", "--json"}, "", 0, " 5.00\n"},
      {{"2", "ENTER", "3", "+", "# add them"}, "", 0, " 5.00\n"},
      {{}, "2 ENTER 3 + # add them\n", 0, " 5.00\n"},
      {{}, "2 ENTER 3 + #\n7\n", 0, " 7.\n"},
      {{"2", "#note"}, "", 2, ""},
      {{}, "2 #note\n", 2, ""},
      {{"#36", "#"}, "", 0, " 0.00\n"},  // #36 is ENTER
  };
  for (const Case& c : cases) {
    const ProgramResult r = Console(c.args, c.input);
    EXPECT_EQ(r.status, c.status) << c.input;
    EXPECT_EQ(r.out, c.out) << c.input;
    if (c.status == 2) {
      EXPECT_NE(r.err.find("'#note'"), std::string::npos) << r.err;
    }
  }
}

TEST(Console, TraceShowsEveryToken) {
  const ProgramResult r = Console({"--trace", "5", "ENTER", "2", "*"});
  EXPECT_EQ(r.out, " 5.\n 5.00\n 2.\n 10.00\n");
}

// Standard input is a stream: each line is keyed, and traced, as soon as it arrives.
TEST(Console, KeysEachLineOfStandardInputAsItArrives) {
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    for (int fd : {in[0], in[1], out[0], out[1]})
      close(fd);
    const std::string path = ConsolePath();
    execl(path.c_str(), path.c_str(), "--trace", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  // Answers what the console printed once `expected` is there, while its input stays open.
  std::string output;
  auto await = [&](const std::string& expected) {
    char buffer[256];
    while (output.find(expected) == std::string::npos) {
      pollfd fd = {out[0], POLLIN, 0};
      if (poll(&fd, 1, 20000) <= 0) return false;
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) return false;
      output.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  };
  ASSERT_EQ(write(in[1], "5 ENTER\n", 8), 8);
  EXPECT_TRUE(await(" 5.\n 5.00\n")) << output;
  ASSERT_EQ(write(in[1], "2 *\n", 4), 4);
  EXPECT_TRUE(await(" 2.\n 10.00\n")) << output;
  close(in[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  close(out[0]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Console, UnknownTokenStopsWithStatus2) {
  const ProgramResult r = Console({"5", "ENTER", "bogus", "7"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("'bogus'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("position 3"), std::string::npos) << r.err;
}

TEST(Console, BadOptionsStopWithStatus2) {
  EXPECT_EQ(Console({"--intl", ","}).status, 2);
  EXPECT_EQ(Console({"--frobnicate"}).status, 2);
  const ProgramResult help = Console({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: numira-keys"), std::string::npos);
  // The version of the project, as every program and the package give it.
  EXPECT_EQ(Console({"--version"}).out, "numira-keys " NUMIRA_VERSION "\n");
}

TEST(Console, JsonHasEveryField) {
  const ProgramResult r =
      Console({"--json", "BEG", "3", "STO", "1", "0.1", "ENTER", "1", "EEX", "5", "CHS", "f"});
  EXPECT_EQ(r.status, 0);
  const std::string& j = r.out;
  for (const char* field :
       {"\"display\": \" 1.\"", "\"exponent\": -5", "\"annunciators\": [\"f\", \"BEGIN\"]",
        "\"beeps\": 0", "\"entryState\": \"Entering\"", "\"y\": \"0.100000000000000000001\"",
        "\"x\": \"9.99999999999999999995e-06\"", "\"lastX\": \"0\"", "\"reg\": [\"0\", \"3\", ",
        "\"cashFlowCounts\": [0, 0,", "\"displayDigits\": 2", "\"sciMode\": false", "\"pc\": 0",
        "\"runState\": 3", "\"program\": [0, 0,"})
    EXPECT_NE(j.find(field), std::string::npos) << field << "\n" << j;
  EXPECT_EQ(j.find("\"exponent\": null"), std::string::npos);
  EXPECT_NE(Console({"--json", "5"}).out.find("\"exponent\": null"), std::string::npos);
}

// --- Programs ------------------------------------------------------------------------------------

TEST(Console, RecordsAProgramAsTheKeypadWould) {
  const ProgramResult r = Console({"--json", "P/R", "2", "*", "P/R"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\"program\": [0, 38, 20, 0, 0,"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"pc\": 0,"), std::string::npos) << r.out;
  const ProgramResult inMode = Console({"--json", "P/R", "STO", ".", "5", "GTO", "01"});
  EXPECT_NE(inMode.out.find("\"pc\": 2,"), std::string::npos) << inMode.out;
  EXPECT_NE(inMode.out.find("\"display\": \" 02 - 43, 33   01\""), std::string::npos);
  EXPECT_NE(inMode.out.find("\"program\": [0, 2895900, 2826497, 0,"), std::string::npos);
}

TEST(Console, AProgramRunsToItsEndAfterTheTokenThatStartedIt) {
  // Stops on its R/S with 6, goes on with the next R/S: 6 x 2.
  const ProgramResult r = Console({"P/R", "1", "+", "R/S", "2", "*", "P/R", "5", "R/S", "R/S"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, " 12.00\n");
  EXPECT_EQ(r.err, "");
}

TEST(Console, MaxStepsStopsARunAsAKeyWould) {
  // Three steps a pass: 30 steps leave 10 in x; the tokens after the stop are keyed as usual.
  const std::vector<std::string> loop = {"P/R", "1", "+", "GTO", "01", "P/R", "0", "R/S"};
  std::vector<std::string> args = {"--max-steps", "30"};
  args.insert(args.end(), loop.begin(), loop.end());
  ProgramResult r = Console(args);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, " 10.00\n");
  EXPECT_NE(r.err.find("after 30 steps (--max-steps)"), std::string::npos) << r.err;
  args.insert(args.end(), {"5", "+"});
  EXPECT_EQ(Console(args).out, " 15.00\n");

  // The default is a million steps: 333,333 passes and the 1 of the next.
  args = {"--json"};
  args.insert(args.end(), loop.begin(), loop.end());
  r = Console(args);
  EXPECT_NE(r.out.find("\"y\": \"333333\""), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("after 1000000 steps"), std::string::npos) << r.err;

  for (const char* bad : {"x", "-1", "1e3", ""})
    EXPECT_EQ(Console({"--max-steps", bad, "1"}).status, 2) << bad;
  EXPECT_EQ(Console({"--max-steps"}).status, 2);
}

TEST(Console, TraceShowsTheDisplayAtEveryPause) {
  const ProgramResult r =
      Console({"--trace", "P/R", "PSE", "1", "+", "PSE", "P/R", "3", "R/S", "PSE"});
  EXPECT_EQ(r.status, 0);
  // After 3: the run pauses at 3 and at 4, then ends on 4; a PSE keyed in run mode pauses too.
  const std::string tail = " 3.\n 3.00\n 4.00\n 4.00\n 4.00\n 4.00\n";
  ASSERT_GE(r.out.size(), tail.size()) << r.out;
  EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
}

TEST(Console, CtrlCStopsARunningProgramInsteadOfTheConsole) {
  int out[2], err[2];
  ASSERT_EQ(pipe(out), 0);
  ASSERT_EQ(pipe(err), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {out[0], out[1], err[0], err[1]})
      close(fd);
    const std::string path = ConsolePath();
    // The PSE at step 01 shows that the run is on; the loop after it never ends by itself.
    execl(path.c_str(), path.c_str(), "--trace", "--max-steps", "999999999999", "P/R", "PSE", "1",
          "+", "GTO", "02", "P/R", "0", "R/S", "7", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  std::string output;
  bool signalled = false;
  char buffer[4096];
  for (;;) {
    pollfd fd = {out[0], POLLIN, 0};
    if (poll(&fd, 1, 30000) <= 0) break;  // a console that never ends fails below
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
    // " 0." is the trace of the token 0; the " 0.00" after it is the PSE, inside the run.
    if (!signalled && output.find(" 0.\n 0.00\n") != std::string::npos) {
      kill(pid, SIGINT);
      signalled = true;
    }
  }
  std::string errors;
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;)
    errors.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  close(err[0]);
  kill(pid, SIGKILL);  // no effect on a console that has ended
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(signalled) << output;
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(errors.find("program interrupted"), std::string::npos) << errors;
  // The token after R/S is keyed once the run has stopped.
  EXPECT_NE(output.find("\n 7.\n"), std::string::npos) << output;
}

// --- A terminal session -------------------------------------------------------------------

// numira-keys on a pseudo-terminal of its own, as a person in a terminal meets it.
class Terminal {
 public:
  Terminal() {
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      setenv("TERM", "xterm", 1);
      const std::string path = ConsolePath();
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Terminal() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool Started() const { return pid_ > 0; }
  // Types `keys` once the console waits for a line: the line editor has taken the terminal out
  // of its line mode (keys typed before that are the terminal's to echo, not the editor's).
  void Type(const std::string& keys) {
    for (int k = 0; k < 1000 && LineMode(); ++k)
      usleep(10000);
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // Reads what the terminal shows until `text` appears after what was waited for before;
  // false after ten seconds or at the end of the session.
  bool WaitFor(const std::string& text) {
    for (;;) {
      const std::size_t found = shown_.find(text, seen_);
      if (found != std::string::npos) {
        seen_ = found + text.size();
        return true;
      }
      pollfd fd = {master_, POLLIN, 0};
      char buffer[4096];
      if (poll(&fd, 1, 10000) <= 0) return false;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return false;
      shown_.append(buffer, static_cast<std::size_t>(n));
    }
  }
  // The exit status once the session ends by itself (within ten seconds; else it is killed).
  int Status() {
    char buffer[4096];
    for (pollfd fd = {master_, POLLIN, 0};;) {
      if (poll(&fd, 1, 10000) <= 0) {
        kill(pid_, SIGKILL);
        break;
      }
      if (read(master_, buffer, sizeof buffer) <= 0) break;
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
  }
  const std::string& Shown() const { return shown_; }

 private:
  bool LineMode() const {
    termios mode;
    return tcgetattr(master_, &mode) != 0 || (mode.c_lflag & ICANON);
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int status_ = -1;
  std::string shown_;
  std::size_t seen_ = 0;
};

constexpr char kUp[] = "\x1b[A";

TEST(Console, ATerminalSessionEditsLinesAndKeepsTheirHistory) {
  {
    Terminal t;
    ASSERT_TRUE(t.Started());
    ASSERT_TRUE(t.WaitFor(" 0.00")) << t.Shown();
    t.Type("5 +\r");
    ASSERT_TRUE(t.WaitFor(" 5.00")) << t.Shown();
    t.Type(std::string(kUp) + "\r");  // the line again, from the history
    ASSERT_TRUE(t.WaitFor(" 10.00")) << t.Shown();
    t.Type("2 bogus 3\r");  // the rest of a line after an unknown token is dropped
    EXPECT_TRUE(t.WaitFor("unknown token 'bogus' at line 3, token 2")) << t.Shown();
    EXPECT_TRUE(t.WaitFor(" 2.")) << t.Shown();
    t.Type("help\r");
    EXPECT_TRUE(t.WaitFor("AMORT")) << t.Shown();
    t.Type("quit\r");
    EXPECT_EQ(t.Status(), 0) << t.Shown();
    EXPECT_EQ(t.Shown().find("^[[A"), std::string::npos) << t.Shown();
  }
  EXPECT_TRUE(std::filesystem::exists(surroundings->config.File("numira/numira-keys.history")));
  // The next session finds the history: quit, help, the bogus line, then "5 +". Ending on an
  // error gives status 1.
  Terminal t;
  ASSERT_TRUE(t.WaitFor(" 0.00")) << t.Shown();
  t.Type(std::string(kUp) + kUp + kUp + kUp + "\r");
  EXPECT_TRUE(t.WaitFor(" 5.00")) << t.Shown();
  t.Type("0 /\r");
  EXPECT_TRUE(t.WaitFor("ERROR")) << t.Shown();
  t.Type("\x04");  // Ctrl+D
  EXPECT_EQ(t.Status(), 1) << t.Shown();
}

// --- Data files and separators
// --------------------------------------------------------------------

TEST(Console, SaveThenStateCarriesTheCalculatorOver) {
  ScratchDirectory scratch;
  const std::string file = scratch.File("run.fin");
  // Saved after the program run that the last token started: x is 42.
  ProgramResult r =
      Console({"--save", file, "BEG", "7", "STO", "1", "P/R", "2", "*", "P/R", "21", "R/S"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, " 42.00  [BEGIN]\n");
  const std::string text = ReadWholeFile(file);
  EXPECT_EQ(text.rfind("Data file for: numira \n20\n0\n7\n", 0), 0u) << text;
  EXPECT_NE(text.find("\n42\n"), std::string::npos);

  r = Console({"--state", file, "RCL", "1", "+"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, " 49.00  [BEGIN]\n");
  r = Console({"--state", file, "--save", file, "5", "R/S"});  // the program is back too
  EXPECT_EQ(r.out, " 10.00  [BEGIN]\n");
}

// "--state <(...)" and "--save >(...)" give the console pipes: it reads and writes them.
TEST(Console, DataFilesMayBePipes) {
  ScratchDirectory scratch;
  const std::string file = scratch.File("a.fin"), in = scratch.File("in"),
                    out = scratch.File("out");
  ASSERT_EQ(Console({"--save", file, "42"}).status, 0);
  const std::string saved = ReadWholeFile(file);
  ASSERT_EQ(mkfifo(in.c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(out.c_str(), 0600), 0);
  pid_t writer = fork();
  if (writer == 0) {
    WriteWholeFile(in, saved);
    _exit(0);
  }
  pid_t reader = fork();
  if (reader == 0) {
    WriteWholeFile(file, ReadWholeFile(out));
    _exit(0);
  }
  const ProgramResult r = Console({"--state", in, "--save", out, "ENTER", "1", "+"});
  waitpid(writer, nullptr, 0);
  waitpid(reader, nullptr, 0);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, " 43.00\n");
  EXPECT_NE(ReadWholeFile(file).find("\n43\n"), std::string::npos);
}

TEST(Console, DataFileThatCannotBeReadStopsWithStatus3) {
  ScratchDirectory scratch;
  const std::string damaged = scratch.File("damaged.fin");
  const std::string foreign = scratch.File("foreign.fin");
  const std::string output = scratch.File("out.fin");
  WriteWholeFile(damaged, "Data file for: numira \n25\n");
  WriteWholeFile(foreign, "Data file for: other \n20\n");
  struct Case {
    std::string file;
    std::string message;
  } cases[] = {
      {damaged, damaged + " has been corrupted"},
      {foreign, foreign + " is not a NUMIRA data file"},
      {scratch.File("missing.fin"), "cannot open " + scratch.File("missing.fin")},
  };
  for (const Case& c : cases) {
    const ProgramResult r = Console({"--state", c.file, "--save", output, "1"});
    EXPECT_EQ(r.status, 3) << c.file;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(output));  // nothing is written after a failed load
  }
}

TEST(Console, DataFileThatCannotBeWrittenStopsWithStatus3) {
  ScratchDirectory scratch;
  struct Case {
    std::string file;
    std::string message;
  } cases[] = {
      {scratch.File("no/such.fin"),
       "cannot write " + scratch.File("no/such.fin") + ": Path not found\n"},
      {scratch.Path(), "cannot write " + scratch.Path() + "\n"},  // a directory: no reason
      {"/dev/full", "cannot write /dev/full: Disk Full\n"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = Console({"--save", c.file, "1"});
    EXPECT_EQ(r.status, 3) << c.file;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "numira-keys: " + c.message);
  }
  EXPECT_EQ(Console({"--state"}).status, 2);
  EXPECT_EQ(Console({"--save", ""}).status, 2);
}

TEST(Console, SeparatorsComeFromWinIniUnlessIntlIsGiven) {
  std::filesystem::create_directories(surroundings->config.File("numira"));
  const std::string winIni = surroundings->config.File("numira/win.ini");
  WriteWholeFile(winIni, "[intl]\r\nsThousand=.\r\nsDecimal=,\r\n");
  EXPECT_EQ(Console({"1234.5", "ENTER"}).out, " 1.234,50\n");
  EXPECT_EQ(Console({"--intl", ",", ".", "1234.5", "ENTER"}).out, " 1,234.50\n");
  WriteWholeFile(winIni, "[intl]\nsThousand=\n");
  EXPECT_EQ(Console({"1234.5", "ENTER"}).out, " 1234.50\n");  // an empty separator: no groups
  std::filesystem::remove(winIni);
  EXPECT_EQ(Console({"1234.5", "ENTER"}).out, " 1,234.50\n");
}

// A win.ini that is a pipe or a device is not read (not waited for, not read without end): the
// usual separators, and one line that says why.
TEST(Console, WinIniThatIsNotARegularFileGivesTheDefaults) {
  std::filesystem::create_directories(surroundings->config.File("numira"));
  const std::string winIni = surroundings->config.File("numira/win.ini");
  ASSERT_EQ(mkfifo(winIni.c_str(), 0600), 0);
  ProgramResult r = Console({"1", "ENTER", "2000", "+"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, " 2,001.00\n");
  EXPECT_EQ(r.err, "numira-keys: " + winIni + " is not a regular file; defaults used\n");
  std::filesystem::remove(winIni);
  std::filesystem::create_symlink("/dev/zero", winIni);
  r = Console({"1", "ENTER", "2000", "+"});
  EXPECT_EQ(r.out, " 2,001.00\n");
  EXPECT_EQ(r.err, "numira-keys: " + winIni + " is not a regular file; defaults used\n");
  std::filesystem::remove(winIni);
}

TEST(Console, SeparatorsFallBackToTheLocale) {
  ProgramResult r;
  {
    GermanLocaleScope german;
    if (!german.Available()) GTEST_SKIP() << "no German locale could be built (localedef)";
    setenv("LC_ALL", german.Name(), 1);
    r = Console({"1234.5", "ENTER"});
    setenv("LC_ALL", "C", 1);
  }
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, " 1.234,50\n");
}

// --- The amortization schedule
// --------------------------------------------------------------------

std::size_t CountOf(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

TEST(Console, SchedulePrintsTheRegistersScheduleAfterTheLastKey) {
  const std::vector<std::string> loan = {"100000", "PV", "0.5", "i", "360", "n"};
  std::vector<std::string> args = {"--schedule", "csv"};
  args.insert(args.end(), loan.begin(), loan.end());
  ProgramResult r = Console(args);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.rfind("\"\",\"Monthly\",\"Annually\"\n\"Term (n)\",\"360\",\"30\"\n", 0), 0u)
      << r.out;
  EXPECT_NE(r.out.find("\n\n\"1\",\"100000\",\"-99.5505\",\"-500\",\"99900.4\",\n"),
            std::string::npos);
  EXPECT_EQ(CountOf(r.out, ",\n"), 360u);  // the row lines, each ending in a comma
  EXPECT_TRUE(r.out.ends_with("\"360\",\"596.568\",\"-596.568\",\"-2.98284\",\"0\",\n"));

  // The printed text, with the separators of --intl and the keys' BEGIN mode.
  args = {"--schedule", "text", "--intl", ".", ",", "BEG"};
  args.insert(args.end(), loan.begin(), loan.end());
  r = Console(args);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(CountOf(r.out, "\r\n"), 7u + 2 + 2 + 360);
  EXPECT_NE(r.out.find("\r\n     1      100.000,00      -596,57         0,00       99.403,43\r\n"),
            std::string::npos)
      << r.out.substr(0, 1200);
  const std::string term =
      "Term (n)" + std::string(18 + 1 + 12, ' ') + "360" + std::string(1 + 13, ' ') + "30\r\n";
  EXPECT_NE(r.out.find(term), std::string::npos);
}

TEST(Console, NoScheduleExitsWith4AndTheReason) {
  struct {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"--schedule", "text", "2045", "n"}, "numira-keys: no schedule: n above 2044\n"},
      {{"--schedule", "csv", "1", "EEX", "9", "n"}, "numira-keys: no schedule: n above 2044\n"},
      {{"--schedule", "csv", "0.5", "i"}, "numira-keys: no schedule: bad annuity data\n"},
      {{"--schedule", "csv", "100", "CHS", "i", "3", "n"},
       "numira-keys: no schedule: bad annuity data\n"},
  };
  for (const auto& c : cases) {
    const ProgramResult r = Console(c.args);
    EXPECT_EQ(r.status, 4) << c.reason;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.reason);
  }
  EXPECT_EQ(Console({"--schedule"}).status, 2);
  EXPECT_EQ(Console({"--schedule", "pdf"}).status, 2);
  EXPECT_NE(Console({"--help"}).out.find("--schedule KIND"), std::string::npos);
  // n = 0 at a zero rate: the summary and the headings, no rows.
  const ProgramResult empty = Console({"--schedule", "csv"});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(CountOf(empty.out, "\n"), 12u);
}

}  // namespace

namespace {

TEST(Console, TapeGoesToStandardErrorAfterTheRun) {
  // A program that doubles x and adds 1, run twice, after a loan's payment.
  const ProgramResult r = Console({"--tape", "360", "n", "0.5", "i", "100000", "PV", "PMT", "P/R",
                                   "CLEAR-PRGM", "2", "*", "1", "+", "P/R", "3", "R/S", "R/S"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, " 15.00\n");
  EXPECT_EQ(r.err,
            "                360.00  n\n"
            "                  0.50  i\n"
            "            100,000.00  PV\n"
            "               -599.55  PMT\n"
            "                  7.00  R/S\n"
            "                 15.00  R/S\n");
}

TEST(Console, TapeGoesToAFileWhenOneFollows) {
  ScratchDirectory dir;
  const std::string path = dir.File("audit.txt");
  const ProgramResult r = Console({"--tape", path, "1", "ENTER", "0", "/"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadWholeFile(path), "                  1.00  ENTER\nERROR: Division by Zero  /\n");
  // A token after --tape is keyed, not taken for a file.
  const ProgramResult keyed = Console({"--tape", "5", "ENTER"});
  EXPECT_EQ(keyed.err, "                  5.00  ENTER\n");
  const ProgramResult unwritable = Console({"--tape", dir.File("no/such/dir"), "5", "ENTER"});
  EXPECT_EQ(unwritable.status, 3);
  EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos);
}

}  // namespace
