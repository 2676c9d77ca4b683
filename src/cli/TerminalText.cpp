#include "cli/TerminalText.h"

#include <cstdint>
#include <cstdio>

namespace solvane {
namespace {

// The length of the UTF-8 sequence at the start of `text` and its code point; 0 when it is not
// one (a stray byte, a cut sequence, an overlong form or a surrogate).
std::size_t DecodeUtf8(std::string_view text, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    char32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = codePoint << 6 | (byte(i) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint < lowest || codePoint > 0x10FFFF || surrogate ? 0 : length;
}

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Characters a terminal shows as nothing, or that reorder or break what follows: direction marks,
// zero-width spaces and joiners, the byte order mark, line and paragraph separators, fillers,
// variation selectors and tags. A name holding one looks like another name.
constexpr CodeRange kHiddenOnScreen[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
    {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},
    {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF9, 0xFFFB},   {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

bool IsHiddenOnScreen(char32_t c) {
    for (const auto& range : kHiddenOnScreen) {
        if (c >= range.first && c <= range.last) {
            return true;
        }
    }
    return false;
}

void AppendEscape(std::string& out, const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    out += text;
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (byte < 0x80) {
            switch (byte) {
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (byte < 0x20 || byte == 0x7F) {
                        AppendEscape(out, "\\x%02x", byte);
                    } else {
                        out += static_cast<char>(byte);
                    }
            }
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        const std::size_t length = DecodeUtf8(text.substr(i), codePoint);
        if (length == 0) {
            AppendEscape(out, "\\x%02x", byte);
            ++i;
        } else if ((codePoint >= 0x80 && codePoint <= 0x9F) || IsHiddenOnScreen(codePoint)) {
            AppendEscape(out, codePoint > 0xFFFF ? "\\U%08x" : "\\u%04x", static_cast<unsigned>(codePoint));
            i += length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

}  // namespace solvane
