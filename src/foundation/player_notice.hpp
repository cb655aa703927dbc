#pragma once
// What the progression rules need of the screens: a toast for the player and the loading
// overlay closed. By default they go to the toast list and the loading overlays of this
// folder; a screen layer with toasts of its own (and tests) can put another in.
#include <memory>
#include <string>

namespace nf {

class PlayerNotice {
public:
    virtual ~PlayerNotice() = default;
    virtual void ShowToast(const std::string& text) = 0;
    virtual void CloseLoadingOverlay() = 0;

    static PlayerNotice& Get();
    // Null: the default again.
    static void Set(std::unique_ptr<PlayerNotice> notice);
};

// Opens a scene by name. A scene the game does not have (an event id, a mode not built yet)
// logs, closes the loading overlay and tells the player; the caller stays where it is.
// Returns whether the scene change started.
bool OpenSceneOrStay(const std::string& name);

inline constexpr const char* kSceneMissingToast = "This part of the game is not available yet. Please try again later!";

}  // namespace nf
