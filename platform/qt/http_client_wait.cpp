#include "platform/qt/http_client_wait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/qt/shell.h"

namespace platform::qt {
namespace {

// Installed on the application for the wait: the ticks of QTimer objects
// (the forms' timers) are held back, and each timer that came due gets one
// tick once the wait is over, as a window's timer does after a modal wait
// (a 60 s reload is late, not skipped); Qt's own timers on windows, which
// schedule the repaints, go on. A window's close is refused for now and
// remembered.
class WaitFilter : public QObject {
public:
    explicit WaitFilter(const std::function<void()>& onClose) : onClose_(onClose) {}

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Timer) {
            if (auto* timer = qobject_cast<QTimer*>(receiver)) {
                if (std::find(due_.begin(), due_.end(), timer) == due_.end()) due_.emplace_back(timer);
                return true;
            }
        }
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
    const std::vector<QPointer<QTimer>>& Due() const { return due_; }

private:
    const std::function<void()>& onClose_;
    std::vector<QPointer<QWidget>> closed_;
    std::vector<QPointer<QTimer>> due_;
};

}  // namespace

void QtWindowWait::WaitPainting(const std::function<bool()>& finished, const std::function<void()>& onClose) {
    WaitFilter filter(onClose);
    QCoreApplication::instance()->installEventFilter(&filter);
    // User input stays queued for after the wait, and so do calls that
    // arrive on sockets (other programs' messages to our windows).
    constexpr auto kFlags = QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers;
    {
        std::optional<QtShell::NestedLoop> nested;
        if (shell_ != nullptr) nested.emplace(*shell_);
        while (!finished()) QCoreApplication::processEvents(kFlags);
    }
    QCoreApplication::instance()->removeEventFilter(&filter);
    for (const QPointer<QTimer>& timer : filter.Due()) {
        if (timer && timer->isActive()) QCoreApplication::postEvent(timer.data(), new QTimerEvent(timer->timerId()));
    }
    for (const QPointer<QWidget>& window : filter.Closed()) {
        if (window) QMetaObject::invokeMethod(window.data(), &QWidget::close, Qt::QueuedConnection);
    }
}

}  // namespace platform::qt
