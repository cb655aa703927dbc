/*
 * Counts rewarded adverts per song in GameStatic and unlocks a song as soon as AdvertsLeft, which
 * works from that stored count, returns 0.
 */
#include "progression/advert_unlock.hpp"

#include <algorithm>
#include <memory>

#include "foundation/game_static.hpp"
#include "foundation/player_notice.hpp"
#include "services/ads_manager.hpp"

namespace nf {

int AdvertUnlock::AdvertsLeft(const std::string& songKey) {
    if (GameStatic::isSongUnlock(songKey)) return 0;
    // The price is looked up from the current unlocked total on every call. At a price of 3 with 1
    // advert watched, 2 are left; a count above the price gives 0.
    const int price = GameStatic::getNumberAdsNeedToUnLock(GameStatic::getTotalNumberSongUnlock());
    return std::max(0, price - GameStatic::getNumberAdsOfSong(songKey));
}

void AdvertUnlock::WatchTowards(const std::string& songKey, std::function<void(Outcome)> done) {
    // One shared copy: exactly one of the three callbacks runs.
    auto report = std::make_shared<std::function<void(Outcome)>>(std::move(done));
    auto finish = [report](Outcome o) {
        if (*report) (*report)(o);
    };
    AdsManager::ins().ShowRewardedAd(
        [songKey, finish] {
            const int watched = GameStatic::getNumberAdsOfSong(songKey) + 1;
            GameStatic::setNumberAdsOfSong(songKey, watched);
            // The new count must be stored before this line, because AdvertsLeft reads it back;
            // otherwise the deciding advert would be reported as Counted.
            const bool unlock = AdvertsLeft(songKey) == 0;
            if (unlock) GameStatic::UnlockSong(songKey);
            finish(unlock ? Outcome::Unlocked : Outcome::Counted);
        },
        [finish] {
            PlayerNotice::Get().ShowToast(kNoAdvertToast);
            finish(Outcome::NoAdvert);
        },
        [finish] { finish(Outcome::Skipped); }, true);
}

}  // namespace nf
