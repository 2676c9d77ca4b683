#pragma once

#include <string_view>

#include "common/SourceText.h"

// What the dialog of automatic switching says, UTF-8; its window shows it in kTextContext.
namespace solvane::autoswitch_dialog_text {

inline constexpr char kTextContext[] = "solvane::CAutoSwitchDlg";

inline constexpr std::string_view kCaption = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "自动切换");
// The tray menu's item that opens the dialog.
inline constexpr std::string_view kOpenItem = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "自动切换…");
inline constexpr std::string_view kClose = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "关闭");
inline constexpr std::string_view kEnabled = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "按前台程序自动切换配置");
inline constexpr std::string_view kNotify = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "切换时发送通知");
inline constexpr std::string_view kAddRunning = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "添加运行中的程序");
inline constexpr std::string_view kChangeProfile = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "更改配置");
inline constexpr std::string_view kRemoveRule = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "删除规则");
inline constexpr std::string_view kAddByName = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "按名称添加");
inline constexpr std::string_view kChangeDefault = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "更改默认配置");
inline constexpr std::string_view kRules = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "规则");
inline constexpr std::string_view kNameEdit = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "程序名称");

// %1: the application's name, %2: the source ("x11", "sway", ...).
inline constexpr std::string_view kInFront = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "前台程序：%1（来源：%2）");
// %1: the source.
inline constexpr std::string_view kNothingInFront =
    SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "前台程序：尚未获知（来源：%1）");
// %1: a profile, or kKeepProfile.
inline constexpr std::string_view kDefault = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "其他程序：%1");
inline constexpr std::string_view kKeepProfile = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "保持键盘上的配置");
// A rule's row: %1 the application, %2 its profile.
inline constexpr std::string_view kRuleRow = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "%1 → %2");
// A rule naming a profile the profile folder does not hold; %1 the row.
inline constexpr std::string_view kMissingProfile = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "%1（配置不存在）");
// The title of the menus that choose.
inline constexpr std::string_view kChooseApplication = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "选择程序");
inline constexpr std::string_view kChooseProfile = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "选择配置");

// GNOME on Wayland tells the window in front only through the program's Shell extension.
inline constexpr std::string_view kGnomeExtension =
    SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "GNOME 只通过 Solvane 的扩展告知前台程序。请在终端中启用它，然后重新登录：");
inline constexpr std::string_view kGnomeExtensionUuid = "solvane-follow@solvane.io";

// Messages.
inline constexpr std::string_view kSelectRule = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "请选择一条规则\n");
inline constexpr std::string_view kNoProfiles =
    SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "还没有配置：请先在配置管理中新建一个配置\n");
inline constexpr std::string_view kNoCandidates =
    SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "没有找到尚无规则的运行中程序，请按名称添加\n");
inline constexpr std::string_view kInvalidApplication = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg",
    "程序名称无效：名称不能为空，不能包含控制字符，且不能超过255个字节\n");
inline constexpr std::string_view kDamaged =
    SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "自动切换规则文件已损坏，未作任何更改：\n");
inline constexpr std::string_view kCannotSave = SOLVANE_TR_NOOP("solvane::CAutoSwitchDlg", "无法保存自动切换规则\n");

}  // namespace solvane::autoswitch_dialog_text
