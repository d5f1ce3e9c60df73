#pragma once

// One loaded form on screen: its main window, the client area the controls
// sit in (positions in twips, as the model gives them), the menu bar, and one
// renderer per control.

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>

#include "platform/forms.h"
#include "platform/qt/convert.h"

class QAction;
class QMenu;

namespace platform::qt {

class FormWindow;
class QtShell;

// Copies one control's model into its widget and turns the widget's signals
// into the model's Dispatch*/User* calls.
class Renderer {
public:
    Renderer(Control& control, QWidget* widget, FormWindow& window);
    virtual ~Renderer() = default;  // its context goes, and with it every connection to the widget
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    Control& Model() const { return control_; }
    QWidget* Widget() const { return widget_; }
    // Everything once, after the widget was made.
    void ApplyAll();
    // One change of the model.
    virtual void Update(Property property);
    // A mouse position of the widget in twips of the control.
    int TwipsX(int pixels) const;
    int TwipsY(int pixels) const;

protected:
    virtual void ApplyColors();
    // The kind's own state (text, items, value …).
    virtual void ApplyContent() {}
    // False once the form is gone: signals then reach no model.
    bool Live() const;
    // The receiver of every connection and the parent of every event filter
    // the renderer makes: none outlives the renderer, though the widget may.
    QObject* Context() const { return context_.get(); }

    Control& control_;
    QWidget* widget_;
    FormWindow& window_;
    bool syncing_ = false;  // the model is writing into the widget

private:
    std::unique_ptr<QObject> context_;
};

// An event filter that hands the events to a function (true: swallowed).
class EventTap : public QObject {
public:
    EventTap(QObject* parent, std::function<bool(QObject*, QEvent*)> handler) : QObject(parent), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return handler_(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> handler_;
};

// The main window: reports close, move, size, state and activation.
class NativeWindow : public QMainWindow {
public:
    std::function<void()> onClose;
    std::function<void()> onMoveOrResize;
    std::function<void()> onStateChange;
    std::function<void()> onActivate;
    // Tab that a widget passed on (a page past its last link): where the
    // focus goes is the model's; true when it moved.
    std::function<bool(bool next)> onFocusNext;

protected:
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
};

class FormWindow {
public:
    FormWindow(QtShell& shell, Form& form);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    Form& Model() const { return *form_; }
    QtShell& Shell() const { return shell_; }
    NativeWindow* Window() const { return window_; }
    QWidget* Client() const { return client_; }
    const Units& Scale() const { return units_; }
    bool Detached() const { return detached_; }

    Renderer* RendererOf(const Control& control) const;
    // The control a widget renders (exactly that widget), nullptr otherwise.
    Control* ControlOf(const QWidget* widget) const;
    void MapWidget(QWidget* widget, Control& control) { widgetControls_[widget] = &control; }

    // The form's own properties into the window.
    void Update(FormProperty property);
    // The window's outer bounds and client size into the model.
    void ReportBounds();
    // Docked controls (the status bar) follow the client area.
    void LayoutDocked();
    // Menu items' state into their actions and menus.
    void UpdateMenuItem(MenuItem& item, Property property);
    // Tab and Shift+Tab: the next control that can take the focus, in the
    // model's tab order.
    void FocusNext(Control* from, bool backwards);

    // The form goes away: no more model calls from this window.
    void Detach();

private:
    void BuildMenus();
    void AddMenuItems(QWidget* menu, const MenuItem* parent);
    QWidget* ParentWidgetFor(const Control& control) const;

    QtShell& shell_;
    Form* form_;
    NativeWindow* window_;
    QWidget* client_;
    Units units_;
    std::map<const Control*, std::unique_ptr<Renderer>> renderers_;
    std::map<const QWidget*, Control*> widgetControls_;
    std::map<const MenuItem*, QAction*> actions_;
    std::map<const MenuItem*, QMenu*> menus_;
    std::unique_ptr<QObject> context_;  // receiver of the menus' connections
    bool applyingBounds_ = false;
    bool detached_ = false;
};

// The renderer for a control of any kind (Timer: none).
std::unique_ptr<Renderer> MakeRenderer(Control& control, QWidget* parent, FormWindow& window);
std::unique_ptr<Renderer> MakeGridRenderer(Control& control, QWidget* parent, FormWindow& window);
std::unique_ptr<Renderer> MakeBrowserRenderer(Control& control, QWidget* parent, FormWindow& window);

}  // namespace platform::qt
