// The activity bus under load: 10,000 activities pushed and dispatched in one frame with 100
// handlers registered, two of which accept the kind; the bus log at its release setting.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "activity/game_activity_center.hpp"
#include "engine/core/harness.hpp"

namespace {

class Counting : public nf::ActivityHandler {
public:
    long long handled = 0;
    void Handle(const nf::IGameActivity&) override { ++handled; }
};
class Accepting : public Counting {};
class Declining : public Counting {};
NF_HANDLES_ACTIVITY(Accepting, nf::RoundCompletedActivity);
NF_HANDLES_ACTIVITY(Declining, nf::RoundLostActivity, nf::ActionEventActivity);

void BM_PushAndDispatch10k(benchmark::State& state) {
    nf::Debug::SetStderrEnabled(false);
    nf::HeadlessHarness h(1);
    nf::GameActivityCenter& bus = nf::GameActivityCenter::Instance();
    bus.stepLog = false;  // the release builds' setting (kStepLogDefault there)
    std::vector<std::unique_ptr<Counting>> handlers;
    for (int i = 0; i < 100; ++i) {
        handlers.push_back(i < 2 ? std::unique_ptr<Counting>(new Accepting) : std::unique_ptr<Counting>(new Declining));
        bus.Register(*handlers.back());
    }
    auto record = std::make_shared<nf::RoundResultRecord>();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) bus.PushActivity(std::make_shared<nf::RoundCompletedActivity>(record));
        bus.Dispatch();
        if (!bus.pending.empty()) state.SkipWithError("activities left pending");
    }
    state.counters["handled_per_iter"] = static_cast<double>(handlers[0]->handled + handlers[1]->handled) /
                                         static_cast<double>(state.iterations());
    for (auto& handler : handlers) bus.Unregister(*handler);
}
BENCHMARK(BM_PushAndDispatch10k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
