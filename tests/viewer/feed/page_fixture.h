#pragma once

#include <string>
#include <string_view>

#include "common/file_io.h"
#include "common/text.h"

namespace feed_test {

// A page text of tests/viewer/feed/pages (UTF-8 there), as the browser would
// deliver the body's inner HTML.
inline std::u16string LoadPage(std::string_view name) {
    const std::string path = std::string(FEED_PAGES_DIR) + "/" + std::string(name);
    const auto bytes = common::ReadWholeFile(common::PathFromText(common::FromUtf8(path)));
    return bytes ? common::FromUtf8(*bytes) : std::u16string();
}

}  // namespace feed_test
