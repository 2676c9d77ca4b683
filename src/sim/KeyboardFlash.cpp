/*
 * Builds the virtual keyboard's flash state and turns it to and from its state file.
 * SerializeFlash and DeserializeFlash are inverses over the flash_file layout, and both take the
 * order of the eight one-byte settings from Values. SaveFlashFile and LoadFlashFile wrap them with
 * an atomic write and a bounded read. CheckFlashFileReplaceable decides whether a path may be
 * overwritten.
 */
#include "sim/KeyboardFlash.h"

#include <algorithm>

#include "common/AtomicFile.h"

namespace solvane {
namespace {

constexpr FirmwareVersion kFactoryFirmware{1, 1};

// Pointers to the one-byte settings in file order. Both directions use this one list, so
// reordering it moves each setting to a different file byte.
std::array<std::uint8_t*, flash_file::kValueCount> Values(KeyboardFlash& f) {
    return {&f.ledEffect, &f.ledSpeedByte,   &f.ledBrightness, &f.lightingAux,
            &f.ledDirection, &f.gameMode, &f.reportRateStep, &f.keyResponse};
}

}  // namespace

// Fields not set here, the macro blocks among them, stay zero from KeyboardFlash's initialisers;
// every key-enable bit is set.
KeyboardFlash FactoryFlash(const std::array<std::uint8_t, image::kKeyMapBlockSize>& factoryKeyMap) {
    KeyboardFlash flash;
    flash.ledEffect = 0x03;     // wave
    flash.ledSpeedByte = 5;     // middle speed
    flash.ledBrightness = 50;   // full brightness
    flash.lightingAux = 0;
    flash.ledDirection = 1;     // left
    flash.gameMode = 0;
    flash.reportRateStep = 0;
    flash.keyResponse = 1;      // 2 ms
    flash.firmware = kFactoryFirmware;
    flash.keyMap = factoryKeyMap;
    flash.keyEnable.fill(0xFF);
    return flash;
}

std::vector<std::uint8_t> SerializeFlash(const KeyboardFlash& flash) {
    // Values takes a non-const reference, so it reads through a copy.
    KeyboardFlash copy = flash;
    std::vector<std::uint8_t> bytes(flash_file::kSize, 0);
    // Layout: the magic at 0..11, the eight values at 12..19, firmware major and minor at 20 and
    // 21, and the key map from 22. The key-enable bitmap and then the macro blocks follow.
    std::copy(flash_file::kMagic.begin(), flash_file::kMagic.end(), bytes.begin());
    const auto values = Values(copy);
    for (std::size_t i = 0; i < values.size(); ++i) {
        bytes[flash_file::kValues + i] = *values[i];
    }
    bytes[flash_file::kFirmware] = flash.firmware.major;
    bytes[flash_file::kFirmware + 1] = flash.firmware.minor;
    std::copy(flash.keyMap.begin(), flash.keyMap.end(), bytes.begin() + flash_file::kKeyMap);
    std::copy(flash.keyEnable.begin(), flash.keyEnable.end(), bytes.begin() + flash_file::kKeyEnable);
    for (std::size_t n = 0; n < flash.macroBlocks.size(); ++n) {
        // Block n starts n macro-block sizes after kMacroBlocks; for example, block 2 starts at
        // kMacroBlocks + 2 * kMacroBlockSize.
        std::copy(flash.macroBlocks[n].begin(), flash.macroBlocks[n].end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(flash_file::kMacroBlocks + n * image::kMacroBlockSize));
    }
    return bytes;
}

Result<KeyboardFlash> DeserializeFlash(std::span<const std::uint8_t> bytes) {
    // The exact size check keeps every fixed-offset read below inside `bytes`.
    if (bytes.size() != flash_file::kSize ||
        !std::equal(flash_file::kMagic.begin(), flash_file::kMagic.end(), bytes.begin())) {
        return Status{ErrorCode::FileError, "not a virtual keyboard state file"};
    }
    KeyboardFlash flash;
    const auto values = Values(flash);
    for (std::size_t i = 0; i < values.size(); ++i) {
        *values[i] = bytes[flash_file::kValues + i];
    }
    flash.firmware = {bytes[flash_file::kFirmware], bytes[flash_file::kFirmware + 1]};
    auto from = [&](std::size_t offset) { return bytes.begin() + static_cast<std::ptrdiff_t>(offset); };
    std::copy_n(from(flash_file::kKeyMap), flash.keyMap.size(), flash.keyMap.begin());
    std::copy_n(from(flash_file::kKeyEnable), flash.keyEnable.size(), flash.keyEnable.begin());
    for (std::size_t n = 0; n < flash.macroBlocks.size(); ++n) {
        std::copy_n(from(flash_file::kMacroBlocks + n * image::kMacroBlockSize), image::kMacroBlockSize,
                    flash.macroBlocks[n].begin());
    }
    return flash;
}

Status SaveFlashFile(const std::filesystem::path& path, const KeyboardFlash& flash) {
    return WriteFileAtomically(path, SerializeFlash(flash));
}

Status CheckFlashFileReplaceable(const std::filesystem::path& path) {
    // An empty file counts as replaceable. Any other file must be at least as long as the magic
    // and start with it; whatever follows is not checked.
    constexpr FileRecogniser isStateFile = [](std::uintmax_t size, std::span<const std::uint8_t> head) {
        return size == 0 || (head.size() >= flash_file::kMagic.size() &&
                             std::equal(flash_file::kMagic.begin(), flash_file::kMagic.end(), head.begin()));
    };
    return CheckReplaceableOwnFile(path, isStateFile, "a virtual keyboard state file");
}

Result<KeyboardFlash> LoadFlashFile(const std::filesystem::path& path) {
    // The bound is one byte past a state file's size, so a longer file cannot pass as one of the
    // right size.
    auto bytes = ReadFileBounded(path, flash_file::kSize + 1);
    if (!bytes) {
        return bytes.status();
    }
    auto flash = DeserializeFlash(bytes.value());
    if (!flash) {
        // The reason reads after the path, as in "<path> is not a virtual keyboard state file".
        return Status{ErrorCode::FileError, path.string() + " is " + flash.status().message()};
    }
    return flash;
}

}  // namespace solvane
