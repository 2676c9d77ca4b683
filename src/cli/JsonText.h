#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace solvane {

// A JSON document as solvane-cli writes it: indented, UTF-8 as it stands, and a text that is not
// UTF-8 (a foreign file's name) with U+FFFD for what is not, instead of an exception.
inline std::string JsonText(const nlohmann::ordered_json& document) {
    return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace solvane
