/*
 * Finds which transferable sections differ between two device images and orders them for writing.
 * Six single sections are compared byte for byte in a fixed order, then the 32 macro blocks one by
 * one. Each difference carries its block number, 0 for non-macro sections. SectionsToWrite makes
 * the key map and the enable bits go together, and the naming functions turn a list into text.
 */
#include "link/ImageDifferences.h"

#include <algorithm>

namespace solvane {
namespace {

// Compares the same range in both images; offset plus size must stay within the image.
bool SameBytes(const DeviceImage& a, const DeviceImage& b, std::size_t offset, std::size_t size) {
    const auto begin = static_cast<std::ptrdiff_t>(offset);
    const auto end = static_cast<std::ptrdiff_t>(offset + size);
    return std::equal(a.bytes().begin() + begin, a.bytes().begin() + end, b.bytes().begin() + begin);
}

// Effect through direction are contiguous (7450 to 7454), so five bytes.
constexpr std::size_t kLightingSize = image::kLedDirection - image::kLedEffect + 1;

}  // namespace

std::vector<ImageDifference> CompareTransferableFields(const DeviceImage& a, const DeviceImage& b) {
    struct Single {
        ImageSection section;
        std::size_t offset;
        std::size_t size;
    };
    // This order is the order of the returned list. KeyEnable covers the 21 bitmap bytes only, not
    // the winLockOn byte after them.
    static constexpr Single kSections[] = {
        {ImageSection::Lighting, image::kLedEffect, kLightingSize},
        {ImageSection::GameMode, image::kGameMode, 1},
        {ImageSection::ReportRate, image::kReportRateStep, 1},
        {ImageSection::KeyResponse, image::kKeyResponse, 1},
        {ImageSection::KeyMap, image::kKeyMapBlock, image::kKeyMapBlockSize},
        {ImageSection::KeyEnable, image::kKeyEnableBitmap, image::kKeyEnableBitmapSize},
    };
    std::vector<ImageDifference> differences;
    for (const auto& s : kSections) {
        if (!SameBytes(a, b, s.offset, s.size)) {
            differences.push_back({s.section, 0});
        }
    }
    for (std::size_t n = 0; n < image::kMacroBlockCount; ++n) {
        if (!SameBytes(a, b, image::kMacroBlocks + n * image::kMacroBlockSize, image::kMacroBlockSize)) {
            differences.push_back({ImageSection::MacroBlock, n});
        }
    }
    return differences;
}

std::vector<ImageDifference> AllSections() {
    // Same order as CompareTransferableFields, so the full list matches what a difference in every
    // section would give.
    std::vector<ImageDifference> sections{{ImageSection::Lighting, 0},   {ImageSection::GameMode, 0},
                                          {ImageSection::ReportRate, 0}, {ImageSection::KeyResponse, 0},
                                          {ImageSection::KeyMap, 0},     {ImageSection::KeyEnable, 0}};
    for (std::size_t n = 0; n < image::kMacroBlockCount; ++n) {
        sections.push_back({ImageSection::MacroBlock, n});
    }
    return sections;
}

std::vector<ImageDifference> SectionsToWrite(const DeviceImage& held, const DeviceImage& target) {
    auto sections = CompareTransferableFields(held, target);
    const auto find = [&](ImageSection section) {
        return std::find_if(sections.begin(), sections.end(),
                            [&](const ImageDifference& d) { return d.section == section; });
    };
    const auto keyMap = find(ImageSection::KeyMap);
    const auto keyEnable = find(ImageSection::KeyEnable);
    // When only one of the pair differs, the other is added beside it with the key map kept first:
    // {Lighting, KeyMap} becomes {Lighting, KeyMap, KeyEnable}, and {KeyEnable} becomes {KeyMap,
    // KeyEnable}.
    if (keyMap != sections.end() && keyEnable == sections.end()) {
        sections.insert(keyMap + 1, {ImageSection::KeyEnable, 0});
    } else if (keyMap == sections.end() && keyEnable != sections.end()) {
        sections.insert(keyEnable, {ImageSection::KeyMap, 0});
    }
    return sections;
}

std::string SectionName(const ImageDifference& difference) {
    switch (difference.section) {
        case ImageSection::Lighting: return "lighting";
        case ImageSection::GameMode: return "game mode";
        case ImageSection::ReportRate: return "report rate";
        case ImageSection::KeyResponse: return "key response";
        case ImageSection::KeyMap: return "key map";
        case ImageSection::KeyEnable: return "enable bits";
        case ImageSection::MacroBlock: break;
    }
    // Only MacroBlock, or a value outside the listed ones, reaches here; block 5 gives "macro
    // block 5".
    return "macro block " + std::to_string(difference.block);
}

std::string DescribeDifferences(std::span<const ImageDifference> differences) {
    std::string text;
    for (const auto& difference : differences) {
        // Names are joined with ", "; an empty list gives an empty string.
        text += (text.empty() ? "" : ", ") + SectionName(difference);
    }
    return text;
}

}  // namespace solvane
