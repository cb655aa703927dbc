#pragma once
// One row of a song list. A cell is reused for other rows as the list scrolls: every fill
// (SetInfo) sets everything a row shows, including the note direction and the character
// toggle, so nothing of the last row is carried over.
//
// The play sequence does not run on the cell: Play hands what the player chose (song,
// difficulty, direction, side) to the list's SongPlaySequence, which outlives the cell's
// reuse and starts one load at a time (a second press while one runs does nothing).
#include <array>
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/recycling_list.hpp"
#include "foundation/game_mode.hpp"
#include "foundation/song.hpp"
#include "progression/song_list_rows.hpp"

namespace nf {

class Image;
class Text;
class Toggle;


// The note-direction toggle of a cell. Init resets it for the row's song.
class SelectGameNoteDirection : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "SelectGameNoteDirection";
    NoteDirection noteDirection = NoteDirection::UP_TO_DOWN;
    std::string songId;
    void Init(const Song& song) {
        songId = song.id;
        noteDirection = NoteDirection::UP_TO_DOWN;
    }
    void Toggle() {
        noteDirection = noteDirection == NoteDirection::UP_TO_DOWN ? NoteDirection::DOWN_TO_UP : NoteDirection::UP_TO_DOWN;
    }
};

// What a press of play asks for.
struct PlayRequest {
    GameMode mode = GameMode::FreePlay;
    std::string songId;
    int difficulty = 1;
    bool isSwapCharacter = false;
};

// Runs the play sequence for a request: the play context, the loading overlay, a wait, the
// song's asset pack when it is not packaged, the interstitial gate, then the play scene.
// One at a time.
class SongPlaySequence : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "SongPlaySequence";
    static constexpr float kPrepareWaitSeconds = 1.0f;
    static constexpr const char* kDesignEventPrefix = "FreePlay:PlaySong:";
    static constexpr const char* kFromServerLog = "This song is load from server";
    static constexpr const char* kAssetFailToast = "Load asset fail, please try again!";
    // Begins the sequence; false (and nothing done) while one is running.
    bool Begin(const PlayRequest& request);
    bool running() const { return running_; }
    int starts() const { return starts_; }

private:
    Coroutine Run(PlayRequest request);
    // The play scene now, or after the interstitial when enough rounds have been played.
    void PassInterstitialGate(const std::string& songId);
    void LoadGameScene(const std::string& songId);
    bool running_ = false;
    int starts_ = 0;
};

// A click on the cell is its play button.
class SongUI : public RecyclingCell, public IPointerClickHandler {
public:
    static constexpr const char* TypeName = "SongUI";
    static constexpr const char* kDifficultText = "Difficult";
    static constexpr const char* kUnlockSuccessToast = "Unlock song success!";
    static constexpr const char* kNoAdsLog = "No ads avaiable now";
    static constexpr const char* kWatchAdsEventPrefix = "FreePlay:WatchAds:";
    Handle<Text> indexTxt, songNameTxt, singerTxt, numAdsRemainText, guildText;
    Handle<SceneObject> unlockGroup, unlockButton, iconLock;
    Handle<Toggle> favoriteStar;                   // on for a favourite; its object hides while locked
    Handle<SceneObject> tabHeader;                  // optional, shown only for an open song
    std::vector<Handle<SceneObject>> Stars;        // star i shows when i < the star count
    Handle<Image> mainBackground;
    std::array<Color, 2> backgroundColor{Color::white(), Color::white()};   // locked, unlocked
    Handle<SelectGameNoteDirection> selectGameNoteDirection;
    Handle<SongPlaySequence> playSequence;   // the list's; found from the parents when empty
    Song song;
    std::string songID;
    int totalNumAdsToUnlock = 0;
    int difficulty = 1;          // the cell's difficulty selector
    bool isSwapCharacter = false;
    bool isUnlocked = false;
    int stars = 0;
    bool favourite = false;
    std::string rowLabel;

    virtual void SetInfo(const std::string& row, const Song& s, int starCount, int adsRemaining, bool isFavourite,
                         bool unlocked, int adsNeeded);
    void ShowLockState(bool unlocked, int adsRemaining);
    void ShowStars(int count);
    // Shows a song without its lock state (the face of the unlock screen).
    void updateInfo(const Song& s);
    // The favourite button: flips the song's favourite mark.
    virtual void toggleLikeSong();
    // The watch-advert button: one rewarded advert towards the song's unlock; every watched
    // advert also plays the song once.
    virtual void viewAdsToUnlock();
    // The preference key of the song's adverts and unlock (the song id in free play).
    virtual std::string UnlockKey() const { return songID; }
    virtual std::string WatchAdsEvent() const { return kWatchAdsEventPrefix + songID; }
    virtual PlayRequest MakePlayRequest() const;
    // The play button. False when nothing started (no song, a load already running).
    bool Play();
    NoteDirection noteDirection() const;
    void OnPointerClick(PointerEventData&) override { Play(); }

    static void VisitFields(FieldVisitor& v, SongUI& self);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    SongPlaySequence* FindSequence();
    // Counts one watched advert; true when it unlocked the song.
    bool CountWatchedAdvert();
    void ReloadRegisteredList();
};

void RegisterSongListComponents();

}  // namespace nf
