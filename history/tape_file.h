// The tape's file beside the state file: a first line that names it, then one line per tape
// line, value and key separated by a tab. Written in one atomic replacement; read all or
// nothing, so a damaged or oversized file gives an empty tape and nothing else.
#pragma once

#include <string>

#include "history/tape.h"

// The first line of a tape file.
constexpr char kTapeFileHeading[] = "NUMIRA TAPE 1";
// The largest tape file read: every line of a full tape at its longest, and some room.
constexpr std::size_t kTapeFileLongest = kTapeLineLimit * (2 * kTapeFieldLongest + 2) + 64;

// The file's text for `tape`.
std::string TapeFileText(const Tape& tape);
// Replaces `path` with the tape's text; 0 or the errno of the failed step (the old file stays).
int WriteTapeFile(const std::string& path, const Tape& tape);
// Reads `path` into `tape`: true when the file was whole and read. A file missing, not a regular
// file, longer than kTapeFileLongest or with more than kTapeLineLimit lines, or with any line
// not as TapeFileText writes it, leaves `tape` empty and answers false.
bool ReadTapeFile(const std::string& path, Tape& tape);
// The tape's file for a state file: the state file's name with ".TAP" for its extension.
std::string TapeFilePathFor(const std::string& statePath);
