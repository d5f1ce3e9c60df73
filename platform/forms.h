#pragma once

// Forms and their controls as toolkit-neutral models. A form class holds its
// controls as named members with their design names; each control registers
// itself with its form when it is constructed, so a shell can enumerate and
// render them. The order in which native input becomes events lives here, in
// the Dispatch* entry points, so every shell (and the headless driver) gets
// the same order.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/picture.h"
#include "platform/window_services.h"

namespace platform {

class Form;
class Shell;
class Timer;

// &H00BBGGRR values; system colours are &H800000xx.
using Color = std::uint32_t;

constexpr Color RgbColor(unsigned red, unsigned green, unsigned blue) {
    return (red & 0xFFu) | ((green & 0xFFu) << 8) | ((blue & 0xFFu) << 16);
}
// True for the &H800000xx system colour indices that the shell resolves.
constexpr bool IsSystemColor(Color color) { return (color & 0xFF000000u) == 0x80000000u; }

inline constexpr Color kSystemButtonFace = 0x8000000Fu;       // control background
inline constexpr Color kSystemButtonText = 0x80000012u;       // control text
inline constexpr Color kSystemWindowBackground = 0x80000005u;  // text box / grid cells
inline constexpr Color kSystemWindowText = 0x80000008u;        // text in windows
inline constexpr Color kSystemHighlight = 0x8000000Du;         // selected items
inline constexpr Color kSystemHighlightText = 0x8000000Eu;     // text of selected items
inline constexpr Color kSystemInfoBackground = 0x80000018u;    // tool tips
inline constexpr Color kSystemInfoText = 0x80000017u;          // tool tip text

// Modifier mask of key and mouse events, tested exactly by the key handlers.
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

// Mouse buttons of MouseDown/MouseUp.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

// Key codes of KeyDown/KeyUp: the Windows virtual-key numbers, so the Win32
// shell passes them through and the Qt shell maps to them. Letters and digits
// are their upper-case ASCII codes ('A', '0').
namespace keys {
inline constexpr int kBack = 8;
inline constexpr int kTab = 9;
inline constexpr int kReturn = 13;
inline constexpr int kShift = 16;
inline constexpr int kControl = 17;
inline constexpr int kMenu = 18;  // Alt
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kPageUp = 33;
inline constexpr int kPageDown = 34;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kInsert = 45;
inline constexpr int kDelete = 46;
inline constexpr int kF1 = 112;  // F2 … F12 follow
}  // namespace keys

// The access key of a caption: the character after a single "&",
// upper-cased for ASCII; 0 when there is none ("&&" is a plain "&").
char16_t AccessKeyOf(std::u16string_view caption);
// The caption as shown, with the "&" markers taken out ("&&" gives "&").
std::u16string PlainCaptionOf(std::u16string_view caption);

// Whether a text box takes a typed character as text (printable characters,
// backspace, Enter): the model edits and the widget only shows; the other
// control characters (copy, paste, select all) are the widget's commands.
bool TextBoxTakesCharacter(char16_t ch);

struct Font {
    std::u16string name = u"ＭＳ Ｐゴシック";  // the forms' design default
    double size = 9;                           // points
    bool bold = false;
    bool operator==(const Font&) const = default;
};

enum class ControlKind;
// Labels, frames and pictures click when the left button is released over
// them (their widgets have no click of their own).
bool ClicksOnRelease(ControlKind kind);

enum class ControlKind {
    Label,
    TextBox,
    ComboBox,
    CheckBox,
    OptionButton,
    CommandButton,
    Frame,
    Timer,
    MenuItem,
    StatusBar,
    PictureBox,
    Grid,
    Browser,
};

// What changed, so a renderer copies just that into its widget. Grid cells
// are announced only as Repaint (see grid.h).
enum class Property {
    Visible,
    Enabled,
    ToolTip,
    Colors,
    Font,
    Bounds,
    TabIndex,
    Caption,
    Text,
    Selection,
    Locked,
    MaxLength,
    PasswordChar,
    Alignment,
    Border,
    Items,
    ListIndex,
    Value,
    Checked,
    Interval,
    Panels,
    Picture,
    Focus,      // the model moved the focus to this control
    Repaint,    // grid: copy the whole model into the widget now
    TopRow,     // grid: first visible row
    Layout,     // grid: rows, columns, widths, alignments
    Address,    // browser: location or title
};

// Left, centre and right text of labels and text boxes.
enum class TextAlignment { Left = 0, Right = 1, Center = 2 };

// Input-method mode of a text box (the design's IMEMode numbers).
enum class ImeMode { NoControl = 0, On = 1, Off = 2, Disable = 3, Hiragana = 4, KatakanaFull = 5, KatakanaHalf = 6, AlphaFull = 7, Alpha = 8 };

// Position and size in twips with the one-coordinate setters, shared by
// controls and forms; the owner's Move says what a change means.
template <typename Owner>
class TwipsBounds {
public:
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int left) { Self().Move(left, top_, width_, height_); }
    void SetTop(int top) { Self().Move(left_, top, width_, height_); }
    void SetWidth(int width) { Self().Move(left_, top_, width, height_); }
    void SetHeight(int height) { Self().Move(left_, top_, width_, height); }

protected:
    TwipsBounds() = default;
    TwipsBounds(int width, int height) : width_(width), height_(height) {}
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;

private:
    Owner& Self() { return static_cast<Owner&>(*this); }
};

// Base of every control: common properties, the common events, and the
// renderer hook. Not copyable: the form keeps a pointer to it.
class Control : public TwipsBounds<Control> {
public:
    // Registers with `form`; `index` is the position in a control array
    // (Option1(0), Option1(1) …), -1 for a plain control.
    Control(Form& form, ControlKind kind, std::u16string name, int index = -1);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Form& Parent() const { return *form_; }
    ControlKind Kind() const { return kind_; }
    const std::u16string& Name() const { return name_; }
    int Index() const { return index_; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    const std::u16string& ToolTipText() const { return toolTip_; }
    void SetToolTipText(std::u16string text);
    Color BackColor() const { return backColor_; }
    void SetBackColor(Color color);
    Color ForeColor() const { return foreColor_; }
    void SetForeColor(Color color);
    const platform::Font& Font() const { return font_; }
    void SetFont(platform::Font font);
    // Position and size in twips, relative to the container's client area.
    void Move(int left, int top, int width, int height);
    // Tab order; a new control comes after those built before it.
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int index);
    // The frame the control sits in (nullptr: the form). Option buttons are
    // grouped by it, and a hidden frame hides what it holds.
    Control* Container() const { return container_; }
    void SetContainer(Control* frame) { container_ = frame; }

    // On a shown form, visible and enabled with every frame around it.
    bool Reachable() const;
    // Reachable, and a kind that takes the focus.
    bool CanFocus() const;
    // Moves the focus here (LostFocus of the old control, GotFocus of this
    // one); ignored when the control cannot take it.
    void SetFocus();
    bool HasFocus() const;

    // Events common to all controls; unset handlers do nothing.
    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;
    std::function<void(int& keyCode, int shift)> onKeyDown;  // set keyCode 0 to swallow
    std::function<void(int& keyCode, int shift)> onKeyUp;
    std::function<void(char16_t& keyAscii)> onKeyPress;       // change it, or 0 to drop
    std::function<void(int button, int shift, int x, int y)> onMouseDown;
    std::function<void(int button, int shift, int x, int y)> onMouseUp;

    // Native input from a shell. Click of a button-like control, double click,
    // and mouse buttons at a position in twips inside the control.
    virtual void DispatchClick();
    void DispatchDblClick();
    void DispatchMouseDown(int button, int shift, int x, int y);
    void DispatchMouseUp(int button, int shift, int x, int y);

    // The renderer of this control (one per control): told of every change
    // the model makes, also those the key chain makes (the shell lets no
    // widget edit itself on a key it dispatched). Edits the widget already
    // made and reports through the User* entry points are not told back, so
    // a widget is never re-entered.
    void SetObserver(std::function<void(Property)> observer) { observer_ = std::move(observer); }

    // The key chain's last steps, run by Form::Dispatch*: the control's own
    // use of a key that no handler swallowed. Text boxes edit their text.
    virtual void ApplyKeyDown(int keyCode, int shift);
    virtual void ApplyCharacter(char16_t ch);

protected:
    void Notify(Property property);
    // Stores a new value and tells of the change; false when it was the same.
    template <class T, class U>
    bool Update(T& field, U&& value, Property property) {
        if (field == value) return false;
        field = std::forward<U>(value);
        Notify(property);
        return true;
    }
    // Called after every property change, before the renderer is told.
    virtual void Changed(Property property);

private:
    friend class Form;  // the form announces focus moves it makes
    Form* form_;
    ControlKind kind_;
    std::u16string name_;
    int index_;
    bool visible_ = true;
    bool enabled_ = true;
    std::u16string toolTip_;
    Color backColor_ = kSystemButtonFace;
    Color foreColor_ = kSystemButtonText;
    platform::Font font_;
    int tabIndex_ = 0;
    Control* container_ = nullptr;
    std::function<void(Property)> observer_;
};

class Label : public Control {
public:
    Label(Form& form, std::u16string name, std::u16string caption = {}, int index = -1);
    const std::u16string& Caption() const { return caption_; }
    void SetCaption(std::u16string caption);
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment);
    // The design's fixed single border (a sunken edge round the text).
    bool SingleBorder() const { return singleBorder_; }
    void SetSingleBorder(bool single);

private:
    std::u16string caption_;
    TextAlignment alignment_ = TextAlignment::Left;
    bool singleBorder_ = false;
};

// A text box: text with caret and selection. Positions are 0-based offsets
// in UTF-16 units, as the toolkits count them.
class TextBox : public Control {
public:
    TextBox(Form& form, std::u16string name, int index = -1);

    const std::u16string& Text() const { return text_; }
    // Code sets the text: caret to the start, Change when the text differs.
    void SetText(std::u16string text);
    std::size_t SelStart() const { return selStart_; }
    std::size_t SelLength() const { return selLength_; }
    std::u16string SelText() const;
    // Moves the caret (clamped to the text) and clears the selection.
    void SetSelStart(std::size_t start);
    // Extends the selection from the caret (clamped to the text).
    void SetSelLength(std::size_t length);
    // Replaces the selection (code-set, so max length does not apply); Change.
    void SetSelText(std::u16string_view text);

    // Characters the user may type; 0 is no limit. Code-set text is not cut.
    std::size_t MaxLength() const { return maxLength_; }
    void SetMaxLength(std::size_t length);
    // Shown instead of each character; 0 shows the text.
    char16_t PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char16_t ch);
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool multiLine);
    // Locked: the user cannot change the text (the key events still fire).
    bool Locked() const { return locked_; }
    void SetLocked(bool locked);
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment);
    platform::ImeMode ImeMode() const { return imeMode_; }
    void SetImeMode(platform::ImeMode mode);

    // Fires whenever the text changes, by the user or by code.
    std::function<void()> onChange;

    // User edits a native widget made itself (paste, drag, input-method
    // commit): the model takes them without telling the renderer back,
    // except that an edit growing the text past the maximum length keeps
    // only what fits of its new part, and the renderer is told.
    void UserEdit(std::u16string text, std::size_t selStart, std::size_t selLength);
    // The user moved the caret or the selection in the widget.
    void UserSelect(std::size_t selStart, std::size_t selLength);

    // Back deletes before the caret, Delete after it; a typed character
    // replaces the selection unless locked or the max length would be passed.
    void ApplyKeyDown(int keyCode, int shift) override;
    void ApplyCharacter(char16_t ch) override;

private:
    void ReplaceSelection(std::u16string_view with, bool notify);
    void SetTextAndCaret(std::u16string text, std::size_t caret, bool notify);

    std::u16string text_;
    std::size_t selStart_ = 0;
    std::size_t selLength_ = 0;
    std::size_t maxLength_ = 0;
    char16_t passwordChar_ = 0;
    bool multiLine_ = false;
    bool locked_ = false;
    TextAlignment alignment_ = TextAlignment::Left;
    platform::ImeMode imeMode_ = platform::ImeMode::NoControl;
};

// A combo box; item 0 is often a prompt ("Mode選択"). List style shows only
// items; the editable style also has free text of its own.
class ComboBox : public Control {
public:
    enum class Style { DropDownCombo = 0, DropDownList = 2 };
    ComboBox(Form& form, std::u16string name, Style style = Style::DropDownList, int index = -1);

    Style ComboStyle() const { return style_; }
    void AddItem(std::u16string item);
    void RemoveItem(int position);
    void Clear();
    int ListCount() const { return static_cast<int>(items_.size()); }
    // The item at `position`, empty out of range.
    std::u16string List(int position) const;
    const std::vector<std::u16string>& Items() const { return items_; }
    // -1: nothing selected.
    int ListIndex() const { return listIndex_; }
    // Code selects an item (-1 selects none; other out-of-range values are
    // ignored): Click when it changes; the text follows.
    void SetListIndex(int position);
    // The selected item's text, or the free text of the editable style.
    std::u16string Text() const;
    void SetText(std::u16string text);

    std::function<void()> onChange;  // free text changed (editable style)

    // The user picked an item in the list: selection, then Click.
    void UserSelectItem(int position);

private:
    Style style_;
    std::vector<std::u16string> items_;
    int listIndex_ = -1;
    std::u16string text_;
};

// A check box: 0 unticked, 1 ticked (2 greyed, only by code).
class CheckBox : public Control {
public:
    CheckBox(Form& form, std::u16string name, std::u16string caption = {}, int index = -1);
    const std::u16string& Caption() const { return caption_; }
    void SetCaption(std::u16string caption);
    int Value() const { return value_; }
    // Code sets the value: Click when it changes.
    void SetValue(int value);
    // The user's click: the tick flips, then Click.
    void DispatchClick() override;

private:
    std::u16string caption_;
    int value_ = 0;
};

// An option button; the buttons of one container form a group in which one
// at most is on.
class OptionButton : public Control {
public:
    OptionButton(Form& form, std::u16string name, std::u16string caption = {}, int index = -1);
    const std::u16string& Caption() const { return caption_; }
    void SetCaption(std::u16string caption);
    bool Value() const { return value_; }
    // True switches the others of the group off and fires Click here when
    // it was off; false just clears it.
    void SetValue(bool value);
    // The user's click: the button goes on (the others off), then Click.
    void DispatchClick() override;

private:
    std::u16string caption_;
    bool value_ = false;
};

class CommandButton : public Control {
public:
    CommandButton(Form& form, std::u16string name, std::u16string caption = {}, int index = -1);
    const std::u16string& Caption() const { return caption_; }
    void SetCaption(std::u16string caption);
    // Graphical style: the back colour is shown (standard buttons ignore it).
    bool Graphical() const { return graphical_; }
    void SetGraphical(bool graphical);

private:
    std::u16string caption_;
    bool graphical_ = false;
};

class Frame : public Control {
public:
    Frame(Form& form, std::u16string name, std::u16string caption = {}, int index = -1);
    const std::u16string& Caption() const { return caption_; }
    void SetCaption(std::u16string caption);

private:
    std::u16string caption_;
};

// A timer: ticks every Interval ms while enabled; interval 0 stops it. The
// counting is done by the shell (a real timer, or the headless clock).
class Timer : public Control {
public:
    Timer(Form& form, std::u16string name, int index = -1);
    ~Timer() override;
    // Milliseconds; setting it restarts the countdown.
    int Interval() const { return interval_; }
    void SetInterval(int ms);
    // Enabled, with an interval above 0, on a loaded form.
    bool Running() const;

    std::function<void()> onTimer;
    // A tick from the shell; ignored when the timer no longer runs.
    void DispatchTimer();

protected:
    void Changed(Property property) override;

private:
    int interval_ = 0;
};

// A menu item in the form's menu tree. "&" marks the access key, "-" is a
// separator line.
class MenuItem : public Control {
public:
    MenuItem(Form& form, std::u16string name, std::u16string caption, MenuItem* parentMenu = nullptr, int index = -1);
    const std::u16string& Caption() const { return caption_; }
    void SetCaption(std::u16string caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool IsSeparator() const { return caption_ == u"-"; }
    char16_t AccessKey() const { return AccessKeyOf(caption_); }
    std::u16string PlainCaption() const { return PlainCaptionOf(caption_); }
    MenuItem* ParentMenu() const { return parentMenu_; }
    // Click of an enabled, visible item whose menus are all enabled and visible.
    void DispatchClick() override;

private:
    std::u16string caption_;
    bool checked_ = false;
    MenuItem* parentMenu_;
};

// A status bar with panels, numbered from 1 as the design does.
class StatusBar : public Control {
public:
    struct Panel {
        std::u16string text;
        bool visible = true;
        int width = 1440;  // twips
        Color foreColor = kSystemButtonText;  // the bar's own text colour unless set
    };
    StatusBar(Form& form, std::u16string name, int panelCount = 1);
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    // Panel `number` (1-based); out of range gives an empty hidden panel.
    Panel PanelAt(int number) const;
    // Out-of-range numbers are ignored.
    void SetPanelText(int number, std::u16string text);
    void SetPanelVisible(int number, bool visible);
    void SetPanelWidth(int number, int width);
    // A panel's text colour, so a panel can warn apart from the others.
    void SetPanelForeColor(int number, Color color);
    void AddPanel(std::u16string text = {}, int width = 1440);

private:
    std::vector<Panel> panels_;
};

// A picture holder; the viewer keeps the clipboard picture in a hidden one.
class PictureBox : public Control {
public:
    PictureBox(Form& form, std::u16string name, int index = -1);
    const std::optional<platform::Picture>& Picture() const { return picture_; }
    void SetPicture(std::optional<platform::Picture> picture);

private:
    std::optional<platform::Picture> picture_;
};

enum class ShowMode { Modeless = 0, Modal = 1 };
// The window frame (the design's BorderStyle numbers): a tool window has a
// small caption and no minimise or maximise button.
enum class FormBorder { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3, FixedToolWindow = 4, SizableToolWindow = 5 };
enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };
// Why a form is asked to unload (the toolkit's QueryUnload codes).
enum class UnloadReason { CloseBox = 0, Code = 1, SystemShutdown = 2, TaskManager = 3, Owner = 5 };

// What a form's renderer must copy into its native window.
enum class FormProperty { Caption, Bounds, WindowState, TopMost, Visible, Colors, Menu, Border };

// A window. Derive, hold the controls as members and set the handlers in
// the constructor. Load runs the Load event once; Show loads first.
class Form : public TwipsBounds<Form> {
public:
    Form(platform::Shell& shell, std::u16string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    platform::Shell& Shell() const { return *shell_; }
    const std::u16string& Name() const { return name_; }

    const std::u16string& Caption() const { return caption_; }
    void SetCaption(std::u16string caption);
    // Outer position and size in twips.
    void Move(int left, int top, int width, int height);
    // Client area in twips (the layout rules use it); the shell reports it.
    int ScaleWidth() const { return scaleWidth_; }
    int ScaleHeight() const { return scaleHeight_; }
    // Frame and caption sizes, so the client area follows Move until a shell
    // reports the real one.
    void SetNonClientSize(int extraWidth, int extraHeight);
    platform::WindowState WindowState() const { return windowState_; }
    void SetWindowState(platform::WindowState state);
    bool TopMost() const { return topMost_; }
    void SetTopMost(bool topMost);
    // Key preview: the form sees every key before the control with focus.
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool preview) { keyPreview_ = preview; }
    Color BackColor() const { return backColor_; }
    void SetBackColor(Color color);
    FormBorder BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(FormBorder border);

    bool IsLoaded() const { return loaded_; }
    bool Visible() const { return visible_; }
    Form* Owner() const { return owner_; }
    // Loads the form (the shell creates its window, then Load) unless loaded.
    void Load();
    // Loads when needed and shows; a modal show returns once the form is
    // hidden or unloaded.
    void Show(ShowMode mode = ShowMode::Modeless, Form* owner = nullptr);
    void Hide();
    // QueryUnload (reason), Unload; false when a handler cancelled. Timers stop.
    bool Unload(UnloadReason reason = UnloadReason::Code);
    // Centres on the owner, or on the screen when there is none.
    void CenterOnOwner();

    // Every control in construction order, and the menu items under
    // `parentMenu` (nullptr: the menu bar) in order.
    const std::vector<Control*>& Controls() const { return controls_; }
    std::vector<MenuItem*> MenuChildren(const MenuItem* parentMenu) const;
    // The control by design name (and index), nullptr when there is none.
    Control* FindControl(std::u16string_view name, int index = -1) const;
    Control* ActiveControl() const { return active_; }

    // Decisions every shell takes from the model, so they are made once.
    // The control that Alt+`keyCode` presses: the first reachable command
    // button, check box or option button whose caption has that access key;
    // nullptr when none has.
    Control* AccessKeyTarget(int keyCode) const;
    // Where Tab (backwards: Shift+Tab) moves the focus from `from` (nullptr:
    // from no control): the next control in tab order, wrapping round, among
    // those that can take the focus and, when given, pass `focusable` (a
    // shell's own condition, such as having a native widget). nullptr when
    // none can. From no control forwards it is the first in tab order.
    Control* NextInTabOrder(const Control* from, bool backwards,
                            const std::function<bool(const Control&)>& focusable = nullptr) const;

    // Form events; unset handlers do nothing.
    std::function<void()> onLoad;
    std::function<void(bool& cancel, UnloadReason reason)> onQueryUnload;
    std::function<void(bool& cancel)> onUnload;
    std::function<void()> onResize;
    std::function<void()> onActivate;
    std::function<void(int& keyCode, int shift)> onKeyDown;
    std::function<void(int& keyCode, int shift)> onKeyUp;
    std::function<void(char16_t& keyAscii)> onKeyPress;
    std::function<void()> onDragOver;  // something is dragged over the window

    // Native input. `target` is the control with the focus (nullptr: the
    // form itself). KeyDown: form (with key preview), control, then the
    // control's own use; returns the key code left (0: swallowed).
    int DispatchKeyDown(Control* target, int keyCode, int shift);
    int DispatchKeyUp(Control* target, int keyCode, int shift);
    // KeyPress: form (with key preview), control (either may change or drop
    // the character), then the control applies it; returns what was applied.
    char16_t DispatchKeyPress(Control* target, char16_t ch);
    // The native focus moved to `control`: LostFocus, then GotFocus.
    void DispatchFocus(Control* control);
    // The close box or a close message: Unload with that reason.
    bool DispatchClose(UnloadReason reason = UnloadReason::CloseBox);
    // The system asks whether the session may end: QueryUnload with the
    // shutdown reason, nothing more; false when a handler cancelled.
    bool DispatchQueryEndSession();
    // The session ends (every program agreed): Unload without asking again;
    // a cancel is too late now.
    void DispatchEndSession();
    // The user moved or sized the window; Resize fires when the size changed.
    void DispatchBounds(int left, int top, int width, int height, int scaleWidth, int scaleHeight);
    void DispatchWindowState(platform::WindowState state);
    void DispatchActivate();
    void DispatchDragOver();

    // The renderer of the form's window.
    void SetObserver(std::function<void(FormProperty)> observer) { observer_ = std::move(observer); }

private:
    friend class Control;
    void Register(Control* control);
    void Unregister(Control* control);
    // Unload after the QueryUnload step.
    bool FinishUnload(bool mayCancel);
    void MoveFocus(Control* control, bool notifyRenderer);
    void NotifyForm(FormProperty property);

    platform::Shell* shell_;
    std::u16string name_;
    std::u16string caption_;
    int extraWidth_ = 0, extraHeight_ = 0;
    int scaleWidth_ = 4800, scaleHeight_ = 3600;
    platform::WindowState windowState_ = platform::WindowState::Normal;
    bool topMost_ = false;
    bool keyPreview_ = false;
    Color backColor_ = kSystemButtonFace;
    FormBorder borderStyle_ = FormBorder::Sizable;
    bool loaded_ = false;
    bool loading_ = false;
    bool visible_ = false;
    Form* owner_ = nullptr;
    std::vector<Control*> controls_;
    Control* active_ = nullptr;
    std::function<void(FormProperty)> observer_;
};

// A moment of the wall clock: the local date and time to the second, and
// the seconds since a fixed origin, so the difference of two moments is a
// duration that midnight or a change of the local time does not disturb.
struct WallTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
    std::int64_t seconds = 0;
};

// Screen size for placement checks.
struct ScreenInfo {
    int width = 0;   // twips
    int height = 0;  // twips
    int twipsPerPixelX = 15;
    int twipsPerPixelY = 15;
};

// What the forms need of the running toolkit. Each shell (headless, Qt,
// Win32) implements it; forms call it, features call the forms.
class Shell {
public:
    virtual ~Shell() = default;
    // A form is loading: create its native window and renderers (browser
    // engines included) before its Load event runs.
    virtual void CreateForm(Form& form) = 0;
    // Show the window; modal: run the toolkit until the form is hidden or
    // unloaded, with `owner` disabled meanwhile.
    virtual void ShowForm(Form& form, ShowMode mode, Form* owner) = 0;
    virtual void HideForm(Form& form) = 0;
    // The form unloaded: destroy its native window. Also called from the
    // form's destructor, when its controls are gone (Controls() is empty).
    virtual void DestroyForm(Form& form) = 0;
    // A timer's Enabled or Interval changed, or its form loaded or unloaded:
    // (re)start its countdown when it runs, stop it otherwise.
    virtual void TimerChanged(Timer& timer) = 0;
    // The timer goes away: forget it.
    virtual void TimerRemoved(Timer& timer) = 0;
    // Let pending events run (input, paints, timers that are due) and return.
    virtual void DoEvents() = 0;
    virtual ScreenInfo Screen() const = 0;
    // The wall clock that times shown to the user come from: the machine's
    // local clock (the headless shell keeps one on its virtual clock).
    virtual WallTime WallClock() const;
    // The window handle other programs (and our hook) know the form by; 0
    // while the form has no window.
    virtual WindowHandle WindowOf(const Form& form) const = 0;
    // End the program at once: no more events, no unload events.
    virtual void EndProgram() = 0;
};

}  // namespace platform
