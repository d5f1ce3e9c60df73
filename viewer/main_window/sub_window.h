#pragma once

#include <string>

#include "common/settings_store.h"
#include "platform/browser.h"
#include "platform/forms.h"

namespace viewer {

// The second, plain browser window for the site's subsidiary pages (notices,
// search, guideline, coffee break). It remembers only its placement.
class subWindow_Zelk : public platform::Form {
public:
    subWindow_Zelk(platform::Shell& shell, common::SettingsStore& settings);

    platform::Browser WebBrowser1;
    platform::MenuItem subCLS;

    // The page the next load opens.
    void SetAddress(std::u16string address) { address_ = std::move(address); }
    const std::u16string& Address() const { return address_; }

private:
    void Form_Load();
    void Form_Resize();
    void Form_Unload();

    common::SettingsStore& settings_;
    std::u16string address_;
};

}  // namespace viewer
