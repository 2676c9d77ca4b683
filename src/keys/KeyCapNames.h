#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace solvane {

// The names people know a key by besides the short table name ("Back", "Prscr"): what its keycap
// says and what it is commonly called. Each name belongs to one key only, so any of them picks
// exactly that key; where both caps of a pair say the same ("Shift", "Ctrl", "Alt"), the left one.
struct KeyCapName {
    std::uint8_t slot;
    std::array<std::string_view, 3> names;  // unused places are empty
};

// The key between the right Alt and the application key: its cap says "Fn", and it shares the
// application key's code, so its table name alone would not tell the two apart.
inline constexpr std::string_view kSharedApplicationSlotName = "Fn";

// clang-format off
inline constexpr KeyCapName KeyCapNames[] = {
    {0, {"Escape"}},
    {13, {"PrintScreen", "PrtSc", "Print"}},
    {14, {"ScrollLock", "ScrLk"}},
    {15, {"Break"}},
    {20, {"Backquote", "Grave", "Tilde"}},
    {31, {"Minus"}},
    {32, {"Equals", "Equal"}},
    {33, {"Backspace"}},
    {34, {"Insert", "Ins"}},
    {36, {"PageUp"}},
    {52, {"LeftBracket"}},
    {53, {"RightBracket"}},
    {54, {"Backslash"}},
    {55, {"Delete"}},
    {57, {"PageDown"}},
    {62, {"CapsLock"}},
    {72, {"Semicolon"}},
    {73, {"Quote", "Apostrophe"}},
    {74, {"Return"}},
    {78, {"Shift", "LeftShift"}},
    {86, {"Comma"}},
    {87, {"Period", "Dot"}},
    {88, {"Slash"}},
    {89, {"RightShift"}},
    {90, {"UpArrow", "ArrowUp"}},
    {95, {"Ctrl", "LeftCtrl", "Control"}},
    {96, {"Win", "LeftWin", "Super"}},
    {97, {"Alt", "LeftAlt"}},
    {98, {"Spacebar"}},
    {99, {"RightAlt", "AltGr"}},
    {101, {"Menu", "Application", "ContextMenu"}},
    {102, {"RightCtrl"}},
    {103, {"LeftArrow", "ArrowLeft"}},
    {104, {"DownArrow", "ArrowDown"}},
    {105, {"RightArrow", "ArrowRight"}},
};
// clang-format on

// The other names of a key slot (none for most letters, digits and function keys).
constexpr std::span<const std::string_view> KeyCapNamesOf(std::size_t slot) {
    for (const auto& key : KeyCapNames) {
        if (key.slot == slot) {
            std::size_t used = 0;
            while (used < key.names.size() && !key.names[used].empty()) {
                ++used;
            }
            return std::span(key.names).first(used);
        }
    }
    return {};
}

}  // namespace solvane
