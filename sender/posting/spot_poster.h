#pragma once

// PostSpot, DeleteSpot, ResetButtons and PrefillRelayPassword: the write
// and delete buttons' work for every target. The window hands in its field
// texts and state for each run; the poster works the write and delete
// buttons and Timer1 itself (their captions, colours and enabled states are
// the signals the user reads) and shows its messages as message boxes.

#include <optional>
#include <string>

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/http_client.h"
#include "sender/posting/relay_protocol.h"

namespace sender::posting {

// The title of every message box of the sender.
inline constexpr std::u16string_view kMessageTitle = u"Quillet";
inline constexpr platform::Color kSuccessGreen = 0x0000FF00u;
inline constexpr std::u16string_view kWriteCaption = u"書き込み(&W)";
inline constexpr std::u16string_view kDeleteCaption = u"情報取り消し";
inline constexpr std::u16string_view kWriteSuccessCaption = u"書込み成功";
inline constexpr std::u16string_view kDeleteSuccessCaption = u"削除成功";
inline constexpr int kPostedResetMs = 3000;
inline constexpr int kDeletedResetMs = 2000;

// The controls the poster works: Command1, Command3 and Timer1 of the
// window, and the window itself as the owner of its message boxes.
struct PostingControls {
    platform::Form& window;
    platform::CommandButton& writeButton;
    platform::CommandButton& deleteButton;
    platform::Timer& resetTimer;
};

// One run's input: the field texts as the window holds them, and the
// sender state they are read with.
struct SpotInput {
    std::u16string baseAddress;   // the command line's first part: the site's posting address or the board's
    std::u16string targetMode;    // the command line's second part
    std::u16string frequency;     // Text1
    std::u16string call;          // Text2
    std::u16string code;          // Text3
    std::u16string remarks;       // Text4
    std::u16string ownCallField;  // Text5
    std::u16string ownLocation;   // Text8: own location, in target "1" the relay password
    std::u16string password;      // Text6: the site posting password
    std::u16string ownCall;       // the sender state's own call
    int styleCode = 0;            // Combo2's choice, 0 = none
    int modeCode = 0;             // Combo3's choice (50 BEACON, 51 TV Stn), 0 = none
};

// The last spot the site took, as sent: an unchanged spot is not posted twice.
struct LastPosted {
    std::u16string call;
    std::u16string code;
    std::u16string frequency;
    std::u16string modeText;
    std::u16string styleText;
    std::u16string remarks;
    bool operator==(const LastPosted&) const = default;
};

// How a run ended, for the caller and the tests.
enum class PostOutcome {
    AlreadyRunning,   // a run was under way: nothing happened
    NoPassword,       // "Password?" (relay)
    NoFrequency,      // "Freq ?"
    NoOwnCall,        // silent end
    TooLong,          // "文字数オーバーです （Max200文字）"
    Incomplete,       // "情報不足です"
    Unchanged,        // same spot as the last post: nothing sent
    Posted,           // the site or the relay took it
    Refused,          // the site or relay answered without its success marker
    BoardPosted,      // a board post was started
    NothingSent,      // a target that sends nothing
    Failed,           // "書き込みエラーです。"
};

enum class DeleteOutcome { AlreadyRunning, Deleted, NotDeleted, BoardDeleteSent, NothingSent };

class SpotPoster {
public:
    // `relayAddress`: the relay service's CGI, for target "1".
    SpotPoster(platform::HttpClient& http, platform::Dialogs& dialogs, PostingControls controls, std::u16string relayAddress);

    // Alt+W and the write button. Returns once the fetch has ended;
    // `frequencyLock` is switched off as every run past the checks does.
    PostOutcome PostSpot(const SpotInput& input, bool& frequencyLock);
    // Alt+D and the delete button; switches `frequencyLock` off.
    DeleteOutcome DeleteSpot(const SpotInput& input, bool& frequencyLock);
    // Timer1's tick: both buttons back to normal, the write button enabled.
    void ResetButtons();
    // The start of target "1": the relay password the service's page holds
    // for `ownCall` (empty when none), or nothing when the page could not be
    // fetched (the start then fails).
    std::optional<std::u16string> PrefillRelayPassword(std::u16string_view ownCall);

    const LastPosted& LastPostedSpot() const { return lastPosted_; }

private:
    PostOutcome PostToSite(const SpotInput& input, const std::u16string& siteFrequency, bool& frequencyLock);
    PostOutcome PostToRelay(const RelayReport& report, bool& frequencyLock);
    // The failure path: the write button back to normal and enabled, delete
    // disabled, Timer1 stopped, and "書き込みエラーです。" unless the user
    // closed the window.
    PostOutcome Fail(bool& frequencyLock, const platform::HttpResult* fetch = nullptr);
    void Show(std::u16string text);
    void StartResetTimer(int ms);
    void StopResetTimer();

    platform::HttpClient& http_;
    platform::Dialogs& dialogs_;
    PostingControls controls_;
    std::u16string relayAddress_;
    LastPosted lastPosted_;
    std::u16string styleText_;
    std::u16string modeText_;
    bool running_ = false;
};

}  // namespace sender::posting
