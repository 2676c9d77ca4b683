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

// What start-up says when it cannot go on.
inline constexpr std::string_view kNoDataFolder = SOLVANE_TR_NOOP(
    "solvane::CVelmoraDlg", "找不到数据文件夹：请用 --data-dir 指定，或设置 SOLVANE_DATA_DIR 或 HOME。");
inline constexpr std::string_view kDataFolderUnusable = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "数据文件夹不能使用。\n");
inline constexpr std::string_view kStateFileRefused =
    SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "虚拟键盘的状态文件不能使用。\n");

// The tray.
inline constexpr std::string_view kExit = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "退出");
inline constexpr std::string_view kOpenWindow = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "打开 Solvane");
inline constexpr std::string_view kNoKeyboardTip = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "未连接游戏键盘");
inline constexpr std::string_view kBalloonTitle = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "Warning");
inline constexpr std::string_view kNoKeyboard = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "系统没有检测到游戏键盘！");
inline constexpr std::string_view kKeyboardDenied = SOLVANE_TR_NOOP(
    "solvane::CVelmoraDlg",
    "检测到游戏键盘，但没有权限打开它。\n"
    "请安装 udev 规则 70-solvane.rules（见 README），然后重新插拔键盘。");

// Launch keys are assigned, but the key monitor sees no keys typed while other programs have
// the focus: said once, with the command that installs the rule for the keyboard's event nodes
// (%1), and as a line of the tray's tooltip while it lasts.
inline constexpr std::string_view kLaunchKeysUnseen = SOLVANE_TR_NOOP(
    "solvane::CVelmoraDlg",
    "已设置启动键（播放声音、运行程序、打开文件或文件夹），但本程序看不到键盘上的按键，启动键不会生效。\n"
    "要允许本程序读取游戏键盘的按键，请运行：\n%1\n然后重新插拔键盘。");
inline constexpr std::string_view kLaunchKeysUnseenTip = SOLVANE_TR_NOOP(
    "solvane::CVelmoraDlg", "启动键不会生效：看不到键盘上的按键（见 README 中的 71-solvane-launch-keys.rules）");

// The tray's check item that starts the program at login, and its failure.
inline constexpr std::string_view kStartAtLogin = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "开机启动");
inline constexpr std::string_view kStartAtLoginNotChanged = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "未能更改开机启动设置。\n");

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
inline constexpr std::string_view kConfirmFactoryReset = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "确认恢复至出厂设置吗？");
inline constexpr std::string_view kFactoryResetFailed = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "未能恢复键盘的出厂设置。\n");
inline constexpr std::string_view kFactoryResetNotStarted =
    SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "未能恢复出厂设置，键盘未作改动。\n");
inline constexpr std::string_view kFactoryResetNotSaved =
    SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "键盘已恢复出厂设置，但按键设置未能保存到 keymap.bin。\n");
inline constexpr std::string_view kSavedButNotKept = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "设置已写入键盘，但键盘未能保存它们。\n");
// A configuration that would leave the keyboard unusable is not sent.
inline constexpr std::string_view kNoKeyMap = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "当前配置中没有按键映射（例如新建的空配置）。\n");
inline constexpr std::string_view kKeyMapDamaged = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "当前配置中大部分按键没有映射，配置已损坏。\n");
inline constexpr std::string_view kEveryKeyDisabled = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "当前配置禁用了所有按键。\n");
inline constexpr std::string_view kUnusableImageRecovery =
    SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "请载入其他配置，使用“恢复”，或重新启动本程序以读回键盘中的设置。");
// Files of the data folder that could not be saved.
inline constexpr std::string_view kKeyNotSaved = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "按键设置未能保存。\n");
inline constexpr std::string_view kMacrosNotSaved = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "宏未能保存。\n");
inline constexpr std::string_view kKeymapNotSaved = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "设置未能保存到 keymap.bin。\n");
// A read of the keyboard whose answer cannot be what a keyboard holds: nothing of it was kept.
inline constexpr std::string_view kKeyboardAnswerRefused = SOLVANE_TR_NOOP(
    "solvane::CVelmoraDlg", "键盘的回答不可能是它保存的设置，读取的内容未被采用，现有设置保持不变。\n");
inline constexpr std::string_view kFirmwareCaption = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "固件更新");
inline constexpr std::string_view kOfferFirmwareUpdate =
    SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "检测到键盘版本与Driver的版本不匹配，是否进行更新？");

// The macro manager's OK, when another program changed the macros while it was open.
inline constexpr std::string_view kMacroCaption = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "宏管理");
inline constexpr std::string_view kMacrosChangedMeanwhile =
    SOLVANE_TR_NOOP("solvane::CVelmoraDlg",
                    "宏管理器打开期间，另一个程序修改了宏文件 MacroDefine.bin。\n"
                    "确定：用这里的修改替换它；取消：放弃这里的修改，保留另一个程序的宏。");

// A save or an undo that the keyboard does not hold as sent, and the parts it names.
inline constexpr std::string_view kKeyboardHoldsOtherwise =
    SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "键盘中保存的设置与写入的不一致：%1");
inline constexpr std::string_view kSectionSeparator = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "、");
inline constexpr std::string_view kSectionLighting = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "灯光");
inline constexpr std::string_view kSectionGameMode = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "游戏模式");
inline constexpr std::string_view kSectionReportRate = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "USB报告率");
inline constexpr std::string_view kSectionKeyResponse = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "按键响应时间");
inline constexpr std::string_view kSectionKeyMap = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "按键设置");
inline constexpr std::string_view kSectionKeyEnable = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "按键开关");
inline constexpr std::string_view kSectionMacroBlock = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "宏 %1");

// Changes that are not on the keyboard: the tray's tooltip line and the question on the way out.
inline constexpr std::string_view kUnsavedChangesTip = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "有更改尚未保存到键盘");
inline constexpr std::string_view kQuitAfterTransfer =
    SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "正在等待与键盘的传输结束，然后退出……");
inline constexpr std::string_view kKeyboardInUse =
    SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "另一个程序正在使用键盘，它用完后继续……");
inline constexpr std::string_view kExitCaption = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "退出");
inline constexpr std::string_view kExitWithUnsavedChanges =
    SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "有更改尚未保存到键盘。\n退出前是否保存？");
inline constexpr std::string_view kExitSave = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "保存");
inline constexpr std::string_view kExitDiscard = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "不保存");
inline constexpr std::string_view kExitGoBack = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "返回");

// The context menu's full write: everything sent whatever the keyboard holds.
inline constexpr std::string_view kWriteEverything = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "全部重新写入键盘");

// Undo, from the window's context menu and the tray menu: the item as the newest snapshot names
// it, the question (%1 the snapshot's time) and the failures.
inline constexpr std::string_view kUndoCaption = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "撤销");
inline constexpr std::string_view kUndoSave = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "撤销保存");
inline constexpr std::string_view kUndoFactoryReset = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "撤销恢复出厂设置");
inline constexpr std::string_view kRedo = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "重做");
inline constexpr std::string_view kConfirmUndoSave = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "确认将键盘恢复至 %1 保存前的设置吗？");
inline constexpr std::string_view kConfirmUndoFactoryReset =
    SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "确认将键盘恢复至 %1 恢复出厂设置前的设置吗？");
inline constexpr std::string_view kConfirmRedo = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "确认将键盘恢复至 %1 撤销前的设置吗？");
inline constexpr std::string_view kUndoDiscardsChanges = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "尚未保存到键盘的更改将被放弃。\n");
inline constexpr std::string_view kNothingToUndo = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "没有可以撤销的保存。");
inline constexpr std::string_view kUndoFailed = SOLVANE_TR_NOOP("solvane::CVelmoraDlg", "未能将键盘恢复至之前的设置。\n");

}  // namespace solvane::mainwindow_text
