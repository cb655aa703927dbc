// Fuzz target: arbitrary bytes as the banner list (backend, backup file or remote settings),
// then every slot rule and the banner weeks over what was read; also as the time answer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.hpp"
#include "services/banner_ads.hpp"
#include "services/gs_helper.hpp"

namespace {
struct Quiet {
    Quiet() { nf::Debug::SetStderrEnabled(false); }
} quiet;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)nf::TimeData::Parse(text);
    auto list = nf::GSHelper::ReadAdsAnswer(text);
    if (!list || !list->list) return 0;
    for (const auto& e : *list->list) {
        (void)nf::BannerAds::FindEntry(*list->list, "io.notefall.game.Android", nf::BannerData::Or(e.adsId));
        (void)nf::BannerAds::FindEntry(*list->list, "", "result-" + nf::BannerData::Or(e.week));
    }
    (void)nf::BannerAds::WeekBanners(*list->list, {"Week 1", ""});
    return 0;
}
