#include "gameplay/gameplay_registration.hpp"

#include "gameplay/box_base.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_over_controller.hpp"
#include "gameplay/game_ui.hpp"
#include "gameplay/health_bar.hpp"
#include "gameplay/lane_key_binder.hpp"
#include "gameplay/lucky_item_manager.hpp"
#include "gameplay/map_data.hpp"
#include "gameplay/tutorial_controller.hpp"

namespace nf::gameplay {

void RegisterGameplay() {
    ComponentRegistry::Register<GameController>("GameController");
    ComponentRegistry::Register<GameUI>("GameUI");
    ComponentRegistry::Register<GameOverController>("GameOverController");
    ComponentRegistry::Register<TutorialController>("TutorialController");
    ComponentRegistry::Register<LuckyItemManager>("LuckyItemManager");
    ComponentRegistry::Register<LaneKeyBinder>("LaneKeyBinder");
    // STAND-IN registrations (boxes branch registers its own)
    ComponentRegistry::Register<BoxBase>("BoxBase");
    ComponentRegistry::Register<HealthBar>("HealthBar");
    ComponentRegistry::Register<MapData>("MapData");
    ComponentRegistry::Register<TextScoreBonusEffect>("TextScoreBonusEffect");
}

}  // namespace nf::gameplay
