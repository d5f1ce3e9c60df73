/*
 * Builds a ready-laid-out form whose controls attach to it as they are constructed and are public,
 * so tests can set handlers and values directly. The constructor then sets positions in twips and
 * fills the grid's header row. Tests count on this layout and on the order of creation.
 */
#pragma once

// A small form with one control of each kind the renderer tests drive.

#include "platform/forms.h"
#include "platform/grid.h"

namespace qt_test {

class SampleForm : public platform::Form {
public:
    explicit SampleForm(platform::Shell& shell)
        : Form(shell, u"frmSample"),
          Text1(*this, u"Text1"),
          Text2(*this, u"Text2"),
          Check1(*this, u"Check1", u"音(&S)"),
          Option0(*this, u"Option1", u"JA", 0),
          Option1(*this, u"Option1", u"EN", 1),
          Grid1(*this, u"Grid1", 6, 3),
          Status1(*this, u"StatusBar1", 3),
          Timer1(*this, u"Timer1"),
          mnuFile(*this, u"mnuFile", u"ファイル(&F)"),
          mnuOpen(*this, u"mnuOpen", u"開く(&O)", &mnuFile),
          mnuLine(*this, u"mnuLine", u"-", &mnuFile),
          mnuSecret(*this, u"mnuSecret", u"隠し(&H)", &mnuFile) {
        SetCaption(u"Sample");
        Move(0, 0, 9000, 7000);
        Text1.Move(120, 120, 3000, 330);
        Text2.SetMultiLine(true);
        Text2.Move(120, 3700, 3000, 900);
        Check1.Move(3300, 120, 1500, 330);
        Option0.Move(4900, 120, 900, 330);
        Option1.Move(5900, 120, 900, 330);
        Grid1.Move(120, 600, 7000, 3000);
        Grid1.SetFixedCols(0);
        for (int col = 0; col < 3; ++col) Grid1.SetTextMatrix(0, col, u"H" + std::u16string(1, static_cast<char16_t>(u'0' + col)));
    }

    platform::TextBox Text1;
    platform::TextBox Text2;  // multi-line
    platform::CheckBox Check1;
    // Both option buttons carry the model name "Option1" and differ by index, 0 and 1, as members
    // of one control array.
    platform::OptionButton Option0;
    platform::OptionButton Option1;
    platform::Grid Grid1;
    platform::StatusBar Status1;
    platform::Timer Timer1;
    // Must stay declared before the three items below: members are constructed in declaration
    // order, and those items take its address as their parent.
    platform::MenuItem mnuFile;
    platform::MenuItem mnuOpen;
    platform::MenuItem mnuLine;
    platform::MenuItem mnuSecret;
};

}  // namespace qt_test
