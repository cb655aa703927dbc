// Fuzz target: arbitrary bytes as a live event's song list, then the weeks' settings and
// rewards the event screen reads.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "activity/activity_assets.hpp"
#include "engine/core/log.hpp"

namespace {
struct Quiet {
    Quiet() { nf::Debug::SetStderrEnabled(false); }
} quiet;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<nf::EventAsset> asset = nf::ReadEventAsset(text, "Activity/Events/fuzz.json");
    if (!asset) return 0;
    for (int week = -1; week <= 8; ++week) {
        (void)asset->event.GetWeekSetting(week);
        for (const nf::EventReward& r : asset->event.GetWeekReward(week)) (void)nf::EventRewardLabel(r.rewardType);
    }
    return 0;
}
