#pragma once
// Unlocking a song by watching rewarded adverts: each advert watched to the end counts
// towards the song key; when the count reaches the price of the next unlock (the threshold
// grid over the unlocked-song total) the key is unlocked. A skipped or failed advert counts
// nothing and tells the player.
#include <functional>
#include <string>

namespace nf {

struct AdvertUnlock {
    enum class Outcome { Counted, Unlocked, Skipped, NoAdvert };
    static constexpr const char* kNoAdvertToast = "No ads! Please try again later!";

    // Adverts the key still needs (0 when it is unlocked).
    static int AdvertsLeft(const std::string& songKey);
    // Shows one rewarded advert for the key; `done` (may be empty) gets the outcome.
    static void WatchTowards(const std::string& songKey, std::function<void(Outcome)> done);
};

}  // namespace nf
