#pragma once
// What the progression rules need of the screens above them: a toast for the player and the
// loading overlay closed. The app shell registers its implementation at start-up; until then
// (and in tests that do not wire the shell) the notices only go to the log.
#include <memory>
#include <string>

namespace nf {

class PlayerNotice {
public:
    virtual ~PlayerNotice() = default;
    virtual void ShowToast(const std::string& text) = 0;
    virtual void CloseLoadingOverlay() = 0;

    static PlayerNotice& Get();
    // Null: the logging default again.
    static void Set(std::unique_ptr<PlayerNotice> notice);
};

// Opens a scene by name. A scene the game does not have (an event id, a mode not built yet)
// logs, closes the loading overlay and tells the player; the caller stays where it is.
// Returns whether the scene change started.
bool OpenSceneOrStay(const std::string& name);

inline constexpr const char* kSceneMissingToast = "This part of the game is not available yet. Please try again later!";

}  // namespace nf
