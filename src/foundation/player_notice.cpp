#include "foundation/player_notice.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "foundation/shell_port.hpp"

namespace nf {
namespace {

constexpr float kOverlayFadeSeconds = 0.5f;

// The toast list and the loading overlays the screens read today, through the shell port.
class StandInNotice : public PlayerNotice {
public:
    void ShowToast(const std::string& text) override { ShellPort::ShowToast(text); }
    void CloseLoadingOverlay() override {
        ShellPort::EndSceneLoading();
        ShellPort::EndLoading(kOverlayFadeSeconds);
    }
};

std::unique_ptr<PlayerNotice>& Slot() {
    static std::unique_ptr<PlayerNotice> notice = std::make_unique<StandInNotice>();
    return notice;
}

}  // namespace

PlayerNotice& PlayerNotice::Get() { return *Slot(); }

void PlayerNotice::Set(std::unique_ptr<PlayerNotice> notice) {
    Slot() = notice ? std::move(notice) : std::make_unique<StandInNotice>();
}

bool OpenSceneOrStay(const std::string& name) {
    if (SceneManager::SceneExists(name)) return SceneManager::LoadScene(name);
    Debug::LogError("Scene \"" + name + "\" is not in the game; staying on this screen");
    PlayerNotice::Get().CloseLoadingOverlay();
    PlayerNotice::Get().ShowToast(kSceneMissingToast);
    return false;
}

}  // namespace nf
