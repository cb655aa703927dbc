// Fuzz target: arbitrary bytes as the filter catalogue and as the achievement list (read
// against the game's own filters), then every achievement's texts, progress and a test
// against a finished round.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "activity/activity_assets.hpp"
#include "engine/core/log.hpp"
#include "engine/store/files.hpp"

namespace {
struct Setup {
    nf::FilterCatalogue filters;
    Setup() {
        nf::Debug::SetStderrEnabled(false);
        filters = nf::ActivityAssets::Filters();
    }
} setup;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nf::FilterCatalogue own = nf::ReadFilterCatalogue(text, "Activity/Filters.json");
    for (const auto& [id, f] : own.byId) {
        f->achievementId = id;
        (void)f->Description();
        (void)f->Progress();
    }
    auto collection = nf::ReadAchievementCollection(text, "Activity/Achievements.json", setup.filters);
    auto record = std::make_shared<nf::RoundResultRecord>();
    const nf::RoundCompletedActivity done(record);
    for (const auto& a : collection->allAchievements) {
        (void)a->Title();
        (void)a->Content();
        (void)a->Progress();
        for (const auto& f : a->Filters()) (void)f->Match(done.GetPayload().get());
    }
    return 0;
}
