#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sender {

// The posting target named by the command line's second part. The text is
// kept as given: the field rules read its numeric value, the set-up and the
// buttons its exact text.
class TargetMode {
public:
    TargetMode() = default;
    explicit TargetMode(std::u16string text) : text_(std::move(text)) {}

    const std::u16string& Text() const { return text_; }
    bool Is(std::u16string_view value) const { return text_ == value; }
    // The leading numeric value, as the remarks and own-location rules read it.
    double Number() const;

    // "6": the cluster site.
    bool IsSite() const { return Is(u"6"); }
    // "1": the relay service.
    bool IsRelay() const { return Is(u"1"); }
    // "1", "2", "6": frequencies in kHz.
    bool TakesKilohertz() const { return Is(u"1") || Is(u"2") || Is(u"6"); }
    // "3", "4", "5": frequencies in MHz as the logbook and Meron give them.
    bool TakesMegahertzText() const { return Is(u"3") || Is(u"4") || Is(u"5"); }

private:
    std::u16string text_;
};

// The sender window's run-time state; one instance, owned by the
// application object, for the window's whole life.
struct SenderState {
    std::u16string baseAddress;
    TargetMode targetMode;
    std::u16string linkFlag = u"0";  // "1": the award-progress link is on
    std::u16string ownCall;           // MyCall, kept equal to the trimmed own-call field
    std::u16string ownLocation;       // MyQTH, kept equal to the trimmed own-location field
    std::u16string password;          // the site posting password (target "6")
    bool roadsideConversion = false;  // Check1 / MichiConv
    bool insertMode = false;          // typing mode of every field
    bool loadedFlag = false;          // settings are written only once set-up is over
    bool frequencyLock = false;       // the user typed the frequency; Meron leaves it
    int styleCode = 0;                // Combo2's index
    int modeCode = 0;                 // Combo3's index; 50 BEACON, 51 TV Stn
    // Items 1 to 10 of the mode list, first three characters, upper-cased.
    std::array<std::u16string, 10> modePrefixes;
    // The key of the logbook answer expected next (empty until an import).
    std::u16string pendingKey;
    // The last mode text Meron sent.
    std::u16string lastMeronMode;
    // The user was told that the password could not be stored.
    bool passwordSessionOnlyTold = false;

    bool LinkOn() const { return linkFlag == u"1"; }
};

}  // namespace sender
