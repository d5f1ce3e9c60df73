/*
 * Prepares a file-open request for a sound file and runs the dialog with it. SoundFileRequest
 * derives the start folder and the filter from the current path; ChooseSoundFile returns the pick
 * or, without one, the request's own file name.
 */
#include "viewer/watch/sound_file_dialog.h"

#include <algorithm>

#include "common/file_io.h"
#include "common/text.h"

namespace viewer {

platform::FileOpenRequest SoundFileRequest(std::u16string_view current, std::u16string_view programFolder,
                                           bool filterByExtension, platform::Form* owner) {
    platform::FileOpenRequest request;
    request.title = std::u16string(kSoundFileDialogTitle);
    request.filter = std::u16string(kSoundFileFilter);
    request.hideReadOnly = true;
    request.mustExist = false;
    request.owner = owner;
    request.fileName = std::u16string(current);
    // Stored paths may carry either separator (a settings file moved between systems).
    const std::size_t lastSeparator = std::max(common::InStrRev(current, u"\\"),
                                               common::InStrRev(current, std::u16string(1, common::kPathSeparator)));
    // Positions count from 1 and 0 means none: in C:\snd\a.wav the last separator is at 7, so the
    // first 6 characters, C:\snd, are the folder.
    request.initialFolder =
        lastSeparator == 0 ? std::u16string(programFolder) : common::Left(current, lastSeparator - 1);
    if (filterByExtension && !current.empty()) {
        const std::u16string extension = common::UCase(common::Mid(current, common::InStrRev(current, u".") + 1));
        // Without a dot, Mid starts at 1 and returns the whole text, so a file called just "wav"
        // would otherwise pick the WAV filter.
        if (common::InStrRev(current, u".") != 0) {
            if (extension == u"WAV") request.filterIndex = 1;
            if (extension == u"MP3") request.filterIndex = 2;
            if (extension == u"WMA") request.filterIndex = 3;
            if (extension == u"MID") request.filterIndex = 4;
        }
    }
    return request;
}

std::u16string ChooseSoundFile(platform::Dialogs& dialogs, const platform::FileOpenRequest& request) {
    return dialogs.ShowFileOpen(request).value_or(request.fileName);
}

}  // namespace viewer
