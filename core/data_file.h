// The calculator data file (".FIN", and the state file NUMIRA.FIN): the 157-line text form of
// the saved part of MachineState, its reader and writer, and the codes and texts of their
// failures for the message boxes and the console. Plain C++ and POSIX; no Qt.
#pragma once

#include <string>

// The program file name written into line 1 and looked for when a file is read. The window
// program and the console use the same name, so each reads the other's files.
constexpr char ProgramFileName[] = "numira";

// Error codes of ReadDataFile (0 means the file could not be opened: no message is wanted).
constexpr int kDataFileDamaged = 10009;     // text "%s has been corrupted"
constexpr int kDataFileForeign = 10010;     // text "%s is not a %s data file"
constexpr int kDataFileNotRegular = 10096;  // text "%s is not a regular file"

// Error codes of WriteDataFile: 0, kWriteShort for a full disk or any short write, else the code
// of the reason table (text 10000 + code) that matches the system's error, or kWriteNoReason.
constexpr int kWriteShort = 1;
constexpr int kWriteNotRegular = 83;  // the target is a pipe, a device or a socket
constexpr int kWriteNoReason = 255;   // a failure without a reason text

// What a data file may be. The window program reads and writes regular files only: a pipe would
// hang it before its window appears (or at its end). The console also reads and writes pipes and
// devices, which is how "--state <(...)" works in a shell.
enum class DataFileKinds { RegularOnly, AnyFile };

// Writes the saved fields of `machine` to `path`, replacing an existing file atomically: on
// failure the previous file is left whole. Returns true on success; `errorCode` (optional) gets
// 0 or the write error code (kWriteNotRegular for a target that is not a regular file, with
// RegularOnly; it is left as it is).
bool WriteDataFile(const char* path, int* errorCode,
                   DataFileKinds kinds = DataFileKinds::RegularOnly);

// Reads a data file into `machine`. All or nothing: the saved fields change only when the whole
// file was read; then the annunciator word goes through SetAnnunciators and x is shown. Every
// value line must hold what the writer writes and nothing else: a finite decimal number, or a
// decimal integer within its range (cash-flow counts 0 to 99); NaN, infinities and words make
// the file damaged. Returns true on success; `errorCode` (optional) gets 0 (not opened: errno
// says why), kDataFileForeign, kDataFileDamaged, or kDataFileNotRegular for a file that is not a
// regular file (with RegularOnly; it is not read, so a pipe does not wait for its writer).
bool ReadDataFile(const char* path, int* errorCode,
                  DataFileKinds kinds = DataFileKinds::RegularOnly);

// The write error code of an errno value (ENOSPC to 1, EACCES to 5 ...).
int WriteErrorCode(int osError);
// The reason text of a write error code, or nullptr when the code has none.
const char* WriteErrorReason(int code);

// The message a failed load shows ("... has been corrupted", "... is not a NUMIRA data file",
// "... is not a regular file"),
// or "" for code 0, which is reported by no message.
std::string LoadErrorMessage(int code, const char* path, const char* appBaseName);
// The message of the retry box of a failed write: "Cannot write: name" with "\nReason: ..."
// when the code has a reason text.
std::string WriteErrorMessage(int code, const char* name);
