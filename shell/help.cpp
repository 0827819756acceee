// Help: there is no help viewer in the program yet, so a request for a topic only ends
// context-help mode.
#include "shell/app.h"

void ShowHelp(int, int) {
  HelpMode = false;
}
