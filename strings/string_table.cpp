// The string table. Keep the entries sorted by number: the loader searches them by halving.
#include "strings/string_table.h"

#include <algorithm>
#include <iterator>

namespace {

// Maps text numbers to constant strings through one array fixed at compile time, which the rest of
// the program reaches only through the four functions at the end. StringText and HasString both go
// through Find, so they agree on which numbers exist, while StringTableBegin and StringTableSize
// expose the array itself for walking. Nothing is built at start-up and nothing changes later, so
// no call has to come first. Numbers may have gaps but must rise strictly. In a text, a hex escape
// takes in every hex digit that follows it, so a letter from A to F or a digit right after one
// needs a split literal.
constexpr StringEntry kStrings[] = {
    // Face labels of the keys, by key code.
    {10, "\xF7"},
    {11, "&n"},
    {12, "&i"},
    {13, "&PV"},
    {14, "P&MT"},
    {15, "F&V"},
    {16, "C&HS"},
    {17, "7"},
    {18, "8"},
    {19, "9"},
    {20, "x"},
    {21, "&Y^X"},
    {22, "1/&X"},
    {23, "%&T"},
    {24, "&D%"},
    {25, "&%"},
    {26, "&EEX"},
    {27, "4"},
    {28, "5"},
    {29, "6"},
    {30, "-"},
    {31, "R/S"},
    {32, "SST"},
    {33, "do&Wn"},
    {34, "X&<->Y"},
    {35, "&CLx"},
    {36, "ENTER"},
    {37, "1"},
    {38, "2"},
    {39, "3"},
    {40, "+"},
    {41, "Off"},
    {42, "f"},
    {43, "g"},
    {44, "&Sto"},
    {45, "&Rcl"},
    {47, "0"},
    {48, "\x95"},
    {49, "S+"},

    // Yellow labels: the functions after f.
    {100, "Fonts"},
    {101, "WARNING1"},
    {102, "WARNING2"},
    {103, "WARNING3"},
    {104, "These are the REQUESTED fonts for the calculator "},
    {105, "ARIAL recommended for Face Font, and SYMBOL recommended for Symbol"},
    {106, "The fonts selected must be scaleable"},
    {107, "Face Font Requested"},
    {108, "Face Font Actually Used"},
    {109, "Symbol Font"},
    {110, "Arial"},
    {111, "Symbol"},
    {4211, "AMORT"},
    {4212, "INT"},
    {4213, "NPV"},
    {4214, "RND"},
    {4215, "IRR"},
    {4221, "PRICE"},
    {4222, "YTM"},
    {4223, "SL"},
    {4224, "SOYD"},
    {4225, "DB"},
    {4231, "P/R"},
    {4232, "S"},
    {4233, "PRGM"},
    {4234, "FIN"},
    {4235, "REG"},
    {4236, "PREFIX"},

    // Blue labels: the functions after g.
    {4311, "12 x"},
    {4312, "12 \xF7"},
    {4313, "CFo"},
    {4314, "CFj"},
    {4315, "Nj"},
    {4316, "DATE"},
    {4317, "BEG"},
    {4318, "END"},
    {4321, "Sq Rt"},
    {4322, "e^x"},
    {4323, "LN"},
    {4324, "FRAC"},
    {4325, "INTG"},
    {4326, "dt DYS"},
    {4327, "D.MY"},
    {4328, "M.DY"},
    {4329, "x w"},
    {4331, "PSE"},
    {4332, "BST"},
    {4333, "GTO"},
    {4334, "x<=y"},
    {4335, "x=0"},
    {4336, "LST x"},
    {4337, "x, r"},
    {4338, "y, r"},
    {4339, "n!"},
    {4347, "x"},
    {4348, "s"},
    {4349, "S-"},

    // Group captions over the f labels.
    {5000, "BOND"},
    {5001, "CLEAR"},
    {5002, "DEPRECIATION"},

    // Annunciators.
    {6000, "Location"},
    {6001, "mmsystem.dll"},
    {6002, "sndPlaySound"},
    {6003, "mmsound.drv"},
    {6005, "Unable to run %s!"},
    {6006, "GDI"},
    {6007, "USER"},
    {6008, "HELP"},
    {6009, "MIN"},
    {6011, "UseAsWinCalc"},
    // The schedule's export: the printout and the clipboard.
    {7000, " on "},
    {7001, "Printing"},
    {7002, "%s Amortization Schedule..."},
    {7003, "Printing page %i of %i"},
    {7004, "Could not print schedule..."},
    {7005, "Csv"},
    {7006, "BEGIN"},
    {7007, "END"},
    {7016, "Copied"},
    {7017, "Page %i of %i"},

    // The splash window's legal notice.
    {8000,
     "Numira Calculator, \xA9 2026 the Numira authors. This program is free software, "
     "released under the MIT licence: anyone may use, copy, change and pass it on, as long as "
     "this notice and the licence text go with every copy. It comes as it is, without warranty "
     "of any kind."},

    // Data file: reasons a write failed (10000 + code) and the messages.
    {10001, "Disk Full"},
    {10002, "File not found"},
    {10003, "Path not found"},
    {10004, "Too many open files"},
    {10005, "Access denied"},
    {10008, "Insufficient memory"},
    {10009, "%s has been corrupted"},
    {10010, "%s is not a %s data file"},
    {10015, "Invalid drive"},
    {10019, "Write protected disk"},
    {10021, "Drive not ready"},
    {10023, "Data error"},
    {10026, "Unknown media type"},
    {10031, "General Disk Failure"},
    {10082, "Cannot make directory entry"},
    {10083, "Not a regular file"},
    {10089, "Data file for: "},
    {10090, ".INI"},
    {10091, "Width"},
    {10092, "Height"},
    {10093, ".FIN"},
    {10094, "Cannot write: %s"},
    {10095, "Cannot write: %s\nReason: %s"},
    {10096, "%s is not a regular file"},

    // The program's base name: window class, menu, settings and state file stem, box caption.
    {11001, "NUMIRA"},

    // The overflow pattern of the display.
    {11002, "CalcDisp"},
    {11003, "Label"},
    {11004, "OrinButton"},
    {11007, "numira.hlp"},
    {11008, "DISPLAY"},
    {11009, "%.*LG"},
    {11010, "BUTTON"},
    {11011, "HAND"},
    {11012, "9.999999999"},
    {11013, "999"},
    {11014, "TITLE"},

    // Weekday names.
    {11017, "SPLASH"},
    {11018, "EDITCF"},
    {11019, "EDITREG"},
    {12500, "Sunday"},
    {12501, "Monday"},
    {12502, "Tuesday"},
    {12503, "Wednesday"},
    {12504, "Thursday"},
    {12505, "Friday"},
    {12506, "Saturday"},

    // Checked errors.
    {15020, "X must be integer"},
    {15021, "X must be > 0"},
    {15024, "Bad Date"},
    {15025, "N"},
    {15026, "Nj"},
    {15027, "Cash Flows"},
    {15028, "Unable to calculate i"},
    {15029, "Unable to calculate IRR"},
    {15030, "Too Many Steps"},
    {15031, "Unable to calculate YTM"},

    // Trapped errors: 15500 + the code of the condition.
    {15501, "Domain"},
    {15502, "Singularity"},
    {15503, "Overflow"},
    {15504, "Underflow"},
    {15505, "Total precision lost"},
    {15506, "Partial recision lost"},
    {15507, "Math Stack Overflow"},
    {15627, "Division by Zero"},
    {15629, "Invalid Operation"},
    {15631, "Division by Zero"},
    {15632, "Overflow"},
    {15633, "Underflow"},
    {15634, "Inexact"},
    {15635, "Math Stack Overflow"},
    {15640, "signal raised()"},
    {15641, "Unknown Error"},

    // The About box; then program lines.
    {20000, "About"},
    {20004, "% Free"},
    {20009, "Not Present"},
    {20010, "Present"},
    {20017, " %02i -            %i"},
    {20018, " %02i -     %02i   %i"},
    {20019, " %02i - %02i, %02i   %02i"},
    {20020, " %02i - %02i, %02i   %2i"},
    {20021, " 00 -"},
    {20022, " : "},
    {20023, " Bytes"},

    // The amortization schedule: heading words, column and row captions.
    {25000, "Beginning"},
    {25001, "Principal"},
    {25002, "Interest"},
    {25003, "Ending"},
    {25004, "Period"},
    {25005, "Balance"},
    {25006, "Payment"},
    {25007, "Monthly"},
    {25008, "Annually"},
    {25009, "Term (n)"},
    {25010, "Nominal Interest Rate (i)"},
    {25011, "Effective Interest Rate"},
    {25012, "Payment"},
    {25013, "Total Principal Payments"},
    {25014, "Total Interest Payments"},
    {25015, " "},

    {30000, "AnnSchedule"},
    {30001, "STACK"},
    {30002, "FINREG"},
    {30003, "STAT"},
    {30004, "Too many periods!\nOut of Memory"},
    {30005, "ERROR: Bad Annuity Data"},
    {30006, "MATH ERROR"},
    {30007, "AlwaysOnTop"},
    {30008, "KeyClicks"},
    {30009, "Options"},
    {30010, "UP &f"},
    {30011, "DN &g"},
    {30012, "STAT"},
    {30013, "SUM -"},
    {30014, "S&UM +"},
    // The square-root label when no symbol font provides the radical.
    {30015, "SQRT x"},
    // The Tape window's template.
    {30016, "TAPE"},
};

// Returns the entry whose number is exactly `id`, or null for a gap, a negative number or one past
// the last entry. The pointer leads into kStrings itself, so nobody has to free it. An entry out
// of order could make this miss numbers that are present, and of two entries with the same number
// only the first would ever be found.
const StringEntry* Find(int id) {
  auto end = std::end(kStrings);
  // Finds the first entry whose number is not below `id`, which is a match or the place where one
  // would stand. The comparison takes an entry and a plain number, in that order, because
  // lower_bound passes the element first. It has to be a strict "less than": with "less or equal"
  // the search would step past the matching entry and each lookup would fail.
  auto it = std::lower_bound(std::begin(kStrings), end, id,
                             [](const StringEntry& e, int key) { return e.id < key; });
  // The end test comes first because `end` must not be dereferenced: 30017 lies past the last
  // entry and stops there. The equality test turns away a neighbour: 46 lands on entry 47 and
  // gives null, whereas 4236 lands on its own entry, "PREFIX".
  return it != end && it->id == id ? it : nullptr;
}

}  // namespace

// Never returns null, so a caller can pass the result straight on as a C string. Key 36 shows how
// labels are looked up: 36 gives "ENTER", 4200 + 36 gives "PREFIX" and 4300 + 36 gives "LST x".
// Key 47 has no f label, as 4247 falls in the gap before 4311.
const char* StringText(int id) {
  const StringEntry* e = Find(id);
  return e ? e->text : "";
}

// Tells whether the number has an entry, whatever its text, which StringText's result alone does
// not say. For trap codes, 15500 + 7 is present but 15500 + 8 is not, since the next entry is
// 15627.
bool HasString(int id) {
  return Find(id) != nullptr;
}

// The array decays to a pointer to its first entry, the one with the lowest number. No end marker
// follows the last entry, so a walk has to be bounded by StringTableSize.
const StringEntry* StringTableBegin() {
  return kStrings;
}
// Counts entries, not bytes, and follows from the array's type, so it keeps up when entries are
// added. Because of the gaps it says nothing about the highest number.
std::size_t StringTableSize() {
  return std::size(kStrings);
}
