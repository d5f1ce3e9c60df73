// The window's posting: the poster of the posting rules, fed from the form's
// fields and the sender state for each run.

#include "sender/spot_posting.h"

#include <memory>

#include "common/deployment.h"
#include "sender/posting/relay_protocol.h"
#include "sender/posting/spot_poster.h"
#include "sender/quillet_form.h"
#include "sender/sender_app.h"
#include "sender/sender_state.h"

namespace sender {
namespace {

// Keeps no copy of the fields: each post or delete gathers its input anew, so it works on what the
// window shows at that moment.
class FormPosting : public SpotPosting {
public:
    // SenderApp makes this object before its form_ is constructed, so the form and its controls
    // may be bound here but not read.
    FormPosting(QuilletForm& form, SenderState& state, const platform::Platform& facilities,
                const common::SenderDeployment& deployment)
        : form_(form),
          state_(state),
          http_(facilities.http),
          poster_(facilities.http, facilities.dialogs, {form, form.Command1, form.Command3, form.Timer1},
                  posting::RelayAddress(deployment.relayService)) {}

    void PostSpot() override { poster_.PostSpot(Input(), state_.frequencyLock); }
    void DeleteSpot() override { poster_.DeleteSpot(Input(), state_.frequencyLock); }

    // Asks with the own call held in the state, which must be set before this runs. On failure
    // Text8 keeps what it had.
    bool PrefillRelayPassword() override {
        const auto relayPassword = poster_.PrefillRelayPassword(state_.ownCall);
        if (!relayPassword) return false;
        form_.Text8.SetText(*relayPassword);
        return true;
    }

    void ResetButtons() override { poster_.ResetButtons(); }
    // Works because the poster was built on this same HTTP client.
    void CancelTransfer() override { http_.Cancel(); }

private:
    // The values are matched to SpotInput's fields by position, so their order must follow that
    // struct; note that Text8 comes before Text6.
    posting::SpotInput Input() const {
        return {state_.baseAddress,  state_.targetMode.Text(), form_.Text1.Text(), form_.Text2.Text(),
                form_.Text3.Text(),  form_.Text4.Text(),       form_.Text5.Text(), form_.Text8.Text(),
                form_.Text6.Text(),  state_.ownCall,           state_.styleCode,   state_.modeCode};
    }

    QuilletForm& form_;
    SenderState& state_;
    platform::HttpClient& http_;
    posting::SpotPoster poster_;
};

}  // namespace

// The result refers to the form, the state and the HTTP client, so it must not be used after them.
std::unique_ptr<SpotPosting> MakeSpotPosting(QuilletForm& form, SenderState& state, const platform::Platform& facilities,
                                             const common::SenderDeployment& deployment) {
    return std::make_unique<FormPosting>(form, state, facilities, deployment);
}

}  // namespace sender
