// The names of the keys and of the shifted functions, as people type them: the console reads
// keystrokes with this table and tests write key sequences with it.
#pragma once

#include <string>
#include <vector>

// The erase command (Backspace), delivered as EraseLastCharacter rather than as a key code.
constexpr int kEraseCommand = 4035;

// Appends the keystrokes of one token: a number (keyed digit by digit, CHS for a leading minus,
// EEX and the exponent digits, CHS for a negative exponent), the name of a key or of a shifted
// function (its prefix, then its key), "#NN" for a raw key code, or "BKSP". A number's point may
// be written "." or as `decimalChar` (the display's decimal character). Names match exactly
// first, then without regard to case. Returns false, appending nothing, for an unknown token
// (any other token that starts with "#" among them).
bool TokenToKeys(const std::string& token, std::vector<int>& keys, char decimalChar = '.');

// Whether `token` starts a comment: "#" alone, or "#" followed by white space. "#" and digits is
// a raw key code; anything else that starts with "#" is an unknown token.
bool StartsComment(const std::string& token);

// Splits a line into tokens at white space; a comment (StartsComment: "#" at the start of a
// token, followed by white space or the end of the line) runs to the end of the line.
std::vector<std::string> SplitTokens(const std::string& line);
