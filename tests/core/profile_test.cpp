// The profile services: reading and rewriting initialisation files, the configuration directory
// and the "intl" settings with their locale fallback.
#include "core/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "file_fixtures.h"

namespace {

// Sets or unsets an environment variable for the life of the object.
class ScopedEnvironment {
 public:
  // The old value is copied out first, because the pointer from getenv may stop being valid once
  // setenv or unsetenv runs. A null value unsets the variable, while "" sets it to an empty text.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Puts back the state found at construction, so nested objects for one variable unwind correctly
  // as long as they are destroyed in reverse order, as locals and members are.
  ~ScopedEnvironment() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // A copy would restore the variable a second time, perhaps after a later change.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass string
  // literals.
  const char* name_;
  // Empty when the variable was unset before, which is different from a variable set to "".
  std::optional<std::string> old_;
};

// Every test has a configuration directory of its own and the C locale.
class ProfileTest : public ::testing::Test {
 protected:
  // Only builds the path. Neither the file nor its directory is created, which lets tests check
  // what the profile functions create themselves.
  std::string ConfigFile(const std::string& name) { return home.File("config/numira/" + name); }
  // Makes the directory first, since a test starts without one; calling it again replaces the text
  // of the file.
  void WriteConfig(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(home.File("config/numira"));
    WriteWholeFile(ConfigFile(name), text);
  }
  // Reads from test.ini and checks on each call that the returned length is that of the terminated
  // text, without the terminator. The size may be made smaller to test cutting, but must not
  // exceed the 64 bytes of the buffer.
  std::string Get(const char* section, const char* key, const char* fallback = "default",
                  int size = 64) {
    char buffer[64];
    int length = GetPrivateProfileString(section, key, fallback, buffer, size, "test.ini");
    EXPECT_EQ(length, static_cast<int>(std::strlen(buffer)));
    return buffer;
  }

  // Must stay the first member: the initialiser of xdg uses its path, and because members are
  // destroyed in reverse order the environment is restored before this object goes.
  ScratchDirectory home;
  // Points the configuration directory into the scratch directory, so that the tests never touch
  // the user's own files.
  ScopedEnvironment xdg{"XDG_CONFIG_HOME", home.File("config").c_str()};
  ScopedEnvironment language{"LC_ALL", "C"};
};

// Holds the awkward forms in one text: blanks around names and values, a CR LF line, a comment
// that looks like a key, a line without an equals sign and a second section whose name differs
// only in case.
const char kSample[] =
    "; kept by hand\n"
    "orphan=before any section\n"
    "[Location]\n"
    "  X  =  16  \n"
    "Y=\t-4\r\n"
    "Empty=\n"
    ";Width=999\n"
    "not a key line\n"
    "Name = two  words \n"
    "[ Options ]\n"
    "KeyClicks=1\n"
    "X=elsewhere\n"
    "[location]\n"
    "X=second copy\n"
    "Late=only here\n";

TEST_F(ProfileTest, ReadsValues) {
  WriteConfig("test.ini", kSample);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"Location", "X", "16"},             // trimmed
      {"LOCATION", "x", "16"},             // names without regard to case
      {"Location", "Y", "-4"},             // CR LF and a tab
      {"Location", "Name", "two  words"},  // inner blanks stay
      {"Location", "Empty", ""},           // present but empty is not missing
      {"Location", "Width", "default"},    // a comment is no key
      {"Location", "not a key line", "default"},
      {"Location", "Late", "default"},    // only the first section of a name counts
      {"Options", "KeyClicks", "1"},      // blanks inside the brackets
      {"Options", "Missing", "default"},  // missing key
      {"Fonts", "X", "default"},          // missing section
      {"", "orphan", "default"},          // lines before the first section belong to none
      {nullptr, "X", "default"},
      {"Location", nullptr, "default"},
  };
  // The null checks in the message matter, because streaming a null char pointer is not allowed
  // and two cases pass null names.
  for (const Case& c : cases)
    EXPECT_EQ(Get(c.section, c.key), c.expected)
        << (c.section ? c.section : "null") << "/" << (c.key ? c.key : "null");
  // Four bytes hold three characters and the terminator, so "two  words" becomes "two" and the
  // returned length is 3.
  EXPECT_EQ(Get("Location", "Name", "", 4), "two");  // cut to the buffer, always terminated
  // A null fallback counts as an empty text.
  EXPECT_EQ(Get("Fonts", "X", nullptr), "");
}

TEST_F(ProfileTest, MissingFileGivesTheDefaults) {
  EXPECT_EQ(Get("Location", "X"), "default");
  // The fallback comes back unchanged even when negative.
  EXPECT_EQ(GetPrivateProfileInt("Location", "X", -32768, "test.ini"), -32768);
  EXPECT_FALSE(std::filesystem::exists(home.File("config/numira")));  // reading creates nothing
}

// A key that is present never gives the fallback: text without leading digits yields 0, and digits
// stop at the first other character, so "12abc" is 12 and "0x10" is 0. Numbers out of range stop
// at the limits of int. The fallback -32768 equals none of the expected values, so a key that was
// not found would show.
TEST_F(ProfileTest, ReadsIntegers) {
  struct Case {
    const char* value;
    int expected;
  } cases[] = {{"16", 16},
               {"-4", -4},
               {"+7", 7},
               {"12abc", 12},
               {"abc", 0},
               {"", 0},
               {"- 3", 0},
               {"0x10", 0},
               {"99999999999", INT_MAX},
               {"-99999999999", INT_MIN},
               {"-2147483648", INT_MIN}};
  for (const Case& c : cases) {
    // The blanks around the value make each case also test trimming.
    WriteConfig("test.ini", std::string("[Location]\nX= ") + c.value + " \n");
    EXPECT_EQ(GetPrivateProfileInt("location", "x", -32768, "test.ini"), c.expected) << c.value;
  }
}

// Each case compares the whole file, not just the changed key, so a lost comment, a moved line or
// an extra blank line fails too. A null value deletes the key, and a null key deletes the section.
TEST_F(ProfileTest, WritesKeepEverythingElse) {
  struct Case {
    const char* what;
    const char* before;  // nullptr: no file
    const char* section;
    const char* key;
    const char* value;
    const char* after;  // nullptr: still no file
  } cases[] = {
      {"new file", nullptr, "Location", "X", "16", "[Location]\nX=16\n"},
      {"replace, keeping the key's spelling, the comments and unknown lines",
       "; note\n[location]\n x = 5 \nodd line\n[Other]\nX=1\n", "LOCATION", "X", "16",
       "; note\n[location]\nx=16\nodd line\n[Other]\nX=1\n"},
      {"new key after the section's last line, before the blank line", "[A]\na=1\n\n[B]\nb=2\n",
       "A", "c", "3", "[A]\na=1\nc=3\n\n[B]\nb=2\n"},
      {"new section at the end", "[A]\na=1\n", "B", "b", "2", "[A]\na=1\n[B]\nb=2\n"},
      {"CR LF rewritten as LF", "[A]\r\na=1\r\n", "A", "a", "2", "[A]\na=2\n"},
      {"last line without a line feed", "[A]\na=1", "A", "b", "2", "[A]\na=1\nb=2\n"},
      {"delete a key, every copy of it", "[A]\na=1\nb=2\nA=3\n[B]\na=4\n", "a", "A", nullptr,
       "[A]\nb=2\n[B]\na=4\n"},
      {"delete a section, every copy of it", "x=0\n[F]\nk=1\n; c\n[G]\ng=1\n[f]\nk=2\n", "F",
       nullptr, nullptr, "x=0\n[G]\ng=1\n"},
      {"delete from a missing file creates nothing", nullptr, "F", nullptr, nullptr, nullptr},
      {"delete a missing key", "[A]\na=1\n", "A", "b", nullptr, "[A]\na=1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the case before left, so that a null text before really means that there is no
    // file.
    std::filesystem::remove(ConfigFile("test.ini"));
    if (c.before != nullptr) WriteConfig("test.ini", c.before);
    // Deleting something that is not there also counts as success.
    EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, "test.ini"));
    if (c.after == nullptr)
      EXPECT_FALSE(std::filesystem::exists(ConfigFile("test.ini")));
    else
      EXPECT_EQ(ReadWholeFile(ConfigFile("test.ini")), c.after);
  }
}

// The names are looked up in another case than they were written in, while the file keeps the
// spelling of the writer.
TEST_F(ProfileTest, WrittenValuesReadBack) {
  ASSERT_TRUE(WritePrivateProfileString("Fonts", "Face Font Requested", "Arial", "test.ini"));
  ASSERT_TRUE(WritePrivateProfileString("Location", "X", "-4", "test.ini"));
  EXPECT_EQ(Get("fonts", "face font requested"), "Arial");
  EXPECT_EQ(GetPrivateProfileInt("Location", "X", 0, "test.ini"), -4);
  // The file went to the configuration directory, created on the way.
  EXPECT_EQ(ReadWholeFile(ConfigFile("test.ini")),
            "[Fonts]\nFace Font Requested=Arial\n[Location]\nX=-4\n");
}

// Each text would change meaning when read back: a line feed in a value starts a new line and
// could open a section, "b=c" would be split at its first equals sign, and " ;b" would be a
// comment once trimmed. The whole write is refused and nothing is escaped.
TEST_F(ProfileTest, RefusesTextsThatWouldBreakTheFile) {
  WriteConfig("test.ini", "[A]\na=1\n");
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {{"A", "a", "1\n[Evil]\nb=2"},
               {"A", "a", "1\r"},
               {"A", "b=c", "1"},
               {"A", "[B]", "1"},
               {"A", " ;b", "1"},
               {"A]x", "a", "1"},
               {"A\nB", "a", "1"},
               {nullptr, "a", "1"}};
  for (const Case& c : cases)
    EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, "test.ini"))
        << (c.key ? c.key : "null") << " " << (c.value ? c.value : "null");
  // Checked once after all the cases, so a single accepted write would show here.
  EXPECT_EQ(ReadWholeFile(ConfigFile("test.ini")), "[A]\na=1\n");
}

TEST_F(ProfileTest, ABatchWritesTheFileOnceAtItsEnd) {
  WriteConfig("test.ini", "[Fonts]\nFace=Old\n[Other]\nk=1\n");
  // The inode number tells a new file from an old one with new contents. The replacement is
  // written while the old file still exists, so the two cannot share a number.
  struct stat before;
  ASSERT_EQ(stat(ConfigFile("test.ini").c_str(), &before), 0);
  ASSERT_TRUE(BeginProfileBatch("test.ini"));
  // The refused call leaves the open batch as it was, as the writes to test.ini that follow show.
  EXPECT_FALSE(BeginProfileBatch("other.ini"));  // one batch at a time
  // Deleting the section and then writing to it again moves it: the new [Fonts] is added at the
  // end, after [Other], which is the order expected once the batch is written.
  EXPECT_TRUE(WritePrivateProfileString("Fonts", nullptr, nullptr, "test.ini"));
  EXPECT_EQ(Get("Fonts", "Face"), "default");  // reads see the batch
  EXPECT_TRUE(WritePrivateProfileString("Fonts", "Face", "New", "test.ini"));
  EXPECT_TRUE(WritePrivateProfileString("Other", "k", "2", "test.ini"));
  // Another file is written at once, as always.
  EXPECT_TRUE(WritePrivateProfileString("A", "a", "1", "other.ini"));
  // Checked while the batch is still open, to show that only the file named in it is held back.
  EXPECT_EQ(ReadWholeFile(ConfigFile("other.ini")), "[A]\na=1\n");
  // A batch of the same file joins the open one: its end writes nothing yet.
  ASSERT_TRUE(BeginProfileBatch("test.ini"));
  // This key is deleted again before the outer end, so j must not appear in the final file at all.
  EXPECT_TRUE(WritePrivateProfileString("Other", "j", "5", "test.ini"));
  // Success here means only that the inner batch was closed; the outer one still holds the
  // changes.
  EXPECT_TRUE(EndProfileBatch());
  EXPECT_TRUE(WritePrivateProfileString("Other", "j", nullptr, "test.ini"));
  // Nothing of the batch reached the file yet.
  EXPECT_EQ(ReadWholeFile(ConfigFile("test.ini")), "[Fonts]\nFace=Old\n[Other]\nk=1\n");
  // The begin and end calls now balance, so this one writes the gathered text.
  ASSERT_TRUE(EndProfileBatch());
  EXPECT_EQ(ReadWholeFile(ConfigFile("test.ini")), "[Other]\nk=2\n[Fonts]\nFace=New\n");
  struct stat after;
  ASSERT_EQ(stat(ConfigFile("test.ini").c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not rewritten in place
  EXPECT_FALSE(EndProfileBatch());         // no batch open any more
  // After the batch, writes go to the file one by one again.
  EXPECT_TRUE(WritePrivateProfileString("Other", "k", "3", "test.ini"));
  EXPECT_EQ(ReadWholeFile(ConfigFile("test.ini")), "[Other]\nk=3\n[Fonts]\nFace=New\n");
}

// A directory stands in for an unreadable file. The failed begin leaves no batch open, so the end
// call fails as well and needs no matching begin.
TEST_F(ProfileTest, ABatchOnAFileThatCannotBeReadGathersNothing) {
  std::filesystem::create_directories(ConfigFile("dir.ini"));
  EXPECT_FALSE(BeginProfileBatch("dir.ini"));
  EXPECT_FALSE(WritePrivateProfileString("A", "a", "1", "dir.ini"));
  EXPECT_FALSE(EndProfileBatch());
  EXPECT_TRUE(std::filesystem::is_directory(ConfigFile("dir.ini")));
}

// Global because the notice is a plain function that has no way to carry a pointer to the test.
std::vector<std::string> notices;
void RecordNotice(const char* message) {
  notices.push_back(message);
}

// What a settings file may be that the programs do not read: it gives the defaults at once (a
// pipe without a writer is not waited for, a device is not read on without end), a write leaves
// it as it is, and the notice tells of it once.
TEST_F(ProfileTest, OnlyARegularFileWithinTheLimitIsRead) {
  // These 8 bytes are followed by semicolons up to the limit, which form one long comment line, so
  // the key stays readable whatever the size.
  const std::string valid = "[A]\na=1\n";
  std::string large = valid + std::string(kMaxProfileSize - valid.size(), ';');
  WriteConfig("largest.ini", large);
  // One byte more than the limit is enough to have the file refused.
  large += ";";
  WriteConfig("large.ini", large);
  ASSERT_EQ(mkfifo(ConfigFile("fifo.ini").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", ConfigFile("zero.ini"));
  std::filesystem::create_directories(ConfigFile("dir.ini"));
  // A file of exactly the limit is read.
  EXPECT_EQ(GetPrivateProfileInt("A", "a", 7, "largest.ini"), 1);
  const struct {
    const char* name;
    const char* reason;
  } refused[] = {
      {"fifo.ini", " is not a regular file"},
      {"zero.ini", " is not a regular file"},
      {"large.ini", " is larger than 1048576 bytes"},
      {"dir.ini", ": Is a directory"},
  };
  // Set only after largest.ini was read, so the notices gathered below belong to the refused
  // files.
  SetProfileNotice(RecordNotice);
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    notices.clear();
    // The fallback 7 differs from the 1 in large.ini, so reading that file in spite of its size
    // would be noticed.
    EXPECT_EQ(GetPrivateProfileInt("A", "a", 7, c.name), 7);
    char value[16];
    GetPrivateProfileString("A", "a", "default", value, sizeof value, c.name);
    EXPECT_STREQ(value, "default");
    EXPECT_FALSE(WritePrivateProfileString("A", "a", "2", c.name));
    EXPECT_FALSE(BeginProfileBatch(c.name));
    // Four calls have failed by now, two reads, a write and a batch, yet just one notice is
    // expected for the file.
    EXPECT_EQ(notices, std::vector<std::string>{ConfigFile(c.name) + c.reason});
  }
  // The notice would otherwise stay set for the tests that run later in the same process.
  SetProfileNotice(nullptr);
  // A write that replaced the pipe by renaming a new file over it would leave a regular file here.
  EXPECT_EQ(std::filesystem::status(ConfigFile("fifo.ini")).type(),
            std::filesystem::file_type::fifo);
  EXPECT_EQ(ReadWholeFile(ConfigFile("large.ini")), large);
  std::string contents = "unchanged";
  // The limit is far above that of the profiles, so the refusal comes from the kind of file. The
  // text passed in is emptied on failure and does not keep its old contents.
  EXPECT_EQ(ReadFileContents(ConfigFile("zero.ini"), 1 << 30, &contents), kNotRegularFile);
  EXPECT_EQ(contents, "");
  // Failures of the system come back as the errno value itself.
  EXPECT_EQ(ReadFileContents(ConfigFile("missing.ini"), 10, &contents), ENOENT);
}

TEST_F(ProfileTest, WinIniThatIsAPipeGivesTheLocalesSettings) {
  std::filesystem::create_directories(home.File("config/numira"));
  ASSERT_EQ(mkfifo(ConfigFile("win.ini").c_str(), 0600), 0);
  char value[8];
  // The fallback "?" would come back if the unreadable file ended the search; instead it counts as
  // a file without the key, and the locale is asked.
  GetProfileString("intl", "sDecimal", "?", value, sizeof value);
  EXPECT_STREQ(value, ".");  // the C locale's
}

// The pid of a process that has ended.
pid_t EndedProcess() {
  // The child leaves through _exit, so it runs no exit handlers and does not flush the test output
  // it inherited a second time. The wait matters too: an ended child that was not waited for
  // remains as a zombie, and its pid still exists.
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST_F(ProfileTest, KilledReplacementsLeaveNoTemporaryFilesBehind) {
  const std::string directory = home.File("files"), target = directory + "/F";
  std::filesystem::create_directories(directory);
  // Of equal length but different letters, so that a mix of both or a cut text matches neither.
  const std::string first(200000, 'a'), second(200000, 'b');
  ASSERT_EQ(ReplaceFileContents(target, first), 0);
  int round = 0;
  // The first callback does the writing that is interrupted, changing the text from call to call;
  // the second looks at the target after a kill, where either text is right but nothing else.
  KillWhileWriting(
      150, 20000, [&] { ReplaceFileContents(target, ++round % 2 ? second : first); },
      [&](int kill) {
        const std::string text = ReadWholeFile(target);
        EXPECT_TRUE(text == first || text == second) << "after kill " << kill;
      });
  // Whatever the kills left, the next write clears it.
  ASSERT_EQ(ReplaceFileContents(target, "last\n"), 0);
  // The target is the only name left, so no temporary file outlived the last write.
  EXPECT_EQ(Entries(directory), std::vector<std::string>{"F"});
  EXPECT_EQ(ReadWholeFile(target), "last\n");
}

// A temporary file is named after its target, the pid of the writer and a number. It is removed
// only if all these parts fit and that process is gone, because a running one may still be about
// to rename it.
TEST_F(ProfileTest, OnlyTheTemporaryFilesOfEndedProcessesAreRemoved) {
  const std::string directory = home.File("files"), target = directory + "/NUMIRA.INI";
  std::filesystem::create_directories(directory);
  const std::string ended = std::to_string(EndedProcess());
  // The parent process is certainly running and is not the process doing the write.
  const std::string running = std::to_string(getppid());
  const std::vector<std::string> kept = {
      "NUMIRA.INI." + running + ".0.tmp",  // its process still runs
      "NUMIRA.INI." + ended + ".tmp",      // not a name this writer gives
      "NUMIRA.INI." + ended + ".x.tmp",
      "OTHER.INI." + ended + ".0.tmp",  // another target's
  };
  for (const std::string& name : kept)
    WriteWholeFile(directory + "/" + name, "kept");
  WriteWholeFile(directory + "/NUMIRA.INI." + ended + ".0.tmp", "stale");
  // The number may have several digits.
  WriteWholeFile(directory + "/NUMIRA.INI." + ended + ".12.tmp", "stale");
  ASSERT_EQ(ReplaceFileContents(target, "[A]\n"), 0);
  std::vector<std::string> expected = kept;
  expected.push_back("NUMIRA.INI");
  // Entries are compared as an ordered list, so the expected names need sorting after the target
  // is added.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(directory), expected);
}

// If the old contents cannot be read, they cannot be kept, so the write fails without touching
// what is there.
TEST_F(ProfileTest, FileThatCannotBeReadIsNotReplaced) {
  std::filesystem::create_directories(ConfigFile("dir.ini"));
  EXPECT_FALSE(WritePrivateProfileString("A", "a", "1", "dir.ini"));
  EXPECT_TRUE(std::filesystem::is_directory(ConfigFile("dir.ini")));
}

// Renaming a new file over the link would turn it into a regular file and leave the real one
// stale, so the write has to reach the file that the link names.
TEST_F(ProfileTest, SymbolicLinkStaysALink) {
  std::string real = home.File("real.ini");
  WriteWholeFile(real, "[A]\na=1\n");
  std::filesystem::create_directories(home.File("config/numira"));
  std::filesystem::create_symlink(real, ConfigFile("test.ini"));
  ASSERT_TRUE(WritePrivateProfileString("A", "a", "2", "test.ini"));
  EXPECT_TRUE(std::filesystem::is_symlink(ConfigFile("test.ini")));
  EXPECT_EQ(ReadWholeFile(real), "[A]\na=2\n");
}

// A bare name goes to the configuration directory; a path with a directory in it does not.
TEST_F(ProfileTest, FileNamesWithADirectoryAreUsedAsTheyAre) {
  std::string path = home.File("elsewhere.ini");
  ASSERT_TRUE(WritePrivateProfileString("A", "a", "1", path.c_str()));
  EXPECT_EQ(ReadWholeFile(path), "[A]\na=1\n");
  EXPECT_EQ(ProfilePath(path.c_str()), path);
  EXPECT_EQ(ProfilePath("NUMIRA.INI"), home.File("config/numira/NUMIRA.INI"));
}

// The first three cases share one fallback below HOME, and the last uses an absolute value. In
// each the directory must exist after the call, though nothing in the test creates it.
TEST_F(ProfileTest, ConfigurationDirectory) {
  struct Case {
    const char* xdg;  // nullptr: unset
    std::string expected;
  } cases[] = {
      {nullptr, home.File("home/.config/numira")},
      {"", home.File("home/.config/numira")},
      {"relative/dir", home.File("home/.config/numira")},  // relative values are ignored
      {"XDG", home.File("xdg/deep/numira")},
  };
  ScopedEnvironment homeVariable("HOME", home.File("home").c_str());
  for (const Case& c : cases) {
    // The word XDG in the table stands for an absolute path that is known only at run time.
    std::string xdgValue = c.xdg != nullptr && std::string(c.xdg) == "XDG"
                               ? home.File("xdg/deep")
                               : std::string(c.xdg ? c.xdg : "");
    // Hides the value set by the fixture for one round and gives it back at the end of the round.
    ScopedEnvironment variable("XDG_CONFIG_HOME", c.xdg ? xdgValue.c_str() : nullptr);
    EXPECT_EQ(ConfigDirectory(), c.expected) << (c.xdg ? c.xdg : "unset");
    EXPECT_TRUE(std::filesystem::is_directory(c.expected));
  }
}

// Linux lists the files mapped into the process there, shared libraries included, so a loaded
// module can be found by part of its path.
bool Mapped(const char* name) {
  std::ifstream maps("/proc/self/maps");
  const std::string all{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
  return all.find(name) != std::string::npos;
}

// The fallback "?" is not an answer that the tests expect from the file or the locale, so a
// missing setting stands out.
std::string Intl(const char* key, const char* fallback = "?") {
  char buffer[16];
  GetProfileString("intl", key, fallback, buffer, sizeof buffer);
  return buffer;
}

TEST_F(ProfileTest, IntlSettingsComeFromWinIniFirst) {
  // The section name is in another case and one line has blanks around the equals sign, so the
  // lookup rules of private profiles are tested here as well.
  WriteConfig("win.ini", "[Intl]\nsThousand=.\nsDecimal = ,\n[windows]\nx=1\n");
  EXPECT_EQ(Intl("sThousand"), ".");
  EXPECT_EQ(Intl("SDECIMAL"), ",");
  EXPECT_EQ(Intl("sCurrency", "$"), "$");  // the C locale has no currency symbol
  char buffer[8];
  GetProfileString("windows", "x", "", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "1");
}

TEST_F(ProfileTest, IntlSettingsFallBackToTheLocale) {
  {
    GermanLocaleScope german;
    // Skips before LC_ALL is changed, as the locale has to be built on the machine running the
    // test.
    if (!german.Available()) GTEST_SKIP() << "no German locale could be built (localedef)";
    ScopedEnvironment locale("LC_ALL", german.Name());
    EXPECT_EQ(Intl("sThousand"), ".");
    EXPECT_EQ(Intl("sDecimal"), ",");
    // Has to come before the currency is asked for, since converting the euro sign needs the
    // converter and may leave it mapped.
    EXPECT_FALSE(Mapped("/gconv/CP1252.so")) << "ASCII answers load no converter";
    EXPECT_EQ(Intl("sCurrency"), "\x80");  // the euro sign in Windows-1252
    char buffer[8];
    GetProfileString("windows", "sDecimal", "none", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "none");  // only the intl keys have a locale answer

    // Until here there was no win.ini, so the answers above could come only from the locale.
    WriteConfig("win.ini", "[intl]\nsDecimal=.\n");
    EXPECT_EQ(Intl("sDecimal"), ".");   // the file wins
    EXPECT_EQ(Intl("sThousand"), ".");  // a missing key still asks the locale
  }
  // Without this, the decimal point still in the file would hide what the C locale answers.
  std::filesystem::remove(ConfigFile("win.ini"));
  ScopedEnvironment plain("LC_ALL", "C");
  EXPECT_EQ(Intl("sThousand", ","), ",");  // the C locale has no separator: the default
  // Unlike the separator, the decimal point exists in the C locale, so the fallback is not used.
  EXPECT_EQ(Intl("sDecimal", "#"), ".");
}

}  // namespace
