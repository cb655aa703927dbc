#pragma once
// A headless world with the advert manager on both scriptable networks, on virtual real time
// (the harness's clock) and the harness's wall clock. The networks raise their events on the
// main thread or on a worker thread of their own.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/harness.hpp"
#include "engine/core/time.hpp"
#include "platform/analytics.hpp"
#include "platform/fake_ads.hpp"
#include "services/ads_manager.hpp"
#include "support/recording_shell_port.hpp"

namespace nf::test {

struct AdsRig {
    using Script = std::function<void(ads::FakeAdSdk&, ads::FakeFallbackNetwork&)>;

    explicit AdsRig(ads::EventThread thread, const Script& script = {}) {
        analytics = analytics::Analytics::UseMemoryRecorder();
        sdk = std::make_shared<ads::FakeAdSdk>();
        fallback = std::make_shared<ads::FakeFallbackNetwork>();
        auto clock = [] { return Time::realtimeAsDouble; };
        sdk->SetClock(clock);
        fallback->SetClock(clock);
        sdk->SetEventThread(thread);
        fallback->SetEventThread(thread);
        if (script) script(*sdk, *fallback);
        auto manager = std::make_unique<AdsManager>(AdsManager::Networks{sdk, fallback, nullptr, nullptr});
        m = manager.get();
        AdsManager::SetInstance(std::move(manager));
        Settle();
    }
    ~AdsRig() {
        AdsManager::SetInstance(nullptr);
        sdk->WaitForWorker();
        fallback->WaitForWorker();
    }

    // Frames with next to no time passing, until the networks' events are all delivered.
    void Settle(int frames = 10) {
        for (int i = 0; i < frames; ++i) {
            h.Step(1, 0.0001f);
            sdk->WaitForWorker();
            fallback->WaitForWorker();
        }
    }
    // Real time moves to t seconds since start (never back).
    void At(double t) {
        if (t > Time::realtimeAsDouble) h.AdvanceRealTime(t - Time::realtimeAsDouble);
    }
    std::string Breach() const { return m->journal.Breach(); }
    const AdsJournal::Entry& Last() const { return m->journal.entries.back(); }
    std::string LastEvents() const {
        std::string s;
        for (const auto& e : Last().events) s += (s.empty() ? "" : ",") + e;
        return s;
    }

    HeadlessHarness h;
    RecordingShellPort shell;
    std::shared_ptr<analytics::MemoryRecorder> analytics;
    std::shared_ptr<ads::FakeAdSdk> sdk;
    std::shared_ptr<ads::FakeFallbackNetwork> fallback;
    AdsManager* m = nullptr;
};

inline ads::FakeAdScript NoFill() {
    ads::FakeAdScript s;
    s.fill = false;
    return s;
}

inline ads::FakeAdScript Outcome(ads::ShowOutcome o) {
    ads::FakeAdScript s;
    s.outcome = o;
    return s;
}

}  // namespace nf::test
