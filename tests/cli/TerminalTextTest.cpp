#include <gtest/gtest.h>

#include "cli/TerminalText.h"

namespace solvane {
namespace {

TEST(TerminalTextTest, WhatCouldDriveTheTerminalIsEscapedAndTheRestKept) {
    const std::pair<std::string, std::string> cases[] = {
        {"Copy 复制 – ok", "Copy 复制 – ok"},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {"\x1b[31mred\x07\x7f", "\\x1b[31mred\\x07\\x7f"},
        {std::string("nul\0in", 6), "nul\\x00in"},
        {"\xc2\x9b" "2J", "\\u009b2J"},                   // C1 control
        {"abc\xe2\x80\xaetxt.exe", "abc\\u202etxt.exe"},  // right-to-left override
        {"bad\xff\xfe", "bad\\xff\\xfe"},                 // not UTF-8
        {"cut\xe5\xa4", "cut\\xe5\\xa4"},                 // a sequence cut short
        {"\xc0\xaf", "\\xc0\\xaf"},                       // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},              // a surrogate
        {"\xf0\x9f\x8e\xb9", "\xf0\x9f\x8e\xb9"},         // outside the BMP
        // Shown as nothing, so that one name looks like another.
        {"Pro\xe2\x80\x8b" "file", "Pro\\u200bfile"},            // zero-width space
        {"\xef\xbb\xbf" "Copy", "\\ufeffCopy"},                 // byte order mark
        {"a\xe2\x80\x8d" "b\xe2\x81\xa0" "c", "a\\u200db\\u2060c"},  // joiner, word joiner
        {"line\xe2\x80\xa8" "two", "line\\u2028two"},           // line separator
        {"x\xc2\xad" "y\xef\xb8\x8f", "x\\u00ady\\ufe0f"},      // soft hyphen, variation selector
        {"tag\xf3\xa0\x80\x81", "tag\\U000e0001"},             // a tag character
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(Printable(text), shown) << shown;
    }
}

}  // namespace
}  // namespace solvane
