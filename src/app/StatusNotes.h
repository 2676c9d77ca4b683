#pragma once

#include <string_view>

#include "common/SourceText.h"

// The line under the keyboard picture: what a running transfer does, and afterwards that it is
// done or what failed, without a box to click away. UTF-8; shown through Translated() in the
// main window's context.
namespace solvane::status_notes {

// While a transfer runs, over its progress bar.
inline constexpr std::string_view kSaving = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "正在保存到键盘…");
inline constexpr std::string_view kResetting = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "正在恢复出厂设置…");
inline constexpr std::string_view kUndoing = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "正在恢复之前的设置…");

// When it has ended well.
inline constexpr std::string_view kSaved = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "已保存到键盘。");
// A save that found the keyboard holding everything already, and so wrote nothing.
inline constexpr std::string_view kNothingToSave = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "键盘已是这些设置，无需写入。");
inline constexpr std::string_view kReset = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "键盘已恢复出厂设置。");
inline constexpr std::string_view kUndone = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "键盘已恢复至之前的设置。");

// The firmware check asked for from the help panel: %1 the keyboard's version.
inline constexpr std::string_view kFirmwareCurrent = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "键盘固件已是最新版本（%1）。");

}  // namespace solvane::status_notes
