// The window program as WinMain sets it up, for the benchmarks that measure inside it: the main
// window at its first-start size with an empty configuration directory, and a pump that serves
// the queue until it is empty.
#pragma once

// Makes the application (named `name`), the resources, the window classes and the main window,
// shows it and serves what that queued. False when the program could not start.
bool StartWindowProgram(const char* name);

// Dispatches queued messages as the main loop does until none is left; a quit or close request
// is dropped, so that a benchmark keeps its window.
void PumpUntilIdle();
