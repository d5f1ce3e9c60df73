#pragma once

// The base of every control model: the properties all controls share
// (visibility, colours, font, bounds in twips, tab order), the common events,
// and the renderer hook through which a shell follows the model. Each
// control registers itself with its form when it is constructed, so a shell
// can enumerate and render them.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/keys.h"

namespace platform {

class Form;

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

}  // namespace platform
