#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/SourceText.h"
#include "keys/Configuration.h"
#include "macros/MacroRecord.h"

namespace solvane {

// The context the descriptions are translated in.
inline constexpr char kKeyActionContext[] = "solvane::KeyAction";

// What a key does now, in words a person reads in a tooltip or hears from a screen reader.
// `text` is the program's Chinese with at most one %1, translated in kKeyActionContext; %1 is
// `detail` (key names, a macro's name or a path, shown as they are), or `functionName`
// translated in the key assignment dialog's context ("solvane::CKeyMap") when that is set.
struct KeyActionDescription {
    std::string_view text;
    std::u16string detail;
    std::u16string_view functionName;
};

// The name a slot is shown by: its key's name without the trailing blank ("Esc", "F5").
std::u16string KeySlotName(std::size_t slot);

// What the slot's key does with the configuration's record, enable bit and the macro store.
KeyActionDescription DescribeKeyAction(const Configuration& configuration, const MacroStore& macros,
                                       std::size_t slot);

namespace key_action_text {

inline constexpr std::string_view kDefault = SOLVANE_TR_NOOP("solvane::KeyAction", "默认：%1");
inline constexpr std::string_view kSendsKey = SOLVANE_TR_NOOP("solvane::KeyAction", "发送 %1");
inline constexpr std::string_view kSendsCombination = SOLVANE_TR_NOOP("solvane::KeyAction", "发送组合键 %1");
inline constexpr std::string_view kPlaysMacro = SOLVANE_TR_NOOP("solvane::KeyAction", "播放宏 %1");
inline constexpr std::string_view kMacroMissing = SOLVANE_TR_NOOP("solvane::KeyAction", "播放的宏已不存在");
inline constexpr std::string_view kFunction = SOLVANE_TR_NOOP("solvane::KeyAction", "功能：%1");
inline constexpr std::string_view kPlaysSound = SOLVANE_TR_NOOP("solvane::KeyAction", "播放声音 %1");
inline constexpr std::string_view kStartsProgram = SOLVANE_TR_NOOP("solvane::KeyAction", "运行程序 %1");
inline constexpr std::string_view kOpensFile = SOLVANE_TR_NOOP("solvane::KeyAction", "打开文件 %1");
inline constexpr std::string_view kOpensFolder = SOLVANE_TR_NOOP("solvane::KeyAction", "打开文件夹 %1");
inline constexpr std::string_view kDisabled = SOLVANE_TR_NOOP("solvane::KeyAction", "已禁用");
inline constexpr std::string_view kUnknown = SOLVANE_TR_NOOP("solvane::KeyAction", "未知的设置");

}  // namespace key_action_text

}  // namespace solvane
