// Renderers of the plain controls: label, text box, combo, check, option,
// command button, frame, status bar panels and the hidden picture holder.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>

#include "platform/qt/form_window.h"

namespace platform::qt {

namespace {

// Gives the horizontal part only; callers add the vertical flag that suits their widget.
Qt::Alignment ToQtAlignment(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Right: return Qt::AlignRight;
    case TextAlignment::Center: return Qt::AlignHCenter;
    case TextAlignment::Left: break;
    }
    return Qt::AlignLeft;
}

class LabelRenderer : public Renderer {
public:
    LabelRenderer(Label& label, QWidget* parent, FormWindow& window)
        : Renderer(label, new QLabel(parent), window), label_(label), widget_(static_cast<QLabel*>(Widget())) {
        // Without this QLabel guesses the format, and a caption that looks like markup would be
        // shown as rich text.
        widget_->setTextFormat(Qt::PlainText);
        widget_->setWordWrap(true);
        widget_->setAutoFillBackground(true);
    }

protected:
    void ApplyContent() override {
        widget_->setText(ToQString(label_.Caption()));
        widget_->setAlignment(ToQtAlignment(label_.Alignment()) | Qt::AlignTop);
        widget_->setFrameStyle(label_.SingleBorder() ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    }

private:
    Label& label_;
    QLabel* widget_;
};

// Single-line boxes are line edits, multi-line ones plain-text edits. The
// model edits the text on the keys the shell dispatched; the widget reports
// only what it did by itself (caret moves, paste, input-method commits).
class TextBoxRenderer : public Renderer {
public:
    // MultiLine() is read once, here, to choose the widget. After the two casts exactly one of
    // line_ and plain_ is non-null, and the other methods branch on line_ alone.
    TextBoxRenderer(TextBox& box, QWidget* parent, FormWindow& window)
        : Renderer(box, box.MultiLine() ? static_cast<QWidget*>(new QPlainTextEdit(parent)) : new QLineEdit(parent), window),
          box_(box),
          line_(qobject_cast<QLineEdit*>(Widget())),
          plain_(qobject_cast<QPlainTextEdit*>(Widget())) {
        if (line_ != nullptr) {
            line_->setFrame(true);
            // textEdited comes for the user's changes but not for setText(), so the program's own
            // writes do not return as edits by this path.
            QObject::connect(line_, &QLineEdit::textEdited, Context(), [this] { ReportEdit(); });
            QObject::connect(line_, &QLineEdit::cursorPositionChanged, Context(), [this] { ReportSelection(); });
            QObject::connect(line_, &QLineEdit::selectionChanged, Context(), [this] { ReportSelection(); });
        } else {
            // The plain-text edit has no signal for user edits alone: textChanged also follows
            // setPlainText(), so ReportEdit has to sort out the changes that are no news to the
            // model.
            QObject::connect(plain_, &QPlainTextEdit::textChanged, Context(), [this] { ReportEdit(); });
            QObject::connect(plain_, &QPlainTextEdit::cursorPositionChanged, Context(), [this] { ReportSelection(); });
            QObject::connect(plain_, &QPlainTextEdit::selectionChanged, Context(), [this] { ReportSelection(); });
        }
    }

protected:
    void ApplyContent() override {
        const QString text = ToQString(box_.Text());
        if (line_ != nullptr) {
            // setText() moves the caret to the end and drops the undo history, even for the same
            // text, so it is called only for a real difference.
            if (line_->text() != text) line_->setText(text);
            line_->setAlignment(ToQtAlignment(box_.Alignment()) | Qt::AlignVCenter);
            line_->setReadOnly(box_.Locked());
            // Only whether a password character is set matters here; the character drawn is the
            // widget's own.
            line_->setEchoMode(box_.PasswordChar() != 0 ? QLineEdit::Password : QLineEdit::Normal);
            // "Input method off": the field takes direct typing only.
            const ImeMode ime = box_.ImeMode();
            line_->setAttribute(Qt::WA_InputMethodEnabled, ime != ImeMode::Off && ime != ImeMode::Disable && ime != ImeMode::Alpha);
            // The selection is set after the text, because its offsets refer to the new text and
            // setText() would undo it.
            const int start = static_cast<int>(box_.SelStart());
            const int length = static_cast<int>(box_.SelLength());
            if (length > 0) {
                line_->setSelection(start, length);
            } else {
                line_->setCursorPosition(start);
            }
        } else {
            // Both sides are compared with single-character line ends. Against the model's raw
            // text, any box with a line break would look changed each time and lose its caret and
            // undo history.
            if (plain_->toPlainText() != ModelPlainText()) plain_->setPlainText(ModelPlainText());
            plain_->setReadOnly(box_.Locked());
            QTextCursor cursor = plain_->textCursor();
            // The first call puts anchor and caret at the start; the second moves the caret alone,
            // which selects the text between. With a length of 0 both land on the same place and
            // nothing is selected.
            cursor.setPosition(WidgetPosition(box_.SelStart()));
            cursor.setPosition(WidgetPosition(box_.SelStart() + box_.SelLength()), QTextCursor::KeepAnchor);
            plain_->setTextCursor(cursor);
        }
    }

private:
    // The model keeps "\r\n" line ends; the widget has one character for them.
    QString ModelPlainText() const { return ToQString(box_.Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
    // Turns a model offset into a widget offset by not counting the "\r" of a pair. In "a\r\nb"
    // the "b" is at 3 in the model and at 2 in the widget. An offset between "\r" and "\n" gives
    // 1, the end of the line, and one past the text gives the widget's full length.
    int WidgetPosition(std::size_t modelPosition) const {
        const std::u16string& text = box_.Text();
        int position = 0;
        for (std::size_t i = 0; i < modelPosition && i < text.size(); ++i) {
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
            ++position;
        }
        return position;
    }
    // The way back from WidgetPosition: each widget character steps over one model character, or
    // over two at a "\r\n". In "a\r\nb" widget offset 2 gives 3. The result does not fall inside a
    // pair, and it stops at the end of the text.
    std::size_t ModelPosition(int widgetPosition) const {
        const std::u16string& text = box_.Text();
        std::size_t i = 0;
        for (int position = 0; position < widgetPosition && i < text.size(); ++position) {
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            ++i;
        }
        return i;
    }

    void ReportEdit() {
        if (syncing_ || !Live()) return;
        if (line_ != nullptr) {
            // With a selection the caret may be at either end of it, so the start is taken from
            // the selection itself.
            const int start = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
            const int length = line_->hasSelectedText() ? static_cast<int>(line_->selectedText().size()) : 0;
            box_.UserEdit(FromQString(line_->text()), static_cast<std::size_t>(start), static_cast<std::size_t>(length));
        } else {
            const QString text = plain_->toPlainText();
            // textChanged also comes when only formatting changed or when the model's text was
            // just written into the widget; equal text is not an edit.
            if (text == ModelPlainText()) return;
            QString model = text;
            model.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            // ModelPosition counts through the model's text, so the new text must be handed over
            // before the caret can be translated. The zeros stand in until ReportSelection, which
            // tests Live() again, sends the real place.
            box_.UserEdit(FromQString(model), 0, 0);
            ReportSelection();
        }
    }

    // Both the caret signal and the selection signal lead here, so one user action can report the
    // same selection twice.
    void ReportSelection() {
        if (syncing_ || !Live()) return;
        if (line_ != nullptr) {
            if (line_->hasSelectedText()) {
                box_.UserSelect(static_cast<std::size_t>(line_->selectionStart()), static_cast<std::size_t>(line_->selectedText().size()));
            } else {
                box_.UserSelect(static_cast<std::size_t>(line_->cursorPosition()), 0);
            }
        } else {
            const QTextCursor cursor = plain_->textCursor();
            const std::size_t start = ModelPosition(cursor.selectionStart());
            // The length is the difference of two translated ends, so a line break counts as two
            // characters. In "a\r\nb", selecting just the break is 1 to 2 in the widget and gives
            // start 1, length 2. Without a selection both ends are equal and the length is 0.
            box_.UserSelect(start, ModelPosition(cursor.selectionEnd()) - start);
        }
    }

    TextBox& box_;
    QLineEdit* line_;
    QPlainTextEdit* plain_;
};

class ComboRenderer : public Renderer {
public:
    ComboRenderer(ComboBox& combo, QWidget* parent, FormWindow& window)
        : Renderer(combo, new QComboBox(parent), window), combo_(combo), widget_(static_cast<QComboBox*>(Widget())) {
        widget_->setEditable(combo.ComboStyle() == ComboBox::Style::DropDownCombo);
        // By default Enter in the edit field would add the typed text to the widget's list, which
        // would then differ from the model's items.
        widget_->setInsertPolicy(QComboBox::NoInsert);
        QObject::connect(widget_, &QComboBox::currentIndexChanged, Context(), [this](int index) {
            // This signal also comes when code fills the list or sets the index, hence the
            // syncing_ test. A negative index means that no item is current, which is not a choice
            // to report.
            if (syncing_ || !Live() || index < 0) return;
            combo_.UserSelectItem(index);
        });
        if (widget_->isEditable()) {
            QObject::connect(widget_, &QComboBox::editTextChanged, Context(), [this](const QString& text) {
                if (syncing_ || !Live()) return;
                // The flag is up while the model takes the text, so signals that its answer may
                // raise in this widget are not reported as further user input.
                syncing_ = true;
                combo_.SetText(FromQString(text));
                syncing_ = false;
            });
        }
    }

protected:
    void ApplyContent() override {
        QStringList items;
        for (const std::u16string& item : combo_.Items()) items << ToQString(item);
        QStringList shown;
        for (int i = 0; i < widget_->count(); ++i) shown << widget_->itemText(i);
        // The list is rebuilt only when it differs, since clear() also loses the current item.
        if (shown != items) {
            widget_->clear();
            widget_->addItems(items);
        }
        // Set after filling, because adding items to an empty combo makes the first one current by
        // itself.
        widget_->setCurrentIndex(combo_.ListIndex());
        // Comes last, because choosing an item puts its text in the edit field. Equal text is left
        // alone, so the caret stays where the user is typing.
        if (widget_->isEditable() && widget_->currentText() != ToQString(combo_.Text())) widget_->setEditText(ToQString(combo_.Text()));
    }

private:
    ComboBox& combo_;
    QComboBox* widget_;
};

class CheckRenderer : public Renderer {
public:
    CheckRenderer(CheckBox& check, QWidget* parent, FormWindow& window)
        : Renderer(check, new QCheckBox(parent), window), check_(check), widget_(static_cast<QCheckBox*>(Widget())) {
        // clicked comes from a click or key press, not from setCheckState(), so this handler needs
        // no syncing_ test.
        QObject::connect(widget_, &QCheckBox::clicked, Context(), [this] {
            if (!Live()) return;
            check_.DispatchClick();
            // Live() is asked again because the click handler that just ran may have ended the
            // window.
            if (Live()) Update(Property::Value);  // the model's value, not Qt's toggle
        });
    }

protected:
    void ApplyContent() override {
        widget_->setText(ToQString(check_.Caption()));
        // The third state is allowed only while the model holds 2; otherwise Qt would step through
        // it on the user's clicks. Value 1 is checked, 2 partly checked, and anything else
        // unchecked.
        widget_->setTristate(check_.Value() == 2);
        widget_->setCheckState(check_.Value() == 1 ? Qt::Checked : check_.Value() == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    }

private:
    CheckBox& check_;
    QCheckBox* widget_;
};

class OptionRenderer : public Renderer {
public:
    OptionRenderer(OptionButton& option, QWidget* parent, FormWindow& window)
        : Renderer(option, new QRadioButton(parent), window), option_(option), widget_(static_cast<QRadioButton*>(Widget())) {
        widget_->setAutoExclusive(false);  // the model keeps the group
        QObject::connect(widget_, &QRadioButton::clicked, Context(), [this] {
            if (!Live()) return;
            option_.DispatchClick();
            // Without auto-exclusion a click on a chosen option would switch it off in Qt; this
            // puts the model's value back.
            if (Live()) Update(Property::Value);
        });
    }

protected:
    void ApplyContent() override {
        widget_->setText(ToQString(option_.Caption()));
        // Clearing works only because auto-exclusion is off: Qt refuses to uncheck the chosen
        // button of an exclusive group.
        widget_->setChecked(option_.Value());
    }

private:
    OptionButton& option_;
    QRadioButton* widget_;
};

class ButtonRenderer : public Renderer {
public:
    ButtonRenderer(CommandButton& button, QWidget* parent, FormWindow& window)
        : Renderer(button, new QPushButton(parent), window), button_(button), widget_(static_cast<QPushButton*>(Widget())) {
        // In a dialog, Qt makes push buttons answer Enter by themselves; this turns that off.
        widget_->setAutoDefault(false);
        QObject::connect(widget_, &QPushButton::clicked, Context(), [this] {
            // No update follows, unlike for check boxes and options, since a plain push button has
            // no checked state that Qt could have toggled.
            if (Live()) button_.DispatchClick();
        });
    }

protected:
    void ApplyContent() override { widget_->setText(ToQString(button_.Caption())); }
    void ApplyColors() override {
        // Only the graphical style shows its back colour, as on the original toolkit.
        if (button_.Graphical()) {
            widget_->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid #808080; }")
                                       .arg(ColorName(button_.BackColor()), ColorName(button_.ForeColor())));
        } else {
            // An empty sheet gives the drawing back to the platform's style, also after the button
            // was graphical before.
            widget_->setStyleSheet(QString());
        }
    }

private:
    CommandButton& button_;
    QPushButton* widget_;
};

class FrameRenderer : public Renderer {
public:
    FrameRenderer(Frame& frame, QWidget* parent, FormWindow& window)
        : Renderer(frame, new QGroupBox(parent), window), frame_(frame), widget_(static_cast<QGroupBox*>(Widget())) {
        widget_->setAutoFillBackground(true);
    }

protected:
    void ApplyContent() override { widget_->setTitle(ToQString(frame_.Caption())); }
    void ApplyColors() override {
        // The sheet set below replaces the widget's earlier one, so it carries both colours each
        // time. Its rules name QGroupBox, because a style sheet also reaches child widgets and an
        // unnamed rule would recolour the controls inside.
        Renderer::ApplyColors();
        // The style sheet carries the caption colour, which styles draw from their own palette otherwise.
        widget_->setStyleSheet(QStringLiteral("QGroupBox { background-color: %1; } QGroupBox::title { color: %2; }")
                                   .arg(ColorName(frame_.BackColor()), ColorName(frame_.ForeColor())));
    }

private:
    Frame& frame_;
    QGroupBox* widget_;
};

// The panels, numbered from 1; the first one takes the room that is left.
class StatusBarRenderer : public Renderer {
public:
    // The layout made here belongs to widget_, and ApplyContent casts it back to QHBoxLayout, so
    // the two must change together.
    StatusBarRenderer(StatusBar& bar, QWidget* parent, FormWindow& window)
        : Renderer(bar, new QFrame(parent), window), bar_(bar), widget_(static_cast<QFrame*>(Widget())) {
        widget_->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QHBoxLayout(widget_);
        layout->setContentsMargins(2, 1, 2, 1);
        layout->setSpacing(2);
    }

    void Update(Property property) override {
        // The bar's place depends on the window's docking, so a change of bounds is handed to the
        // window, which lays out its docked controls, rather than to the base class.
        if (property == Property::Bounds) {
            window_.LayoutDocked();
            return;
        }
        Renderer::Update(property);
    }

protected:
    void ApplyContent() override {
        auto* layout = static_cast<QHBoxLayout*>(widget_->layout());
        // Labels are added as the model grows and are not removed when it shrinks; the surplus is
        // hidden below. widget_ is their Qt parent and deletes them, so panels_ holds plain
        // pointers.
        while (static_cast<int>(panels_.size()) < bar_.PanelCount()) {
            auto* panel = new QLabel(widget_);
            panel->setFrameShape(QFrame::Panel);
            panel->setFrameShadow(QFrame::Sunken);
            panel->setTextFormat(Qt::PlainText);
            // The stretch of 1 gives the first panel the spare width; the others have 0 and keep
            // their fixed widths.
            layout->addWidget(panel, panels_.empty() ? 1 : 0);
            panels_.push_back(panel);
        }
        for (int number = 1; number <= static_cast<int>(panels_.size()); ++number) {
            QLabel* panel = panels_[static_cast<std::size_t>(number - 1)];
            const StatusBar::Panel model = bar_.PanelAt(number);
            panel->setText(ToQString(model.text));
            // A panel of its own colour says so; the others keep the bar's.
            panel->setStyleSheet(model.foreColor == kSystemButtonText ? QString()
                                                                       : QStringLiteral("QLabel { color: %1; }").arg(ColorName(model.foreColor)));
            panel->setVisible(number <= bar_.PanelCount() && model.visible);
            const int width = window_.Scale().ToPixelsX(model.width);
            if (number == 1) {
                // The first panel's width is just a lower limit, capped so that a wide panel does
                // not force the bar wide: 350 pixels ask for at least 200, and 120 for 120.
                panel->setMinimumWidth(std::min(width, 200));
            } else {
                panel->setFixedWidth(width);
            }
        }
    }

private:
    StatusBar& bar_;
    QFrame* widget_;
    std::vector<QLabel*> panels_;
};

class PictureRenderer : public Renderer {
public:
    PictureRenderer(PictureBox& picture, QWidget* parent, FormWindow& window)
        : Renderer(picture, new QLabel(parent), window), picture_(picture), widget_(static_cast<QLabel*>(Widget())) {}

protected:
    void ApplyContent() override {
        const auto& picture = picture_.Picture();
        // The pixel count must match the size exactly, or the loops below would read past the end.
        // The product is taken in size_t, since 50000 by 50000 is 2,500,000,000 and does not fit
        // an int. Otherwise the label is cleared, so that no earlier picture stays.
        if (!picture || picture->width <= 0 || picture->height <= 0 ||
            picture->pixels.size() != static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height)) {
            widget_->clear();
            return;
        }
        QImage image(picture->width, picture->height, QImage::Format_RGB32);
        for (int y = 0; y < picture->height; ++y) {
            // scanLine() gives the start of each row, so the code need not know how QImage lays
            // rows out in memory.
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < picture->width; ++x) {
                // The source is stored row by row from the top: at width 4, x 1 and y 2 are index
                // 9. Format_RGB32 wants its top byte set, so 0x00123456 is stored as 0xFF123456.
                line[x] = 0xFF000000u | picture->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture->width) + static_cast<std::size_t>(x)];
            }
        }
        widget_->setPixmap(QPixmap::fromImage(image));
    }

private:
    PictureBox& picture_;
    QLabel* widget_;
};

}  // namespace

// The casts are unchecked, so Kind() must match the control's real class. A new kind needs its
// case here; without one it ends in the null at the bottom.
std::unique_ptr<Renderer> MakeRenderer(Control& control, QWidget* parent, FormWindow& window) {
    switch (control.Kind()) {
    case ControlKind::Label: return std::make_unique<LabelRenderer>(static_cast<Label&>(control), parent, window);
    case ControlKind::TextBox: return std::make_unique<TextBoxRenderer>(static_cast<TextBox&>(control), parent, window);
    case ControlKind::ComboBox: return std::make_unique<ComboRenderer>(static_cast<ComboBox&>(control), parent, window);
    case ControlKind::CheckBox: return std::make_unique<CheckRenderer>(static_cast<CheckBox&>(control), parent, window);
    case ControlKind::OptionButton: return std::make_unique<OptionRenderer>(static_cast<OptionButton&>(control), parent, window);
    case ControlKind::CommandButton: return std::make_unique<ButtonRenderer>(static_cast<CommandButton&>(control), parent, window);
    case ControlKind::Frame: return std::make_unique<FrameRenderer>(static_cast<Frame&>(control), parent, window);
    case ControlKind::StatusBar: return std::make_unique<StatusBarRenderer>(static_cast<StatusBar&>(control), parent, window);
    case ControlKind::PictureBox: return std::make_unique<PictureRenderer>(static_cast<PictureBox&>(control), parent, window);
    case ControlKind::Grid: return MakeGridRenderer(control, parent, window);
    case ControlKind::Browser: return MakeBrowserRenderer(control, parent, window);
    // These two kinds get no renderer from this function, so callers must be ready for a null
    // result.
    case ControlKind::Timer:
    case ControlKind::MenuItem: break;
    }
    return nullptr;
}

}  // namespace platform::qt
