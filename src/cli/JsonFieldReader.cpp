/*
 * Each reader checks a JSON value's type, size or range. The first problem is kept as "field:
 * reason", and once that happens every reader returns an empty value without checking anything.
 * Member builds field names as dotted paths, so a refusal names where in the document it happened.
 * The empty values returned are function-local statics, so the references the readers return stay
 * valid after any call. status() turns the kept refusal into InvalidArgument, or gives Ok when
 * there is none.
 */
#include "cli/JsonFieldReader.h"

#include <algorithm>

#include "common/Utf16.h"

namespace solvane {
namespace {

using Json = JsonFieldReader::Json;

// A function-local static that is never modified, so references to it outlive every reader call.
const Json& EmptyObject() {
    static const Json empty = Json::object();
    return empty;
}

const Json& EmptyArray() {
    static const Json empty = Json::array();
    return empty;
}

const Json& Null() {
    static const Json null;
    return null;
}

// A top-level field gives just the name. "lighting" and "speed" give "lighting.speed".
std::string MemberField(const std::string& field, const std::string& name) {
    return field.empty() ? name : field + "." + name;
}

}  // namespace

Status JsonFieldReader::status() const {
    return m_refusal ? Status{ErrorCode::InvalidArgument, *m_refusal} : Status::Ok();
}

// Only the first refusal is kept; later calls leave it unchanged.
void JsonFieldReader::Refuse(const std::string& field, const std::string& reason) {
    if (!m_refusal) {
        m_refusal = field + ": " + reason;
    }
}

// For a value that is not an object, nlohmann's find returns end(), so the member counts as
// missing.
const Json& JsonFieldReader::Member(const Json& object, const std::string& field, const char* name) {
    if (refused()) {
        return Null();
    }
    const auto found = object.find(name);
    if (found == object.end()) {
        Refuse(MemberField(field, name), "missing");
        return Null();
    }
    return *found;
}

void JsonFieldReader::OnlyMembers(const Json& object, const std::string& field,
                                  std::initializer_list<const char*> names) {
    // Does nothing for a value that is not an object. It stops at the first unknown member, since
    // only the first refusal is kept anyway.
    if (refused() || !object.is_object()) {
        return;
    }
    for (const auto& member : object.items()) {
        const std::string& name = member.key();
        if (std::none_of(names.begin(), names.end(), [&](const char* known) { return name == known; })) {
            Refuse(MemberField(field, name), "unknown field");
            return;
        }
    }
}

const Json& JsonFieldReader::ObjectAt(const Json& value, const std::string& field) {
    if (refused()) {
        return EmptyObject();
    }
    if (!value.is_object()) {
        Refuse(field, "not an object");
        return EmptyObject();
    }
    return value;
}

const Json& JsonFieldReader::ArrayAt(const Json& value, const std::string& field, std::size_t most) {
    if (refused()) {
        return EmptyArray();
    }
    if (!value.is_array()) {
        Refuse(field, "not an array");
        return EmptyArray();
    }
    // With most 3 and four items, the refusal reads "holds 4 items; at most 3 are possible".
    if (value.size() > most) {
        Refuse(field, "holds " + std::to_string(value.size()) + " items; at most " + std::to_string(most) +
                          " are possible");
        return EmptyArray();
    }
    return value;
}

std::string JsonFieldReader::StringAt(const Json& value, const std::string& field) {
    if (refused()) {
        return {};
    }
    if (!value.is_string()) {
        Refuse(field, "not a text");
        return {};
    }
    return value.get<std::string>();
}

bool JsonFieldReader::BoolAt(const Json& value, const std::string& field) {
    if (refused()) {
        return false;
    }
    if (!value.is_boolean()) {
        Refuse(field, "not true or false");
        return false;
    }
    return value.get<bool>();
}

// Floating-point numbers fail is_number_integer. Negative signed integers are refused before the
// unsigned get. Every refusal returns `least`, so callers always receive a value in range. With
// least 1 and most 10, the value 12 refuses "12 is out of range (1 to 10)" and returns 1.
std::uint64_t JsonFieldReader::NumberAt(const Json& value, const std::string& field, std::uint64_t least,
                                        std::uint64_t most) {
    if (refused()) {
        return least;
    }
    if (!value.is_number_integer() || (!value.is_number_unsigned() && value.get<std::int64_t>() < 0)) {
        Refuse(field, "not a whole number from " + std::to_string(least) + " to " + std::to_string(most));
        return least;
    }
    const auto number = value.get<std::uint64_t>();
    if (number < least || number > most) {
        Refuse(field, std::to_string(number) + " is out of range (" + std::to_string(least) + " to " +
                          std::to_string(most) + ")");
        return least;
    }
    return number;
}

std::u16string JsonFieldReader::TextAt(const Json& value, const std::string& field, std::size_t mostUnits) {
    const std::string text = StringAt(value, field);
    // Tests refused() rather than an empty text, because "" is a valid string. It also covers an
    // earlier refusal.
    if (refused()) {
        return {};
    }
    std::u16string units = Utf8ToUtf16(text);
    // Length is counted in UTF-16 units after conversion, so a character outside the Basic
    // Multilingual Plane counts as two.
    if (units.size() > mostUnits) {
        Refuse(field, "longer than " + std::to_string(mostUnits) + " UTF-16 units");
        return {};
    }
    if (units.find(u'\0') != std::u16string::npos) {
        Refuse(field, "holds a NUL character");
        return {};
    }
    return units;
}

}  // namespace solvane
