// The play context's saved progress, scores and unlock rules, the event mode, the custom
// song, the default characters and the booster switches.
#include <algorithm>

#include "engine/core/log.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/game_static.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "foundation/prefs_storage.hpp"
#include "foundation/custom_song.hpp"
#include "platform/remote_values.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/remote_limits.hpp"

namespace nf {
namespace {

// Stores week progress and high scores, and answers unlock and week-range questions from
// currentSongId and listSong. The live context's gameMode decides which progress value is used, so
// the mode must be set before progress is read or written. AddScore takes the current song and
// passes results to GameStatic under keys that begin with eventId, which EnterEventMode fills and
// QuitEventMode clears. The unlock checks only peek at the next song, so they belong before
// NextSong moves the index.
ISelectionStorage& Selection() { return StorageRegistry::Instance().GetSelectionStorage(); }

bool InNoteUpStory() {
    const LevelController* lc = LevelController::ins();
    return lc && lc->gameMode == GameMode::StoryModeNoteUp;
}

// Empty pieces are dropped and spaces kept: "a,,b," gives "a" and "b".
std::vector<std::string> SplitCommaList(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // A start equal to the size is still allowed; the last piece then sets start to size + 1,
    // which ends the loop. For "a,b" start runs 0, 2, 4.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

}  // namespace

int LevelController::GetCurrentWeekUnlock() {
    return InNoteUpStory() ? Selection().GetNoteUpWeekProgress() : Selection().GetWeekProgress();
}

// The value is stored as given, without comparing it to the old one, so a smaller week lowers the
// progress.
void LevelController::SetCurrentWeekUnlock(int week) {
    if (InNoteUpStory()) Selection().SetNoteUpWeekProgress(week);
    else Selection().SetWeekProgress(week);
    PlayerPrefs::Save();
}

void LevelController::AddScore(int score) {
    if (!HasCurrentSong()) {
        Debug::LogError("AddScore: no current song; score " + std::to_string(score) + " not kept");
        return;
    }
    const Song song = GetCurrentSong();
    currentScore += score;
    // The subtotal restarts when the song's week changes, while currentScore runs on. Story scores
    // of 300 and 200 in week 1, then 400 in week 2, give currentScore 300, 500, 900 and weekScore
    // 300, 500, 400.
    if (song.week != lastScoredWeek) {
        weekScore = 0;
        lastScoredWeek = song.week;
    }
    if (IsCustomSong()) {
        // The stage's own song keeps its best; every custom round shares one key.
        GameStatic::saveHighScore(eventId + kCustomSongScoreKey, score);
    } else if (!IsStoryMode()) {
        GameStatic::saveHighScore(eventId + song.id, score);
    } else {
        weekScore += score;
        GameStatic::saveHighScore(eventId + "mode-story", currentScore);
        GameStatic::saveHighScore(eventId + "week-" + std::to_string(lastScoredWeek), weekScore);
    }
}

// The end of the list also counts as the end of a week.
bool LevelController::IsClearWeek() const {
    if (!IsStoryMode() || !ValidIndex(currentSongId)) return false;
    const std::optional<Song> next = GetNextSong();
    return !next || next->week > listSong[static_cast<size_t>(currentSongId)].week;
}

// With progress 2, a next song in week 3 gives true. NextSong raises the stored progress, so
// asking after it gives another answer.
bool LevelController::CanUnlockNextWeek() const {
    if (!IsStoryMode() || isTryWeek || !ValidIndex(currentSongId)) return false;
    const std::optional<Song> next = GetNextSong();
    return next && next->week > GetCurrentWeekUnlock();
}

bool LevelController::CanUnlockSong() const { return !isTryWeek && IsStoryMode() && GameConstants::CUSWPSM > 0; }

int LevelController::GetMaxWeekLocal() const {
    if (listSong.empty()) {
        Debug::LogError("GetMaxWeekLocal: the song list is empty");
        return -1;
    }
    // Taking the last song's week as the highest relies on listSong being in ascending week order.
    // A last week of 9 under a limit of 7 gives 7.
    return std::min(listSong.back().week, ProgressionLimits::MaxWeekInGame());
}

// A negative banner count is taken as 0. With an empty list and two banners the result is -1 + 2 =
// 1.
int LevelController::GetMaxWeek() const {
    const int banners = bannerWeekCount ? std::max(0, bannerWeekCount()) : 0;
    return GetMaxWeekLocal() + banners;
}

std::vector<Song> LevelController::StorySongs() const {
    std::vector<Song> out;
    for (const Song& s : orderedSongList)
        if (!s.isFreePlayOnly) out.push_back(s);
    return out;
}

// Unlike GetMaxWeekLocal, an empty list is not logged here.
int LevelController::GetStoryMaxWeek() const {
    const std::vector<Song> story = StorySongs();
    const int local = story.empty() ? -1 : std::min(story.back().week, ProgressionLimits::MaxWeekInGame());
    return local + (bannerWeekCount ? std::max(0, bannerWeekCount()) : 0);
}

// Banner weeks follow directly after the local ones: with a local maximum of 7, week 8 is banner 0
// and week 9 banner 1. A negative result means the current week is not a banner.
int LevelController::GetWeekBannerIndex() const { return currentWeek - GetMaxWeekLocal() - 1; }

// Each week is named by the singer of its first song. Weeks without songs are skipped, so a
// position in the result can differ from the week number.
std::vector<std::string> LevelController::GetListWeekName() const {
    std::vector<std::string> names;
    const int last = GetMaxWeekLocal();
    for (int week = 0; week <= last; ++week) {
        auto it = std::find_if(listSong.begin(), listSong.end(), [week](const Song& s) { return s.week == week; });
        if (it != listSong.end()) names.push_back(it->singer);
    }
    return names;
}

std::string LevelController::GetSongIdKey(const std::string& songId) const {
    switch (gameMode) {
        case GameMode::FreePlayShottingGame: return GameStatic::MakeKeyForShottingGameMode(songId);
        case GameMode::PadLeapsFreePlay: return GameStatic::MakeKeyForPadLeapsMode(songId);
        default: return songId;
    }
}

void LevelController::EnterEventMode() {
    gameMode = GameMode::EventMode;
    UpdateListSong();
    eventId.clear();
    // find on a null or non-object value gives end(), so a context without event data takes the
    // log branch. eventId is settled before progress is read, since saved keys carry it as a
    // prefix.
    if (auto id = eventSongData.eventData.find("eventId");
        id != eventSongData.eventData.end() && id->is_string())
        eventId = id->get<std::string>();
    else
        Debug::LogError("EnterEventMode: the event has no text \"eventId\"; its progress is kept without a prefix");
    currentWeek = GetCurrentWeekUnlock();
}

void LevelController::QuitEventMode() {
    // The mode changes before UpdateListSong, which builds the list for whatever mode is set.
    gameMode = GameMode::StoryMode;
    eventId.clear();
    UpdateListSong();
    currentWeek = 0;
}

// The three go together: IsCustomSong looks at the analysis alone, while GetCurrentSong needs the
// record too.
void LevelController::ResetCustomSong() {
    customSongData.reset();
    customAudioClip.reset();
    customSong.reset();
}

// Ids the roster does not know are skipped. For the others the character is unlocked along with
// its first test song, under a key made of song and character id.
void LevelController::UnlockCharacterDefault() {
    if (!GameStatic::ins() || !characterConfig) return;
    for (const std::string& id : SplitCommaList(GameConstants::UNLOCKCID)) {
        const CharacterData* character = characterConfig->Find(id);
        if (!character) continue;
        PlayerProfilePrefs::SetCharacterUnlocked(id, 1);
        // A character without test songs is still unlocked; it has no first song to open.
        if (character->songIds.empty()) continue;
        GameStatic::UnlockSong(GameStatic::MakeKeyForCharacterTestMode(character->songIds.front(), character->characterID));
    }
}

std::optional<CharacterData> LevelController::GetCurrentCharacter() const {
    if (!characterConfig || currentCharacterIndex < 0 ||
        static_cast<size_t>(currentCharacterIndex) >= characterConfig->characterData.size())
        return std::nullopt;
    return characterConfig->characterData[static_cast<size_t>(currentCharacterIndex)];
}

bool LevelController::HasGhostTappingItem() const {
    return gameMode != GameMode::PadLeapsFreePlay && gameMode != GameMode::FreePlayShottingGame;
}

bool LevelController::HasLuckyStarBoostItem() const {
    const std::optional<std::string> text = analytics::RemoteValues::Instance().Get("OLSBT");
    const std::optional<int> value = text ? ParseInvariantInt(*text) : std::nullopt;
    // Missing or unparsable text counts as 0, so the boost is on only for a whole number above
    // zero.
    return value.value_or(0) > 0;
}

}  // namespace nf
