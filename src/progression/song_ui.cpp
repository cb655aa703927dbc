#include "progression/song_ui.hpp"

#include "engine/core/log.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/graphic.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/scene_loading.hpp"
#include "platform/analytics.hpp"

namespace nf {

namespace {

void SetText(const Handle<Text>& t, const std::string& value) {
    if (Text* text = t.get()) text->text = value;
}

void SetShown(const Handle<SceneObject>& o, bool shown) {
    if (SceneObject* obj = o.get()) obj->SetActive(shown);
}

}  // namespace

// ---- SongPlaySequence ------------------------------------------------------------------------

bool SongPlaySequence::Start(const PlayRequest& request) {
    if (running_) {
        Debug::Log("Play pressed again while " + request.songId + " loads; one load is enough");
        return false;
    }
    LevelController* lc = LevelController::ins();
    if (!lc) {
        Debug::LogError("Song :: " + request.songId + " undefined!!!");
        return false;
    }
    running_ = true;
    ++starts_;
    lc->gameDifficultMode = request.difficulty;
    lc->isSwapCharacter = request.isSwapCharacter;
    lc->StartGame(request.mode, request.songId, false);
    SceneLoading::StartLoading();
    StartCoroutine(Run(request));
    analytics::Analytics::Design(kDesignEventPrefix + request.songId);
    return true;
}

Coroutine SongPlaySequence::Run(PlayRequest request) {
    co_yield WaitForSeconds{kPrepareWaitSeconds};
    if (!LevelController::LoadPlayScene()) {
        Debug::LogWarning("The play scene of " + request.songId + " did not open; back on the list");
        running_ = false;
    }
}

// ---- SongUI ----------------------------------------------------------------------------------

void SongUI::Awake() {
    if (!selectGameNoteDirection) {
        if (auto* found = gameObject()->GetComponent<SelectGameNoteDirection>()) selectGameNoteDirection = found;
        else selectGameNoteDirection = gameObject()->AddComponent<SelectGameNoteDirection>();
    }
}

void SongUI::SetInfo(const std::string& row, const Song& s, int starCount, int adsRemaining, bool isFavourite,
                     bool unlocked, int adsNeeded) {
    song = s;
    songID = s.id;
    rowLabel = row;
    stars = starCount;
    favourite = isFavourite;
    SetText(indexTxt, row);
    SetText(songNameTxt, s.songName);
    SetText(singerTxt, s.singer);
    ShowLockState(unlocked, adsRemaining);
    totalNumAdsToUnlock = adsNeeded;
    isSwapCharacter = false;
    if (SelectGameNoteDirection* dir = selectGameNoteDirection.get()) dir->Init(s);
}

void SongUI::ShowLockState(bool unlocked, int adsRemaining) {
    isUnlocked = unlocked;
    if (!unlocked) SetText(numAdsRemainText, "x" + std::to_string(adsRemaining));
    SetShown(unlockGroup, unlocked);
    SetShown(unlockButton, !unlocked);
    SetShown(iconLock, !unlocked);
    if (Image* background = mainBackground.get()) background->color = backgroundColor[unlocked ? 1 : 0];
}

NoteDirection SongUI::noteDirection() const {
    const SelectGameNoteDirection* dir = selectGameNoteDirection.get();
    return dir ? dir->noteDirection : NoteDirection::UP_TO_DOWN;
}

PlayRequest SongUI::MakePlayRequest() const {
    PlayRequest r;
    r.mode = noteDirection() == NoteDirection::DOWN_TO_UP ? GameMode::FreePlayNoteUp : GameMode::FreePlay;
    r.songId = songID;
    r.difficulty = difficulty;
    r.isSwapCharacter = isSwapCharacter;
    return r;
}

SongPlaySequence* SongUI::FindSequence() {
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
    return sequence->Start(MakePlayRequest());
}

void SongUI::VisitFields(FieldVisitor& v, SongUI& self) {
    RecyclingCell::VisitFields(v, self);
    v.field("indexTxt", self.indexTxt);
    v.field("songNameTxt", self.songNameTxt);
    v.field("singerTxt", self.singerTxt);
    v.field("numAdsRemainText", self.numAdsRemainText);
    v.field("unlockGroup", self.unlockGroup);
    v.field("unlockButton", self.unlockButton);
    v.field("iconLock", self.iconLock);
    v.field("mainBackground", self.mainBackground);
    v.field("selectGameNoteDirection", self.selectGameNoteDirection);
    v.field("playSequence", self.playSequence);
}

}  // namespace nf
