/*
 * Simulates a media player with two maps: files_ says what exists on the disk, open_ what has been
 * opened. Each player command ends in Record, which logs the call with its reply and hands the
 * reply back, so failures are logged too; ShortPath is a plain lookup and is not. No timer drives
 * playback: whether a file plays is worked out from its start time and the clock when somebody
 * asks. The CD has its own state, in which the open device and the disc are independent.
 */
#include "platform/headless/media_control.h"

#include <ostream>
#include <string>
#include <string_view>

#include "common/text.h"

namespace platform::headless {

namespace {

// Takes one to three decimal digits and nothing else, so signs and spaces fail and the value stays
// at most 999: "012" goes 0, 1, 12. Whether the disc has such a track is checked by PlayCdFrom.
std::optional<int> TrackNumber(std::u16string_view text) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (char16_t ch : text) {
        if (ch < u'0' || ch > u'9') return std::nullopt;
        value = value * 10 + (ch - u'0');
    }
    return value;
}

const char* OpName(MediaOp op) {
    switch (op) {
    case MediaOp::OpenFile: return "OpenFile";
    case MediaOp::PlayFile: return "PlayFile";
    case MediaOp::FileMode: return "FileMode";
    case MediaOp::CloseFile: return "CloseFile";
    case MediaOp::OpenCd: return "OpenCd";
    case MediaOp::SetCdTrackTimeFormat: return "SetCdTrackTimeFormat";
    case MediaOp::CdTrackCount: return "CdTrackCount";
    case MediaOp::PlayCdFrom: return "PlayCdFrom";
    case MediaOp::StopCd: return "StopCd";
    case MediaOp::CloseCd: return "CloseCd";
    }
    return "?";
}

}  // namespace

void PrintTo(const MediaCall& call, std::ostream* os) { *os << OpName(call.op) << "(\"" << common::ToUtf8(call.name) << "\")"; }

void HeadlessMedia::AddFile(std::u16string path, std::u16string shortPath, std::int64_t durationMs, bool playable) {
    // Adding a known path again overwrites the entry in place. Map nodes do not move, so the File
    // pointers held in open_ stay valid and see the new duration.
    files_[std::move(path)] = File{std::move(shortPath), durationMs, playable};
}

std::vector<MediaCall> HeadlessMedia::CallsMade() const {
    std::vector<MediaCall> made;
    for (const Call& call : calls_) made.push_back(call.call);
    return made;
}

std::vector<std::u16string> HeadlessMedia::OpenFiles() const {
    std::vector<std::u16string> names;
    for (const auto& [name, file] : open_) names.push_back(name);
    return names;
}

bool HeadlessMedia::Playing(std::u16string_view shortPath) const {
    const auto found = open_.find(shortPath);
    if (found == open_.end() || !found->second.startedAt) return false;
    // The end is exclusive: a file of 2000 ms started at 500 still plays at 2499 and has stopped
    // at 2500.
    return clock_() < *found->second.startedAt + found->second.file->durationMs;
}

const HeadlessMedia::File* HeadlessMedia::FileByShortPath(std::u16string_view shortPath) const {
    // files_ is keyed by long path, so this has to search. If two files share a short path, the
    // one whose long path sorts first is found.
    for (const auto& [path, file] : files_) {
        if (file.shortPath == shortPath) return &file;
    }
    return nullptr;
}

std::u16string HeadlessMedia::ShortPath(std::u16string_view path) {
    const auto found = files_.find(path);
    return found == files_.end() ? std::u16string() : found->second.shortPath;
}

MediaReply HeadlessMedia::Record(MediaOp op, std::u16string_view name, std::size_t returnLength, MediaReply reply) {
    calls_.push_back({MediaCall{op, std::u16string(name)}, returnLength, reply});
    return reply;
}

MediaReply HeadlessMedia::OpenFile(std::u16string_view name) {
    const File* file = FileByShortPath(name);
    // The name is tested for emptiness too, because a file added with an empty short path would
    // otherwise match it.
    if (name.empty() || file == nullptr) return Record(MediaOp::OpenFile, name, 0, MediaError(kMediaFileNotFound));
    // Opening a file that is already open replaces its entry, which also clears the start time and
    // so stops it.
    open_[std::u16string(name)] = Opened{file, std::nullopt};
    return Record(MediaOp::OpenFile, name, 0, {});
}

MediaReply HeadlessMedia::PlayFile(std::u16string_view name) {
    const auto found = open_.find(name);
    if (found == open_.end()) return Record(MediaOp::PlayFile, name, 0, MediaError(kMediaInvalidDevice));
    if (!found->second.file->playable) return Record(MediaOp::PlayFile, name, 0, MediaError(kMediaCannotPlay));
    // Playing a file again restarts it from the beginning at the current time.
    found->second.startedAt = clock_();
    return Record(MediaOp::PlayFile, name, 0, {});
}

MediaReply HeadlessMedia::FileMode(std::u16string_view name, std::size_t returnLength) {
    if (open_.find(name) == open_.end()) return Record(MediaOp::FileMode, name, returnLength, MediaError(kMediaInvalidDevice));
    // A file that has run its length answers "stopped" without any further command, yet stays open
    // until CloseFile.
    return Record(MediaOp::FileMode, name, returnLength, MediaAnswer(Playing(name) ? u"playing" : u"stopped", returnLength));
}

MediaReply HeadlessMedia::CloseFile(std::u16string_view name) {
    const auto found = open_.find(name);
    if (found == open_.end()) return Record(MediaOp::CloseFile, name, 0, MediaError(kMediaInvalidDevice));
    open_.erase(found);
    return Record(MediaOp::CloseFile, name, 0, {});
}

MediaReply HeadlessMedia::OpenCd() {
    // Opening works with an empty drive; the missing disc shows only when the tracks are counted
    // or played.
    cdOpen_ = true;
    return Record(MediaOp::OpenCd, {}, 0, {});
}

MediaReply HeadlessMedia::SetCdTrackTimeFormat() {
    return Record(MediaOp::SetCdTrackTimeFormat, {}, 0, cdOpen_ ? MediaReply{} : MediaError(kMediaInvalidDevice));
}

MediaReply HeadlessMedia::CdTrackCount(std::size_t returnLength) {
    if (!cdOpen_) return Record(MediaOp::CdTrackCount, {}, returnLength, MediaError(kMediaInvalidDevice));
    if (!cdTracks_) return Record(MediaOp::CdTrackCount, {}, returnLength, MediaError(kMediaDeviceNotReady));
    const std::string count = std::to_string(*cdTracks_);
    // Decimal digits are ASCII, so widening each char gives correct UTF-16.
    return Record(MediaOp::CdTrackCount, {}, returnLength, MediaAnswer(std::u16string(count.begin(), count.end()), returnLength));
}

MediaReply HeadlessMedia::PlayCdFrom(std::u16string_view track) {
    const std::optional<int> number = TrackNumber(track);
    if (!cdOpen_) return Record(MediaOp::PlayCdFrom, track, 0, MediaError(kMediaInvalidDevice));
    if (!cdTracks_) return Record(MediaOp::PlayCdFrom, track, 0, MediaError(kMediaDeviceNotReady));
    // The device and the disc are checked first, so a bad track on a closed device reports the
    // device. With 12 tracks, "1" to "12" pass, while "0", "13" and "x" are refused and leave the
    // current track playing.
    if (!number || *number < 1 || *number > *cdTracks_) return Record(MediaOp::PlayCdFrom, track, 0, MediaError(kMediaCannotPlay));
    cdPlaying_ = *number;
    return Record(MediaOp::PlayCdFrom, track, 0, {});
}

MediaReply HeadlessMedia::StopCd() {
    // A track is set only while the device is open and CloseCd clears it, so on a closed device
    // there is nothing to reset and only the reply differs.
    cdPlaying_.reset();
    return Record(MediaOp::StopCd, {}, 0, cdOpen_ ? MediaReply{} : MediaError(kMediaInvalidDevice));
}

MediaReply HeadlessMedia::CloseCd() {
    cdPlaying_.reset();
    // The reply depends on the state before the call, so it is kept before the flag is cleared.
    const bool wasOpen = cdOpen_;
    cdOpen_ = false;
    return Record(MediaOp::CloseCd, {}, 0, wasOpen ? MediaReply{} : MediaError(kMediaInvalidDevice));
}

}  // namespace platform::headless
