/*
 * Builds and fits macro names. A default name is a prefix plus a zero-padded number. The next free
 * default comes from trying numbers upward from 1 against the existing names. Any name can be cut
 * to what a record holds, and MacroNames reads the names back from a store in record order.
 */
#include "macros/MacroNames.h"

#include <algorithm>
#include <unordered_set>

namespace solvane {

std::u16string DefaultMacroName(unsigned number, std::u16string_view prefix) {
    std::u16string digits;
    // Digits are built least significant first by inserting at the front. The empty() test makes 0
    // give "0" rather than nothing.
    for (unsigned rest = number; rest != 0 || digits.empty(); rest /= 10) {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + rest % 10));
    }
    // 7 becomes "007", while 1234 stays "1234".
    if (digits.size() < 3) {
        digits.insert(0, 3 - digits.size(), u'0');
    }
    return std::u16string(prefix) + digits;
}

std::u16string NextDefaultMacroName(std::span<const std::u16string> names, std::u16string_view prefix) {
    const std::unordered_set<std::u16string> taken(names.begin(), names.end());
    // Stops at the first gap: with _001, _002 and _004 taken, _003 is returned.
    for (unsigned number = 1;; ++number) {
        auto name = DefaultMacroName(number, prefix);
        if (!taken.contains(name)) {
            return name;
        }
    }
}

std::u16string FitMacroName(std::u16string_view name) {
    // When no zero unit exists, find gives npos and substr keeps the whole view.
    name = name.substr(0, name.find(u'\0'));
    if (name.size() > macro_record::kMaxNameLength) {
        name = name.substr(0, macro_record::kMaxNameLength);
        // A high surrogate left last by the cut has lost its low half, so it is dropped as well,
        // leaving 253 units.
        if (name.back() >= 0xD800 && name.back() <= 0xDBFF) {
            name.remove_suffix(1);
        }
    }
    return std::u16string(name);
}

std::vector<std::u16string> MacroNames(const MacroStore& store) {
    std::vector<std::u16string> names;
    const std::size_t count = MacroCount(store);
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        names.push_back(MacroName(store[i]));
    }
    return names;
}

}  // namespace solvane
