// Fuzz target: arbitrary bytes as the challenge tasks and road map (read against the game's
// own filters), then every node's followers, lock state and every task's texts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "activity/activity_assets.hpp"
#include "engine/core/log.hpp"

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
    nf::ChallengeAssets assets = nf::ReadChallengeAssets(text, "Activity/Challenges.json", setup.filters);
    nf::RoundResultRecord record;
    for (const auto& [id, node] : assets.nodes) {
        (void)node->NextChallenges();
        (void)node->HasNextChallenge();
        for (const auto& task : node->ChallengeAchievements()) {
            (void)task->Title();
            (void)task->Description();
            (void)task->LiveUpdate(record);
            (void)task->IsBroke(record);
        }
    }
    // Break the shared links so the next input starts from nothing.
    for (auto& [id, node] : assets.nodes) node->nextChallenges.clear();
    return 0;
}
