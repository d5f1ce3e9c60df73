#pragma once

// The cluster site's post and delete requests and the rules that read its
// answers, and the message boards' two bodies.

#include <optional>
#include <string>
#include <string_view>

namespace sender::posting {

// The values of one zelk.asp request, in the order the site reads them.
struct SiteRequest {
    std::u16string callSignFrom;
    std::u16string qthFrom;
    std::u16string callSignTo;
    std::u16string freq;
    std::u16string operationMode;  // style text
    std::u16string mode;           // mode text
    std::u16string qth;
    std::u16string comments;
    std::u16string password;
};

enum class SiteMenu { Submit, Delete };

// One request value, percent-encoded from CP932 as the site and the relay
// service both read their query strings.
std::u16string EncodedQueryValue(std::u16string_view value);

// base + "/zelk.asp?CallSignFrom=…&QTHFrom=…&CallSignTo=…&Freq=…&OperationMode=…
// &Mode=…&QTH=…&Comments=…&Password=…&Menu=SUBMIT" (or DELETE), every value
// percent-encoded from CP932.
std::u16string SiteRequestUrl(std::u16string_view baseAddress, const SiteRequest& request, SiteMenu menu);

// The answer as the rules read it: decoded from CP932, ASCII upper-cased.
std::u16string SiteAnswerText(std::string_view body);

inline constexpr std::u16string_view kPostedMarker = u"投稿を書き込みました";
inline constexpr std::u16string_view kDeletedMarker = u"RECORD DELETED";
inline constexpr std::u16string_view kWriteError = u"書き込みエラーです。";

// The message box text for a refused post (of an upper-cased answer): the
// text between "<ERROR>" and "</ERROR>", else between the first "<BR>" and
// the next "<INPUT", with its markup turned into line breaks, then two line
// breaks and "書き込みエラーです。". Nothing when the answer holds neither.
std::optional<std::u16string> SiteRefusalMessage(std::u16string_view upperAnswer);

// A message board's bodies: "n=" own call "&m=" SpotLine, and "u=ok".
// They are form bodies (sent as platform::kFormContentType), read by the
// board's web server as a form: each value is percent-encoded from CP932,
// so a "+", "%" or "&" in it arrives as typed instead of as a blank, a
// decoded byte or a new field.
std::string BoardPostBody(std::u16string_view ownCall, std::u16string_view spotLine);
std::string BoardDeleteBody();

// True for the message-board targets "3", "4", "5" and "10".
bool IsBoardTarget(std::u16string_view target);

}  // namespace sender::posting
