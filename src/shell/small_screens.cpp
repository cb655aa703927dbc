/*
 * Opens and closes the quit dialog, writes the version text and refreshes the frame-rate text.
 * FpsCounter enters the current slot in Awake and gives it up in OnDestroy, which is how ins()
 * finds it. The registration function also publishes the dialog's Show and Hide as named
 * operations. Widgets are held by handles and checked before use, so an unset one skips its step.
 */
#include "shell/small_screens.hpp"

#include <cmath>

#include "engine/anim/named_ops.hpp"
#include "engine/core/current_slot.hpp"
#include "engine/core/input_state.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "foundation/game_constants.hpp"

namespace nf {

NF_REGISTER_RESET("shell.fps_setting", [] { FpsCounter::showFpsSetting = false; });

void ExitGamePopup::Awake() {
    if (Button* yes = btnYes.get()) yes->onClick.AddListener([] {
        Debug::Log("Quit game");
        Engine::RequestQuit();
    });
    if (Button* no = btnNo.get()) no->onClick.AddListener([h = Handle<ExitGamePopup>(this)] {
        if (ExitGamePopup* self = h.get()) self->Hide();
    });
}

void ExitGamePopup::Update() {
    if (Input::GetKeyDown("escape")) Show();
}

void ExitGamePopup::Show() {
    if (SceneObject* g = gShow.get()) g->SetActive(true);
}

void ExitGamePopup::Hide() {
    if (SceneObject* g = gShow.get()) g->SetActive(false);
}

void GameVersionInfo::Start() {
    if (Text* t = gameVersionText.get()) t->text = "version " + GameConstants::GAME_VERSION;
}

FpsCounter* FpsCounter::ins() { return CurrentSlot<FpsCounter>::Get(); }
void FpsCounter::Awake() { CurrentSlot<FpsCounter>::Set(this); }
void FpsCounter::OnDestroy() { CurrentSlot<FpsCounter>::ClearIf(this); }
// The setting is read once here; a change made later shows only after a ShowFPS call.
void FpsCounter::Start() { ShowFPS(showFpsSetting); }

void FpsCounter::ShowFPS(bool show) {
    if (Text* t = _fpsText.get()) t->gameObject()->SetActive(show);
}

std::string FpsCounter::FormatFps(float frameSeconds) {
    // The negated test also catches NaN, which `frameSeconds <= 0` would let through. A frame of
    // 0.016 s gives 62.5 and so "FPS: 62".
    if (!(frameSeconds > 0.0f)) return "FPS: 0";
    return "FPS: " + std::to_string(static_cast<long long>(std::floor(1.0f / frameSeconds)));
}

void FpsCounter::Update() {
    // With the default rate of 1 the text changes about once a second, and it shows the newest
    // frame alone, not an average.
    if (Time::unscaledTime <= nextRefreshTime) return;
    if (Text* t = _fpsText.get()) t->text = FormatFps(Time::unscaledDeltaTime);
    nextRefreshTime = Time::unscaledTime + _hudRefreshRate;
}

void RegisterSmallScreenComponents() {
    ComponentRegistry::Register<ExitGamePopup>("ExitGamePopup");
    ComponentRegistry::Register<GameVersionInfo>("GameVersionInfo");
    ComponentRegistry::Register<FpsCounter>("FpsCounter");
    using Ops = NamedOperations<Component>;
    Ops::Register<ExitGamePopup>("Show", &ExitGamePopup::Show);
    Ops::Register<ExitGamePopup>("Hide", &ExitGamePopup::Hide);
}

}  // namespace nf
