// Initialisation files: the private-profile functions, GetProfileString with its locale fallback
// for the "intl" settings, the configuration directory and the atomic file replacement.
#include "core/profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

char FoldCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names match without regard to ASCII case, whatever the locale.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (FoldCase(a[k]) != FoldCase(b[k])) return false;
  return true;
}

// "[name]" (blanks allowed around the line and the name); anything after "]" is ignored.
bool SectionOf(std::string_view line, std::string_view* name) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return false;
  size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  *name = Trim(line.substr(1, close - 1));
  return true;
}

// "key=value"; comments, headers and lines without "=" are not key lines.
bool KeyOf(std::string_view line, std::string_view* key, std::string_view* value) {
  std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return false;
  size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return false;
  *key = Trim(trimmed.substr(0, equals));
  *value = Trim(trimmed.substr(equals + 1));
  return true;
}

struct ProfileNoticeState {
  ProfileNotice notice = nullptr;
  std::set<std::string> told;  // the files already reported
};

ProfileNoticeState& Notices() {
  static ProfileNoticeState state;
  return state;
}

// Reads the file as lines without their line ends (a CR before the LF is dropped). Returns 0, or
// the error of ReadFileContents; a missing file is ENOENT.
int ReadLines(const std::string& path, Lines* lines) {
  lines->clear();
  std::string text;
  if (int error = ReadFileContents(path, kMaxProfileSize, &text); error != 0) {
    ProfileNoticeState& notices = Notices();
    if (error != ENOENT && notices.notice != nullptr && notices.told.insert(path).second)
      notices.notice(FileReadFailure(path, error, kMaxProfileSize).c_str());
    return error;
  }
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t length = end - start;
    if (length > 0 && text[end - 1] == '\r') --length;
    lines->emplace_back(text, start, length);
    start = end + 1;
  }
  return 0;
}

// The lines of the first section called `name`: its header and one past its last line.
struct SectionSpan {
  size_t header;
  size_t end;
};

bool FindSection(const Lines& lines, std::string_view name, SectionSpan* span) {
  std::string_view found;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (!SectionOf(lines[k], &found) || !SameName(found, name)) continue;
    size_t end = k + 1;
    while (end < lines.size() && !SectionOf(lines[end], &found))
      ++end;
    *span = {k, end};
    return true;
  }
  return false;
}

// The file of an open batch: read once at its start, changed in memory by every write to it, and
// written once at its end.
struct ProfileBatchState {
  bool open = false;
  int depth = 0;  // batches begun on the file and not yet ended
  bool changed = false;
  std::string path;
  Lines lines;
};

ProfileBatchState& Batch() {
  static ProfileBatchState batch;
  return batch;
}

// The lines of the open batch when `path` is its file, else null.
Lines* BatchLines(const std::string& path) {
  ProfileBatchState& batch = Batch();
  return batch.open && batch.path == path ? &batch.lines : nullptr;
}

// The trimmed value of `key` in the first section `section` of the file.
bool LookUp(const char* section, const char* key, const char* fileName, std::string* value) {
  if (section == nullptr || key == nullptr || fileName == nullptr) return false;
  Lines fileLines;
  const std::string path = ProfilePath(fileName);
  Lines* batchLines = BatchLines(path);
  if (batchLines == nullptr && ReadLines(path, &fileLines) != 0) return false;
  const Lines& lines = batchLines != nullptr ? *batchLines : fileLines;
  SectionSpan span;
  if (!FindSection(lines, Trim(section), &span)) return false;
  std::string_view lineKey, lineValue;
  for (size_t k = span.header + 1; k < span.end; ++k) {
    if (KeyOf(lines[k], &lineKey, &lineValue) && SameName(lineKey, Trim(key))) {
      *value = lineValue;
      return true;
    }
  }
  return false;
}

int CopyOut(std::string_view text, char* out, int size) {
  if (out == nullptr || size <= 0) return 0;
  size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
  // Stops at an embedded NUL, as a C reader of the buffer would.
  return static_cast<int>(std::strlen(out));
}

// Texts that would split a line or be read back as something else are refused.
bool WritableNames(const char* section, const char* key, const char* value) {
  auto hasLineBreak = [](const char* text) { return std::strpbrk(text, "\r\n") != nullptr; };
  if (hasLineBreak(section) || std::strchr(section, ']') != nullptr) return false;
  if (key != nullptr) {
    std::string_view trimmed = Trim(key);
    if (hasLineBreak(key) || std::strchr(key, '=') != nullptr) return false;
    if (!trimmed.empty() && (trimmed.front() == '[' || trimmed.front() == ';')) return false;
  }
  return value == nullptr || !hasLineBreak(value);
}

// Section `section` deleted, or `key` deleted from it (null `value`) or set to `value`.
// Returns true when the lines changed.
bool Edit(Lines* lines, const char* section, const char* key, const char* value) {
  std::string_view name = Trim(section);
  SectionSpan span;
  if (key == nullptr) {
    bool changed = false;
    while (FindSection(*lines, name, &span)) {
      lines->erase(lines->begin() + static_cast<long>(span.header),
                   lines->begin() + static_cast<long>(span.end));
      changed = true;
    }
    return changed;
  }
  if (!FindSection(*lines, name, &span)) {
    if (value == nullptr) return false;
    lines->push_back("[" + std::string(section) + "]");
    lines->push_back(std::string(key) + "=" + value);
    return true;
  }
  std::string_view lineKey, lineValue;
  bool changed = false;
  for (size_t k = span.header + 1; k < span.end; ++k) {
    if (!KeyOf((*lines)[k], &lineKey, &lineValue) || !SameName(lineKey, Trim(key))) continue;
    if (value == nullptr) {
      lines->erase(lines->begin() + static_cast<long>(k));
      --k;
      --span.end;
      changed = true;
      continue;
    }
    // The key keeps the spelling the file gave it.
    std::string line = std::string(lineKey) + "=" + value;
    if (line == (*lines)[k]) return false;
    (*lines)[k] = line;
    return true;
  }
  if (value == nullptr) return changed;
  // A new key goes after the section's last line that is not blank, so that a blank line
  // separating it from the next section stays where it is.
  size_t at = span.end;
  while (at > span.header + 1 && Trim((*lines)[at - 1]).empty())
    --at;
  lines->insert(lines->begin() + static_cast<long>(at), std::string(key) + "=" + value);
  return true;
}

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return entry->pw_dir;
  return ".";
}

std::string ConfigDirectoryPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // Relative values are ignored, as the XDG base directory rules ask.
  std::string base = (xdg != nullptr && xdg[0] == '/') ? xdg : HomeDirectory() + "/.config";
  return base + "/numira";
}

void MakeDirectories(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string prefix = path.substr(0, slash);
    if (!prefix.empty()) mkdir(prefix.c_str(), 0700);
    if (slash == std::string::npos) break;
  }
}

// Windows-1252 text of a locale string in the locale's own character set; empty when the text
// has no such form.
std::string ToWindows1252(const char* text, locale_t locale) {
  // ASCII is itself in every locale's character set and in Windows-1252: no converter is loaded
  // for it (the "," and "." of most locales).
  const size_t length = std::strlen(text);
  if (length < 64 &&
      std::all_of(text, text + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return text;
  iconv_t convert = iconv_open("WINDOWS-1252//TRANSLIT", nl_langinfo_l(CODESET, locale));
  if (convert == reinterpret_cast<iconv_t>(-1)) return "";
  std::string in(text);
  char buffer[64];
  char* inPointer = in.data();
  size_t inLeft = in.size();
  char* outPointer = buffer;
  size_t outLeft = sizeof buffer;
  size_t result = iconv(convert, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(convert);
  if (result == static_cast<size_t>(-1) || inLeft != 0) return "";
  std::string converted(buffer, sizeof buffer - outLeft);
  // Transliteration marks what it could not convert with "?".
  if (converted.find('?') != std::string::npos && in.find('?') == std::string::npos) return "";
  return converted;
}

// The user's locale's answer for the "intl" keys that have one; empty otherwise.
std::string IntlFromLocale(const char* key) {
  struct IntlItem {
    const char* key;
    nl_item item;
    int category;
  };
  static const IntlItem kItems[] = {
      {"sThousand", THOUSEP, LC_NUMERIC_MASK},
      {"sDecimal", RADIXCHAR, LC_NUMERIC_MASK},
      {"sCurrency", CRNCYSTR, LC_MONETARY_MASK},
  };
  for (const IntlItem& entry : kItems) {
    if (!SameName(Trim(key), entry.key)) continue;
    locale_t locale = newlocale(LC_CTYPE_MASK | entry.category, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return "";
    const char* text = nl_langinfo_l(entry.item, locale);
    // The currency string starts with a character that says where the symbol goes.
    if (entry.item == CRNCYSTR && text[0] != '\0') ++text;
    std::string converted = ToWindows1252(text, locale);
    freelocale(locale);
    return converted;
  }
  return "";
}

int WriteAll(int fd, const std::string& contents) {
  size_t done = 0;
  while (done < contents.size()) {
    ssize_t written = write(fd, contents.data() + done, contents.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    done += static_cast<size_t>(written);
  }
  return 0;
}

std::string TextOf(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

int WriteInPlace(const std::string& path, const std::string& contents) {
  int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = WriteAll(fd, contents);
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

// The temporary files of a replacement of `target` are "<target>.<pid>.<n>.tmp".
std::string TemporaryName(const std::string& target, long pid, unsigned n) {
  return target + "." + std::to_string(pid) + "." + std::to_string(n) + ".tmp";
}

// Fills the new file `fd` with `contents`, gives it the mode of the file it replaces (a new
// file keeps 0666 less the umask) and syncs it. Returns 0 or the errno.
int FillTemporary(int fd, const std::string& contents, const struct stat* replaced) {
  if (replaced != nullptr && fchmod(fd, replaced->st_mode & 07777) != 0) return errno;
  if (int error = WriteAll(fd, contents); error != 0) return error;
  return fsync(fd) != 0 ? errno : 0;
}

// Writes the file unnamed (O_TMPFILE) in `directory` and names it beside `target` only once it
// is whole, just before the rename. Returns 0 or the errno; `temporary` is the name given, or
// empty when none was.
int WriteUnnamedTemporary(const std::string& directory, const std::string& target,
                          const std::string& contents, const struct stat* replaced,
                          std::string* temporary) {
  temporary->clear();
  int fd = open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int error = FillTemporary(fd, contents, replaced);
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (unsigned attempt = 0; error == 0; ++attempt) {
    std::string name = TemporaryName(target, getpid(), attempt);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      *temporary = name;
      break;
    }
    if (errno != EEXIST || attempt == 100) error = errno;
  }
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

// Writes the file under a new temporary name beside `target`. Returns 0 or the errno;
// `temporary` is the name, or empty when no file was created.
int WriteNamedTemporary(const std::string& target, const std::string& contents,
                        const struct stat* replaced, std::string* temporary) {
  temporary->clear();
  int fd = -1;
  for (unsigned attempt = 0; fd < 0; ++attempt) {
    std::string name = TemporaryName(target, getpid(), attempt);
    fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0) *temporary = name;
    if (fd < 0 && (errno != EEXIST || attempt == 100)) return errno;
  }
  int error = FillTemporary(fd, contents, replaced);
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

// Removes the temporary files of earlier replacements of the file `name` in `directory` whose
// process no longer runs: a process killed between naming its file and the rename leaves one.
// Files of a process that still runs, or that another user's process may own, are left alone.
void RemoveStaleTemporaries(const std::string& directory, const std::string& name) {
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return;
  const std::string prefix = name + ".";
  while (const dirent* entry = readdir(listing)) {
    std::string_view entryName = entry->d_name;
    if (entryName.size() <= prefix.size() || entryName.substr(0, prefix.size()) != prefix) continue;
    // "<pid>.<n>.tmp", digits only.
    std::string_view rest = entryName.substr(prefix.size());
    size_t dot = rest.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot > 9) continue;
    std::string_view pidText = rest.substr(0, dot), tail = rest.substr(dot + 1);
    size_t second = tail.find('.');
    if (second == 0 || second == std::string_view::npos || tail.substr(second) != ".tmp") continue;
    auto digits = [](std::string_view text) {
      return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(pidText) || !digits(tail.substr(0, second))) continue;
    long pid = std::strtol(std::string(pidText).c_str(), nullptr, 10);
    if (pid <= 0 || pid == getpid() || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
      continue;
    unlinkat(dirfd(listing), entry->d_name, 0);
  }
  closedir(listing);
}

}  // namespace

int ReadFileContents(const std::string& path, size_t limit, std::string* contents) {
  contents->clear();
  // A pipe or a device is refused by its name first, so that it is not even opened; the checks
  // are made again on what was opened, which may have been swapped in between.
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode)) return kNotRegularFile;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno;
  int error = 0;
  if (fstat(fd, &info) != 0)
    error = errno;
  else if (S_ISDIR(info.st_mode))
    error = EISDIR;
  else if (!S_ISREG(info.st_mode))
    error = kNotRegularFile;
  else if (static_cast<unsigned long long>(info.st_size) > limit)
    error = kFileTooLarge;
  char buffer[4096];
  while (error == 0) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    // A file that grows while it is read stops at the limit all the same.
    if (contents->size() + static_cast<size_t>(got) > limit)
      error = kFileTooLarge;
    else
      contents->append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  if (error != 0) contents->clear();
  return error;
}

std::string FileReadFailure(const std::string& path, int error, size_t limit) {
  if (error == kNotRegularFile) return path + " is not a regular file";
  if (error == kFileTooLarge) return path + " is larger than " + std::to_string(limit) + " bytes";
  return path + ": " + std::strerror(error);
}

void SetProfileNotice(ProfileNotice notice) {
  Notices().notice = notice;
  Notices().told.clear();
}

std::string ConfigDirectory() {
  std::string directory = ConfigDirectoryPath();
  MakeDirectories(directory);
  return directory;
}

std::string ProfilePath(const char* fileName) {
  if (std::strchr(fileName, '/') != nullptr) return fileName;
  return ConfigDirectoryPath() + "/" + fileName;
}

int GetPrivateProfileInt(const char* section, const char* key, int defaultValue,
                         const char* fileName) {
  std::string value;
  if (!LookUp(section, key, fileName, &value)) return defaultValue;
  size_t k = 0;
  bool negative = false;
  if (k < value.size() && (value[k] == '+' || value[k] == '-')) negative = value[k++] == '-';
  long long number = 0;
  for (; k < value.size() && value[k] >= '0' && value[k] <= '9'; ++k) {
    number = number * 10 + (value[k] - '0');
    if (number > static_cast<long long>(INT_MAX) + 1) number = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) number = -number;
  if (number > INT_MAX) number = INT_MAX;
  return static_cast<int>(number);
}

int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* out, int size, const char* fileName) {
  std::string value;
  if (LookUp(section, key, fileName, &value)) return CopyOut(value, out, size);
  return CopyOut(defaultValue != nullptr ? defaultValue : "", out, size);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName) {
  if (section == nullptr || fileName == nullptr || !WritableNames(section, key, value))
    return false;
  // Reading never creates the configuration directory; the first write does.
  if (std::strchr(fileName, '/') == nullptr) ConfigDirectory();
  std::string path = ProfilePath(fileName);
  if (Lines* batchLines = BatchLines(path)) {
    if (Edit(batchLines, section, key, value)) Batch().changed = true;
    return true;
  }
  Lines lines;
  int error = ReadLines(path, &lines);
  // A file that exists but cannot be read is left alone rather than replaced by a partial copy.
  if (error != 0 && error != ENOENT) return false;
  if (!Edit(&lines, section, key, value)) return true;
  return ReplaceFileContents(path, TextOf(lines)) == 0;
}

bool BeginProfileBatch(const char* fileName) {
  ProfileBatchState& batch = Batch();
  if (fileName == nullptr) return false;
  if (batch.open) {
    if (ProfilePath(fileName) != batch.path) return false;
    ++batch.depth;
    return true;
  }
  if (std::strchr(fileName, '/') == nullptr) ConfigDirectory();
  batch.path = ProfilePath(fileName);
  int error = ReadLines(batch.path, &batch.lines);
  if (error != 0 && error != ENOENT) return false;
  batch.open = true;
  batch.depth = 1;
  batch.changed = false;
  return true;
}

bool EndProfileBatch() {
  ProfileBatchState& batch = Batch();
  if (!batch.open) return false;
  if (--batch.depth > 0) return true;
  batch.open = false;
  bool ok = !batch.changed || ReplaceFileContents(batch.path, TextOf(batch.lines)) == 0;
  batch.lines.clear();
  return ok;
}

int GetProfileString(const char* section, const char* key, const char* defaultValue, char* out,
                     int size) {
  std::string value;
  if (LookUp(section, key, "win.ini", &value)) return CopyOut(value, out, size);
  if (section != nullptr && key != nullptr && SameName(Trim(section), "intl")) {
    std::string local = IntlFromLocale(key);
    if (!local.empty()) return CopyOut(local, out, size);
  }
  return CopyOut(defaultValue != nullptr ? defaultValue : "", out, size);
}

int ReplaceFileContents(const std::string& path, const std::string& contents) {
  std::string target = path;
  struct stat info;
  if (lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    // The link stays; the file it names is replaced. A dangling link is written through.
    char* resolved = realpath(target.c_str(), nullptr);
    if (resolved == nullptr) return WriteInPlace(target, contents);
    target = resolved;
    std::free(resolved);
  }
  bool exists = stat(target.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return EISDIR;
  if (exists && !S_ISREG(info.st_mode)) return WriteInPlace(target, contents);

  size_t slash = target.rfind('/');
  std::string directory = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  RemoveStaleTemporaries(directory, slash == std::string::npos ? target : target.substr(slash + 1));
  const struct stat* replaced = exists ? &info : nullptr;
  std::string temporary;
  int error = WriteUnnamedTemporary(directory, target, contents, replaced, &temporary);
  // A file system without unnamed files gets a named one, which a kill leaves behind for the
  // next write to remove.
  if (error != 0) {
    if (!temporary.empty()) unlink(temporary.c_str());
    error = WriteNamedTemporary(target, contents, replaced, &temporary);
  }
  if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    if (!temporary.empty()) unlink(temporary.c_str());
    return error;
  }
  // The rename itself reaches the disk with the directory.
  int directoryFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directoryFd >= 0) {
    fsync(directoryFd);
    close(directoryFd);
  }
  return 0;
}
