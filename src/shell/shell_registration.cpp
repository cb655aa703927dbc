/*
 * Registers the shell's component types under text names and connects the calls that reach the
 * shell from other folders. The work is split in two: the first function covers the shared
 * components and the shell port, the second the screens together with their button operations. The
 * second also passes on to the mode select and small screen registrations, and does its work on
 * the first call only.
 */
#include "shell/shell_registration.hpp"

#include "engine/anim/named_ops.hpp"
#include "engine/core/fields.hpp"
#include "gameplay/scene_controller.hpp"
#include "services/remote_config.hpp"
#include "shell/game_intro_controller.hpp"
#include "shell/home_controller.hpp"
#include "shell/loading_overlays.hpp"
#include "shell/mode_select_controller.hpp"
#include "shell/network_connection_status.hpp"
#include "shell/popups.hpp"
#include "shell/screen_layout.hpp"
#include "shell/setting_controller.hpp"
#include "shell/shell_bridge.hpp"
#include "shell/show_animations.hpp"
#include "shell/small_screens.hpp"
#include "shell/toasts.hpp"
#include "shell/widget_animations.hpp"
#include "shell/widgets.hpp"

namespace nf {

// The text names repeat the class names without the namespace, so shell::Toast is registered as
// "Toast". A renamed class keeps its old text name unless the string is changed too.
void RegisterShellComponents() {
    ComponentRegistry::Register<SceneController>("SceneController");
    ComponentRegistry::Register<RemoteConfig>("RemoteConfig");
    ComponentRegistry::Register<shell::SceneLoading>("SceneLoading");
    ComponentRegistry::Register<shell::AlphaLoading>("AlphaLoading");
    ComponentRegistry::Register<shell::ToastHolder>("ToastHolder");
    ComponentRegistry::Register<shell::Toast>("Toast");
    ComponentRegistry::Register<CommonPopup>("CommonPopup");
    ComponentRegistry::Register<Popup>("Popup");
    ComponentRegistry::Register<RatePopup>("RatePopup");
    ComponentRegistry::Register<SettingController>("SettingController");
    ComponentRegistry::Register<ButtonSound>("ButtonSound");
    ComponentRegistry::Register<ButtonController>("ButtonController");
    ComponentRegistry::Register<CheckBoxAnimation>("CheckBoxAnimation");
    ComponentRegistry::Register<CustomSelectOptionUI>("CustomSelectOptionUI");
    ComponentRegistry::Register<TabController>("TabController");
    ComponentRegistry::Register<TabHeader>("TabHeader");
    ComponentRegistry::Register<NumberRunning>("NumberRunning");
    ComponentRegistry::Register<ShowAnimation>("ShowAnimation");
    ComponentRegistry::Register<ShowAnimationTranform>("ShowAnimationTranform");
    ComponentRegistry::Register<CanvasHelper>("CanvasHelper");
    ComponentRegistry::Register<CanvasScaleMatchModifier>("CanvasScaleMatchModifier");
    ComponentRegistry::Register<BannerArea>("BannerArea");
    ComponentRegistry::Register<ObjectDisplayController>("ObjectDisplayController");
    ComponentRegistry::Register<ObjectEnableController>("ObjectEnableController");
    ComponentRegistry::Register<HideOnDisable>("HideOnDisable");
    ComponentRegistry::Register<TimeCountDown>("TimeCountDown");
    // Connects the port along with the component types, so calls through ShellPort reach the
    // shell's overlays and toasts.
    shell::ShellBridge::Register();
}

void RegisterShellScreenComponents() {
    // Set before the work starts, so a later call returns at once and repeats none of the types,
    // operations or nested registrations below.
    static bool once = false;
    if (once) return;
    once = true;
    ComponentRegistry::Register<HomeController>("HomeController");
    ComponentRegistry::Register<GameIntroController>("GameIntroController");
    ComponentRegistry::Register<NetworkConnectionStatus>("NetworkConnectionStatus");
    using Ops = NamedOperations<Component>;
    // Pairs a text name with a member function; the type argument names the component class that
    // the function belongs to.
    Ops::Register<HomeController>("EnterGame", &HomeController::EnterGame);
    Ops::Register<GameIntroController>("SkipGameIntro", &GameIntroController::SkipGameIntro);
    RegisterModeSelectComponents();
    RegisterSmallScreenComponents();
}

}  // namespace nf
