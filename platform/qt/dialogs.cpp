/*
 * Runs the models' message boxes and file-open requests as blocking Qt dialogs and returns the
 * user's choice. Both requests first ask the shell whether the program has ended, and then give
 * the no-choice answer without making a dialog. Otherwise the texts and paths are converted, the
 * dialog is parented to the owner's window, and a QtShell::NestedLoop object spans the exec() call
 * until the method returns.
 */
#include "platform/qt/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt/convert.h"
#include "platform/qt/shell.h"

namespace platform::qt {

namespace {

// A null owner, or one the shell has no widget for, falls back to the active window. That may be
// null too, and the dialog then has no parent.
QWidget* OwnerWidget(QtShell& shell, Form* owner) {
    if (owner != nullptr) {
        if (QWidget* window = shell.WindowWidget(*owner)) return window;
    }
    return QApplication::activeWindow();
}

// Paths may come with the Windows separator.
QString NativePath(std::u16string_view path) { return ToQString(path).replace(QLatin1Char('\\'), QLatin1Char('/')); }

}  // namespace

QStringList ToNameFilters(std::u16string_view filter) {
    QStringList filters;
    for (const FileFilter& entry : ParseFileFilter(filter)) {
        // A description of Text with the pattern "*.txt; *.log" splits into two masks, loses the
        // blank and comes out as "Text (*.txt *.log)".
        QStringList masks;
        for (const QString& mask : ToQString(entry.pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts)) masks << mask.trimmed();
        filters << QStringLiteral("%1 (%2)").arg(ToQString(entry.description), masks.join(QLatin1Char(' ')));
    }
    return filters;
}

MessageAnswer QtDialogs::ShowMessage(const MessageBoxRequest& request) {
    // On the way out of an ended program no box shows: the answer is the one
    // a box closed without a choice gives.
    if (shell_.Ended()) return request.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    QMessageBox box(OwnerWidget(shell_, request.owner));
    box.setWindowTitle(ToQString(request.title));
    box.setText(ToQString(MessageBoxText(request.text)));
    box.setTextFormat(Qt::PlainText);
    switch (request.icon) {
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::None: break;
    }
    box.setWindowModality(Qt::ApplicationModal);
    if (request.buttons == MessageButtons::YesNo) {
        // The buttons read as the users' system labels them.
        QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
        box.setDefaultButton(request.defaultNo ? no : yes);
        // Esc and the close box count as No, the same answer an ended program gives.
        box.setEscapeButton(no);
        QtShell::NestedLoop nested(shell_);
        box.exec();
        return box.clickedButton() == yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    QtShell::NestedLoop nested(shell_);
    box.exec();
    return MessageAnswer::Ok;
}

std::optional<std::u16string> QtDialogs::ShowFileOpen(const FileOpenRequest& request) {
    if (shell_.Ended()) return std::nullopt;
    QFileDialog dialog(OwnerWidget(shell_, request.owner), ToQString(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // No case-sensitive flag: "HAMLOGW.EXE" also finds "hamlogw.exe".
    dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Drives | QDir::NoDotAndDotDot);
    const QStringList filters = ToNameFilters(request.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    // filterIndex counts from 1 and the first filter is selected anyway: of three filters, 2 picks
    // filters[1], while 0, 1 and 4 change nothing.
    if (request.filterIndex > 1 && request.filterIndex <= filters.size()) dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.initialFolder.empty()) dialog.setDirectory(NativePath(request.initialFolder));
    // Comes after the folder, since a name with a full path moves the dialog on to that path's
    // folder.
    if (!request.fileName.empty()) dialog.selectFile(NativePath(request.fileName));
    QtShell::NestedLoop nested(shell_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return FromQString(QDir::toNativeSeparators(dialog.selectedFiles().first()));
}

}  // namespace platform::qt
