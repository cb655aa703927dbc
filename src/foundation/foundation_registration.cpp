/*
 * Ties the GameStatic type to the name "GameStatic" in the component registry.
 */
#include "foundation/foundation_registration.hpp"

#include "engine/core/fields.hpp"
#include "foundation/game_static.hpp"

namespace nf {

void RegisterFoundationComponents() { ComponentRegistry::Register<GameStatic>("GameStatic"); }

}  // namespace nf
