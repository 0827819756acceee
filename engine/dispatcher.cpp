// Placeholder until the dispatcher lands.
#include "engine/engine.h"
void ProcessKey(int) {}
void EraseLastCharacter() {}
