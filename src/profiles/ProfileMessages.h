#pragma once

#include <string_view>

#include "common/SourceText.h"

// What the profile manager says, UTF-8; its window shows it in kTextContext.
namespace solvane::profile_text {

inline constexpr char kTextContext[] = "solvane::CConfigureDlg";

// Caption of every message box of the profile manager except "Fail".
inline constexpr std::string_view kCaption = SOLVANE_TR_NOOP("solvane::CConfigureDlg", "配置管理");
// "Fail" carries the application's title as its caption.
inline constexpr std::string_view kApplicationTitle = "Solvane";

inline constexpr std::string_view kTooManyProfiles = SOLVANE_TR_NOOP("solvane::CConfigureDlg", "最多可以存储6个配置\n");
inline constexpr std::string_view kSelectToCopy = SOLVANE_TR_NOOP("solvane::CConfigureDlg", "请选择一个配置文件拷贝\n");
inline constexpr std::string_view kSelectToSave = SOLVANE_TR_NOOP("solvane::CConfigureDlg", "请选择一个配置文件存储\n");
inline constexpr std::string_view kSelectToLoad = SOLVANE_TR_NOOP("solvane::CConfigureDlg", "请选择一个配置文件打开\n");
inline constexpr std::string_view kKeepOneProfile = SOLVANE_TR_NOOP("solvane::CConfigureDlg", "请至少保留一个配置文件\n");
inline constexpr std::string_view kSelectToDelete = SOLVANE_TR_NOOP("solvane::CConfigureDlg", "请选择一个配置文件删除\n");
inline constexpr std::string_view kConfirmDelete = SOLVANE_TR_NOOP("solvane::CConfigureDlg", "删除当前配置文件吗");
inline constexpr std::string_view kFail = SOLVANE_TR_NOOP("solvane::CConfigureDlg", "Fail");

// Names that would escape the folder or could not be stored, files that are no profile, and
// file operations that did not happen.
inline constexpr std::string_view kInvalidName = SOLVANE_TR_NOOP("solvane::CConfigureDlg",
    "配置名称无效：名称不能为空，不能是“.”或“..”，不能包含“/”、“\\”或控制字符\n");
inline constexpr std::string_view kNameTooLong = SOLVANE_TR_NOOP("solvane::CConfigureDlg", "配置名称太长，无法保存\n");
inline constexpr std::string_view kNotAProfile = SOLVANE_TR_NOOP("solvane::CConfigureDlg",
    "所选文件不是配置文件（配置文件的大小为7480或204340字节）\n");
inline constexpr std::string_view kCannotRead = SOLVANE_TR_NOOP("solvane::CConfigureDlg", "无法读取文件\n");
inline constexpr std::string_view kCannotWrite = SOLVANE_TR_NOOP("solvane::CConfigureDlg", "无法写入配置文件\n");
inline constexpr std::string_view kCannotDelete = SOLVANE_TR_NOOP("solvane::CConfigureDlg", "无法删除配置文件\n");
// The profile was renamed or deleted, but the automatic switching rules naming it were not changed.
inline constexpr std::string_view kRulesNotFollowed =
    SOLVANE_TR_NOOP("solvane::CConfigureDlg", "配置已更改，但自动切换规则未能随之更新\n");

// The profile menu's way to the dialog of automatic switching.
inline constexpr std::string_view kAutoSwitchItem = SOLVANE_TR_NOOP("solvane::CConfigureDlg", "自动切换…");

// The export and import dialogs: captions, the preselected name and the filter.
inline constexpr std::string_view kSaveDialogTitle = SOLVANE_TR_NOOP("solvane::CConfigureDlg", "另存为");
inline constexpr std::string_view kOpenDialogTitle = SOLVANE_TR_NOOP("solvane::CConfigureDlg", "打开");
inline constexpr std::string_view kFilePattern = "*.bin";
inline constexpr std::string_view kFileFilter = SOLVANE_TR_NOOP("solvane::CConfigureDlg", "bin Files(*.bin)");
inline constexpr std::string_view kFileSuffix = "bin";

// Default names and copy names.
inline constexpr std::string_view kDefaultNamePrefix = "Profile00";
inline constexpr std::string_view kCopyPrefix = SOLVANE_TR_NOOP("solvane::CConfigureDlg", "复制 ");

}  // namespace solvane::profile_text
