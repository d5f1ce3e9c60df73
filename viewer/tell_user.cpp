#include "viewer/tell_user.h"

namespace viewer {

void TellUser(platform::Dialogs& dialogs, std::u16string_view text, platform::Form* owner) {
    platform::MessageBoxRequest request;
    request.text = std::u16string(text);
    request.title = u"Zelk";
    request.buttons = platform::MessageButtons::Ok;
    request.owner = owner;
    dialogs.ShowMessage(request);
}

}  // namespace viewer
