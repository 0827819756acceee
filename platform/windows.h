// Everything of the platform layer that the windows of the program use, in one include.
#pragma once

#include "core/profile.h"
#include "platform/accessibility.h"
#include "platform/clipboard.h"
#include "platform/common_dialogs.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/global_memory.h"
#include "platform/menus.h"
#include "platform/message_box.h"
#include "platform/printing.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "platform/types.h"
#include "platform/window.h"
