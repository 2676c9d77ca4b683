#pragma once

#include <string_view>

#include "common/SourceText.h"

// What the macro manager says, UTF-8; its window shows it in kTextContext.
namespace solvane::macro_text {

inline constexpr char kTextContext[] = "solvane::CMacroRecordDlg";

// Caption of every message box of the macro manager.
inline constexpr std::string_view kCaption = SOLVANE_TR_NOOP("solvane::CMacroRecordDlg", "宏管理");

inline constexpr std::string_view kSelectToRecord =
    SOLVANE_TR_NOOP("solvane::CMacroRecordDlg", "请选择一个宏指令文件录制\n");
inline constexpr std::string_view kSelectToDelete =
    SOLVANE_TR_NOOP("solvane::CMacroRecordDlg", "请选择一个宏指令文件删除\n");
inline constexpr std::string_view kConfirmDelete = SOLVANE_TR_NOOP("solvane::CMacroRecordDlg", "确认删除吗？");
inline constexpr std::string_view kEditCurrentDelay = SOLVANE_TR_NOOP("solvane::CMacroRecordDlg", "请编辑当前延时\n");

// An event that does not fit whole into the macro's 190 bytes is refused.
inline constexpr std::string_view kMacroFull =
    SOLVANE_TR_NOOP("solvane::CMacroRecordDlg", "宏指令已满，不能再添加按键动作\n");
// The keys cannot be read (on Linux: no access to the keyboard's input events).
inline constexpr std::string_view kNoKeyHook =
    SOLVANE_TR_NOOP("solvane::CMacroRecordDlg", "无法读取键盘按键，不能录制\n");

// The record button's caption.
inline constexpr std::string_view kStartRecording = SOLVANE_TR_NOOP("solvane::CMacroRecordDlg", "开始录制");
inline constexpr std::string_view kStopRecording = SOLVANE_TR_NOOP("solvane::CMacroRecordDlg", "停止录制");

}  // namespace solvane::macro_text
