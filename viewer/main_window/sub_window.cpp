#include "viewer/main_window/sub_window.h"

#include "common/text.h"
#include "common/window_placement.h"
#include "viewer/settings_keys.h"

namespace viewer {

namespace {

constexpr int kDesignedLeft = 165;
constexpr int kDesignedTop = 735;
constexpr int kDesignedWidth = 7065;
constexpr int kDesignedHeight = 4680;
constexpr platform::Color kLightGrey = platform::RgbColor(0xE0, 0xE0, 0xE0);

}  // namespace

subWindow_Zelk::subWindow_Zelk(platform::Shell& shell, common::SettingsStore& settings)
    : Form(shell, u"subWindow_Zelk"),
      WebBrowser1(*this, u"WebBrowser1"),
      subCLS(*this, u"subCLS", u"閉じる(&X)"),
      settings_(settings) {
    SetCaption(u"Zelk");
    SetBackColor(kLightGrey);
    Move(kDesignedLeft, kDesignedTop, kDesignedWidth, kDesignedHeight);
    onLoad = [this] { Form_Load(); };
    onResize = [this] { Form_Resize(); };
    onUnload = [this](bool&) { Form_Unload(); };
    subCLS.onClick = [this] { Unload(); };
}

void subWindow_Zelk::Form_Load() {
    SetKeyPreview(true);
    // Every load starts from the designed placement, so a stored value that
    // is no number leaves the designed value, not the last window's.
    Move(kDesignedLeft, kDesignedTop, kDesignedWidth, kDesignedHeight);
    common::StoredPlacement stored = common::ReadPlacement(settings_, keys::kSubWWWPOS, keys::kSubWWWPOS);
    if (!stored.top) stored = {u"0", u"0", u"10000", u"7500"};
    // No check against the screen: a stored placement is used as it is.
    if (const auto value = common::StoredInteger(stored.top)) SetTop(*value);
    if (const auto value = common::StoredInteger(stored.left)) SetLeft(*value);
    if (const auto value = common::StoredInteger(stored.width)) SetWidth(*value);
    if (const auto value = common::StoredInteger(stored.height)) SetHeight(*value);
    WebBrowser1.Navigate(address_);
}

void subWindow_Zelk::Form_Resize() {
    WebBrowser1.Move(WebBrowser1.Left(), WebBrowser1.Top(), ScaleWidth() - 30, ScaleHeight() - 30);
}

void subWindow_Zelk::Form_Unload() {
    common::WritePlacement(settings_, keys::kSubWWWPOS, keys::kSubWWWPOS, {Left(), Top(), Width(), Height()});
}

}  // namespace viewer
