// The play context: its instance, sessions, the play scene of a mode, the stage preload and
// the tool jumps. The song lists are in level_song_list.cpp, progress and scores in
// level_progress.cpp.
#include "foundation/level_controller.hpp"
#include "engine/core/process_state.hpp"
#include "foundation/known_song_ids.hpp"

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/time.hpp"
#include "foundation/game_static.hpp"
#include "foundation/player_notice.hpp"
#include "foundation/remote_limits.hpp"
#include "foundation/resource_ids.hpp"

namespace nf {
namespace {

// Holds one process-wide LevelController and moves its currentSongId through listSong as rounds
// start, end, replay or jump. StartGame turns a level id into an index; NextSong, PreviousSong and
// ReplaySong later move that index and hand back a copy of the song. The play scene gets no
// parameters, so the mode, week and index have to be set before LoadPlayScene runs. The static
// functions go through ins() and cope with a context that does not exist.
NF_REGISTER_RESET("progression.level_controller", [] { LevelController::Destroy(); });

std::shared_ptr<CharacterConfig> LoadCharacterConfig() {
    auto text = Resources::Load<TextAsset>(LevelController::kCharacterConfigResource);
    if (!text) return nullptr;
    return CharacterConfigFromJsonText(text->text, LevelController::kCharacterConfigResource);
}

std::shared_ptr<SongData> LoadCharacterTestSongs() {
    auto text = Resources::Load<TextAsset>(LevelController::kCharacterTestSongsResource);
    if (!text) return nullptr;
    return std::make_shared<SongData>(music::SongDataFromJsonText(text->text));
}

// Looks in the current mode's listSong, so that list must be built first. `id` keeps its old value
// when the week is empty.
bool FirstSongOfWeek(const LevelController& lc, int week, std::string& id) {
    std::vector<Song> songs = lc.GetWeekSong(week);
    if (songs.empty()) return false;
    id = songs.front().id;
    return true;
}

}  // namespace

// A function-local static is built on first use, so code that runs during static initialisation
// can call this in any order.
std::unique_ptr<LevelController>& LevelController::instance() {
    static std::unique_ptr<LevelController> p;
    return p;
}

// Ends the previous context first; pointers and references taken from an earlier ins() or Create
// dangle afterwards.
LevelController& LevelController::Create() {
    Destroy();
    instance() = std::make_unique<LevelController>();
    IPlayContext::SetCurrent(instance().get());
    return *instance();
}

// The catalogue is moved in before PrepareListSong, which orders the weeks from songData.
LevelController& LevelController::Create(nf::SongData catalogue) {
    LevelController& lc = Create();
    lc.songData = std::move(catalogue);
    lc.characterConfig = LoadCharacterConfig();
    lc.songDataCharacterTest = LoadCharacterTestSongs();
    lc.PrepareListSong();
    lc.ResetDifficulty();
    return lc;
}

// The pointer is read before reset(); afterwards get() gives null and the old address could no
// longer be passed to ClearIf.
void LevelController::Destroy() {
    IPlayContext::ClearIf(instance().get());
    instance().reset();
}

// An event with neither songs nor eventData is ignored, so it cannot wipe one adopted earlier;
// either part alone is enough to replace it. Outside event mode the list is left alone, since
// EnterEventMode rebuilds it on entry.
void LevelController::AdoptEventSongData(nf::SongData event) {
    if (event.listSong.empty() && event.eventData.is_null()) return;
    eventSongData = std::move(event);
    if (gameMode == GameMode::EventMode) UpdateListSong();
}

// A difficulty the player picked before this call is replaced by the configured default.
void LevelController::OnRemoteConfigLoad() {
    PrepareListSong();
    ResetDifficulty();
}

void LevelController::ResetDifficulty() { gameDifficultMode = ProgressionLimits::DefaultDifficulty(); }

// --- sessions ------------------------------------------------------------------------------
void LevelController::StartGame(GameMode mode, const std::string& levelId, bool tryWeek) {
    // Only StartGame clears the scores; calling PrepareStartGame directly keeps the running
    // totals. The -1 matches no real week, so the first AddScore opens a new week subtotal.
    PrepareStartGame(mode, levelId, tryWeek);
    currentScore = 0;
    weekScore = 0;
    lastScoredWeek = -1;
}

// In story and event modes currentWeek is an input that the caller sets beforehand; in FreePlay it
// is derived from the chosen song.
void LevelController::PrepareStartGame(GameMode mode, const std::string& levelId, bool tryWeek) {
    isTryWeek = tryWeek;
    numRevival = 0;
    // The rebuild comes before the lookup because currentSongId is a position in listSong and
    // means nothing in another mode's list.
    if (mode != gameMode) {
        gameMode = mode;
        UpdateListSong();
    }
    std::string id = levelId;
    const bool weekMode = IsStoryMode() || gameMode == GameMode::EventMode;
    if (weekMode) {
        // An empty id asks for the first song of currentWeek; a given id is used as it is.
        if (id.empty() && !FirstSongOfWeek(*this, currentWeek, id))
            Debug::LogError("Week " + std::to_string(currentWeek) + " has no songs");
        isSwapCharacter = false;
    }
    // Event mode ties the lookup to the current week, while the other modes leave the week open.
    const int index = IndexOfSong(id, gameMode == GameMode::EventMode ? std::optional<int>(currentWeek) : std::nullopt);
    currentSongId = index < 0 ? 0 : index;
    if (index < 0) Debug::LogError(kUnknownLevelLog + id);
    if (gameMode == GameMode::FreePlay && HasCurrentSong()) currentWeek = listSong[static_cast<size_t>(currentSongId)].week;
}

// A custom song counts only when both its analysis and its record are held; otherwise the list
// index decides.
bool LevelController::HasCurrentSong() const { return (customSongData && customSong) || ValidIndex(currentSongId); }

Song LevelController::GetCurrentSong() const {
    if (customSongData && customSong) return *customSong;
    if (!ValidIndex(currentSongId)) return Song{};
    return listSong[static_cast<size_t>(currentSongId)];
}

// Peeks without moving the index. The negative check matters because -1 + 1 is 0, which would
// offer the first song as the next one.
std::optional<Song> LevelController::GetNextSong() const {
    if (currentSongId < 0 || !ValidIndex(currentSongId + 1)) return std::nullopt;
    return listSong[static_cast<size_t>(currentSongId + 1)];
}

std::optional<Song> LevelController::NextSong() {
    // After a custom round there is no next song; the list position stays where it was.
    if (customSongData) {
        ResetCustomSong();
        return std::nullopt;
    }
    std::optional<Song> candidate;
    if (currentSongId < static_cast<int>(listSong.size()) - 1) {
        ++currentSongId;
        candidate = listSong[static_cast<size_t>(currentSongId)];
    }
    numRevival = 0;
    const int progress = GetCurrentWeekUnlock();
    // Finishing a week opens the next one. With progress 2, moving on to a song of week 3 stores
    // 3; replaying week 0 and reaching week 1 stores nothing, because 1 is not above 2.
    if (IsStoryMode() && !isTryWeek && (!candidate || candidate->week > progress)) SetCurrentWeekUnlock(progress + 1);
    // Trial and event rounds stop at the end of their week. The index may already stand on the
    // next week's first song, but currentWeek is unchanged, so ReplaySong can still find the
    // week's start.
    if ((IsStoryMode() && isTryWeek) || gameMode == GameMode::EventMode) {
        if (!candidate || candidate->week > currentWeek) return std::nullopt;
    }
    if (candidate && candidate->week > ProgressionLimits::MaxWeekInGame()) return std::nullopt;
    if (ValidIndex(currentSongId)) currentWeek = listSong[static_cast<size_t>(currentSongId)].week;
    return candidate;
}

std::optional<Song> LevelController::PreviousSong() {
    numRevival = 0;
    if (currentSongId < 1 || !ValidIndex(currentSongId - 1)) return std::nullopt;
    --currentSongId;
    return listSong[static_cast<size_t>(currentSongId)];
}

// Story, event and character-test rounds restart the whole week, other modes the same song. If
// currentWeek 2 begins at index 4, a story replay from index 6 goes back to 4. When the week has
// no song to find, the index is kept.
std::optional<Song> LevelController::ReplaySong() {
    currentScore = 0;
    weekScore = 0;
    lastScoredWeek = -1;
    numRevival = 0;
    const bool weekStartsAgain = IsStoryMode() || gameMode == GameMode::EventMode || gameMode == GameMode::CharacterTest;
    if (weekStartsAgain) {
        std::string id;
        const int index = FirstSongOfWeek(*this, currentWeek, id) ? IndexOfSong(id, std::nullopt) : -1;
        if (index >= 0) currentSongId = index;
        else Debug::LogError("Week " + std::to_string(currentWeek) + " has no songs; replaying the current song");
    }
    if (!ValidIndex(currentSongId)) return std::nullopt;
    return listSong[static_cast<size_t>(currentSongId)];
}

std::optional<Song> LevelController::SetRandomSong() const {
    if (listSong.empty()) {
        Debug::LogError("SetRandomSong: the song list is empty");
        return std::nullopt;
    }
    // The index is used directly, so this relies on Range leaving out its upper bound: three songs
    // give 0 to 2.
    return listSong[static_cast<size_t>(Random::Range(0, static_cast<int>(listSong.size())))];
}

// An int outside the enum, which the int overload can pass in, reads as "normal".
const char* DifficultyName(DifficultyMode d) {
    switch (d) {
        case DifficultyMode::easy: return "easy";
        case DifficultyMode::hard: return "hard";
        default: return "normal";
    }
}

// --- the play scene ------------------------------------------------------------------------
std::string LevelController::GetSceneGameName() {
    const GameMode mode = ins() ? ins()->gameMode : GameMode::FreePlay;
    switch (mode) {
        case GameMode::PadLeapsFreePlay: return "PadLeapsGame";
        case GameMode::FreePlayShottingGame: return "ShottingGame";
        case GameMode::CharacterTest: return "GameCharTestSimulator";
        case GameMode::FreePlayNoteUp:
        case GameMode::StoryModeNoteUp: return "GameDownToUp";
        case GameMode::TwoVexler: return "GameTwoVexler";
        // FreePlay, StoryMode and EventMode share this scene, which tells them apart by the
        // context's mode.
        default: return "Game";
    }
}

std::string LevelController::GetSceneMenuName() {
    const GameMode mode = ins() ? ins()->gameMode : GameMode::FreePlay;
    switch (mode) {
        case GameMode::StoryMode:
        case GameMode::StoryModeNoteUp:
        case GameMode::EventMode: return "Home";
        case GameMode::PadLeapsFreePlay: return "LevelSelectPadLeaps";
        case GameMode::FreePlayShottingGame: return "LevelSelectShottingGame";
        case GameMode::CharacterTest: return "CharacterSelect";
        case GameMode::TwoVexler: return "LevelSelectTwoVexler";
        // FreePlayNoteUp has its own play scene but returns to the same menu as FreePlay.
        default: return "LevelSelect2";
    }
}

bool LevelController::LoadPlayScene() { return OpenSceneOrStay(GetSceneGameName()); }

// --- stage preload -------------------------------------------------------------------------
namespace {

// The song and callback are taken by value because the routine outlives the caller's local week
// list; a reference would dangle after the first co_yield.
Coroutine PreloadStage(Song song, bool isPlayBgMusic, std::function<void(bool)> cb) {
    co_yield WaitForSeconds{LevelController::kStagePreloadDelaySeconds};
    bool loaded = false;
    if (!song.isIncludeInBuild) {
        // not packaged: the play scene loads the stage itself
    } else if (std::optional<std::string> path = ResourcePathForId(kStageFolder, song.id)) {
        auto request = Resources::LoadAsync<SceneObject>(*path);
        co_yield std::static_pointer_cast<AsyncOperation>(request);
        // The context is fetched only after the load, since it may have been destroyed or replaced
        // in the meantime. The id is stored together with the asset, so it names a stage that
        // really loaded.
        LevelController* lc = LevelController::ins();
        if (request->asset && lc) {
            lc->mapPreload = request->asset;
            lc->mapPreloadId = song.id;
            if (isPlayBgMusic && LevelController::playStageMusic) LevelController::playStageMusic(request->asset.get());
            loaded = true;
        }
    }
    if (cb) cb(loaded);
}

}  // namespace

// The callback may run before this returns (empty week or stage already loaded) or later from the
// routine. An empty week reports true, as there is nothing to wait for.
void LevelController::LoadMapData(MonoBehaviour& owner, bool isPlayBgMusic, std::function<void(bool)> cb) {
    std::vector<Song> week = GetWeekSong(currentWeek);
    if (week.empty()) {
        if (cb) cb(true);
        return;
    }
    const Song& first = week.front();
    if (first.id != mapPreloadId || !mapPreload) {
        // Stopping the earlier routine keeps a late load from overwriting mapPreload with another
        // week's stage; its callback is then not called. Handle and id are emptied so an
        // unfinished load does not pass for a ready one.
        if (mapPreloadRoutine) owner.StopCoroutine(mapPreloadRoutine);
        mapPreload = Handle<SceneObject>();
        mapPreloadId.clear();
        mapPreloadRoutine = owner.StartCoroutine(PreloadStage(first, isPlayBgMusic, std::move(cb)));
        return;
    }
    if (isPlayBgMusic && playStageMusic) playStageMusic(mapPreload.get());
    if (cb) cb(true);
}

// --- tool jumps ----------------------------------------------------------------------------
void LevelController::ChangeWeek(int week) {
    LevelController* lc = ins();
    if (!lc) return;
    std::string id;
    if (!FirstSongOfWeek(*lc, week, id)) {
        Debug::LogError("ChangeWeek: week " + std::to_string(week) + " has no songs; nothing changed");
        return;
    }
    ChangeLevelId(id);
}

// An unknown id moves the index to 0 but opens no scene; a known one goes on to ChangeLevel.
void LevelController::ChangeLevelId(const std::string& id) {
    LevelController* lc = ins();
    if (!lc) return;
    const int index = lc->IndexOfSong(id, std::nullopt);
    if (index < 0) {
        lc->currentSongId = 0;
        Debug::LogError(kUnknownLevelLog + id);
        return;
    }
    ChangeLevel(index);
}

void LevelController::ChangeLevel(int index) {
    LevelController* lc = ins();
    if (!lc) return;
    if (!lc->ValidIndex(index)) {
        Debug::LogError("ChangeLevel: no song at index " + std::to_string(index) + "; nothing changed");
        return;
    }
    // The index is set before the scene opens, because the scene reads its song from the context.
    // Without a game controller only the index moves.
    lc->currentSongId = index;
    GameStatic* store = GameStatic::ins();
    if (store && store->gameController) LoadPlayScene();
}

// On the last song the index passed is one too high; ChangeLevel then logs and changes nothing.
void LevelController::NextLevel() {
    if (LevelController* lc = ins()) ChangeLevel(lc->currentSongId + 1);
}

// These ids are static and not part of the context, so Destroy leaves them and they need their own
// reset.
NF_REGISTER_RESET("foundation.list_song_ids", [] { KnownSongIds::ids.clear(); });

}  // namespace nf
