#pragma once

// What the Qt shell's tests share: one QApplication for the process (on the
// X display the test command provides, or Qt's offscreen platform without
// one), and waiting for a condition while the event loop runs, bounded.

#include <functional>

class QAction;
class QString;
class QWidget;

namespace qt_test {

// The process's QApplication, made on first use.
void EnsureApplication();
// True when the tests draw on a real (virtual) X display.
bool HasDisplay();
// Runs the event loop until `done` holds or `timeoutMs` passed; the result is `done()`.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 30000);
// Lets the events that are pending now run.
void Settle();
// The action of a menu bar or menu with exactly this text; nullptr when none.
QAction* ActionTitled(QWidget* menu, const QString& text);

}  // namespace qt_test
