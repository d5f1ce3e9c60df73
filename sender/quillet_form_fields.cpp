#include "common/text.h"
#include "sender/field_rules.h"
#include "sender/posting/spot_poster.h"
#include "sender/quillet_form.h"
#include "sender/sender_state.h"
#include "sender/settings_keys.h"
#include "sender/site_password.h"

namespace sender {

void QuilletForm::WireFieldEntry() {
    SenderState& state = c_.state;
    // Each field's key rule, then the typing mode; Enter moves on.
    const auto keyRule = [this, &state](platform::TextBox& box, FieldKind kind, platform::Control& next) {
        box.onKeyPress = [this, &state, &box, kind, &next](char16_t& keyAscii) {
            if (keyAscii == u'\r') {
                keyAscii = 0;
                next.SetFocus();
                return;
            }
            const bool keepCase = kind == FieldKind::OwnLocation && OwnLocationKeepsCase(state.targetMode);
            keyAscii = FieldKeyRule(kind, keyAscii, keepCase);
            if (keyAscii != 0) TypeOver(box, keyAscii);
        };
    };
    Text1.onKeyPress = [this](char16_t& keyAscii) { Text1_KeyPress(keyAscii); };
    keyRule(Text2, FieldKind::Call, Text3);
    keyRule(Text3, FieldKind::Code, Text4);
    keyRule(Text4, FieldKind::Remarks, Text1);
    keyRule(Text5, FieldKind::OwnCall, Text8);
    keyRule(Text8, FieldKind::OwnLocation, Text5);
    keyRule(Text6, FieldKind::Password, Text5);

    Text5.onChange = [this] { Text5_Change(); };
    Text8.onChange = [this] { Text8_Change(); };
    Text6.onChange = [this] { Text6_Change(); };
    Text4.onChange = [this] { Text4_Change(); };

    // A label click empties its field and puts the caret there.
    Label1.onClick = [this, &state] {
        Text1.SetText(u"");
        Text1.SetFocus();
        state.frequencyLock = false;
    };
    Label2.onClick = [this] {
        Text2.SetText(u"");
        Text2.SetFocus();
    };
    Label3.onClick = [this] {
        Text3.SetText(u"");
        Text3.SetFocus();
    };
    Label4.onClick = [this] {
        Text4.SetText(u"");
        Text4.SetFocus();
    };
    Combo2.onClick = [this, &state] { state.styleCode = std::max(0, Combo2.ListIndex()); };
    Combo3.onClick = [this] { Combo3_Click(); };
    Check1.onClick = [this] { Check1_Click(); };
}

void QuilletForm::TypeOver(platform::TextBox& box, char16_t keyAscii) {
    // Overwrite: the typed character replaces the one after the caret.
    // Backspace removes the character before the caret in both modes.
    if (c_.state.insertMode || keyAscii == u'\b' || box.SelLength() != 0) return;
    if (box.SelStart() < box.Text().size()) box.SetSelLength(1);
}

void QuilletForm::Text1_KeyPress(char16_t& keyAscii) {
    SenderState& state = c_.state;
    if (keyAscii == u'\r') {
        keyAscii = 0;
        state.frequencyLock = true;
        Text2.SetFocus();
        return;
    }
    keyAscii = FieldKeyRule(FieldKind::Frequency, keyAscii);
    // A typed frequency is the user's: Meron leaves it alone until it is
    // cleared or a key the field refuses is pressed.
    state.frequencyLock = keyAscii != 0;
    if (keyAscii != 0) TypeOver(Text1, keyAscii);
}

void QuilletForm::DisableWriteAndDelete() {
    Command1.SetEnabled(false);
    Command3.SetEnabled(false);
}

void QuilletForm::Text5_Change() {
    SenderState& state = c_.state;
    state.ownCall = common::Trim(Text5.Text());
    if (state.ownCall.empty()) {
        DisableWriteAndDelete();
    } else if (state.loadedFlag) {
        c_.settings.WriteSetting(keys::kMyInfo, keys::kMyCall, state.ownCall);
    }
}

void QuilletForm::Text8_Change() {
    SenderState& state = c_.state;
    // Target "1" keeps the relay password there, never the location.
    if (state.targetMode.IsRelay()) return;
    state.ownLocation = common::Trim(Text8.Text());
    if (state.ownLocation.empty()) {
        DisableWriteAndDelete();
    } else if (state.loadedFlag && !state.targetMode.Is(u"10")) {
        c_.settings.WriteSetting(keys::kMyInfo, keys::kMyQTH, state.ownLocation);
    }
}

void QuilletForm::Text6_Change() {
    SenderState& state = c_.state;
    if (!state.targetMode.IsSite()) return;
    const std::u16string password = common::Trim(Text6.Text());
    if (password.empty() && !Text6.Text().empty()) {
        // Blanks only: the field is emptied, and that change runs this rule.
        Text6.SetText(u"");
        return;
    }
    state.password = password;
    if (password.empty()) DisableWriteAndDelete();
    if (!state.loadedFlag) return;
    // Without a store the password still posts until the program ends; the
    // user hears so once, or he would expect it back at the next start.
    if (!c_.password.Save(password) && !state.passwordSessionOnlyTold) {
        state.passwordSessionOnlyTold = true;
        c_.dialogs.ShowMessage({std::u16string(kPasswordSessionOnlyText), std::u16string(posting::kMessageTitle),
                                platform::MessageButtons::Ok, platform::MessageIcon::None, this});
    }
    if (!password.empty()) Command1.SetEnabled(true);
}

void QuilletForm::Text4_Change() {
    const bool over = Text4.Text().size() >= RemarksColourLimit(c_.state.targetMode);
    Text4.SetForeColor(over ? kOverLimitColor : platform::kSystemWindowText);
}

void QuilletForm::Combo3_Click() { c_.state.modeCode = ModeCodeOfIndex(Combo3.ListIndex()); }

void QuilletForm::Check1_Click() {
    c_.settings.WriteSetting(keys::kMyInfo, keys::kMichiConv, common::ToText(Check1.Value()));
    c_.state.roadsideConversion = Check1.Value() == 1;
}

void QuilletForm::Command2_Click() {
    SenderState& state = c_.state;
    for (platform::TextBox* box : {&Text1, &Text2, &Text3, &Text4}) box->SetText(u"");
    Combo2.SetListIndex(0);
    Combo3.SetListIndex(0);
    state.styleCode = 0;
    state.modeCode = 0;
    Text1.SetFocus();
    state.frequencyLock = false;
}

}  // namespace sender
