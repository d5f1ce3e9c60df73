#include "platform/qt/http_client_wait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "platform/qt/shell.h"

namespace platform::qt {
namespace {

// Installed on the application for the wait: the ticks of QTimer objects
// (the forms' timers) are dropped, so a repeating timer simply ticks again
// later; Qt's own timers on windows, which schedule the repaints, go on. A
// window's close is refused for now and remembered.
class WaitFilter : public QObject {
public:
    explicit WaitFilter(const std::function<void()>& onClose) : onClose_(onClose) {}

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Timer && qobject_cast<QTimer*>(receiver) != nullptr) return true;
        if (event->type() == QEvent::Close && receiver->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(receiver);
            if (widget->isWindow()) {
                event->ignore();
                closed_.emplace_back(widget);
                onClose_();
                return true;
            }
        }
        return false;
    }

    const std::vector<QPointer<QWidget>>& Closed() const { return closed_; }

private:
    const std::function<void()>& onClose_;
    std::vector<QPointer<QWidget>> closed_;
};

}  // namespace

void QtWindowWait::WaitPainting(const std::function<bool()>& finished, const std::function<void()>& onClose) {
    WaitFilter filter(onClose);
    QCoreApplication::instance()->installEventFilter(&filter);
    // User input stays queued for after the wait, and so do calls that
    // arrive on sockets (other programs' messages to our windows).
    constexpr auto kFlags = QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers;
    {
        QtShell::NestedLoop nested(shell_);
        while (!finished()) QCoreApplication::processEvents(kFlags);
    }
    QCoreApplication::instance()->removeEventFilter(&filter);
    for (const QPointer<QWidget>& window : filter.Closed()) {
        if (window) QMetaObject::invokeMethod(window.data(), &QWidget::close, Qt::QueuedConnection);
    }
}

}  // namespace platform::qt
