#pragma once

// The posting collaborator until the posting modules are wired in: nothing
// is sent; the buttons' own side effects on the sender's state still happen.

#include "sender/sender_state.h"
#include "sender/spot_posting.h"

namespace sender {

class PostingPlaceholder : public SpotPosting {
public:
    explicit PostingPlaceholder(SenderState& state) : state_(state) {}
    void PostSpot() override { state_.frequencyLock = false; }
    void DeleteSpot() override { state_.frequencyLock = false; }
    bool PrefillRelayPassword() override { return true; }
    void ResetButtons() override {}
    void CancelTransfer() override {}

private:
    SenderState& state_;
};

}  // namespace sender
