/*
 * Leaves a round through the interstitial and builds the per-song progression keys. Several
 * callbacks may try to leave, and a shared flag lets only the first one load the scene.
 */
#include "modes/round_exit.hpp"

#include <memory>

#include "foundation/delayed_call.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/player_notice.hpp"
#include "services/ads_manager.hpp"

namespace nf::round_exit {

void LeaveAfterInterstitial(MonoBehaviour& owner, const std::string& scene) {
    // Shared by every copy of the lambda, so a late advert close after the time limit does
    // nothing.
    auto done = std::make_shared<bool>(false);
    auto go = [done, scene] {
        if (*done) return;
        *done = true;
        PlayerNotice::Get().CloseLoadingOverlay();
        SceneManager::LoadScene(scene);
    };
    Handle<MonoBehaviour> self = &owner;
    AdsManager::ins().ShowAdsAndLoading(
        true,
        [self, go](bool shown) {
            if (!shown) {
                go();
                return;
            }
            if (MonoBehaviour* o = self.get()) o->StartCoroutine(DelayedCall::InvokeAfterDelay(kAdvertCloseLimit, go));
        },
        go);
}

std::string SongIndexKey(const std::string& prefix) {
    // Without a level controller the key ends in 0.
    const LevelController* lc = LevelController::ins();
    return prefix + std::to_string(lc ? lc->currentSongId : 0);
}

}  // namespace nf::round_exit
