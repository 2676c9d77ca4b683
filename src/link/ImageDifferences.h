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

// Every section, in the order WriteAll sends them: what a full write writes.
std::vector<ImageDifference> AllSections();

// What a save sends to turn `held` into `target`: each section that differs, in the order WriteAll
// sends them, the key map and its enable bitmap together whenever either differs (the keyboard
// takes them as one change).
std::vector<ImageDifference> SectionsToWrite(const DeviceImage& held, const DeviceImage& target);

// "lighting", "game mode", "report rate", "key response", "key map", "enable bits",
// "macro block 3".
std::string SectionName(const ImageDifference& difference);
// The section names joined by ", ".
std::string DescribeDifferences(std::span<const ImageDifference> differences);

}  // namespace solvane
