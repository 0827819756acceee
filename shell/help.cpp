// Help and context-help mode: there is no help viewer in the program yet, so a request for a topic
// only ends context-help mode.
#include "shell/app.h"

// The program-wide record this file owns (app/context.h).
HelpState helpState;

void ShowHelp(int, int) {
  helpState.HelpMode = false;
}
