/*
 * Interprets media command strings against a virtual disk and CD drive. SendCommand passes the
 * text to Execute, which compares it with the known forms in turn, and then logs the text with its
 * reply. Files are opened by short path and move from open to playing to closed; whether one still
 * plays is worked out from the clock when asked, so nothing has to fire at its end. The CD has
 * separate state and needs its own open command first.
 */
#include "platform/headless/media_control.h"

#include <string>
#include <string_view>

namespace platform::headless {

namespace {

// Builds the number digit by digit, so "12" gives 1 * 10 + 2 = 12. Signs, spaces and other
// characters give nullopt, and the limit of three digits keeps the value at 999 or below.
std::optional<int> TrackNumber(std::u16string_view text) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (char16_t ch : text) {
        if (ch < u'0' || ch > u'9') return std::nullopt;
        value = value * 10 + (ch - u'0');
    }
    return value;
}

}  // namespace

void HeadlessMedia::AddFile(std::u16string path, std::u16string shortPath, std::int64_t durationMs, bool playable) {
    files_[std::move(path)] = File{std::move(shortPath), durationMs, playable};
}

std::vector<std::u16string> HeadlessMedia::CommandTexts() const {
    std::vector<std::u16string> texts;
    for (const Command& command : commands_) texts.push_back(command.text);
    return texts;
}

std::vector<std::u16string> HeadlessMedia::OpenFiles() const {
    std::vector<std::u16string> names;
    for (const auto& [name, file] : open_) names.push_back(name);
    return names;
}

bool HeadlessMedia::Playing(std::u16string_view shortPath) const {
    const auto found = open_.find(shortPath);
    if (found == open_.end() || !found->second.startedAt) return false;
    // The end time itself no longer counts: a file of 500 ms started at 1000 plays at 1499 and has
    // stopped at 1500. It stays open until a close command.
    return clock_() < *found->second.startedAt + found->second.file->durationMs;
}

const HeadlessMedia::File* HeadlessMedia::FileByShortPath(std::u16string_view shortPath) const {
    for (const auto& [path, file] : files_) {
        // If two files share a short path, the one whose long path sorts first is found.
        if (file.shortPath == shortPath) return &file;
    }
    return nullptr;
}

std::u16string HeadlessMedia::ShortPath(std::u16string_view path) {
    const auto found = files_.find(path);
    return found == files_.end() ? std::u16string() : found->second.shortPath;
}

MediaReply HeadlessMedia::SendCommand(std::u16string_view command, std::size_t returnLength) {
    MediaReply reply = Execute(command, returnLength);
    // Logged after execution because the entry includes the reply; failed and unrecognized
    // commands are logged too.
    commands_.push_back({std::u16string(command), returnLength, reply});
    return reply;
}

MediaReply HeadlessMedia::Execute(std::u16string_view command, std::size_t returnLength) {
    if (command == u"open cdaudio") {
        cdOpen_ = true;
        return {};
    }
    if (command == u"set cdaudio time format tmsf") return cdOpen_ ? MediaReply{} : MediaError(kMediaInvalidDevice);
    if (command == u"status cdaudio number of tracks") {
        if (!cdOpen_) return MediaError(kMediaInvalidDevice);
        if (!cdTracks_) return MediaError(kMediaDeviceNotReady);
        const std::string count = std::to_string(*cdTracks_);
        return MediaAnswer(std::u16string(count.begin(), count.end()), returnLength);
    }
    // The cdaudio forms must be tested before the general "play ", "open " and "close " ones,
    // which would otherwise take "cdaudio" for a file name.
    if (command.starts_with(u"play cdaudio from ")) {
        // The prefix is 18 characters long, so "play cdaudio from 3" leaves "3". A bad number is
        // reported only after the checks for a closed device and a missing disc.
        const std::optional<int> track = TrackNumber(command.substr(18));
        if (!cdOpen_) return MediaError(kMediaInvalidDevice);
        if (!cdTracks_) return MediaError(kMediaDeviceNotReady);
        if (!track || *track < 1 || *track > *cdTracks_) return MediaError(kMediaCannotPlay);
        cdPlaying_ = *track;
        return {};
    }
    if (command == u"stop cdaudio") {
        cdPlaying_.reset();
        return cdOpen_ ? MediaReply{} : MediaError(kMediaInvalidDevice);
    }
    if (command == u"close  cdaudio" || command == u"close cdaudio") {
        cdPlaying_.reset();
        // Remembered before the flag is cleared, so a second close answers with an error.
        const bool wasOpen = cdOpen_;
        cdOpen_ = false;
        return wasOpen ? MediaReply{} : MediaError(kMediaInvalidDevice);
    }
    if (command.starts_with(u"open ")) {
        const std::u16string name(command.substr(5));
        const File* file = FileByShortPath(name);
        if (name.empty() || file == nullptr) return MediaError(kMediaFileNotFound);
        // Opening a name again replaces its entry and drops the start time, so a playing file
        // counts as stopped. The pointer into files_ stays valid because map entries do not move
        // when others are added.
        open_[name] = OpenFile{file, std::nullopt};
        return {};
    }
    if (command.starts_with(u"play ")) {
        const auto found = open_.find(command.substr(5));
        if (found == open_.end()) return MediaError(kMediaInvalidDevice);
        if (!found->second.file->playable) return MediaError(kMediaCannotPlay);
        // Playing a file again restarts it from the beginning.
        found->second.startedAt = clock_();
        return {};
    }
    if (command.starts_with(u"status ") && command.ends_with(u" mode")) {
        // Cuts off the 7 characters of "status " and the 5 of " mode": "status a.mid mode" has 17,
        // which leaves the 5 of "a.mid".
        const std::u16string_view name = command.substr(7, command.size() - 7 - 5);
        const auto found = open_.find(name);
        if (found == open_.end()) return MediaError(kMediaInvalidDevice);
        return MediaAnswer(Playing(name) ? u"playing" : u"stopped", returnLength);
    }
    if (command.starts_with(u"close ")) {
        const auto found = open_.find(command.substr(6));
        if (found == open_.end()) return MediaError(kMediaInvalidDevice);
        open_.erase(found);
        return {};
    }
    return MediaError(kMediaUnrecognizedCommand);
}

}  // namespace platform::headless
