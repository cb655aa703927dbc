#include "shell/game_app.hpp"

#include "foundation/foundation_registration.hpp"
#include "gameplay/box_base.hpp"
#include "music/sound_registration.hpp"
#include "platform/file_picker.hpp"
#include "music/music_components.hpp"

namespace nf::game {

void RegisterAll() {
    // Each game module adds its own registration call here.
    RegisterFoundationComponents();
    RegisterGameplayBoxComponents();
    RegisterSoundAndStageComponents();
    RegisterMusicComponents();
}

int HandleOption(const std::vector<std::string>& args, size_t at) {
    // "--file PATH": the picker checks the file now and holds the path for the song menu.
    if (int used = platform::FilePicker::Main().HandleFileOption(args, at); used != 0) return used;
    return 0;
}

std::string OptionsHelp() { return platform::FilePicker::kFileOptionHelp; }

}  // namespace nf::game
