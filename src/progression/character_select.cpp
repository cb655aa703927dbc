#include "progression/character_select.hpp"

#include "engine/core/object.hpp"

namespace nf {

void CharacterSelect::Open(std::function<void()> onContinue) {
    if (onContinue) onContinue_ = std::move(onContinue);
    continueShown_ = true;
    open_ = true;
    gameObject()->SetActive(true);
}

void CharacterSelect::Continue() {
    if (onContinue_) {
        auto cb = onContinue_;   // the callback may reopen the screen with a new one
        cb();
    }
}

}  // namespace nf
