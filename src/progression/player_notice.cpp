/*
 * Holds the one notice receiver that the progression code talks to, and opens scenes with a
 * fallback when the name is unknown.
 */
#include "progression/player_notice.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace nf {
namespace {

class LoggedNotice : public PlayerNotice {
public:
    void ShowToast(const std::string& text) override { Debug::Log("Toast: " + text); }
    void CloseLoadingOverlay() override {}
};

std::unique_ptr<PlayerNotice>& Slot() {
    // Built on first use, so Get works before any Set call and the slot is never null.
    static std::unique_ptr<PlayerNotice> notice = std::make_unique<LoggedNotice>();
    return notice;
}

}  // namespace

PlayerNotice& PlayerNotice::Get() { return *Slot(); }

void PlayerNotice::Set(std::unique_ptr<PlayerNotice> notice) {
    // This destroys the previous receiver, so a reference kept from an earlier Get must not be
    // used afterwards.
    Slot() = notice ? std::move(notice) : std::make_unique<LoggedNotice>();
}

bool OpenSceneOrStay(const std::string& name) {
    if (SceneManager::SceneExists(name)) return SceneManager::LoadScene(name);
    Debug::LogError("Scene \"" + name + "\" is not in the game; staying on this screen");
    PlayerNotice::Get().CloseLoadingOverlay();
    PlayerNotice::Get().ShowToast(kSceneMissingToast);
    return false;
}

}  // namespace nf
