#pragma once
// The control styles the program's dialog templates share.
#include "pm/pm.h"

namespace tn::dialog_styles {

inline constexpr ULONG Label = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;
inline constexpr ULONG Field = WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL;
inline constexpr ULONG Spin = WS_VISIBLE | WS_TABSTOP | SPBS_MASTER | SPBS_NUMERICONLY | SPBS_JUSTRIGHT;
inline constexpr ULONG Push = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
inline constexpr ULONG DefaultPush = Push | BS_DEFAULT;
inline constexpr ULONG BitmapPush = Push | BS_BITMAP;
inline constexpr ULONG Group = WS_VISIBLE | SS_GROUPBOX;
inline constexpr ULONG Icon = WS_VISIBLE | SS_ICON;
inline constexpr ULONG CheckBox = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;

// The text of the static icons that show a program's or a record's icon: two no-break
// spaces.
inline constexpr char IconBoxText[] = "\xC2\xA0\xC2\xA0";

}  // namespace tn::dialog_styles
