// The window program's own resources as C++ data: the main window's menu "NUMIRA" and the
// keyboard accelerator table 12, and the dialog templates. RegisterAppResources hands them to the
// platform at start-up.
#pragma once

#include "platform/windows.h"

extern const MenuTemplate kMainMenu;
extern const AcceleratorTemplate kAcceleratorTable;
// The splash window "SPLASH" and the About box "About".
extern const DialogTemplate kSplashTemplate;
extern const DialogTemplate kAboutTemplate;

// Makes the menu and the accelerator table findable by LoadMenu and LoadAccelerators.
void RegisterAppResources();
