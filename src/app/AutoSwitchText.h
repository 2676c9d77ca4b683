#pragma once

#include <string_view>

#include "common/SourceText.h"

// What automatic switching tells the user (the tray's tooltip, notifications), UTF-8.
namespace solvane::autoswitch_text {

inline constexpr char kTextContext[] = "solvane::AutoSwitcher";

// %1: the profile's name.
inline constexpr std::string_view kActiveProfile = SOLVANE_TR_NOOP("solvane::AutoSwitcher", "当前配置：%1");
inline constexpr std::string_view kWaitingUnsaved =
    SOLVANE_TR_NOOP("solvane::AutoSwitcher", "自动切换正在等待：窗口中有尚未保存到键盘的更改");
inline constexpr std::string_view kPaused =
    SOLVANE_TR_NOOP("solvane::AutoSwitcher", "自动切换已暂停：本小时的切换次数已用完，以保护键盘的存储");
// The notification's title when another profile is on the keyboard.
inline constexpr std::string_view kProfileSwitched = SOLVANE_TR_NOOP("solvane::AutoSwitcher", "键盘配置已切换");
inline constexpr std::string_view kRulesDamaged = SOLVANE_TR_NOOP("solvane::AutoSwitcher", "自动切换规则文件已损坏");

}  // namespace solvane::autoswitch_text
