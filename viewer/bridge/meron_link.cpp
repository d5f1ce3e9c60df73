/*
 * Finds another program's window by its fixed title, sends it one spot as a single text in a
 * copy-data message, and raises that window once the text is accepted. Either failure is told to
 * the user here and returned as its own outcome.
 */
#include "viewer/bridge/meron_link.h"

#include "common/copy_data.h"
#include "viewer/bridge/spot_transfer.h"
#include "viewer/tell_user.h"

namespace viewer {

std::u16string MeronSpotText(const PreparedSpot& spot) {
    std::u16string text = spot.mainCall;
    if (!spot.secondPart.empty()) text += u"/" + spot.secondPart;
    // An empty value still leaves its plus sign, so the later values keep their places: without a
    // code the text reads call++NOR+7.0250+.
    return text + u"+" + spot.locationCode + u"+" + spot.callKind + u"+" + spot.frequency + u"+";
}

MeronOutcome PassSpotToMeron(platform::WindowServices& windows, platform::Dialogs& dialogs,
                             platform::WindowHandle ownWindow, const PreparedSpot& spot) {
    const platform::WindowHandle meron = windows.FindWindowByTitle(kMeronWindowTitle);
    if (meron == 0) {
        TellUser(dialogs, u"Meronが起動していないのでは？");
        return MeronOutcome::NotRunning;
    }
    const common::CopyDataText text = common::BuildCopyDataText(0, MeronSpotText(spot), common::ByteCountRule::Characters);
    const std::optional<std::int64_t> answer = windows.SendCopyData(meron, platform::ToCopyDataMessage(ownWindow, text));
    // No answer in time counts as a refusal, as a negative result does.
    if (!answer || *answer < 0) {
        TellUser(dialogs, u"Meron(進捗状況表)が起動していないのでは？");
        return MeronOutcome::Refused;
    }
    // BringToFront takes a title, so the window's present one is read back; when that fails the
    // window stays where it is and the outcome is still Sent.
    if (const std::optional<std::u16string> title = windows.WindowTitle(meron)) windows.BringToFront(*title);
    return MeronOutcome::Sent;
}

}  // namespace viewer
