#include "cli/ConfigurationJson.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/ConfigurationComparison.h"
#include "cli/ConfigurationReading.h"
#include "cli/OtherBytes.h"
#include "keys/KeymapFile.h"
#include "macros/MacroFile.h"

namespace solvane {
namespace {

using json = nlohmann::ordered_json;

// Deeper than any configuration document (the deepest is an event: 5 levels).
constexpr std::size_t kMaxDepth = 16;

// Follows the parser through the document to find the first member an object names twice (the
// parser would keep the last silently), and where it is ("keys[3].assign.type").
struct MemberNames {
    struct Level {
        bool isArray = false;
        std::size_t items = 0;  // arrays: items begun so far
        std::string member;     // objects: the member being read
        std::set<std::string> seen;
    };
    std::vector<Level> levels;
    std::optional<std::string> twice;

    std::string Where() const {
        std::string where;
        for (const auto& level : levels) {
            if (level.isArray) {
                where += "[" + std::to_string(level.items == 0 ? 0 : level.items - 1) + "]";
            } else if (!level.member.empty()) {
                where += (where.empty() ? "" : ".") + level.member;
            }
        }
        return where;
    }
    void ItemBegins() {
        if (!levels.empty() && levels.back().isArray) {
            ++levels.back().items;
        }
    }
    void Begin(bool isArray) {
        ItemBegins();
        levels.push_back({isArray, 0, {}, {}});
    }
    bool End() {
        if (!levels.empty()) {
            levels.pop_back();
        }
        return true;
    }
    bool Value() {
        ItemBegins();
        return true;
    }

    // The parser's events (a SAX handler: the document itself is parsed apart).
    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(json::number_integer_t) { return Value(); }
    bool number_unsigned(json::number_unsigned_t) { return Value(); }
    bool number_float(json::number_float_t, const json::string_t&) { return Value(); }
    bool string(json::string_t&) { return Value(); }
    bool binary(json::binary_t&) { return Value(); }
    bool start_object(std::size_t) {
        Begin(false);
        return true;
    }
    bool start_array(std::size_t) {
        Begin(true);
        return true;
    }
    bool end_object() { return End(); }
    bool end_array() { return End(); }
    bool key(json::string_t& name) {
        if (!levels.empty()) {
            Level& object = levels.back();
            object.member = name;
            if (!object.seen.insert(object.member).second && !twice) {
                twice = Where();
            }
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

// Nesting depth of a JSON text, strings aside; stops counting once past `most`.
bool NestedDeeperThan(std::string_view text, std::size_t most) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > most) {
                return true;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

}  // namespace

Result<json> ExportConfiguration(const ConfigurationFiles& files) {
    json document = ConfigurationFields(files);
    // What the fields make, read back as an import reads them: the rest is other bytes.
    const json readBack = json::parse(document.dump(-1, ' ', false, json::error_handler_t::replace));
    auto made = std::make_unique<ConfigurationFiles>();
    const auto settings = ReadConfigurationSettings(readBack);
    Status encoded = settings.ok() ? EncodeSettings(settings.value(), *made) : settings.status();
    if (!encoded) {
        // The fields are written so that they read back; this is a fault of this program.
        return Status{ErrorCode::Failed, "the configuration could not be exported (" + encoded.message() + ")"};
    }
    document["otherBytes"] = {
        {keymap_file::kFileName, OtherBytes(KeymapBytes(files), KeymapBytes(*made))},
        {macro_file::kFileName, OtherBytes(MacroFileBytes(files), MacroFileBytes(*made))},
    };
    return document;
}

Status ImportConfiguration(const json& document, ConfigurationFiles& files) {
    const auto settings = ReadConfigurationSettings(document);
    if (!settings) {
        return settings.status();
    }
    auto made = std::make_unique<ConfigurationFiles>();
    if (auto encoded = EncodeSettings(settings.value(), *made); !encoded) {
        return encoded;
    }
    auto combined = std::make_unique<ConfigurationFiles>(*made);
    if (auto applied = ApplyOtherBytes(document, *combined); !applied) {
        return applied;
    }
    if (auto won = LetFieldsWin(*made, *combined); !won) {
        return won;
    }
    files = *combined;
    return Status::Ok();
}

Result<json> ParseConfigurationText(std::string_view text) {
    if (text.size() > kMaxConfigurationText) {
        return Status{ErrorCode::InvalidArgument, "longer than any configuration (" +
                                                      std::to_string(kMaxConfigurationText) + " bytes)"};
    }
    if (NestedDeeperThan(text, kMaxDepth)) {
        return Status{ErrorCode::InvalidArgument,
                      "nested deeper than any configuration (" + std::to_string(kMaxDepth) + " levels)"};
    }
    // The one place the JSON library's exceptions are met: a text that is not JSON.
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& error) {
        std::string what = error.what();
        // "[json.exception.parse_error.101] parse error at line 1, ..." without the library's tag.
        if (const auto tag = what.find("] "); tag != std::string::npos) {
            what.erase(0, tag + 2);
        }
        return Status{ErrorCode::InvalidArgument, "not JSON: " + what};
    }
    MemberNames names;
    json::sax_parse(text, &names);
    if (names.twice) {
        return Status{ErrorCode::InvalidArgument, *names.twice + ": given twice; a field is given once"};
    }
    return document;
}

}  // namespace solvane
