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

// Launch keys are assigned, but the key monitor sees no keys typed while other programs have
// the focus: said once, with the command that installs the rule for the keyboard's event nodes
// (%1), and as a line of the tray's tooltip while it lasts.
inline constexpr std::string_view kLaunchKeysUnseen =
    "已设置启动键（播放声音、运行程序、打开文件或文件夹），但本程序看不到键盘上的按键，启动键不会生效。\n"
    "要允许本程序读取游戏键盘的按键，请运行：\n%1\n然后重新插拔键盘。";
inline constexpr std::string_view kLaunchKeysUnseenTip =
    "启动键不会生效：看不到键盘上的按键（见 README 中的 71-solvane-launch-keys.rules）";

// The tray's check item that starts the program at login, and its failure.
inline constexpr std::string_view kStartAtLogin = "开机启动";
inline constexpr std::string_view kStartAtLoginNotChanged = "未能更改开机启动设置。\n";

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
inline constexpr std::string_view kFactoryResetNotStarted = "未能恢复出厂设置，键盘未作改动。\n";
inline constexpr std::string_view kFactoryResetNotSaved = "键盘已恢复出厂设置，但按键设置未能保存到 keymap.bin。\n";
inline constexpr std::string_view kSavedButNotKept = "设置已写入键盘，但键盘未能保存它们。\n";
// A configuration that would leave the keyboard unusable is not sent.
inline constexpr std::string_view kNoKeyMap = "当前配置中没有按键映射（例如新建的空配置）。\n";
inline constexpr std::string_view kKeyMapDamaged = "当前配置中大部分按键没有映射，配置已损坏。\n";
inline constexpr std::string_view kEveryKeyDisabled = "当前配置禁用了所有按键。\n";
inline constexpr std::string_view kUnusableImageRecovery =
    "请载入其他配置，使用“恢复”，或重新启动本程序以读回键盘中的设置。";
// Files of the data folder that could not be saved.
inline constexpr std::string_view kKeyNotSaved = "按键设置未能保存。\n";
inline constexpr std::string_view kMacrosNotSaved = "宏未能保存。\n";
inline constexpr std::string_view kKeymapNotSaved = "设置未能保存到 keymap.bin。\n";
inline constexpr std::string_view kFirmwareCaption = "固件更新";
inline constexpr std::string_view kOfferFirmwareUpdate = "检测到键盘版本与Driver的版本不匹配，是否进行更新？";

// The macro manager's OK, when another program changed the macros while it was open.
inline constexpr std::string_view kMacroCaption = "宏管理";
inline constexpr std::string_view kMacrosChangedMeanwhile =
    "宏管理器打开期间，另一个程序修改了宏文件 MacroDefine.bin。\n"
    "确定：用这里的修改替换它；取消：放弃这里的修改，保留另一个程序的宏。";

// A save or an undo that the keyboard does not hold as sent, and the parts it names.
inline constexpr std::string_view kKeyboardHoldsOtherwise = "键盘中保存的设置与写入的不一致：%1";
inline constexpr std::string_view kSectionSeparator = "、";
inline constexpr std::string_view kSectionLighting = "灯光";
inline constexpr std::string_view kSectionGameMode = "游戏模式";
inline constexpr std::string_view kSectionReportRate = "USB报告率";
inline constexpr std::string_view kSectionKeyResponse = "按键响应时间";
inline constexpr std::string_view kSectionKeyMap = "按键设置";
inline constexpr std::string_view kSectionKeyEnable = "按键开关";
inline constexpr std::string_view kSectionMacroBlock = "宏 %1";

// Changes that are not on the keyboard: the tray's tooltip line and the question on the way out.
inline constexpr std::string_view kUnsavedChangesTip = "有更改尚未保存到键盘";
inline constexpr std::string_view kExitCaption = "退出";
inline constexpr std::string_view kExitWithUnsavedChanges = "有更改尚未保存到键盘。\n退出前是否保存？";
inline constexpr std::string_view kExitSave = "保存";
inline constexpr std::string_view kExitDiscard = "不保存";
inline constexpr std::string_view kExitGoBack = "返回";

// Undo, from the window's context menu and the tray menu: the item as the newest snapshot names
// it, the question (%1 the snapshot's time) and the failures.
inline constexpr std::string_view kUndoCaption = "撤销";
inline constexpr std::string_view kUndoSave = "撤销保存";
inline constexpr std::string_view kUndoFactoryReset = "撤销恢复出厂设置";
inline constexpr std::string_view kRedo = "重做";
inline constexpr std::string_view kConfirmUndoSave = "确认将键盘恢复至 %1 保存前的设置吗？";
inline constexpr std::string_view kConfirmUndoFactoryReset = "确认将键盘恢复至 %1 恢复出厂设置前的设置吗？";
inline constexpr std::string_view kConfirmRedo = "确认将键盘恢复至 %1 撤销前的设置吗？";
inline constexpr std::string_view kUndoDiscardsChanges = "尚未保存到键盘的更改将被放弃。\n";
inline constexpr std::string_view kNothingToUndo = "没有可以撤销的保存。";
inline constexpr std::string_view kUndoFailed = "未能将键盘恢复至之前的设置。\n";

}  // namespace solvane::mainwindow_text
