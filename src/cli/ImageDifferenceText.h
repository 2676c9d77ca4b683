#pragma once

#include <string>
#include <vector>

#include "link/DeviceImage.h"
#include "link/ImageDifferences.h"

namespace solvane {

struct SectionDifference {
    std::string section;  // "lighting", "key map", "macro blocks", ...
    std::string detail;
};

// Each section in which `file` (as a write would send it) and `held` (the keyboard) differ, the
// values of each, keys by name and macro blocks by number.
std::vector<SectionDifference> Differences(const DeviceImage& file, const DeviceImage& held);

// The keys whose key map entries or enable bits differ, by name, in slot order, each once.
std::vector<std::string> KeysThatDiffer(const DeviceImage& file, const DeviceImage& held);

}  // namespace solvane
