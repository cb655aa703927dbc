#include "modes/modes_registration.hpp"

#include "activity/challenge_screens.hpp"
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
}

}  // namespace nf
