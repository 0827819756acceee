// The window program's own resources as C++ data: the main window's menu "NUMIRA" and the
// keyboard accelerator table 12. RegisterAppResources hands them to the platform at start-up.
#pragma once

#include "platform/windows.h"

extern const MenuTemplate kMainMenu;
extern const AcceleratorTemplate kAcceleratorTable;

// Makes the menu and the accelerator table findable by LoadMenu and LoadAccelerators.
void RegisterAppResources();
