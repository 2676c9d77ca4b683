/*
 * Describes how the bytes of keymap.bin and MacroDefine.bin differ from a second, made version of
 * them, as [offset, "hex"] runs, and lays such runs back over the files. OtherBytes walks both
 * byte spans together and groups differing bytes into runs, joining two differences that fewer
 * than kRunJoinGap equal bytes separate. ApplyOtherBytes reads the document's "otherBytes" object
 * and applies each named file's runs through ApplyRuns to a copy of the files. It assigns the copy
 * back only when the JsonFieldReader refused nothing. keymap.bin's runs go through a flat byte
 * vector that is then copied back into the image and records, while MacroDefine.bin's runs are
 * written straight into the copy's macros.
 */
#include "cli/OtherBytes.h"

#include <cstring>
#include <memory>
#include <string>

#include "cli/JsonFieldReader.h"
#include "keys/KeymapFile.h"
#include "macros/MacroFile.h"

namespace solvane {
namespace {

using json = nlohmann::ordered_json;

// Equal bytes between two differing ones shorter than this do not split a run of other bytes.
constexpr std::size_t kRunJoinGap = 8;

std::span<std::uint8_t> WritableMacroFileBytes(ConfigurationFiles& files) {
    // Views the macros member as raw bytes, so ApplyRuns writes into it in place; sizeof covers
    // the whole member.
    return {reinterpret_cast<std::uint8_t*>(&files.macros), sizeof files.macros};
}

// Returns -1 for anything that is not a hexadecimal digit; ApplyRuns refuses the run on that.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Checks the runs of one file and puts them over `bytes`.
void ApplyRuns(JsonFieldReader& fields, const json& value, const std::string& field, std::span<std::uint8_t> bytes) {
    const json& runs = fields.ArrayAt(value, field, bytes.size());
    std::size_t next = 0;  // the first byte a run may start at
    // The loop stops once the reader has refused anything, and each step returns at its first
    // refusal, so only the first problem is reported.
    for (std::size_t r = 0; r < runs.size() && !fields.refused(); ++r) {
        const std::string runField = field + "[" + std::to_string(r) + "]";
        const json& run = fields.ArrayAt(runs[r], runField, 2);
        if (fields.refused()) {
            return;
        }
        if (run.size() != 2) {
            fields.Refuse(runField, "not an offset and a text of hexadecimal bytes");
            return;
        }
        // The offset must lie inside the file, 0 to one less than its size.
        const auto offset = fields.NumberAt(run[0], runField + "[0]", 0, bytes.size() - 1);
        if (fields.refused()) {
            return;
        }
        // next is one past the end of the previous run, so runs must come in increasing order.
        // Touching runs pass: [0, "aabb"] followed by [2, "cc"].
        if (offset < next) {
            fields.Refuse(runField + "[0]", "runs must follow each other without overlapping");
            return;
        }
        const std::string hex = fields.StringAt(run[1], runField + "[1]");
        if (fields.refused()) {
            return;
        }
        if (hex.empty() || hex.size() % 2 != 0) {
            fields.Refuse(runField + "[1]", "not a whole number of hexadecimal bytes");
            return;
        }
        // In a 10-byte file, offset 8 with "aabbcc" (3 bytes) ends at 11, past 10, and is refused.
        if (offset + hex.size() / 2 > bytes.size()) {
            fields.Refuse(runField + "[1]",
                          "runs past the end of the file's " + std::to_string(bytes.size()) + " bytes");
            return;
        }
        // Bytes are written as they are decoded, so a bad digit midway leaves the run's earlier
        // bytes written. ApplyOtherBytes then discards the whole copy.
        for (std::size_t k = 0; k < hex.size(); k += 2) {
            const int high = HexDigit(hex[k]);
            const int low = HexDigit(hex[k + 1]);
            if (high < 0 || low < 0) {
                fields.Refuse(runField + "[1]", "not hexadecimal at character " + std::to_string(k));
                return;
            }
            // For example, "3f" gives 3 * 16 + 15 = 63.
            bytes[offset + k / 2] = static_cast<std::uint8_t>(high * 16 + low);
        }
        next = offset + hex.size() / 2;
    }
}

}  // namespace

std::vector<std::uint8_t> KeymapBytes(const ConfigurationFiles& files) {
    return KeymapFileBytes(files.image, files.records);
}

std::span<const std::uint8_t> MacroFileBytes(const ConfigurationFiles& files) {
    return {reinterpret_cast<const std::uint8_t*>(&files.macros), sizeof files.macros};
}

json OtherBytes(std::span<const std::uint8_t> actual, std::span<const std::uint8_t> made) {
    static constexpr char kHex[] = "0123456789abcdef";
    json runs = json::array();
    std::size_t i = 0;
    while (i < actual.size()) {
        if (actual[i] == made[i]) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        std::size_t end = i + 1;  // one past the last differing byte of the run
        // Looks up to kRunJoinGap bytes past the last differing one, and each new difference
        // extends the window. Differences at 0 and 7 form one 8-byte run, while differences at 0
        // and 9 form two runs.
        for (std::size_t j = end; j < actual.size() && j < end + kRunJoinGap; ++j) {
            if (actual[j] != made[j]) {
                end = j + 1;
            }
        }
        std::string hex;
        for (std::size_t k = start; k < end; ++k) {
            // High nibble first, in lowercase.
            hex += kHex[actual[k] >> 4];
            hex += kHex[actual[k] & 0xF];
        }
        runs.push_back(json::array({start, hex}));
        // The equal bytes inside the run are already in its text, so the scan resumes after it.
        i = end;
    }
    return runs;
}

Status ApplyOtherBytes(const json& document, ConfigurationFiles& files) {
    const auto found = document.find("otherBytes");
    if (found == document.end()) {
        // Without "otherBytes" the files are left as they are.
        return Status::Ok();
    }
    JsonFieldReader fields;
    fields.ObjectAt(*found, "otherBytes");
    // Only the two file names are accepted as members.
    fields.OnlyMembers(*found, "otherBytes", {keymap_file::kFileName, macro_file::kFileName});
    if (fields.refused()) {
        return fields.status();
    }
    // Runs are applied to a copy, so a refusal leaves the caller's files as they were.
    auto changed = std::make_unique<ConfigurationFiles>(files);
    if (const auto keymap = found->find(keymap_file::kFileName); keymap != found->end()) {
        std::vector<std::uint8_t> bytes = KeymapBytes(*changed);
        ApplyRuns(fields, *keymap, std::string("otherBytes.") + keymap_file::kFileName, bytes);
        // The flat vector is split back: its first image::kSize bytes go to the image, and the
        // records come from keymap_file::kRecordsOffset.
        std::memcpy(static_cast<void*>(&changed->image), bytes.data(), image::kSize);
        std::memcpy(static_cast<void*>(changed->records.data()), bytes.data() + keymap_file::kRecordsOffset,
                    sizeof changed->records);
    }
    if (const auto macros = found->find(macro_file::kFileName); macros != found->end()) {
        ApplyRuns(fields, *macros, std::string("otherBytes.") + macro_file::kFileName, WritableMacroFileBytes(*changed));
    }
    if (fields.refused()) {
        return fields.status();
    }
    files = *changed;
    return Status::Ok();
}

}  // namespace solvane
