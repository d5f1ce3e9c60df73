/*
 * Answers HTTP requests from a table of address prefixes, without a network. Fetch logs the
 * request, runs onWait while it counts as under way, and only then looks for the answer, so the
 * script can still change the table or cancel.
 */
#include "platform/headless/http_client.h"

#include "common/cp932.h"

namespace platform::headless {

void ScriptedHttpClient::SetPage(std::u16string urlPrefix, std::u16string_view html) {
    SetAnswer(std::move(urlPrefix), HttpResponse{200, common::EncodeCp932(html)});
}

HttpResult ScriptedHttpClient::Fetch(std::u16string_view url) {
    // A fetch made from inside onWait ends here and is not recorded.
    if (waiting_) return HttpFailure::NoAnswer;
    requests_.push_back({false, std::u16string(url), {}, {}});
    if (!IsHttpAddress(url)) return HttpFailure::BadAddress;
    waiting_ = true;
    cancelled_ = false;
    if (onWait) onWait();
    waiting_ = false;
    if (cancelled_) return HttpFailure::Cancelled;
    const HttpResult* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [prefix, result] : answers_) {
        // An empty prefix matches every address and so serves as the default for those no longer
        // prefix matches.
        if (url.substr(0, prefix.size()) == prefix && (best == nullptr || prefix.size() >= bestLength)) {
            best = &result;
            bestLength = prefix.size();
        }
    }
    return best != nullptr ? *best : HttpResult(HttpFailure::NoAnswer);
}

bool ScriptedHttpClient::Post(std::u16string_view url, std::string body, std::string_view contentType) {
    requests_.push_back({true, std::u16string(url), std::move(body), std::string(contentType)});
    return IsHttpAddress(url);
}

void ScriptedHttpClient::Cancel() {
    ++cancels_;
    // With no fetch under way the call is only counted and does not affect the next fetch.
    if (waiting_) cancelled_ = true;
}

}  // namespace platform::headless
