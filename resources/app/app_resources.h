// The window program's own resources as C++ data: the main window's menu "NUMIRA" and the
// keyboard accelerator table 12. RegisterAppResources hands them to the platform at start-up.
#pragma once

#include "platform/windows.h"

extern const MenuTemplate kMainMenu;
extern const AcceleratorTemplate kAcceleratorTable;

// Makes the menu, the accelerator table and the dialog templates findable by LoadMenu,
// LoadAccelerators and DialogBox.
void RegisterAppResources();

// The amortization schedule's dialogs: "ANNSCHEDULE", "ABORTBOX" and "GRAPH".
extern const DialogTemplate kScheduleDialog;
extern const DialogTemplate kAbortBoxDialog;
extern const DialogTemplate kGraphDialog;
void RegisterScheduleDialogs();
