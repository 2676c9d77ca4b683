#pragma once

#include <QtCore/QString>

#include "common/Result.h"

namespace solvane {

// Why `failure` happened, in the interface's language: what was done to which file and why, or
// what became of the keyboard. The platform's own reasons (its error text, the HID library's
// message) are shown as the platform words them.
QString FailureText(const Status& failure);

}  // namespace solvane
