#pragma once

#include <string>
#include <string_view>

#include "platform/dialogs.h"

namespace viewer {

inline constexpr std::u16string_view kSoundFileDialogTitle = u"ｻｳﾝﾄﾞﾌｧｲﾙ選択";
inline constexpr std::u16string_view kSoundFileFilter =
    u"WAVﾌｧｲﾙ (*.WAV)|*.WAV|MP3ﾌｧｲﾙ (*.MP3)|*.MP3|WMAﾌｧｲﾙ (*.WMA)|*.WMA|MIDﾌｧｲﾙ (*.MID)|*.MID";

// The file dialog that chooses a sound file: preset to the current value,
// opened in its folder (the viewer's folder when it names none); with
// `filterByExtension` the filter entry follows the current value's ending.
platform::FileOpenRequest SoundFileRequest(std::u16string_view current, std::u16string_view programFolder,
                                           bool filterByExtension, platform::Form* owner);

// The dialog's answer: the chosen file, or on cancel the preset it kept.
std::u16string ChooseSoundFile(platform::Dialogs& dialogs, const platform::FileOpenRequest& request);

}  // namespace viewer
