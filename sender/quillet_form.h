#pragma once

#include <string>
#include <string_view>

#include "common/deployment.h"
#include "peers/logbook/logbook_access.h"
#include "common/settings_store.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/forms.h"
#include "platform/window_services.h"

namespace sender {

class LogbookReceiver;
class RigImport;
class SenderDiagnostics;
class SitePassword;
class SpotPosting;
struct SenderState;

// The start-up error, shown before the window closes again.
inline constexpr std::u16string_view kStartErrorText = u"エラーの為、起動出来ません";
// The typing-mode indicator's two texts.
inline constexpr std::u16string_view kOverwriteText = u"上書き";
inline constexpr std::u16string_view kInsertText = u"挿入";
// Text colours of the remarks field and of the own fields.
inline constexpr platform::Color kOverLimitColor = platform::RgbColor(0xFF, 0, 0);
inline constexpr platform::Color kOwnFieldColor = platform::RgbColor(0xFF, 0, 0);
inline constexpr platform::Color kSenderBackColor = platform::RgbColor(0xC0, 0xFF, 0xC0);
// The client area the window is designed for, in twips.
inline constexpr int kSenderClientWidth = 10455;
inline constexpr int kSenderClientHeight = 2190;

// The sender's one window: the spot fields, the lists, the buttons and the
// own call, location and password, all inside Frame1.
class QuilletForm : public platform::Form {
public:
    // What the window hands its events to. The logbook receiver, the
    // diagnostics and the rig import are built on the window's controls, so
    // they come into being after it: the window keeps the references and
    // calls them from its events only, never while it is being built.
    struct Collaborators {
        platform::Shell& shell;
        platform::WindowServices& windows;
        platform::Dialogs& dialogs;
        platform::Environment& environment;
        const common::BuildVersion& version;
        common::SettingsStore& settings;
        SenderState& state;
        // The running logbook, found at the start.
        peers::logbook::LogbookState& logbook;
        SitePassword& password;
        // The write and delete buttons, the relay password, the button timer.
        SpotPosting& posting;
        LogbookReceiver& receiver;
        SenderDiagnostics& diagnostics;
        RigImport& rig;
    };
    explicit QuilletForm(Collaborators collaborators);

    platform::Frame Frame1;
    platform::Label Label1;
    platform::TextBox Text1;  // frequency
    platform::Label Label2;
    platform::TextBox Text2;  // call sign heard
    platform::Label Label3;
    platform::TextBox Text3;  // location code
    platform::Label Label4;
    platform::TextBox Text4;  // remarks
    platform::ComboBox Combo3;  // mode list
    platform::ComboBox Combo2;  // operating style list
    platform::CommandButton Command4;  // import from the logbook
    platform::CommandButton Command2;  // clear
    platform::CommandButton Command1;  // write
    platform::CommandButton Command3;  // delete
    platform::CheckBox Check1;         // roadside-station conversion
    platform::Label Label6;
    platform::TextBox Text5;  // own call sign
    platform::Label Label7;
    platform::TextBox Text8;  // own location, relay password or posting key
    platform::Frame Frame2;
    platform::TextBox Text6;  // site posting password
    platform::Label Label5;   // typing-mode indicator
    platform::Timer Timer1;   // button reset after a post or delete
    platform::CommandButton Command5;  // the radio's frequency and mode (rig daemon)
    platform::Timer Timer2;            // hands the rig daemon's answer to the window

    // Field set-up of one target (the start-up runs it once).
    void ConfigureForTarget();
    // The clear button's work (also Alt+C).
    void Command2_Click();
    // Normal close: settings written, the window goes and the program ends.
    void CloseNormally();
    // Ctrl+Alt+Z: the placement written, the program ends at once.
    void EmergencyExit();

private:
    void Form_Load();
    bool RunStartUp();
    void Form_Unload();
    void Form_KeyDown(int& keyCode, int shift);
    void ToggleInsertMode();
    void FillLists();
    void PlaceWindow();
    void WritePlacement();
    void RemoveMessageHookAndCancel();

    // Field entry: key rules, change rules, label and list clicks.
    void WireFieldEntry();
    void TypeOver(platform::TextBox& box, char16_t keyAscii);
    void Text1_KeyPress(char16_t& keyAscii);
    void Text5_Change();
    void Text8_Change();
    void Text6_Change();
    void Text4_Change();
    void Combo3_Click();
    void Check1_Click();
    void DisableWriteAndDelete();

    Collaborators c_;
};

}  // namespace sender
