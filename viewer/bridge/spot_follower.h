#pragma once

#include "viewer/bridge/spot_transfer.h"

namespace viewer {

// What follows a spot once it has been handed on (the radio tuning to it):
// told after every transfer of a row, once the logbook's (or the award
// program's) part is over, so it never delays that part.
class SpotFollower {
public:
    virtual ~SpotFollower() = default;
    virtual void SpotTransferred(const SpotCells& cells) = 0;
};

}  // namespace viewer
