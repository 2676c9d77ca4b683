/*
 * Implements the DeviceImage members that need code: bounds-checked macro blocks, the five
 * lighting bytes as one value, and copying of the ranges the keyboard transfers. It also links the
 * Windows-key lock to the enable bitmap. The lock lives in its own winLockOn byte and is folded
 * into bitmap byte 1 only for an image prepared for sending.
 */
#include "link/DeviceImage.h"

#include <algorithm>
#include <stdexcept>

namespace solvane {
namespace {

// A run of image bytes given by offset and length.
struct Range {
    std::size_t offset;
    std::size_t size;
};

// Everything the sequences read from or write to the keyboard.
constexpr std::array<Range, 5> kTransferableRanges{{
    {image::kReportRateStep, 1},
    {image::kKeyMapBlock, image::kKeyMapBlockSize},
    {image::kMacroBlocks, image::kMacroBlockCount * image::kMacroBlockSize},
    {image::kKeyResponse, image::kKeyEnableBitmap - image::kKeyResponse},
    {image::kKeyEnableBitmap, image::kKeyEnableBitmapSize + 1},  // bitmap and winLockOn
}};

}  // namespace

std::span<std::uint8_t, image::kMacroBlockSize> DeviceImage::macroBlock(std::size_t n) {
    if (n >= image::kMacroBlockCount) {
        throw std::out_of_range("macro block number");
    }
    // Block n starts at 1304 + 192·n; block 31 spans 7256 to 7447.
    return std::span<std::uint8_t, image::kMacroBlockSize>(
        m_bytes.data() + image::kMacroBlocks + n * image::kMacroBlockSize, image::kMacroBlockSize);
}

std::span<const std::uint8_t, image::kMacroBlockSize> DeviceImage::macroBlock(std::size_t n) const {
    if (n >= image::kMacroBlockCount) {
        throw std::out_of_range("macro block number");
    }
    return std::span<const std::uint8_t, image::kMacroBlockSize>(
        m_bytes.data() + image::kMacroBlocks + n * image::kMacroBlockSize, image::kMacroBlockSize);
}

LightingValues DeviceImage::lighting() const {
    return {m_bytes[image::kLedEffect], m_bytes[image::kLedSpeed], m_bytes[image::kLedBrightness],
            m_bytes[image::kLightingAux], m_bytes[image::kLedDirection]};
}

void DeviceImage::setLighting(const LightingValues& values) {
    m_bytes[image::kLedEffect] = values.effect;
    m_bytes[image::kLedSpeed] = values.speed;
    m_bytes[image::kLedBrightness] = values.brightness;
    m_bytes[image::kLightingAux] = values.aux;
    m_bytes[image::kLedDirection] = values.direction;
}

void DeviceImage::TakeTransferableFields(const DeviceImage& other) {
    for (const auto& range : kTransferableRanges) {
        // Bytes outside the five ranges stay as they are: 0 to 10, 12 to 791, 7448, 7478 and 7479.
        std::copy_n(other.m_bytes.begin() + static_cast<std::ptrdiff_t>(range.offset), range.size,
                    m_bytes.begin() + static_cast<std::ptrdiff_t>(range.offset));
    }
}

std::uint8_t WinLockFromBitmap(std::span<const std::uint8_t, image::kKeyEnableBitmapSize> bitmap) {
    // A clear enable bit means the key is disabled, which reads as lock on (1).
    return (bitmap[image::kWinKeyBitmapByte] & image::kWinKeyEnableBit) == 0 ? 1 : 0;
}

void ApplyWinLockToBitmap(DeviceImage& image) {
    auto& byte = image.keyEnableBitmap()[image::kWinKeyBitmapByte];
    if (image.winLockOn() == 1) {
        // 0x3E clears bit 0 and bits 6 and 7, keeping bits 1 to 5. Any winLockOn other than 1
        // counts as off and sets the bit.
        byte &= image::kWinLockMask;
    } else {
        byte |= image::kWinKeyEnableBit;
    }
}

DeviceImage AsSent(DeviceImage image) {
    // The image is taken by value, so the caller's bitmap is not changed.
    ApplyWinLockToBitmap(image);
    return image;
}

}  // namespace solvane
