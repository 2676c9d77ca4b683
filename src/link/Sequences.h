#pragma once

#include "common/Result.h"
#include <span>

#include "link/DeviceImage.h"
#include "link/ImageDifferences.h"
#include "link/KeyboardLink.h"

namespace solvane {

// Each sequence stops at the first command that fails (a keyboard that missed one report will
// not answer the next) and says so; fields not received whole keep the bytes they had.

// The one-time read-back after start-up: game mode 1, the firmware version, then every
// transferable field. Runs on its own thread into its own image; the caller hands the result
// over to the window.
Status ReadBackWorker(KeyboardLink& link, DeviceImage& image, FirmwareVersion& firmware);

// The firmware version alone, as an arrival reads it after ReadAll.
Result<FirmwareVersion> ReadVersion(KeyboardLink& link);

// The lighting alone, read again once the read-back has settled it.
Status ReadLighting(KeyboardLink& link, DeviceImage& image);

// Reads every transferable field (not the firmware version).
Status ReadAll(KeyboardLink& link, DeviceImage& image);

// What the keyboard holds: every transferable field, read as ReadAll reads them but without
// its opening game mode command, which would change what is read.
Status ReadStoredFields(KeyboardLink& link, DeviceImage& image);

// Ok when the keyboard can hold every value of `image` as it would be sent; otherwise
// InvalidArgument naming each value it cannot (nothing of such an image is ever sent).
Status CheckSendable(const DeviceImage& image);

// Writes every transferable field, applying the Windows-key lock to the image's bitmap first.
Status WriteAll(KeyboardLink& link, DeviceImage& image);

// Writes only `sections` (as SectionsToWrite lists them), each command with the pauses that follow
// it in WriteAll, applying the Windows-key lock to the image's bitmap first.
Status WriteSections(KeyboardLink& link, DeviceImage& image, std::span<const ImageDifference> sections);

// Reads only `sections` into the image, as ReadStoredFields reads them.
Status ReadSections(KeyboardLink& link, DeviceImage& image, std::span<const ImageDifference> sections);

// The keyboard side of the factory reset; the caller then runs ReadAll.
Status FactoryResetSequence(KeyboardLink& link);

}  // namespace solvane
