#include "viewer/shell/sub_window.h"

#include "common/text.h"
#include "viewer/shell/setting_values.h"

namespace viewer {

namespace {

constexpr std::u16string_view kSection = u"subWWWPOS";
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
    std::u16string top = settings_.ReadSetting(kSection, u"subWWWPOSTop");
    std::u16string left = settings_.ReadSetting(kSection, u"subWWWPOSLeft");
    std::u16string width = settings_.ReadSetting(kSection, u"subWWWPOSWidth");
    std::u16string height = settings_.ReadSetting(kSection, u"subWWWPOSHeight");
    if (top == kSection) {
        top = u"0";
        left = u"0";
        width = u"10000";
        height = u"7500";
    }
    // No check against the screen: a stored placement is used as it is.
    if (const auto value = SettingAsInteger(top)) SetTop(*value);
    if (const auto value = SettingAsInteger(left)) SetLeft(*value);
    if (const auto value = SettingAsInteger(width)) SetWidth(*value);
    if (const auto value = SettingAsInteger(height)) SetHeight(*value);
    WebBrowser1.Navigate(address_);
}

void subWindow_Zelk::Form_Resize() {
    WebBrowser1.Move(WebBrowser1.Left(), WebBrowser1.Top(), ScaleWidth() - 30, ScaleHeight() - 30);
}

void subWindow_Zelk::Form_Unload() {
    settings_.WriteSetting(kSection, u"subWWWPOSTop", common::ToText(Top()));
    settings_.WriteSetting(kSection, u"subWWWPOSLeft", common::ToText(Left()));
    settings_.WriteSetting(kSection, u"subWWWPOSWidth", common::ToText(Width()));
    settings_.WriteSetting(kSection, u"subWWWPOSHeight", common::ToText(Height()));
}

}  // namespace viewer
