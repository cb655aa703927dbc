#pragma once
// Start-up wiring of the platform services into the engine frame.
//
//   nf::platform::Install(nf::platform::PlayerBuildOptions());   // the windowed game
//   nf::platform::Install();                                     // headless runs, tests
//
// What is always in force, with no call at all (so the headless harness has it too):
//   - MainThreadDispatcher::Main() drains once per frame at PreUpdate, and every fake advert
//     network made on it is pumped just before that drain (see dispatcher.hpp, fake_ads.hpp).
// What Install adds (idempotent: a second call replaces what the first one did):
//   - App state -> engine: AppStateNotifier::Main() pause / resume / quit drive
//     Engine::SetPaused / Engine::Quit of the current engine. The engine saves the
//     preferences on pause and quit, so that is the one save per pause or quit (no separate
//     PlayerPrefs::Save subscriber); with no engine alive the preferences are saved directly.
//     A backend may report through the notifier, the engine or both: each state change
//     still reaches the game (and the save) once.
//   - Remote values: RemoteValues::Instance() fetches through the engine web layer
//     (WebFetch): a request pumped by frames, never a blocking call.
//   - Analytics recorder: options.analytics. JsonLines writes "<data folder>/analytics.jsonl"
//     (set the data folder first, as --data does); Memory keeps the MemoryRecorder tests read
//     (the recorder in force before any Install is a MemoryRecorder as well). The game picks
//     JsonLines for the windowed player build and Memory for --headless runs and tests.
// Main thread only; call it after the data folder is known and before the first frame.
#include <string>

#include "platform/remote_values.hpp"

namespace nf::platform {

enum class AnalyticsSink { Memory, JsonLines };

struct SetupOptions {
    AnalyticsSink analytics = AnalyticsSink::Memory;
};

// The player's build: analytics to JSON lines in the data folder.
SetupOptions PlayerBuildOptions();

void Install(const SetupOptions& options = {});
// Undoes the app-state bridge (tests); the dispatcher hook and recorder stay.
void Uninstall();

// A RemoteValues fetch over nf::web: GET url, body on a 2xx answer, else nullopt after the
// log line "remote values: <why>". `done` runs inside the web pump of a later frame.
analytics::RemoteValues::Fetch WebFetch();

}  // namespace nf::platform
