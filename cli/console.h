// numira-keys: the calculator driven by keystroke tokens from the arguments, standard input or a
// terminal, printing the display (or the whole state as JSON).
#pragma once

// Runs the console; returns the exit status (0 done, 1 the calculator ends showing an error,
// 2 unknown token or bad option, 3 a data file of --state or --save that could not be read or
// written, 4 no schedule for --schedule).
int ConsoleMain(int argc, char** argv);
