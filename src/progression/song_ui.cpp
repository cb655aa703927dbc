/*
 * Runs a song cell, from its labels and lock to the start of play. SetInfo fills the cell; Play,
 * pressed directly or reached through a watched advert, turns the cell's choices into a
 * PlayRequest for the SongPlaySequence found above it. The sequence sets up the play context,
 * waits, downloads a song that is not in the build, passes the advert gate and loads the play
 * scene. Its running_ flag lets one start through at a time and is cleared when the download or
 * scene load fails, so the player can try again.
 */
#include "progression/song_ui.hpp"

#include <memory>

#include "engine/core/log.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/asset_delivery_download.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/game_static.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/player_notice.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "foundation/shell_port.hpp"
#include "platform/analytics.hpp"
#include "progression/advert_unlock.hpp"
#include "progression/list_song_controller.hpp"
#include "services/ads_manager.hpp"

namespace nf {

namespace {

// Empty handles are skipped here and in the two helpers below, because a cell may lack parts: the
// template built in code sets no guildText, iconLock or favoriteStar.
void SetText(const Handle<Text>& t, const std::string& value) {
    if (Text* text = t.get()) text->text = value;
}

void SetShown(const Handle<SceneObject>& o, bool shown) {
    if (SceneObject* obj = o.get()) obj->SetActive(shown);
}

void SetOn(const Handle<Toggle>& t, bool on) {
    // Without notification, so that showing a stored favourite does not fire the toggle's own
    // listeners.
    if (Toggle* toggle = t.get()) toggle->SetIsOnWithoutNotify(on);
}

}  // namespace

// ---- SongPlaySequence ------------------------------------------------------------------------

bool SongPlaySequence::Begin(const PlayRequest& request) {
    if (running_) {
        Debug::Log("Play pressed again while " + request.songId + " loads; one load is enough");
        return false;
    }
    LevelController* lc = LevelController::ins();
    if (!lc) {
        Debug::LogError("Song :: " + request.songId + " undefined!!!");
        return false;
    }
    // Set only after the checks above, so a refused start does not block the next one. A
    // successful load leaves it set.
    running_ = true;
    ++starts_;
    lc->gameDifficultMode = request.difficulty;
    lc->isSwapCharacter = request.isSwapCharacter;
    lc->StartGame(request.mode, request.songId, false);
    ShellPort::StartSceneLoading();
    StartCoroutine(Run(request));
    analytics::Analytics::Design(kDesignEventPrefix + request.songId);
    return true;
}

// The request is taken by value: the coroutine runs on after Begin has returned, when a reference
// to the caller's request could dangle.
Coroutine SongPlaySequence::Run(PlayRequest request) {
    co_yield WaitForSeconds{kPrepareWaitSeconds};
    // Fetched again, not carried over from Begin, because time has passed during the wait.
    const LevelController* lc = LevelController::ins();
    if (lc && !lc->GetCurrentSong().isIncludeInBuild) {
        Debug::Log(kFromServerLog);
        AssetDeliveryDownload& download = AssetDeliveryDownload::Instance();
        download.LoadPack(lc->GetCurrentSong());
        // Polls once a frame. The text is shown after the yield, so the last status also reaches
        // the screen when the download ends during that wait.
        while (!download.isDone) {
            co_yield nullptr;
            ShellPort::ShowLoadingText(download.statusText);
        }
        // isDone says only that the download has ended; whether there is a map to play is asked
        // separately.
        if (!download.HasLoadedMap()) {
            // The mode, song and difficulty stay in the play context; the player stays here.
            PlayerNotice::Get().ShowToast(kAssetFailToast);
            ShellPort::EndSceneLoading();
            running_ = false;
            co_return;
        }
    }
    PassInterstitialGate(request.songId);
}

void SongPlaySequence::PassInterstitialGate(const std::string& songId) {
    // Early plays skip the advert: with a threshold of 3, counts 0 to 2 load at once and 3 or more
    // go through the advert.
    if (PlayerProfilePrefs::GetGamePlayCount() < GameConstants::TPGSCSA) {
        LoadGameScene(songId);
        return;
    }
    // Exactly one load, whichever answer of the advert comes.
    auto loaded = std::make_shared<bool>(false);
    Handle<SongPlaySequence> self(this);
    // Both callbacks below hold their own copy of this function, so the flag sits behind a shared
    // pointer; a bool captured by value would be separate in each copy and allow two loads.
    auto loadOnce = [self, loaded, songId] {
        if (*loaded) return;
        *loaded = true;
        if (SongPlaySequence* s = self.get()) s->LoadGameScene(songId);
    };
    // The first callback loads only when no advert was shown; after a shown advert the load is
    // left to the second callback.
    AdsManager::ins().ShowAdsAndLoading(
        false, [loadOnce](bool shown) { if (!shown) loadOnce(); }, loadOnce);
}

void SongPlaySequence::LoadGameScene(const std::string& songId) {
    if (!LevelController::LoadPlayScene()) {
        Debug::LogWarning("The play scene of " + songId + " did not open; back on the list");
        ShellPort::EndSceneLoading();
        running_ = false;
    }
}

// ---- SongUI ----------------------------------------------------------------------------------

void SongUI::Awake() {
    // A direction chosen in the scene is kept; otherwise one is found or added, so that SetInfo
    // and noteDirection have one to use.
    if (!selectGameNoteDirection) {
        if (auto* found = gameObject()->GetComponent<SelectGameNoteDirection>()) selectGameNoteDirection = found;
        else selectGameNoteDirection = gameObject()->AddComponent<SelectGameNoteDirection>();
    }
}

void SongUI::OnEnable() {
    // Stars may have been earned while the cell was hidden, so they are read again. Before the
    // first SetInfo there is no id to read them for.
    if (!songID.empty()) ShowStars(GameStatic::getHighScoreStar(songID));
}

void SongUI::SetInfo(const std::string& row, const Song& s, int starCount, int adsRemaining, bool isFavourite,
                     bool unlocked, int adsNeeded) {
    song = s;
    songID = s.id;
    rowLabel = row;
    favourite = isFavourite;
    SetText(indexTxt, row);
    SetText(songNameTxt, s.songName);
    SetText(singerTxt, s.singer);
    ShowStars(starCount);
    SetOn(favoriteStar, isFavourite);
    ShowLockState(unlocked, adsRemaining);
    totalNumAdsToUnlock = adsNeeded;
    // A cell is reused for other songs, so a swap chosen for the previous song must not carry
    // over.
    isSwapCharacter = false;
    if (SelectGameNoteDirection* dir = selectGameNoteDirection.get()) dir->Init(s);
}

void SongUI::ShowLockState(bool unlocked, int adsRemaining) {
    isUnlocked = unlocked;
    // Left unchanged when unlocked, as the count is then out of use.
    if (!unlocked) SetText(numAdsRemainText, "x" + std::to_string(adsRemaining));
    SetShown(unlockGroup, unlocked);
    SetShown(unlockButton, !unlocked);
    SetShown(iconLock, !unlocked);
    SetShown(tabHeader, unlocked);
    if (Toggle* star = favoriteStar.get()) star->gameObject()->SetActive(unlocked);
    SetText(guildText, kDifficultText);
    if (Image* background = mainBackground.get()) background->color = backgroundColor[unlocked ? 1 : 0];
}

// Changes the song and its two texts only; stars, favourite and lock state stay as the last
// SetInfo left them.
void SongUI::updateInfo(const Song& s) {
    song = s;
    songID = s.id;
    SetText(songNameTxt, s.songName);
    SetText(singerTxt, s.singer);
}

void SongUI::ShowStars(int count) {
    stars = count;
    // A count of 2 lights entries 0 and 1; a count beyond the list lights them all, and zero or
    // less lights none.
    for (size_t i = 0; i < Stars.size(); ++i) SetShown(Stars[i], static_cast<int>(i) < count);
}

void SongUI::toggleLikeSong() {
    // Flips the stored value, not the cell's copy, which may be out of date.
    favourite = !GameStatic::isFavoriteSong(songID);
    SetOn(favoriteStar, favourite);
    GameStatic::setFavoriteSong(songID, favourite ? 1 : 0);
}

// Returns true when this advert was the last one needed and the song is now unlocked.
bool SongUI::CountWatchedAdvert() {
    const std::string key = UnlockKey();
    const int watched = GameStatic::getNumberAdsOfSong(key);
    GameStatic::setNumberAdsOfSong(key, watched + 1);
    // With 3 needed and 1 watched before, 2 is stored and 3 - 1 - 1 = 1 remains, so the cell shows
    // "x1". The next advert leaves 0 and unlocks.
    const int remaining = totalNumAdsToUnlock - watched - 1;
    if (remaining > 0) {
        ShowLockState(false, remaining);
        return false;
    }
    GameStatic::setSongStatus(key, 1);
    GameStatic::setLastSongsUnlock(songID);
    // Offline prices are worked out from this total, so other cells keep their old price until
    // they are filled again.
    GameStatic::countTotalNumberSongUnlock();
    ShowLockState(true, 0);
    return true;
}

// Refreshes the tab on show and jumps to its lock row; does nothing when no list is registered.
void SongUI::ReloadRegisteredList() {
    GameStatic* store = GameStatic::ins();
    SceneObject* holder = store ? store->listSongController.get() : nullptr;
    ListSongController* list = holder ? holder->GetComponent<ListSongController>() : nullptr;
    if (list) list->loadListSong(list->currentTab, true);
}

void SongUI::viewAdsToUnlock() {
    if (GameConstants::TEST_MODE) {
        // No advert in a test build: the count rises; the last one unlocks without a play.
        if (CountWatchedAdvert()) ReloadRegisteredList();
        else Play();
        return;
    }
    // The advert's answer can come after the cell is destroyed, so the callback holds a handle and
    // stops when it is empty.
    Handle<SongUI> self(this);
    AdsManager::ins().ShowRewardedAd(
        [self] {
            SongUI* cell = self.get();
            if (!cell) return;
            if (cell->CountWatchedAdvert()) PlayerNotice::Get().ShowToast(kUnlockSuccessToast);
            cell->Play();
            analytics::Analytics::Design(cell->WatchAdsEvent());
        },
        [] {
            Debug::Log(kNoAdsLog);
            PlayerNotice::Get().ShowToast(AdvertUnlock::kNoAdvertToast);
        },
        {}, true);
}

NoteDirection SongUI::noteDirection() const {
    const SelectGameNoteDirection* dir = selectGameNoteDirection.get();
    return dir ? dir->noteDirection : NoteDirection::UP_TO_DOWN;
}

PlayRequest SongUI::MakePlayRequest() const {
    PlayRequest r;
    // The note direction is passed on as the game mode; without a selector it is UP_TO_DOWN, which
    // gives FreePlay.
    r.mode = noteDirection() == NoteDirection::DOWN_TO_UP ? GameMode::FreePlayNoteUp : GameMode::FreePlay;
    r.songId = songID;
    r.difficulty = difficulty;
    r.isSwapCharacter = isSwapCharacter;
    return r;
}

SongPlaySequence* SongUI::FindSequence() {
    // The sequence is kept after the first find; an empty handle makes the next call search the
    // parents again.
    if (!playSequence) {
        if (auto* found = GetComponentInParent<SongPlaySequence>()) playSequence = found;
    }
    return playSequence.get();
}

bool SongUI::Play() {
    if (song.id.empty()) {
        Debug::LogError("Song :: " + songID + " undefined!!!");
        return false;
    }
    SongPlaySequence* sequence = FindSequence();
    if (!sequence) {
        Debug::LogError("Song cell " + songID + " has no play sequence above it; nothing started");
        return false;
    }
    // False here means that a load is already running or that there is no play context.
    return sequence->Begin(MakePlayRequest());
}

void SongUI::VisitFields(FieldVisitor& v, SongUI& self) {
    // The base cell's fields must be visited too, or they would be missing from the cell's field
    // list.
    RecyclingCell::VisitFields(v, self);
    v.field("indexTxt", self.indexTxt);
    v.field("songNameTxt", self.songNameTxt);
    v.field("singerTxt", self.singerTxt);
    v.field("numAdsRemainText", self.numAdsRemainText);
    v.field("unlockGroup", self.unlockGroup);
    v.field("unlockButton", self.unlockButton);
    v.field("iconLock", self.iconLock);
    v.field("mainBackground", self.mainBackground);
    v.field("guildText", self.guildText);
    v.field("favoriteStar", self.favoriteStar);
    v.field("tabHeader", self.tabHeader);
    v.field("Stars", self.Stars);
    v.field("selectGameNoteDirection", self.selectGameNoteDirection);
    v.field("playSequence", self.playSequence);
}

}  // namespace nf
