#pragma once

#include <string_view>

#include "common/SourceText.h"

// What the main window says, besides the texts of its picture (MainWindowLayout.h). UTF-8;
// shown through Translated() in kTextContext.
namespace solvane::mainwindow_text {

inline constexpr char kTextContext[] = "solvane::CVelmoraDlg";

inline constexpr std::string_view kTitle = "Solvane";
// Another instance holds the lock.
inline constexpr std::string_view kAlreadyRunning = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "The Profile is running.");

// The tray.
inline constexpr std::string_view kExit = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "退出");
inline constexpr std::string_view kBalloonTitle = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "Warning");
inline constexpr std::string_view kNoKeyboard = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "系统没有检测到游戏键盘！");
inline constexpr std::string_view kKeyboardDenied = SOLVANE_TR_NOOP(
    "solvane::CVelmoraDlg",
    "检测到游戏键盘，但没有权限打开它。\n"
    "请安装 udev 规则 70-solvane.rules（见 README），然后重新插拔键盘。");

// The About box, from the window's context menu.
inline constexpr std::string_view kAboutMenuItem = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "关于 Velmora(&A)...");
inline constexpr std::string_view kAboutTitle = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "关于 Velmora");
inline constexpr std::string_view kAboutText = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "Velmora 1.0 版");
inline constexpr std::string_view kAboutButton = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "确定");

// Save, factory reset and the firmware check: captions, questions and failures. A failure's
// message names the transfer, then what went wrong, then the transport's own reason.
inline constexpr std::string_view kSaveCaption = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "保存");
inline constexpr std::string_view kSaveFailed = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "设置未能写入键盘。\n");
inline constexpr std::string_view kFactoryResetCaption = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "出厂设置");
inline constexpr std::string_view kConfirmFactoryReset =
    SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "确认恢复至出厂设置吗？");
inline constexpr std::string_view kFactoryResetFailed =
    SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "未能恢复键盘的出厂设置。\n");
inline constexpr std::string_view kFirmwareCaption = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "固件更新");
inline constexpr std::string_view kOfferFirmwareUpdate =
    SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "检测到键盘版本与Driver的版本不匹配，是否进行更新？");
inline constexpr std::string_view kDisconnected = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "键盘已断开连接。\n");
inline constexpr std::string_view kNoAnswer = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "键盘没有响应。\n");

}  // namespace solvane::mainwindow_text
