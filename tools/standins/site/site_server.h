#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "tools/standins/site/posting.h"
#include "tools/standins/site/reference_data.h"
#include "tools/standins/site/site_clock.h"
#include "tools/standins/site/site_state.h"
#include "tools/standins/site/traffic.h"

namespace httplib {
class Server;
}

namespace standin {

struct SiteOptions {
  int port = 0;                       // 0: a free port
  std::uint64_t seed = 1;
  int refreshSeconds = 60;            // the list pages' own reload
  int trafficSeconds = 20;            // one traffic step this often; 0: only on request
  std::optional<SiteTime> start;      // a virtual clock from here; else the real clock
  std::size_t listRows = 40;          // spots on a list page
  std::size_t initialSpots = 30;
  std::optional<std::u16string> postingPassword;  // none: every post is refused
  RelayAccount relay{u"JA1ZLK", std::nullopt};
};

// The stand-in site on 127.0.0.1: cluster pages, the posting host under
// "/orvane", the relay service, a message board, and a control address for
// tests under "/control/". Requests are served on the server's own threads;
// the site state is guarded by one lock.
class SiteServer {
 public:
  SiteServer(SiteOptions options, ReferenceData data);
  ~SiteServer();
  SiteServer(const SiteServer&) = delete;
  SiteServer& operator=(const SiteServer&) = delete;

  // Binds to 127.0.0.1; the port, or nothing when it cannot be bound.
  std::optional<int> Bind();
  // Serves until Stop; false when serving failed.
  bool Run();
  // Ends Run from any thread; safe to call more than once.
  void Stop();

  // "http://127.0.0.1:<port>", no trailing "/".
  std::string BaseAddress() const;

 private:
  void InstallRoutes();
  void RunTraffic();

  SiteOptions options_;
  ReferenceData data_;
  SiteClock clock_;
  std::unique_ptr<httplib::Server> http_;
  int port_ = 0;

  std::mutex mutex_;  // guards state_ and traffic_
  SiteState state_;
  TrafficGenerator traffic_;
  int outageStatus_ = 0;  // while not 0 the list pages answer this status

  std::mutex trafficMutex_;
  std::condition_variable trafficWake_;
  bool stopping_ = false;
  std::thread trafficThread_;
};

}  // namespace standin
