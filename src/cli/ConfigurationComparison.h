#pragma once

#include "cli/ConfigurationSettings.h"
#include "common/Result.h"

namespace solvane {

// Where `combined` (the files the fields made, with the document's other bytes put over them)
// says something other than the fields, the fields win: each lighting and performance value,
// each key (its record, key map entry and enable bit) and each macro whose field differs is taken
// from `made`; a launch path is all its field holds. Refused (InvalidArgument, "otherBytes") when
// the result gives the keyboard what it cannot hold.
Status LetFieldsWin(const ConfigurationFiles& made, ConfigurationFiles& combined);

}  // namespace solvane
