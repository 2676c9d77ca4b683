#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "cli/CliContext.h"
#include "keys/Configuration.h"
#include "keys/SendableImage.h"

namespace solvane {

// Why an image is not sent, and what mends it.
std::string ImageProblemText(ImageProblem problem);

// Writes the configuration saved in `keymapPath` to the keyboard as `write` does: refused when
// the image would leave the keyboard unusable, a snapshot kept first, verified by reading it
// back. Reports the outcome itself and returns the exit status.
int SendConfiguration(CliContext& context, Configuration& configuration,
                      const std::filesystem::path& keymapPath);

// Takes the `--write` option out of a changing command's arguments; true when it was there.
bool TakeWriteOption(std::vector<std::string>& arguments);

}  // namespace solvane
