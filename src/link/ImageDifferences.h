#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "link/DeviceImage.h"

namespace solvane {

// The parts of the image the keyboard stores, each written by one command.
enum class ImageSection { Lighting, GameMode, ReportRate, KeyResponse, KeyMap, KeyEnable, MacroBlock };

struct ImageDifference {
    ImageSection section = ImageSection::Lighting;
    std::size_t block = 0;  // which macro block, for MacroBlock

    friend bool operator==(const ImageDifference&, const ImageDifference&) = default;
};

// The sections whose transferable bytes differ between `a` and `b`, in the order WriteAll sends
// them. winLockOn is no section of its own: the keyboard holds it as the Windows key's enable bit.
std::vector<ImageDifference> CompareTransferableFields(const DeviceImage& a, const DeviceImage& b);

// "lighting", "game mode", "report rate", "key response", "key map", "enable bits",
// "macro block 3".
std::string SectionName(const ImageDifference& difference);
// The section names joined by ", ".
std::string DescribeDifferences(std::span<const ImageDifference> differences);

}  // namespace solvane
