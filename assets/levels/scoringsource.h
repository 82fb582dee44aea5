#pragma once
// A scoring record's source: one block with each of the thirteen fields of TLevelScoring,
// named as the fields are ("PointsPerBlock: 1", ...), each within its field's range.
#include "shared/levelscoring.h"

#include <string>

// Raises SourceError for a missing, unknown, repeated or out-of-range field.
TLevelScoring BuildLevelScoring(const std::string& fileName, const std::string& text);
