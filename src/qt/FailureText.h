#pragma once

#include <QtCore/QString>

#include <string_view>

#include "common/Result.h"

namespace solvane {

// A text of the program in the interface's language: `source`, the text as the interface shows
// it in Chinese, through Qt's translation system.
QString Translated(std::string_view source);

// Why `failure` happened, in the interface's language: what was done to which file and why, or
// what became of the keyboard. The platform's own reasons (its error text, the HID library's
// message) are shown as the platform words them.
QString FailureText(const Status& failure);

}  // namespace solvane
