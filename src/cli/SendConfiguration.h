#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "cli/CliContext.h"
#include "keys/Configuration.h"
#include "keys/SendableImage.h"
#include "profiles/KeyboardSave.h"

namespace solvane {

// Why an image is not sent, and what mends it.
std::string ImageProblemText(ImageProblem problem);

// Writes the configuration saved in `keymapPath` to the keyboard as `write` does: refused when
// the image would leave the keyboard unusable; what the keyboard holds is read first, kept as a
// snapshot and only what differs is sent (everything with SaveMode::Full), verified by reading it
// back. Reports the outcome itself and returns the exit status.
int SendConfiguration(CliContext& context, Configuration& configuration, const std::filesystem::path& keymapPath,
                      SaveMode mode = SaveMode::Differences);

// `write --dry-run`: what a save of `configuration` would send, sections, keys by name and macro
// blocks by number, read from the keyboard; nothing is written.
int ShowPlannedSave(CliContext& context, const Configuration& configuration, SaveMode mode);

// Takes the option `name` out of a command's arguments; true when it was there.
bool TakeOption(std::vector<std::string>& arguments, std::string_view name);
// Takes the `--write` option out of a changing command's arguments; true when it was there.
bool TakeWriteOption(std::vector<std::string>& arguments);

}  // namespace solvane
