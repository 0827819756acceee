// The calculator window program: the platform creates the application and calls WinMain.
#include "platform/system.h"
#include "shell/app.h"

int main(int argc, char** argv) {
  return RunWinMain(argc, argv, WinMain);
}
