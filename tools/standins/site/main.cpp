// orvane-standin: the stand-in cluster site, posting host, relay service and
// message board on 127.0.0.1. The first line of output is the base address.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "common/text.h"
#include "tools/standins/site/site_paths.h"
#include "tools/standins/site/site_server.h"

namespace {

// Printed to standard output with exit code 0 for --help, and to standard error with exit code 2
// when main cannot match an argument. The option names here and the comparisons in main are
// separate, so a new option needs both.
constexpr const char* kUsage =
    "usage: orvane-standin [--port N] [--seed N] [--refresh SECONDS] [--traffic SECONDS]\n"
    "                      [--start YYYY-MM-DDTHH:MM] [--rows N] [--initial N] [--data FOLDER]\n"
    "                      [--relay-call CALL]\n"
    "  --port 0 (default) picks a free port; only 127.0.0.1 is served.\n"
    "  --traffic 0 makes traffic only on request (POST /control/step).\n"
    "  --start runs a virtual clock from that minute (Japan time), for repeatable pages.\n"
    "  --data reads jcc_jcg.csv and michi_no_eki.csv from FOLDER.\n"
    "Passwords come from the environment, never from the command line:\n"
    "  ORVANE_STANDIN_PASSWORD        the posting password of zelk.asp (unset: posts refused)\n"
    "  ORVANE_STANDIN_RELAY_PASSWORD  the relay account's password (unset: reports refused)\n";

// Both bounds are allowed values. out is written only on success: "70000" against 0 to 65535
// returns false and leaves out as it was.
bool ReadNumber(const char* text, long long low, long long high, long long& out) {
  const auto value = common::ToInteger(common::FromUtf8(text));
  if (!value || *value < low || *value > high) return false;
  out = *value;
  return true;
}

// An unset variable and an empty one both give nullopt, so a blank setting counts as no password
// and not as a password of length zero.
std::optional<std::u16string> PasswordFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return common::FromUtf8(value);
}

// The relay form writes the password into an attribute as the sender reads
// it back: no quotes, blanks or markup, at most 8 characters.
bool IsRelayPassword(std::u16string_view password) {
  if (password.size() > 8) return false;
  for (char16_t c : password) {
    // Lets through the codes 0x21 to 0x7E except the four markup characters; a blank, a control
    // character or a Japanese letter fails.
    if (c <= u' ' || c > u'~' || c == u'"' || c == u'<' || c == u'>' || c == u'&') return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  standin::SiteOptions options;
  std::string dataFolder;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Only a look ahead, null at the last argument. The branch that uses the value must also step
    // i past it, or the value would be read as an option next.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    long long number = 0;
    // Takes the value for the current option and moves i onto it, so it may be called only once
    // per branch. With "--rows 50", i ends on "50" and the loop's own step goes on to the next
    // option. A missing or bad number ends the program here with code 2.
    auto numeric = [&](long long low, long long high) {
      if (value == nullptr || !ReadNumber(value, low, high, number)) {
        std::cerr << "orvane-standin: " << arg << " needs a number from " << low << " to " << high << "\n";
        std::exit(2);
      }
      ++i;
      return number;
    };
    if (arg == "--port") {
      options.port = static_cast<int>(numeric(0, 65535));
    } else if (arg == "--seed") {
      // The limit is the largest signed 64-bit number because ReadNumber works in long long; the
      // cast therefore never meets a negative value.
      options.seed = static_cast<std::uint64_t>(numeric(0, 9223372036854775807LL));
    } else if (arg == "--refresh") {
      options.refreshSeconds = static_cast<int>(numeric(0, 86400));
    } else if (arg == "--traffic") {
      options.trafficSeconds = static_cast<int>(numeric(0, 86400));
    } else if (arg == "--rows") {
      options.listRows = static_cast<std::size_t>(numeric(1, 200));
    } else if (arg == "--initial") {
      options.initialSpots = static_cast<std::size_t>(numeric(0, 200));
    } else if (arg == "--start" && value != nullptr) {
      // When no value follows, the condition above is false and the argument falls to the last
      // branch, which reports it as incomplete. --data and --relay-call work the same way.
      options.start = standin::ParseSiteTime(value);
      if (!options.start) {
        std::cerr << "orvane-standin: --start needs YYYY-MM-DDTHH:MM\n";
        return 2;
      }
      ++i;
    } else if (arg == "--data" && value != nullptr) {
      dataFolder = value;
      ++i;
    } else if (arg == "--relay-call" && value != nullptr) {
      options.relay.call = common::FromUtf8(value);
      ++i;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      std::cerr << "orvane-standin: unknown or incomplete option " << arg << "\n" << kUsage;
      return 2;
    }
  }
  options.postingPassword = PasswordFromEnvironment("ORVANE_STANDIN_PASSWORD");
  options.relay.password = PasswordFromEnvironment("ORVANE_STANDIN_RELAY_PASSWORD");
  if (options.relay.password && !IsRelayPassword(*options.relay.password)) {
    std::cerr << "orvane-standin: the relay password must be at most 8 printable ASCII characters"
                 " without blanks, quotes or <>&\n";
    return 2;
  }

  // The built-in data stays in use unless --data is given; a folder that fails to load ends the
  // start.
  standin::ReferenceData data = standin::BuiltInReferenceData();
  if (!dataFolder.empty()) {
    std::string error;
    if (!standin::LoadReferenceData(dataFolder, data, error)) {
      std::cerr << "orvane-standin: " << error << "\n";
      return 2;
    }
  }

  // SIGTERM and SIGINT are taken by one thread only, which stops the server;
  // every other thread (the server's included) inherits the blocked mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  // Has to come before the server and the stopper are created, since a thread started earlier
  // would keep the signals unblocked and SIGTERM could end the process without Stop.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  standin::SiteServer server(std::move(options), std::move(data));
  // Must precede BaseAddress: with --port 0 the port is not known until the socket is bound. A
  // failure here returns before there is a thread to join.
  const auto port = server.Bind();
  if (!port) {
    std::cerr << "orvane-standin: cannot listen on 127.0.0.1\n";
    return 1;
  }
  const std::string base = server.BaseAddress();
  // The closing std::endl flushes, so a program reading this through a pipe gets the address
  // before Run starts serving.
  std::cout << base << "\n"
            << "list    " << base << standin::paths::kJapaneseList << "\n"
            << "english " << base << standin::paths::kEnglishList << "\n"
            << "posting " << base << standin::paths::kPostingBase << "\n"
            << "relay   " << base << standin::paths::kRelay << "\n"
            << "board   " << base << standin::paths::kBoard << std::endl;

  std::thread stopper([&server, stopSignals] {
    int signal = 0;
    // A signal that arrived after the mask was set but before this thread ran is still pending, so
    // sigwait returns at once and the request to stop is not lost.
    sigwait(&stopSignals, &signal);
    server.Stop();
  });
  const bool served = server.Run();
  // The server may also end by itself: wake the stopper so it can be joined.
  pthread_kill(stopper.native_handle(), SIGTERM);
  // The stopper holds a reference to server, so it must be finished before main returns and
  // destroys it. If a signal had already woken it, the extra SIGTERM stays blocked and does
  // nothing.
  stopper.join();
  return served ? 0 : 1;
}
