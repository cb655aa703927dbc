#include "modes/modes_registration.hpp"

#include "activity/challenge_screens.hpp"
#include "engine/anim/named_ops.hpp"
#include "modes/challenge/challenge_game_controller.hpp"
#include "modes/challenge/challenge_results.hpp"
#include "modes/two_vexler/two_player_song_detail.hpp"

namespace nf {

void RegisterModeComponents() {
    ComponentRegistry::Register<TwoVexlerSongUIDetail>("TwoVexlerSongUIDetail");
    ComponentRegistry::Register<TwoVexlerSongUI>("TwoVexlerSongUI");
    ComponentRegistry::Register<ChallengeGameController>("ChallengeGameController");
    ComponentRegistry::Register<ChallengeGameResult>("ChallengeGameResult");
    ComponentRegistry::Register<ChallengeBrokenGameResult>("ChallengeBrokenGameResult");
    using Ops = NamedOperations<Component>;
    using K = OpArg::Kind;
    Ops::RegisterWithArg<ChallengeGameController>("GoToHome", K::None, [](ChallengeGameController& c, const OpArg&) { c.GoToHome(); });
    Ops::Register<ChallengeGameController>("GoToModeSelect", &ChallengeGameController::GoToModeSelect);
    Ops::RegisterWithArg<ChallengeGameResult>("OnClickBtnReplay", K::None,
                                              [](ChallengeGameResult& r, const OpArg&) { r.OnClickBtnReplay(); });
    Ops::RegisterWithArg<ChallengeGameResult>("OnClickBtnUnlockAndNext", K::None,
                                              [](ChallengeGameResult& r, const OpArg&) { r.OnClickBtnUnlockAndNext(); });
    Ops::Register<ChallengeBrokenGameResult>("OnClickBtnReplay", &ChallengeBrokenGameResult::OnClickBtnReplay);
    Ops::Register<ChallengeBrokenGameResult>("OnUnlockByAdsButtonClicked",
                                             &ChallengeBrokenGameResult::OnUnlockByAdsButtonClicked);
}

}  // namespace nf
