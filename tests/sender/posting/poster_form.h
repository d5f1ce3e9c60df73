#pragma once

// The part of the sender's window the poster works: the write and delete
// buttons and the reset timer, with their design captions.

#include "platform/forms.h"
#include "sender/posting/spot_poster.h"

namespace posting_test {

class PosterForm : public platform::Form {
public:
    explicit PosterForm(platform::Shell& shell) : Form(shell, u"QuilletForm") {
        SetCaption(u"Quillet for Zelk/Tolp");
        Command1.SetGraphical(true);
        Command3.SetGraphical(true);
        Command3.SetEnabled(false);
        Command1.Move(8000, 120, 2200, 500);
        Command3.Move(8000, 700, 2200, 500);
        Timer1.SetEnabled(false);
    }

    platform::CommandButton Command1{*this, u"Command1", std::u16string(sender::posting::kWriteCaption)};
    platform::CommandButton Command3{*this, u"Command3", std::u16string(sender::posting::kDeleteCaption)};
    platform::Timer Timer1{*this, u"Timer1"};

    sender::posting::PostingControls Controls() { return {*this, Command1, Command3, Timer1}; }
};

// A spot as an operator types it for the site.
inline sender::posting::SpotInput SiteSpot() {
    sender::posting::SpotInput in;
    in.frequency = u"7.05";
    in.call = u"JA2XYZ";
    in.code = u"1001";
    in.remarks = u"cq test";
    in.ownCallField = u"JA1ZLK";
    in.ownLocation = u"100110";
    in.password = u"orvane-pw";
    in.ownCall = u"JA1ZLK";
    in.styleCode = 5;
    in.modeCode = 2;
    return in;
}

}  // namespace posting_test
