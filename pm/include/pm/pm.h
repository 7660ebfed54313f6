// The whole window layer.
#pragma once
#include "pm/types.h"
#include "pm/messages.h"
#include "pm/win.h"
#include "pm/frame.h"
#include "pm/menu.h"
#include "pm/gpi.h"
#include "pm/resources.h"
#include "pm/services.h"
#if __has_include("pm/controls.h")
#include "pm/controls.h"
#endif
#if __has_include("pm/dialogs.h")
#include "pm/dialogs.h"
#endif
#if __has_include("pm/filedlg.h")
#include "pm/filedlg.h"
#endif
#if __has_include("pm/drag.h")
#include "pm/drag.h"
#endif
#if __has_include("pm/container.h")
#include "pm/container.h"
#endif
