#pragma once
// The home screen ("Home"): behind the loading overlay it prepares what comes next (on the
// first opening in a run: the launch count, the app-open advert, the current week's stage
// and the intro clip) and loads the next scene in the background, so that the enter button
// switches at once. The stage and intro waits are bounded: a preload that never reports
// ready lets the home screen out after kPreloadWaitLimitSeconds with a log line.
#include <string>

#include "shell/shell_scene_controller.hpp"

namespace nf {

class HomeController : public ShellSceneController {
public:
    // Longest wait for the stage preload and for the intro clip, each (real seconds).
    static constexpr float kPreloadWaitLimitSeconds = 10.0f;

    bool isPreloadDone = false;
    bool isAppOpenAdLoaded = false;

    void Start() override;
    void OnAppOpenAdLoaded();
    bool IsNextSceneReady() const;
    void EnterGame();

    static void VisitFields(FieldVisitor&, HomeController&) {}

private:
    Coroutine PreloadAll();
    Coroutine PreloadFirstOpening(std::string* nextSceneName);
    Coroutine WaitForAppOpenAd();
    bool entered_ = false;
};

}  // namespace nf
