#pragma once
// The character-select screen as the custom-song preparation opens it. So far: opening
// with a continue action and its continue button; the screen's character list belongs to
// the character selection code.
#include <functional>

#include "engine/core/component.hpp"

namespace nf {

class CharacterSelect : public MonoBehaviour {
public:
    // Keeps the callback (when one is given), shows the continue button and opens the screen.
    void Open(std::function<void()> onContinue);
    // The continue button: runs the kept callback.
    void Continue();

    bool isOpen() const { return open_; }
    bool isContinueShown() const { return continueShown_; }

private:
    std::function<void()> onContinue_;
    bool open_ = false;
    bool continueShown_ = false;
};

}  // namespace nf
