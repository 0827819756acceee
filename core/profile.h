// Initialisation files ("profiles"): the private-profile functions the settings file uses, the
// "intl" settings of win.ini, the configuration directory that stands in for the Windows
// directory, the batch that gathers the writes of a settings file into one replacement, the
// bounded reader every settings and help file read goes through and the atomic file replacement
// every settings and data file write goes through.
// Plain C++ and POSIX; no Qt.
//
// A profile is a text file of "[section]" lines, each followed by "key=value" lines. Section and
// key names match without regard to case; values are trimmed of surrounding blanks; lines that
// start with ";" are comments. A rewrite keeps every line it does not change, in order. CR LF
// line ends are read; LF is written. Only a regular file of at most kMaxProfileSize bytes is
// read: anything else (a pipe, a device, a directory, a larger file) reads as a missing file,
// is never replaced by a write, and is reported once through the profile notice.
#pragma once

#include <cstddef>
#include <string>

// The largest settings file read: far above what the programs write (a few hundred bytes).
constexpr size_t kMaxProfileSize = size_t{1} << 20;

// What ReadFileContents answers beside 0 and the errno values.
constexpr int kNotRegularFile = -1;  // a pipe, a device, a socket
constexpr int kFileTooLarge = -2;    // more than the limit

// Reads the whole of the regular file at `path` (links followed) into `contents`, at most `limit`
// bytes. Never waits: a pipe without a writer is refused before it is opened, or opened without
// blocking. Returns 0, an errno value (ENOENT for a missing file, EISDIR for a directory),
// kNotRegularFile or kFileTooLarge; `contents` is empty on failure.
int ReadFileContents(const std::string& path, size_t limit, std::string* contents);
// A ReadFileContents failure as one line: "<path> is not a regular file", "<path> is larger
// than 1048576 bytes", "<path>: Permission denied" ...
std::string FileReadFailure(const std::string& path, int error, size_t limit);

// Told once per file (that line) for every profile file that exists but was not read: the
// programs write it to standard error. None by default.
using ProfileNotice = void (*)(const char* message);
void SetProfileNotice(ProfileNotice notice);

// The configuration directory: $XDG_CONFIG_HOME/numira when that variable holds an absolute path,
// else ~/.config/numira. Created (with its parents) when missing. Returned without a trailing
// slash. Profile and data files named without a directory live here.
std::string ConfigDirectory();

// The full path of a profile file: `fileName` itself when it contains a "/", else the file of
// that name in the configuration directory (which this does not create: reading a profile never
// does; the first write does).
std::string ProfilePath(const char* fileName);

// The integer value of `key` in `section`: an optional sign and the decimal digits that follow
// the trimmed "=" (as atoi reads them, clamped to the range of int); 0 when the value does not
// start with a number. `defaultValue` when the file, the section or the key is missing.
int GetPrivateProfileInt(const char* section, const char* key, int defaultValue,
                         const char* fileName);

// Copies the trimmed value of `key` in `section` (or `defaultValue` when the file, the section or
// the key is missing; a null default is "") into `out`, cut to `size` - 1 bytes and always
// terminated. Returns the number of bytes copied. A null section or key gives the default.
int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* out, int size, const char* fileName);

// Sets `key` in `section` to `value`, adding the section at the end of the file and the key at
// the end of its section when they are missing. A null `value` deletes the key; a null `key`
// deletes the whole section (every section of that name). The file is replaced atomically.
// Returns false when the file cannot be read or written, or when a name or the value would break
// the file's lines (a line break; "=" or a leading "[" or ";" in a key; "]" in a section name).
bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName);

// Gathers the writes to one profile file into one replacement of it. From BeginProfileBatch to
// EndProfileBatch, WritePrivateProfileString on `fileName` changes a copy in memory (read once
// here; reads of the file see the changes) and EndProfileBatch writes that copy once, with
// ReplaceFileContents: whenever the program is stopped, the file is the old one or the new one,
// whole. A batch begun on the same file while one is open joins it: the file is written when the
// outermost one ends, so that writes of several windows at the end make one replacement. Begin
// returns false, and gathers nothing, while a batch of another file is open or when the file
// exists but cannot be read. End returns false when no batch is open or the write failed.
bool BeginProfileBatch(const char* fileName);
bool EndProfileBatch();

// GetPrivateProfileString on win.ini in the configuration directory. For the section "intl" and
// the keys "sThousand", "sDecimal" and "sCurrency", a missing file or key falls back to the
// user's locale (LC_NUMERIC for the separators, LC_MONETARY for the currency, converted to
// Windows-1252) before `defaultValue`.
int GetProfileString(const char* section, const char* key, const char* defaultValue, char* out,
                     int size);

// Replaces the file at `path` by `contents` so that a reader sees either the old file whole or
// the new one whole: writes an unnamed temporary file in the same directory (O_TMPFILE, or a
// named "<path>.<pid>.<n>.tmp" where the file system has no unnamed files), syncs it, names it
// only then and renames it over the target (through a symbolic link to the file it names; the
// mode of an existing file is kept). Temporary files of the same target left by a process that
// no longer runs (killed during a write) are removed first. A target that exists and is not a
// regular file (a device, a pipe) is written in place. Returns 0, or the errno of the first step
// that failed (ENOSPC for a write that came up short); on failure the target is as it was and no
// temporary file is left.
int ReplaceFileContents(const std::string& path, const std::string& contents);
