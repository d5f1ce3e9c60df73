#pragma once

// The label on which a stand-in shows the keys it was sent: the latest ones
// only, so a long run (a demo that transfers all day) never grows it without
// end. The record still holds every key.

#include <cstddef>
#include <deque>
#include <string>
#include <utility>

#include "platform/forms.h"

namespace standins {

class KeyLabel {
public:
    static constexpr std::size_t kShownKeys = 24;

    explicit KeyLabel(platform::Label& label) : label_(label) { Show(); }
    void Add(std::u16string name) {
        keys_.push_back(std::move(name));
        if (keys_.size() > kShownKeys) keys_.pop_front();
        Show();
    }

private:
    void Show() {
        std::u16string caption = u"Keys:";
        for (const std::u16string& key : keys_) caption += u" " + key;
        label_.SetCaption(std::move(caption));
    }

    platform::Label& label_;
    std::deque<std::u16string> keys_;
};

}  // namespace standins
