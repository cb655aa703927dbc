/*
 * Connects app-state changes, remote-value fetching and the analytics recorder to the running
 * engine. Install puts the three in place and remembers its app-state subscription in one global
 * id, which Uninstall uses to take that bridge down again. From then on control arrives through
 * callbacks: onAppState on a state change, and the WebFetch completion when a request ends.
 */
#include "platform/setup.hpp"

#include <memory>
#include <optional>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"
#include "engine/web/web_request.hpp"
#include "engine/web/web_routines.hpp"
#include "platform/analytics.hpp"
#include "platform/app_state.hpp"
#include "platform/dispatcher.hpp"

namespace nf::platform {

namespace {

// 0 means that no subscription is held.
int g_appStateId = 0;

void savePrefsDirectly() {
    // With no current path there is no file to write to, so the save is skipped.
    if (!PlayerPrefs::CurrentPath().empty()) PlayerPrefs::Save();
}

void onAppState(AppState state) {
    // Looked up on every call, since the engine may have come or gone since Install.
    Engine* engine = Engine::current();
    switch (state) {
        case AppState::Background:
            if (engine) engine->SetPaused(true);   // saves the preferences
            else savePrefsDirectly();
            break;
        case AppState::Foreground:
            if (engine) engine->SetPaused(false);
            break;
        case AppState::Quit:
            if (engine) engine->Quit();            // saves the preferences (once)
            else savePrefsDirectly();
            break;
    }
}

}  // namespace

SetupOptions PlayerBuildOptions() {
    SetupOptions o;
    o.analytics = AnalyticsSink::JsonLines;
    return o;
}

void Install(const SetupOptions& options) {
    MainThreadDispatcher::Main().InstallFrameHook();

    AppStateNotifier& notifier = AppStateNotifier::Main();
    // The old subscription goes first; otherwise a second Install would leave onAppState running
    // twice per change.
    if (g_appStateId) notifier.Unsubscribe(g_appStateId);
    g_appStateId = notifier.Subscribe(onAppState);

    analytics::RemoteValues::Instance().SetFetch(WebFetch());

    using analytics::Analytics;
    if (options.analytics == AnalyticsSink::JsonLines) {
        auto recorder = std::make_shared<analytics::JsonLinesRecorder>();
        // The path has to be read before the recorder is moved away on the next line.
        Debug::Log("analytics: recording to " + recorder->path().string());
        Analytics::SetRecorder(std::move(recorder));
    } else if (!std::dynamic_pointer_cast<analytics::MemoryRecorder>(Analytics::CurrentRecorder())) {
        Analytics::UseMemoryRecorder();
    }
}

// Clearing the id makes a second call harmless. The fetch function set by Install also stays in
// place.
void Uninstall() {
    if (g_appStateId) AppStateNotifier::Main().Unsubscribe(g_appStateId);
    g_appStateId = 0;
}

analytics::RemoteValues::Fetch WebFetch() {
    return [](const std::string& url, std::function<void(std::optional<std::string>)> done) {
        web::WebRequest r = web::Get(url);
        // Every answered request ends in exactly one done call. On failure the reason is logged
        // here, and RemoteValues::FetchFrom then logs its own line naming the url.
        r.onDone([done = std::move(done)](const web::WebRequest& answer) {
            if (!done) return;
            if (web::Succeeded(answer)) {
                done(answer.text());
                return;
            }
            Debug::LogError("remote values: " + web::FailureText(answer));
            done(std::nullopt);
        });
    };
}

}  // namespace nf::platform
