#pragma once

#include "viewer/feed/spot_record.h"

namespace viewer {

// What follows a spot once it has been handed on (the radio tuning to it):
// told after every transfer of a row, with the row's record, once the
// logbook's (or the award program's) part is over, so it never delays that
// part.
class SpotFollower {
public:
    virtual ~SpotFollower() = default;
    virtual void SpotTransferred(const SpotRecord& spot) = 0;
};

}  // namespace viewer
