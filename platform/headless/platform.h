#pragma once

// Every headless facility in one object, wired together, and the Platform
// bundle an application object takes. Declare it before the forms it
// serves, so it outlives them.

#include "platform/headless/browser.h"
#include "platform/headless/clipboard.h"
#include "platform/headless/credential_store.h"
#include "platform/headless/dialogs.h"
#include "platform/headless/driver.h"
#include "platform/headless/environment.h"
#include "platform/headless/event_queue.h"
#include "platform/headless/http_client.h"
#include "platform/headless/media_control.h"
#include "platform/headless/shell.h"
#include "platform/headless/system_facts.h"
#include "platform/headless/tcp_stream.h"
#include "platform/headless/window_services.h"
#include "platform/platform.h"

namespace platform::headless {

struct HeadlessPlatform {
    EventQueue queue;
    HeadlessWindowBus windows{queue};
    ScriptedWeb web;
    HeadlessShell shell{queue, windows, web};
    RecordedDialogs dialogs;
    HeadlessEnvironment environment;
    HeadlessClipboard clipboard;
    MemoryCredentialStore credentials;
    ScriptedHttpClient http;
    ScriptedTcp tcp;
    HeadlessDriver driver{shell, windows};
    HeadlessMedia media{[this] { return shell.Now(); }};
    SetSystemFacts facts;

    HeadlessPlatform() = default;
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    platform::Platform Bundle() { return platform::Platform{shell, dialogs, environment, clipboard, windows, media, credentials, http, tcp, facts}; }
};

}  // namespace platform::headless
