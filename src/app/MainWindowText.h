#pragma once

#include <string_view>

// What the main window says, besides the texts of its picture (MainWindowLayout.h). UTF-8.
namespace solvane::mainwindow_text {

inline constexpr std::string_view kTitle = "Solvane";

// The tray.
inline constexpr std::string_view kExit = "退出";
inline constexpr std::string_view kBalloonTitle = "Warning";
inline constexpr std::string_view kNoKeyboard = "系统没有检测到游戏键盘！";
inline constexpr std::string_view kKeyboardDenied =
    "检测到游戏键盘，但没有权限打开它。\n"
    "请安装 udev 规则 70-solvane.rules（见 README），然后重新插拔键盘。";

// The About box, from the window's context menu.
inline constexpr std::string_view kAboutMenuItem = "关于 Velmora(&A)...";
inline constexpr std::string_view kAboutTitle = "关于 Velmora";
inline constexpr std::string_view kAboutText = "Velmora 1.0 版";
inline constexpr std::string_view kAboutButton = "确定";

// Save, factory reset and the firmware check: captions, questions and failures. A failure's
// message names the transfer, then what went wrong, then the transport's own reason.
inline constexpr std::string_view kSaveCaption = "保存";
inline constexpr std::string_view kSaveFailed = "设置未能写入键盘。\n";
inline constexpr std::string_view kFactoryResetCaption = "出厂设置";
inline constexpr std::string_view kConfirmFactoryReset = "确认恢复至出厂设置吗？";
inline constexpr std::string_view kFactoryResetFailed = "未能恢复键盘的出厂设置。\n";
inline constexpr std::string_view kFirmwareCaption = "固件更新";
inline constexpr std::string_view kOfferFirmwareUpdate = "检测到键盘版本与Driver的版本不匹配，是否进行更新？";
inline constexpr std::string_view kDisconnected = "键盘已断开连接。\n";

// The macro manager's OK, when another program changed the macros while it was open.
inline constexpr std::string_view kMacroCaption = "宏管理";
inline constexpr std::string_view kMacrosChangedMeanwhile =
    "宏管理器打开期间，另一个程序修改了宏文件 MacroDefine.bin。\n"
    "确定：用这里的修改替换它；取消：放弃这里的修改，保留另一个程序的宏。";
inline constexpr std::string_view kNoAnswer = "键盘没有响应。\n";

}  // namespace solvane::mainwindow_text
