// The window program's own resources as C++ data: the main window's menu "NUMIRA", the
// keyboard accelerator table 12 and the dialog templates. RegisterAppResources hands them to the
// platform at start-up.
#pragma once

#include "platform/windows.h"

extern const MenuTemplate kMainMenu;
// Accelerator table 12, made from the keystrokes of the key table and those of the commands.
const AcceleratorTemplate& AcceleratorTable();
// The Tape window's keys ("TAPE"): Copy, Select All and Clear.
extern const AcceleratorTemplate kTapeAccelerators;
// The register viewers and the register editors.
extern const DialogTemplate kStackTemplate, kFinRegTemplate, kStatTemplate;
extern const DialogTemplate kEditRegTemplate, kEditCfTemplate;
// The Tape window "TAPE".
extern const DialogTemplate kTapeTemplate;
// The splash window "SPLASH" and the About box "About".
extern const DialogTemplate kSplashTemplate;
extern const DialogTemplate kAboutTemplate;

// Makes the menu, the accelerator table and the templates findable by LoadMenu,
// LoadAccelerators and the dialog functions.
void RegisterAppResources();

// The amortization schedule's dialogs: "ANNSCHEDULE", "ABORTBOX" and "GRAPH".
extern const DialogTemplate kScheduleDialog;
extern const DialogTemplate kAbortBoxDialog;
extern const DialogTemplate kGraphDialog;
void RegisterScheduleDialogs();
