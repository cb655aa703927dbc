#pragma once
// The stage record: the component at the root of a stage template (a map). It names the
// stage's three figures with their alternatives, its music and charts, its note and effect
// templates, its animations and its health tuning. The round controller reads it for the
// whole round; chart events change its figures through the Change*InMap operations; note
// boxes ask it which figures sing a note.
//
// Templates are handles to template objects (copy them with Instantiate); audio and charts
// are asset references by logical path. The note mapping is a JSON text asset read on first
// use.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_components.hpp"
#include "engine/core/asset_ref.hpp"
#include "engine/core/engine.hpp"
#include "music/note_mapping.hpp"
#include "progression/character.hpp"

namespace nf {

class MapData : public MonoBehaviour {
public:
    // ---- figures ----
    Handle<Character> myPlayer;
    Handle<Character> opPlayer;
    Handle<Character> companionPlayer;
    std::vector<Handle<Character>> myPlayers;
    std::vector<Handle<Character>> opPlayers;
    std::vector<Handle<Character>> companionPlayers;

    // ---- round content ----
    Handle<SceneObject> textScoreBonusEffect;   // judgement-text template
    Handle<SceneObject> tapEffect;              // touch-effect template, or none
    Handle<SceneObject> tapArea;                // the stage's own hit area, or none
    Handle<SceneObject> perfectArea;            // the second area of upward lanes, or none
    Handle<SceneObject> shortNote;              // tap box template, or none
    Handle<SceneObject> longNote;               // long box template, or none
    std::string noteMappingData;                // JSON text asset path; empty: none
    std::vector<AssetRef<TextAsset>> noteDatas; // charts by difficulty: 0 easy, 1 normal, 2 hard
    AssetRef<AudioClip> musicInst;
    AssetRef<AudioClip> musicVoice;
    AssetRef<AudioClip> backgroundMusicStart;
    AssetRef<AudioClip> backgroundMusicEnd;
    Handle<VideoPlayer> videoPlayer;
    bool isYoutubeVideoOnly = false;
    std::vector<Handle<SceneObject>> listStartAnimation;
    std::vector<Handle<SceneObject>> listEndAnimation;
    std::vector<Handle<SceneObject>> listLoseAnimation;
    std::vector<Handle<SceneObject>> listTick;
    Handle<SceneObject> animCustomGameOver;     // the stage's game-over animation, or none
    Handle<SceneObject> allModLoader;           // mod loader of a stage built from mod files
    Handle<SceneObject> healthBarCustom;        // template with a HealthBar, or none
    Handle<SceneObject> timeBarCustom;

    // ---- health tuning ----
    int maxHealth = 0;                          // below 1: GameConstants::MAXHEL
    float enemyDamage = 0.0f;
    int minHPRemainWhenEnemyDamage = 0;
    int hpReduceWhenPressWrong = 1;

    // ---- switches ----
    bool isAllowChangeCharacter = true;
    bool isAllowSwapPosition = false;

    // Figures of a side for a note tag: every figure of the side's list carrying the tag, in
    // list order; the side's main figure alone when the tag is empty or none carries it (an
    // empty list when the side has no main figure). Dead entries are skipped.
    std::vector<Handle<Character>> GetMyPlayer(const std::string& tag) const;
    std::vector<Handle<Character>> GetOpPlayer(const std::string& tag) const;
    std::vector<Handle<Character>> GetCompanionPlayer(const std::string& tag) const;

    // a takes b's place (parent, foot point, sorting order) and b takes a's.
    void SwapCharacter(Character* a, Character* b, bool keepScaleRatio);
    // Swaps the sides: places (when allowed) and roles.
    void SwapCharacter();

    // Chart-event figure changes (the object must carry a Character and stand on the stage).
    void ChangeMyPlayerInMap(SceneObject* object);
    void ChangeOpPlayerInMap(SceneObject* object);
    void ChangeCompanionInMap(SceneObject* object);

    // Beat listening of the stage's figures on the round's beat event: each figure idles on
    // the beat at most once; a figure that leaves the stage is taken off again.
    void ListenToBeat(Character* figure);
    void StopListening(Character* figure);
    void StopListeningAll();
    size_t BeatListenerCount() const { return beatListeners_.size(); }

    // The stage's note mapping (nullptr when it has none or the asset cannot be read).
    const music::NoteMappingData* GetNoteMappingData() const;
    // The stage's chart for a difficulty (nullptr when it has none).
    const TextAsset* GetNoteData(int difficulty) const;

    static void VisitFields(FieldVisitor& v, MapData& self);

private:
    enum class Slot { My, Op, Companion };
    void ChangeInMap(SceneObject* object, Slot slot, const char* logText);

    struct BeatListener {
        Handle<Character> figure;
        music::TickEvent* event = nullptr;
        music::TickEvent::Id id = 0;
    };
    std::vector<BeatListener> beatListeners_;

    mutable std::shared_ptr<const music::NoteMappingData> mapping_;
    mutable std::string mappingPath_;
};

}  // namespace nf
