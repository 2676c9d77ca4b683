#pragma once

#include "link/DeviceImage.h"

namespace solvane {

// Why an image must not be sent to the keyboard: sent, it would leave the keyboard unusable.
enum class ImageProblem {
    None,
    NoKeyMap,          // the key map is all zero: nothing was ever read from the keyboard
    KeyMapDamaged,     // most keys have no key map entry: not a key map the keyboard ever had
    EveryKeyDisabled,  // no key the user can press is enabled
};

// What is wrong with `image` as a configuration for the keyboard; None when it may be sent.
ImageProblem FindImageProblem(const DeviceImage& image);

}  // namespace solvane
