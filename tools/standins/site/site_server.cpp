#include "tools/standins/site/site_server.h"

#include <httplib.h>

#include <chrono>
#include <utility>

#include "common/cp932.h"
#include "common/query_encoding.h"
#include "common/text.h"
#include "tools/standins/site/pages.h"
#include "tools/standins/site/site_paths.h"

namespace standin {
namespace {

constexpr long long kFirstSerial = 250001;
// Largest request body accepted, 65536 bytes; the HTTP library turns down longer ones before a
// handler sees them.
constexpr std::size_t kMaxPayload = 64 * 1024;

// The bytes and the declared charset must agree, so pages should be sent through here rather than
// with set_content directly.
void SendPage(httplib::Response& response, std::u16string_view html) {
  response.set_content(common::EncodeCp932(html), "text/html; charset=Shift_JIS");
}

void SendText(httplib::Response& response, std::string_view text, int status = 200) {
  response.status = status;
  response.set_content(std::string(text) + "\n", "text/plain; charset=utf-8");
}

// The raw query of the request as the client wrote it, percent escapes kept:
// the site decodes it as CP932 itself.
std::string_view RawQuery(const httplib::Request& request) {
  // Taken from the request target because the library's own parameters are already percent-decoded
  // and would lose the order and raw form that ReadOrderedQuery checks. The result is a view into
  // the request and must not outlive it.
  const std::string_view target = request.target;
  const std::size_t question = target.find('?');
  return question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
}

// One value of the raw query by its key, decoded from CP932; empty when absent.
std::u16string QueryValue(std::string_view query, std::string_view key) {
  std::size_t at = 0;
  while (at <= query.size()) {
    std::size_t end = query.find('&', at);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view part = query.substr(at, end - at);
    // The "=" must follow the key directly, so looking for "call" passes over "callx=1" and also
    // over a bare "call". The first match wins, and a value that does not decode counts as empty.
    if (part.size() > key.size() && part.substr(0, key.size()) == key && part[key.size()] == '=') {
      return common::PercentDecodeCp932(part.substr(key.size() + 1)).value_or(std::u16string());
    }
    at = end + 1;
  }
  return {};
}

// A control form field (UTF-8, as test scripts write it).
std::u16string Field(const httplib::Request& request, const char* key) {
  // Gives empty text for an absent field, so handlers that must tell absent from empty ask
  // has_param first.
  return common::FromUtf8(request.get_param_value(key));
}

}  // namespace

SiteServer::SiteServer(SiteOptions options, ReferenceData data)
    : options_(std::move(options)),
      data_(std::move(data)),
      clock_(options_.start),
      http_(std::make_unique<httplib::Server>()),
      state_(kFirstSerial),
      traffic_(options_.seed, data_) {
  // Runs before any request can arrive, so the state needs no lock here and the first page served
  // already has its spots.
  traffic_.Fill(state_, clock_, options_.initialSpots);
  InstallRoutes();
}

// Run normally joins the traffic thread itself; the join here covers a thread still left over,
// since destroying a joinable std::thread ends the program.
SiteServer::~SiteServer() {
  Stop();
  if (trafficThread_.joinable()) trafficThread_.join();
}

// Binds to the loopback address only. Port 0 lets the system pick a free port, and the real number
// is returned and kept for BaseAddress; both ways of failing come out as a port of 0 or less and
// give nothing.
std::optional<int> SiteServer::Bind() {
  http_->set_payload_max_length(kMaxPayload);
  http_->set_read_timeout(10, 0);
  const int port = options_.port == 0 ? http_->bind_to_any_port("127.0.0.1")
                                      : (http_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1);
  if (port <= 0) return std::nullopt;
  port_ = port;
  return port;
}

std::string SiteServer::BaseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }

bool SiteServer::Run() {
  if (options_.trafficSeconds > 0) trafficThread_ = std::thread([this] { RunTraffic(); });
  const bool served = http_->listen_after_bind();
  {
    // Reached however listening ended, even by failure, so the traffic thread is always told to
    // finish before the join. The flag is set under the mutex so that the change cannot fall
    // between the thread's check and its wait, where the wake-up would be lost.
    std::lock_guard lock(trafficMutex_);
    stopping_ = true;
  }
  trafficWake_.notify_all();
  if (trafficThread_.joinable()) trafficThread_.join();
  return served;
}

// Meant to be called from another thread than the one inside Run: it wakes the traffic thread and
// makes listen_after_bind return, and Run then does the joining.
void SiteServer::Stop() {
  {
    std::lock_guard lock(trafficMutex_);
    stopping_ = true;
  }
  trafficWake_.notify_all();
  http_->stop();
}

void SiteServer::RunTraffic() {
  std::unique_lock wait(trafficMutex_);
  // wait_for returns false when the interval passes, which is the moment for one step, and true
  // once stopping_ is set, which ends the loop without waiting out the interval.
  while (!trafficWake_.wait_for(wait, std::chrono::seconds(options_.trafficSeconds), [this] { return stopping_; })) {
    // Taken while trafficMutex_ is held. No other code here holds both, and code that needs both
    // must keep this order to avoid a deadlock.
    std::lock_guard lock(mutex_);
    traffic_.Step(state_, clock_);
  }
}

void SiteServer::InstallRoutes() {
  httplib::Server& http = *http_;
  // Wraps a render function into a handler that holds mutex_ while the page is built and sent to
  // the response, since the library runs handlers on several threads. Routes that need the request
  // or change the state are written out and take the lock themselves.
  auto page = [this](auto render) {
    return [this, render](const httplib::Request&, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      SendPage(response, render(state_));
    };
  };

  http.Get(paths::kTop, page([](const SiteState&) { return RenderTopPage(); }));
  http.Get(paths::kJapaneseList, page([this](const SiteState& state) {
             return RenderListPage(state, ListLanguage::Japanese, options_.refreshSeconds, options_.listRows);
           }));
  http.Get(paths::kEnglishList, page([this](const SiteState& state) {
             return RenderListPage(state, ListLanguage::English, options_.refreshSeconds, options_.listRows);
           }));
  http.Get(paths::kIndex, page([](const SiteState&) { return RenderIndexPage(); }));
  http.Get(paths::kNotice, page([](const SiteState& state) { return RenderNoticePage(state); }));
  http.Get(paths::kHelp, page([](const SiteState&) { return RenderHelpPage(); }));
  http.Get("/help", [](const httplib::Request&, httplib::Response& response) { response.set_redirect(paths::kHelp); });
  http.Get(paths::kCoffeeBreak, page([](const SiteState&) { return RenderCoffeeBreakPage(); }));
  http.Get(paths::kSearch, [this](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    SendPage(response, RenderSearchPage(state_, QueryValue(RawQuery(request), "call")));
  });

  http.Get(paths::kPosting, [this](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    SendPage(response, AnswerPosting(RawQuery(request), state_, data_, options_.postingPassword, clock_.Now()));
  });

  http.Get(paths::kRelay, [this](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    const std::string_view query = RawQuery(request);
    // An empty query asks for the form; anything after the "?" is treated as a report, so a
    // malformed one gets a refusal and not the form.
    SendPage(response, query.empty() ? RenderRelayForm(options_.relay)
                                     : AnswerRelayReport(query, state_, options_.relay, clock_.Now()));
  });

  http.Get(paths::kBoard, page([](const SiteState& state) { return RenderBoardPage(state); }));
  http.Post(paths::kBoard, [this](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    SendPage(response, AnswerBoardPost(request.get_header_value("Content-Type"), request.body, state_, clock_.Now()));
  });

  // Control, for tests and scripts: form fields in UTF-8, plain-text answers.
  const std::string control = paths::kControl;
  http.Post(control + "reset", [this](const httplib::Request&, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    state_.Clear();
    SendText(response, "reset");
  });
  // Adds a spot with the texts just as given, without the checks of a real post, so a test can put
  // any content on the list. Only serial and time are checked, and the answer is the serial the
  // spot received.
  http.Post(control + "spot", [this](const httplib::Request& request, httplib::Response& response) {
    Spot spot;
    if (request.has_param("serial")) {
      const auto serial = common::ToInteger(Field(request, "serial"));
      if (!serial || *serial <= 0) return SendText(response, "serial must be a positive number", 400);
      spot.serial = *serial;
    }
    std::optional<SiteTime> time = clock_.Now();
    if (request.has_param("time")) time = ParseSiteTime(request.get_param_value("time"));
    if (!time) return SendText(response, "time must be YYYY-MM-DDTHH:MM", 400);
    spot.time = *time;
    spot.freq = Field(request, "freq");
    spot.callTo = Field(request, "call");
    spot.qth = Field(request, "qth");
    spot.qthName = Field(request, "qthname");
    spot.qthNameEnglish = request.has_param("qthname_en") ? Field(request, "qthname_en") : spot.qthName;
    spot.mode = Field(request, "mode");
    spot.comments = Field(request, "comments");
    spot.callFrom = Field(request, "from");
    spot.style = Field(request, "style");
    // Locked only now because the lines above touch nothing but the request and the clock, which
    // has its own mutex.
    std::lock_guard lock(mutex_);
    SendText(response, std::to_string(state_.AddSpot(std::move(spot))));
  });
  http.Post(control + "announce", [this](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    const std::u16string html = Field(request, "html");
    if (html.empty()) {
      state_.ClearAnnouncement();
      return SendText(response, "cleared");
    }
    state_.SetAnnouncement(html, clock_.Now());
    // The reference points into the state, so it is used up before the lock is released.
    const Announcement& a = *state_.CurrentAnnouncement();
    SendText(response, std::to_string(a.serial) + " " + common::ToUtf8(DateText(a.time)) + " " +
                           common::ToUtf8(TimeText(a.time)));
  });
  http.Post(control + "delete-newest", [this](const httplib::Request&, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    if (state_.DeleteNewest()) return SendText(response, "deleted");
    SendText(response, "no spot", 404);
  });
  http.Post(control + "step", [this](const httplib::Request& request, httplib::Response& response) {
    const auto count = request.has_param("count") ? common::ToInteger(Field(request, "count")) : 1;
    if (!count || *count < 0 || *count > 10000) return SendText(response, "count must be 0 to 10000", 400);
    std::lock_guard lock(mutex_);
    // All steps run under one lock, so no page shows a stage in between, but other requests wait
    // until the last step is done.
    for (long long i = 0; i < *count; ++i) traffic_.Step(state_, clock_);
    // The newest serial given out so far; a count of 0 therefore just reads it.
    SendText(response, std::to_string(state_.NextSerial() - 1));
  });
  http.Post(control + "clock", [this](const httplib::Request& request, httplib::Response& response) {
    const auto minutes = common::ToInteger(Field(request, "minutes"));
    if (!clock_.IsVirtual()) return SendText(response, "the site runs on the real clock", 409);
    if (!minutes || *minutes < 0 || *minutes > 100000) return SendText(response, "minutes must be 0 to 100000", 400);
    // The range check above makes the cast to int lossless. This moves the time only and adds no
    // spots, unlike a traffic step.
    clock_.Advance(static_cast<int>(*minutes));
    const SiteTime now = clock_.Now();
    SendText(response, common::ToUtf8(DateText(now)) + " " + common::ToUtf8(TimeText(now)));
  });

  http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    // The library also calls this for error answers set by handlers, so the test for an empty body
    // keeps texts such as "no spot" from being replaced by the page.
    if (response.status == 404 && response.body.empty()) SendPage(response, RenderNotFoundPage());
  });
}

}  // namespace standin
