// Entry point of numira-keys.
#include "cli/console.h"

int main(int argc, char** argv) {
  return ConsoleMain(argc, argv);
}
