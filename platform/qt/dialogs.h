#pragma once

// Message boxes and the file-open dialog with Qt.

#include <QStringList>

#include "platform/dialogs.h"

namespace platform::qt {

class QtShell;

// "desc|pattern|…" as Qt's name filters ("desc (mask mask)"); masks are
// matched without regard to case, as the original system matches them.
QStringList ToNameFilters(std::u16string_view filter);

class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QtShell& shell) : shell_(shell) {}
    MessageAnswer ShowMessage(const MessageBoxRequest& request) override;
    std::optional<std::u16string> ShowFileOpen(const FileOpenRequest& request) override;

private:
    QtShell& shell_;
};

}  // namespace platform::qt
