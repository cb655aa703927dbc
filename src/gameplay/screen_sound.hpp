#pragma once
// The round screens' sound effects by name ("confirmMenu", "clickText"): the audio manager's
// effect channel unless a test replaces the player.
#include <functional>
#include <string>

namespace nf {

using ScreenSoundPlayer = std::function<void(const std::string& name)>;
ScreenSoundPlayer& ScreenSound();

inline void PlayScreenSound(const std::string& name) {
    if (ScreenSound()) ScreenSound()(name);
}

}  // namespace nf
