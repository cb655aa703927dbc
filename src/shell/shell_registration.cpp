#include "shell/shell_registration.hpp"

#include "engine/anim/named_ops.hpp"
#include "shell/game_intro_controller.hpp"
#include "shell/home_controller.hpp"
#include "shell/mode_select_controller.hpp"
#include "shell/network_connection_status.hpp"
#include "shell/small_screens.hpp"

namespace nf {

void RegisterShellScreenComponents() {
    static bool once = false;
    if (once) return;
    once = true;
    ComponentRegistry::Register<HomeController>("HomeController");
    ComponentRegistry::Register<GameIntroController>("GameIntroController");
    ComponentRegistry::Register<NetworkConnectionStatus>("NetworkConnectionStatus");
    using Ops = NamedOperations<Component>;
    Ops::Register<HomeController>("EnterGame", &HomeController::EnterGame);
    Ops::Register<GameIntroController>("SkipGameIntro", &GameIntroController::SkipGameIntro);
    RegisterModeSelectComponents();
    RegisterSmallScreenComponents();
}

}  // namespace nf
