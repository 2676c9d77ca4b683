#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "common/Result.h"

namespace solvane {

// Reads the fields of a JSON document that someone wrote by hand, keeping the first refusal (the
// field and the reason). After a refusal every read gives an empty value and refuses nothing more,
// so a reader goes on to its end and the refusal it reports is the first the document earned.
class JsonFieldReader {
public:
    using Json = nlohmann::ordered_json;

    bool refused() const { return m_refusal.has_value(); }
    // Ok, or InvalidArgument with "field: reason".
    Status status() const;

    // Refuses `field` for `reason`, unless something was refused before.
    void Refuse(const std::string& field, const std::string& reason);

    // `object`'s member `name`, refused as "field.name: missing" (a null when missing).
    const Json& Member(const Json& object, const std::string& field, const char* name);
    // Refuses any member other than `names` as an unknown field.
    void OnlyMembers(const Json& object, const std::string& field, std::initializer_list<const char*> names);
    // The value itself when it is an object (an array of at most `most` items), else an empty one.
    const Json& ObjectAt(const Json& value, const std::string& field);
    const Json& ArrayAt(const Json& value, const std::string& field, std::size_t most);
    std::string StringAt(const Json& value, const std::string& field);
    bool BoolAt(const Json& value, const std::string& field);
    // A whole number from `least` to `most` (`least` after a refusal).
    std::uint64_t NumberAt(const Json& value, const std::string& field, std::uint64_t least, std::uint64_t most);
    // A text of at most `mostUnits` UTF-16 units without a NUL.
    std::u16string TextAt(const Json& value, const std::string& field, std::size_t mostUnits);

private:
    std::optional<std::string> m_refusal;
};

}  // namespace solvane
