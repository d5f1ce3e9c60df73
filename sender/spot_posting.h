#pragma once

// Where the sender window meets the posting: the write and delete buttons,
// Alt+W and Alt+D, the relay password at the start of target "1", the
// button timer and the transfer that a close cancels. The posting modules
// implement it; the application object builds the one for its target.

namespace sender {

class SpotPosting {
public:
    virtual ~SpotPosting() = default;
    // The write button and Alt+W.
    virtual void PostSpot() = 0;
    // The delete button and Alt+D.
    virtual void DeleteSpot() = 0;
    // Target "1" set-up: the relay password from the relay's form page;
    // false when the page cannot be fetched (the start fails).
    virtual bool PrefillRelayPassword() = 0;
    // Timer1 fired: the buttons' captions and colours go back to normal.
    virtual void ResetButtons() = 0;
    // A close stops any transfer in progress.
    virtual void CancelTransfer() = 0;
};

}  // namespace sender
