// The string table: every text the user sees, by number. Texts are bytes in Windows-1252 (the
// key labels use 0xF7 for the division sign and 0x95 for the decimal-point bullet).
#pragma once

#include <cstddef>

struct StringEntry {
  int id;
  const char* text;
};

// The text of `id`, or "" when the table has no such text. The pointer stays valid for the whole
// run (the table is static).
const char* StringText(int id);
bool HasString(int id);

// The whole table, sorted by id (for tests and tools).
const StringEntry* StringTableBegin();
std::size_t StringTableSize();
