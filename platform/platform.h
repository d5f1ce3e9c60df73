#pragma once

// The facilities an application object receives, as one bundle of
// references: RunProgram fills it from the shell of its build, a test from
// the headless implementations.

#include "platform/browser.h"
#include "platform/clipboard.h"
#include "platform/credential_store.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/http_client.h"
#include "platform/media_control.h"
#include "platform/system_facts.h"
#include "platform/tcp_stream.h"
#include "platform/window_services.h"

namespace platform {

struct Platform {
    Shell& shell;
    Dialogs& dialogs;
    Environment& environment;
    Clipboard& clipboard;
    WindowServices& windows;
    MediaControl& media;
    CredentialStore& credentials;
    HttpClient& http;
    TcpConnector& tcp;
    // Asked by the diagnostics report only; a bundle that names none knows
    // nothing of the system.
    SystemFacts& facts = UnknownSystemFacts();
};

}  // namespace platform
