#pragma once

// Counts, while a flag is up, the repaints of a window: the update requests
// on which a widget window paints what is dirty (the paint events
// themselves are sent past the application's filters).

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <atomic>

namespace qt_test {

class RepaintCounter : public QObject {
public:
    RepaintCounter(QWidget* window, const std::atomic<bool>& counting) : window_(window), counting_(counting) {}
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest && counting_ && receiver->isWidgetType() &&
            static_cast<QWidget*>(receiver)->window() == window_) {
            ++repaints;
        }
        return false;
    }
    int repaints = 0;

private:
    QWidget* window_;
    const std::atomic<bool>& counting_;
};

}  // namespace qt_test
