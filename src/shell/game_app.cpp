#include "shell/game_app.hpp"

#include "engine/core/log.hpp"
#include "engine/store/files.hpp"
#include "foundation/foundation_registration.hpp"
#include "gameplay/box_base.hpp"
#include "gameplay/gameplay_registration.hpp"
#include "music/music_components.hpp"
#include "music/song_catalog.hpp"
#include "music/sound_registration.hpp"
#include "modes/modes_registration.hpp"
#include "platform/file_picker.hpp"
#include "foundation/level_controller.hpp"
#include "progression/mode_locker.hpp"
#include "progression/play_context.hpp"
#include "shell/shell_registration.hpp"

namespace nf::game {

void RegisterAll() {
    // Each game module adds its own registration call here.
    RegisterFoundationComponents();
    RegisterGameplayBoxComponents();
    nf::gameplay::RegisterGameplay();
    RegisterSoundAndStageComponents();
    RegisterModeComponents();
    RegisterMusicComponents();
    RegisterModeLockComponents();
    RegisterShellScreenComponents();
}

int HandleOption(const std::vector<std::string>& args, size_t at) {
    if (at >= args.size()) return 0;
    if (args[at] == "--song") {
        if (at + 1 >= args.size() || !files::IsSafeFileId(args[at + 1])) {
            Debug::LogError("notefall: --song needs a song id (letters, digits, '-', '_', '.')");
            return -1;
        }
        // The play scene reads its song from the play context, set here before it loads. A
        // packaged song plays with its own record (audio files, vocals, speeds); any other id
        // plays as a song of that id.
        LevelController* lc = &OpenPlayContext();
        const std::string& id = args[at + 1];
        if (std::optional<Song> song = music::FindPackagedSong(id)) {
            lc->listSong = {*song};
        } else {
            Song s;
            s.id = s.fileId = s.songName = id;
            lc->listSong = {s};
        }
        lc->StartGame(lc->gameMode, id, false);
        return 2;
    }
    // "--file PATH": the picker checks the file now and holds the path for the song menu.
    if (int used = platform::FilePicker::Main().HandleFileOption(args, at); used != 0) return used;
    return 0;
}

std::string OptionsHelp() {
    return std::string("  --song ID           play the song ID in the Game scene\n") +
           platform::FilePicker::kFileOptionHelp;
}

}  // namespace nf::game
