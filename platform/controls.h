#pragma once

// The kinds of control a form holds, each a model with its design
// properties and events: labels, text boxes, combo boxes, check and option
// buttons, command buttons, frames, timers, menu items, status bars and
// picture holders. (The grid and the browser have their own headers.)

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/control.h"
#include "platform/picture.h"

namespace platform {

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

}  // namespace platform
