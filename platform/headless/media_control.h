#pragma once

// The media player in memory: every call is recorded with its answer,
// files "play" for the length a test gave them on the virtual clock, and
// the audio CD is whatever disc the test put in (none at first).

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/media_control.h"

namespace platform::headless {

// The calls of the media facility, one per member.
enum class MediaOp { OpenFile, PlayFile, FileMode, CloseFile, OpenCd, SetCdTrackTimeFormat, CdTrackCount, PlayCdFrom, StopCd, CloseCd };

// One call as the player received it: what, and the file's name or the
// CD's track it named (empty for the others).
struct MediaCall {
    MediaOp op = MediaOp::OpenFile;
    std::u16string name;
    bool operator==(const MediaCall&) const = default;
};
// How a failed expectation shows a call.
void PrintTo(const MediaCall& call, std::ostream* os);

class HeadlessMedia : public MediaControl {
public:
    // The player reads the time from this clock (ms), the shell's virtual one.
    explicit HeadlessMedia(std::function<std::int64_t()> clock) : clock_(std::move(clock)) {}

    // A file on the virtual disk: its long path, the short path the system
    // reports for it, and how long it plays; an unplayable one opens but
    // refuses to play (a file that is no sound).
    void AddFile(std::u16string path, std::u16string shortPath, std::int64_t durationMs, bool playable = true);
    // The disc in the drive; nullopt: no readable audio CD.
    void SetCd(std::optional<int> trackCount) { cdTracks_ = trackCount; }

    struct Call {
        MediaCall call;
        std::size_t returnLength = 0;
        MediaReply reply;
    };
    const std::vector<Call>& Calls() const { return calls_; }
    // The calls alone, in the order they came.
    std::vector<MediaCall> CallsMade() const;
    void ClearCalls() { calls_.clear(); }
    // Names of the files open now, and whether one plays at this moment.
    std::vector<std::u16string> OpenFiles() const;
    bool Playing(std::u16string_view shortPath) const;
    // The track the CD plays from; nullopt when it does not play.
    std::optional<int> CdPlayingFrom() const { return cdPlaying_; }

    MediaReply OpenFile(std::u16string_view name) override;
    MediaReply PlayFile(std::u16string_view name) override;
    MediaReply FileMode(std::u16string_view name, std::size_t returnLength) override;
    MediaReply CloseFile(std::u16string_view name) override;
    MediaReply OpenCd() override;
    MediaReply SetCdTrackTimeFormat() override;
    MediaReply CdTrackCount(std::size_t returnLength) override;
    MediaReply PlayCdFrom(std::u16string_view track) override;
    MediaReply StopCd() override;
    MediaReply CloseCd() override;
    std::u16string ShortPath(std::u16string_view path) override;

private:
    struct File {
        std::u16string shortPath;
        std::int64_t durationMs = 0;
        bool playable = true;
    };
    struct Opened {
        const File* file = nullptr;
        std::optional<std::int64_t> startedAt;
    };
    MediaReply Record(MediaOp op, std::u16string_view name, std::size_t returnLength, MediaReply reply);
    const File* FileByShortPath(std::u16string_view shortPath) const;

    std::function<std::int64_t()> clock_;
    std::map<std::u16string, File, std::less<>> files_;  // by long path
    std::map<std::u16string, Opened, std::less<>> open_;  // by short path
    std::optional<int> cdTracks_;
    bool cdOpen_ = false;
    std::optional<int> cdPlaying_;
    std::vector<Call> calls_;
};

}  // namespace platform::headless
