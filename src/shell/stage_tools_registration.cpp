/*
 * Gathers the component registrations of the stage tools behind one call: some types are
 * registered here by name, and the effect, check and character test groups through their own
 * functions. Call it before loading data that refers to these components by name.
 */
#include "shell/stage_tools_registration.hpp"

#include "engine/core/engine.hpp"
#include "gameplay/character_test_health_bar.hpp"
#include "gameplay/in_game_animation_control.hpp"
#include "progression/character_test_tools.hpp"
#include "shell/all_mod_loader.hpp"
#include "shell/jmb_sprite_converter.hpp"
#include "shell/stage_effects.hpp"
#include "tools/stage_checks.hpp"

namespace nf {

void RegisterStageToolComponents() {
    ComponentRegistry::Register<AllModLoader>("AllModLoader");
    ComponentRegistry::Register<JmbSpriteConverter>("JmbSpriteConverter");
    RegisterStageEffectComponents();
    RegisterStageCheckComponents();
    RegisterCharacterTestComponents();
    ComponentRegistry::Register<CharacterTestHealthBar>("CharacterTestHealthBar");
    ComponentRegistry::Register<InGameAnimationControl>("InGameAnimationControl");
}

}  // namespace nf
