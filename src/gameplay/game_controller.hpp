#pragma once
// The round controller: one play of one song, from loading its stage through the count-in,
// spawning, moving and judging note boxes, to the end of the song or the loss of all health,
// and the way out of the round.
//
// Note boxes never move on their own while they approach: every box is a child of one
// container (`boxsContainer`) that moves down by `boxSpeed` each frame; a box's height in the
// container is fixed at spawn from its note time. Touches are judged by geometry: the
// distance of a pressed box from the perfect area, in bands of a judge height that grows
// with the box speed.
//
// The extra game modes derive from this class and override its virtual operations; the
// virtual operations are declared below grouped by concern. The bodies of score, box pools,
// judging geometry and round timing live in small helpers (round_score, round_box_pools,
// round_judging, round_timing); the round's failures in round_failure. All arithmetic is single
// precision. Everything runs on the main thread, in the frame step and the routines of the
// controller; the state field is the only arbitration between those routines.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "activity/round_result_record.hpp"
#include "engine/core/engine.hpp"
#include "engine/tween/tween.hpp"
#include "foundation/object_pool.hpp"
#include "gameplay/box_event.hpp"
#include "gameplay/image_animate.hpp"
#include "gameplay/judgement_text.hpp"
#include "gameplay/round_box_pools.hpp"
#include "gameplay/round_figures.hpp"
#include "gameplay/round_hooks.hpp"
#include "gameplay/round_judging.hpp"
#include "music/animation_tool.hpp"
#include "music/chart_event_components.hpp"
#include "music/round_link.hpp"
#include "music/stage_health.hpp"
#include "gameplay/round_music.hpp"
#include "gameplay/round_timing.hpp"
#include "gameplay/scene_controller.hpp"
#include "music/note_constants.hpp"
#include "foundation/song.hpp"

namespace nf {

class BoxBase;
class HealthBar;
class MapData;
class GameUI;
class Character;
class ImageAnimate;
namespace music {
class NoteMappingData;
}  // namespace music

class GameController : public SceneController, public IRoundController, public IMusicRound,
                       public IHealthRound, public IChartEventRound, public IAnimationToolRound {
public:
    static constexpr int ExecutionOrder = -50;  // before the boxes: the container moves first

    GameController() = default;
    // One round per play scene: a round is never copied (its pools own their lists).
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    enum class GameState { PREPARING = 0, PLAYING = 1, PAUSE = 2, GAME_OVER = 3, PRE_GAME_OVER = 4, PAUSE_TUTORIAL = 5 };

    // The round's one current slot (CurrentRound) seen as a GameController: reading it reads
    // the slot, assigning it sets (or, with nullptr, clears) the slot.
    class CurrentView {
    public:
        GameController* get() const;
        GameController* operator->() const { return get(); }
        explicit operator bool() const { return get() != nullptr; }
        CurrentView& operator=(GameController* round);
    };

    // ---- statics ----
    static inline CurrentView THIS;
    static inline bool notDie = false;
    static inline int SCORE_TOUCHED_PERFECT = 3;
    static inline int SCORE_TOUCHED_GOOD = 2;
    static inline int SCORE_TOUCHED_COOL = 1;
    static constexpr int SCORE_NOTE_SINGLE = 1;
    static constexpr int SCORE_NOTE_BONUS = 5;
    static constexpr int NUMBER_NOTE_BONUS = music::NUMBER_NOTE_BONUS;
    static constexpr int NUMBER_NOTE_GEN_BEFORE = 5;
    static constexpr int TOTAL_NOTE_ABS_PER_SONG = music::TOTAL_NOTE_ABS_PER_SONG;
    static constexpr int NEXT_ROUND_STATE = 1;
    static constexpr int NEXT_BONUS_TIME = 2;
    static constexpr int PREVIEW_MODE = 99;
    static constexpr float DEFAULT_BOX_SIZE_OF_NOTE_SINGLE = music::LONG_NOTE_MIN_SIZE;
    static constexpr float TIME_CHECK_GEN_NOTE = 0.2f;
    static constexpr float TIME_RESET_DELAY = 0.25f;
    static constexpr float PERFECT_AREA_RATIO = round_judging::PERFECT_AREA_RATIO;
    static constexpr float GOOD_AREA_RATIO = round_judging::GOOD_AREA_RATIO;
    static constexpr float COOL_AREA_RATIO = round_judging::COOL_AREA_RATIO;

    // ---- pools and templates ----
    ObjectPool boxSquarePool, boxSquareLongPool, boxNumPool;
    ObjectPool touchEffectPool;
    std::map<std::string, std::unique_ptr<ObjectPool>> touchEffectPoolHash;
    std::map<std::string, std::unique_ptr<ObjectPool>> specialBoxPoolHash;
    ObjectPool textTouchEffPool;
    Handle<SceneObject> worldGame;
    Handle<SceneObject> boxsContainer;
    Handle<SceneObject> boxSquareTemplate, boxSquareBonusTemplate, boxSquareLongTemplate, boxNumTxtTemplate,
        touchEffectTemplate;
    std::vector<Handle<Transform>> defaulBoxPos;
    Handle<Camera> mainCamera;

    // ---- round state and clocks ----
    GameState gameState = GameState::PREPARING;
    float timeWaitNextBox = 0.0f;
    int score = 0;
    int prevLaneA = -1, prevLaneB = -1, curLaneA = -1, curLaneB = -1;
    int generatedBoxCount = 0;
    int boxInScreenCount = 0, passedBoxCount = 0;
    int passedNoteCount = 0;
    std::vector<Handle<SceneObject>> heldBoxes;
    float gameSpeed = 1.0f;
    float boxSpeed = 0.0f;
    float timeMoving = 1.0f;
    float distanceMoving = 0.0f;
    float lastBoxSize = 0.0f;
    Handle<Transform> lastBoxTransform;
    Handle<BoxBase> lastBox;
    Handle<SceneObject> pressedBox;
    float currentTimeMusic = 0.0f;
    int timeWaitBeforStart = 4;
    bool isStarted = false;
    bool isReady = false;
    bool isRevival = false;
    float safePositionY = 1000.0f;
    float containerTime = 0.0f;
    float spawnTime = 0.0f;
    int missCount = 0, perfectCount = 0, goodCount = 0, coolCount = 0, badCount = 0;
    int combo = 0;
    float undyingUntil = 0.0f;
    std::shared_ptr<SceneLoadOperation> nextSceneLoad;
    std::shared_ptr<RoundResultRecord> roundRecord = std::make_shared<RoundResultRecord>();

    // ---- stage, layout and characters ----
    // The round's music: over the scene's music component (`musicClock`) when it has one,
    // else the silent player.
    std::shared_ptr<RoundMusic> musicController;
    Handle<MusicController> musicClock;
    Handle<Transform> bottom1Transform, topTransform;
    Handle<Transform> tTapArea, tTapArea2;
    Handle<SceneObject> gDefaultTapArea, gDefaultPerfectArea;
    Handle<Transform> perfectArea;
    Handle<SceneObject> background;
    Handle<HealthBar> healthBar;
    Handle<SceneObject> gGameOver;
    Handle<GameUI> gameUI;
    Handle<MapData> mapData;
    std::string songID = "tutorial";
    bool isDataSwap = false;
    bool isNoteDownToUp = false, isTwoVexlerMode = false;
    float tapAreaY = 0.0f, tapArea2Y = 0.0f, baseBoxSpeed = 0.0f;
    std::string inUseMapId;
    bool canTouchedNote = true;
    bool isOpNoteSameWithPlayer = false;
    bool isTestGroupNote = false;

    // ---- camera focus ----
    float focusTimer = 0.0f, focusInterval = 0.0f;
    Handle<Character> focusedCharacter;
    bool isFocusLocked = false;
    float lastFocusSwitchTime = 0.0f;
    bool isFocusOnOpponent = true;
    bool isFocusingObject = false, isFocusObjectArrived = false;
    Handle<SceneObject> focusTarget;
    float focusObjectTime = -1.0f, focusObjectElapsed = 0.0f;
    bool isStartZoomDone = false;
    float baseCameraSize = 0.0f, baseMapScale = 0.0f, mapScale = 0.0f;
    Tween scrollSpeedTween;  // a running Change_Scroll_Speed, replaced by the next one

    // ---- tap areas ----
    std::vector<Handle<ImageAnimate>> listTouchEffect, listNoteTargetEffect;
    // Objects whose ITickable components receive the beats (the stage, its tick objects and
    // the tap areas); the round feeds them from the music clock's beat once AddTick ran.
    std::vector<Handle<SceneObject>> listTick;
    // The one beat subscription that feeds listTick (the figures listen through their stage).
    music::TickEvent::Id listTickSubscription = 0;

    // ---- note spawning ----
    float lastOwnNoteEnd = -10.0f;
    std::array<float, 4> laneLastNoteStart{-10.0f, -10.0f, -10.0f, -10.0f};
    std::array<float, 4> laneLastNoteLength{-10.0f, -10.0f, -10.0f, -10.0f};
    std::array<Handle<BoxBase>, 4> laneLastBox{};
    float customWindowStart = 0.0f;
    float minOnsetStrength = 0.0f, maxOnsetStrength = 0.0f;

    // ---- start, end and lose animations ----
    RoutineHandle animationRoutine;
    std::vector<Handle<SceneObject>> playingAnimations;
    std::function<void()> afterAnimations;

    // ---- events ----
    BoxEvent onTouchBox;
    BoxEvent onMissOrWrongTapBox;

    // What the last judgement text showed (also kept without a text template).
    std::string lastComboText, lastTimingText;

    // ======== virtual operations, grouped by concern ========
    // (the destruction handler, the scene-start handler and the frame step are OnDestroy,
    // Start and Update below)
    // ---- set-up, stage and loading ----
    virtual void initGame(const Song& song, const std::string& text, bool flag);
    virtual void LoadLayoutConstants();
    virtual Coroutine LoadMapData(Song song);
    virtual void OnStageReady();
    virtual Coroutine LoadMyPlayer(MapData* replaced);
    virtual Coroutine LoadCompanionPlayer(MapData* replaced);
    virtual Coroutine LoadOPPlayer(MapData* replaced);
    virtual Coroutine LoadTapArea();
    // One role's figure: the chosen one from the preferences, else (on a chosen stage) the
    // replaced stage's own; then shown.
    Coroutine LoadFigure(round_figures::Role role, MapData* replaced);
    virtual void OnTapAreaLoaded();
    virtual void ResetPerfectArea();
    virtual void LoadCustomHealthBar(MapData* stage);
    virtual void LoadCustomTimeBar();
    virtual void LoadCustomCharacterHealthBar(Character* player, Character* opponent);
    virtual void AddTick(MapData* stage);
    // Takes the stage's figures and tick objects off the music clock's beat again (before
    // the stage goes).
    virtual void RemoveTick(MapData* stage);
    virtual void RescaleLayout(float oldSize, float newSize);
    virtual void OnStartAnimationsDone();
    virtual void ResetRound();
    // ---- pause and resume ----
    virtual void PauseGame();
    virtual void ResumeGame();
    // ---- spawning, pools and the box container ----
    virtual const std::vector<Handle<Transform>>& GetDefaultBoxPos(bool upward);
    bool IsOpNoteSameWithPlayer() const override;
    virtual void ClearBoxPools(bool destroy);
    virtual void MoveBoxContainer();
    virtual void ResyncBoxContainer();
    Transform* GetBoxsContainer(bool upward) const override;
    // ---- judging geometry (what the boxes ask) ----
    Transform* GetPerfectArea(bool upward) const override;
    bool isTriggerPerfect(BoxBase& box) override;
    virtual bool IsBoxOverLine(BoxBase& box, float d);
    bool isTriggerExitBottom1(BoxBase& box) override;
    virtual bool isTriggerEnterBottom1(BoxBase& box);
    virtual bool isTriggerEnterTop(BoxBase& box);
    bool IsBoxPassTouchArea(BoxBase& box) override;
    virtual bool IsBoxTouchLine(BoxBase& box);
    virtual bool IsPressLine(float y);
    virtual bool IsTouchNearBox(glm::vec3 p, BoxBase& box, bool isLongPool, bool includeTouched);
    virtual bool IsTouchOnBox(glm::vec3 p, BoxBase& box, bool isLongPool, bool includeTouched);
    virtual std::vector<BoxBase*> getBoxTouched(glm::vec3 point, bool onlyLong, bool includeTouched);
    virtual TouchJudgement JudgeBoxTouch(BoxBase& box);
    virtual void OnBoxTriggerPrefectLine(BoxBase& box);
    // ---- touches: press, hold, release ----
    virtual void HandleTouch();
    virtual void PressBox(BoxBase& box, int finger, glm::vec3 containerPoint, glm::vec3 worldPoint);
    virtual void HoldLongBox(BoxBase& box, int finger, glm::vec3 point);
    virtual void ReleaseTouchedBox(BoxBase* box, int finger);
    virtual void HandleLanePress(glm::vec3 worldPoint, const std::vector<BoxBase*>& pressed);
    void OnTouchedBox(BoxBase& box) override;
    void TruePressButton(bool isOpponentBox) override;
    virtual void MissPressButton(int lane, bool upward);
    // ---- score, combo and health ----
    TouchJudgement PlayBoxTouchedEffectText(BoxBase& box) override;
    void updateScore(int newScore) override;
    void HandleTouchSuccessNote(BoxBase& box) override;
    virtual void HandleEndTouchSuccessNote(BoxBase& box);
    void HandleMissNote(BoxBase& box) override;
    void MissNote(int lane, float damage) override;
    virtual void SpawnPendingLuckyStar();
    // ---- effects, judgement texts and the camera ----
    virtual TextScoreBonusEffect* SpawnJudgementText();
    void addTouchEffect(BoxBase& box, glm::vec3 position, int lane, SceneObject* effectTemplate) override;
    void PlayTouchAnim(int lane, bool upward) override;
    virtual void PlayTouchAnimMiss(int lane, bool upward);
    void StartLoopTouchAnim(int lane, bool upward) override;
    void StopLoopTouchAnime(int lane, bool upward) override;
    virtual void FocusCharacter(Character* character);
    void ChangeTapArea(SceneObject* tapAreaTemplate) override;
    void CheckAndUpdateTapAreaButtonGroup();
    // Waits `seconds` of scaled time, then hands `obj` back to `pool`.
    Coroutine ReturnToPoolAfter(ObjectPool* pool, Handle<SceneObject> obj, float seconds);

    // ---- chart actions and the camera (round_chart_events.cpp, round_camera.cpp) ----
    void HandleEvent(music::NoteEventItem& listener) override;
    void SetMapZoom(float zoom, float duration) override;
    // Camera size base / (zoom + 1) over `duration` (zoom 0: the base size); a zoom of -1 has
    // no size and is refused with an error.
    void SetCameraZoom(float zoom, float duration) override;
    // LockFocusCharacter centres the stage and holds every character focus there.
    void LockFocusCharacter() override;
    void UnlockFocusCharacter() override;
    void FocusCharacter(StageSlot slot) override;
    // The camera flies to the object in 0.5 s and follows it for focusObjectTime seconds
    // (-1: until a time is set), then returns to the centre.
    void FocusObject(SceneObject* target) override;
    void SetFocusObjectTime(float seconds) override { SetTimeCameraFocusObject(seconds); }
    void SetTimeCameraFocusObject(float seconds) { focusObjectTime = seconds; }
    // The frame step's part of an object focus: follow while the time lasts, then return.
    void FollowFocusObject(float dt);
    // Shakes of the stage (first value) and the camera (second): "duration,intensity" each,
    // read with a period as the decimal separator. A value without a comma is an error
    // (logged) and stops the shake there: the targets before it keep shaking.
    void ScreenShakePosition(const std::string& stageValue, const std::string& cameraValue) override;
    void ScreenShakeRotation(const std::string& stageValue, const std::string& cameraValue) override;
    void ScreenShakeScale(const std::string& stageValue, const std::string& cameraValue) override;
    void ChangeCharacterAnimator(StageSlot slot, const std::string& controllerPath) override;
    void ChangeCharacterInMap(StageSlot slot, SceneObject* character) override;
    SceneObject* StageObject() override;
    int GetScore() const override { return score; }
    music::NoteMappingData* StageNoteMapping() override;
    // Chart actions with their values already read.
    void ChangeScrollSpeed(float factor, float duration);
    void ChangeCharacter(const std::string& roleText, const std::string& name);
    void PlayCharacterAnimation(const std::string& animation, const std::string& who);
    void PlayLyric(const std::string& path, const std::string& text);
    // One target's shakes of the given kinds; false when the value has no comma (error logged).
    bool ShakeTarget(Transform* target, const std::string& value, bool position, bool rotation, bool scale);
    void ScreenShake(const std::string& stageValue, const std::string& cameraValue, bool position, bool rotation,
                     bool scale);
    // ---- end of song, game over and revival ----
    void PreGameOver() override;
    virtual void EndAnimationEnd();
    virtual void ShowResult();
    virtual void Revival(bool half);
    // ---- navigation ----
    virtual void GoToHome();
    virtual Coroutine GoToHomeCor();
    virtual void StartLoadNextLevel();
    virtual void NextLevel();
    // ---- round record and reports ----
    virtual std::shared_ptr<RoundResultRecord> CreateRoundResultRecord(const std::string& songId, int week,
                                                                       const std::string& weekId,
                                                                       DifficultyMode difficulty);
    virtual std::shared_ptr<RoundResultRecord> GetRoundResultRecord();
    virtual void SetRoundResultRecord(std::shared_ptr<RoundResultRecord> record);
    virtual void PushFinishedGameActivity();
    virtual void ReportSongStarted();
    virtual void ReportSongFailed();
    virtual void ReportSongCompleted();

    // ---- the round's error path ----
    // Why the round could not be played (chart, audio, song), empty while nothing went wrong.
    std::string roundError;
    bool HasRoundError() const { return !roundError.empty(); }
    // Ends the round by an error: logs "Round error: <reason>", records it as the run's
    // outcome, stops music and boxes, shows it to the player. Only the first reason counts.
    void FailRound(const std::string& reason);

    // ======== non-virtual operations ========
    void startGame(int mode) override;
    void ResumeTutorial();
    void PauseTutorial();
    bool isPlaying() const override { return gameState == GameState::PLAYING; }
    bool isPreparing() const { return gameState == GameState::PREPARING; }
    bool changeGameSpeed(float s);
    // Refuses a speed that is not a positive finite number (the speed stays as it was).
    void ChangeSpeed(float v);
    void resetSpeed();
    void SkipTime(float seconds) override;
    void DebugSkipTime(float seconds) { SkipTime(seconds); }
    static void DebugSkipTimeStatic(float seconds);
    void DebugSwapCharacter();
    void replay();

    // spawning
    void GenerateNote();
    void GenerateNoteFromOnsets();
    BoxBase* CreateNoteBox(float start, int num, float length, float speed, float size, bool isPlayer, int noteId,
                           int groupIndex, bool visible, const std::string& tag, int midi);
    SceneObject* GetBoxFromPool(int num, float size, int noteId, const std::string& tag, bool isPlayer);
    SceneObject* GetMappedBoxFromPool(int num, float size, int noteId, const std::string& tag, bool isPlayer);
    ObjectPool& GetSpecialBoxPool(const std::string& name);
    std::pair<int, glm::vec3> GetLanePosition(int groupIndex, int noteId, bool upward);
    void ToggleTestGroupNoteStatus() { isTestGroupNote = !isTestGroupNote; }
    // Applies the stage's note mapping and the chart dispatcher to one note; false when the
    // note is dropped (mapping type -1, a negative id, or taken by the dispatcher).
    bool MapNote(const music::NoteMappingData* mapping, int& noteId, std::string& tag, bool& mustHitSection);
    // Whether a note's box is shown: the player's always (and its end is remembered), the
    // opponent's only far enough after the player's last note and when the settings allow.
    bool NoteVisible(bool isPlayer, float start, float ownNoteEnd);
    // Pairs the chord partners of one spawn pass (pressed together).
    void PairChordPartners(const std::vector<BoxBase*>& spawned);

    // movement
    void ComputeDistanceMoving();
    float GetSpeedRate() const;
    // The note-time offset K shared by spawning and resynchronisation.
    float NoteTimeOffset() const;

    // touch and judging
    float GetJudgeAreaHeight() const;
    int GetLanePress(float x) const;
    bool HasMissedBoxInArea(glm::vec3 point);
    void countBoxPass(bool withJudgement) override;
    void countBoxInScreen() { ++boxInScreenCount; }
    // The box's upper reach: y + max(BOX_SIZE / 2, sizeY - BOX_SIZE / 2).
    static float UpperReach(const BoxBase* box);
    static float UpperReachOf(const BoxBase& box);

    // score, combo, health
    void PlayBoxTouchedEffectTextByState(TouchJudgement j);
    int GetScoreTouchedBonus(TouchJudgement j) const override;
    int GetScoreBonusBySpeed() const;
    int GetScoreBonusByGameSpeed() const;
    float GetPerfectPercent() const;
    void DecreaseHP(float amount) override;
    bool IsUnDying() const;
    // "12.34ms" / "-5ms": the hit offset in milliseconds, cut to two decimals.
    static std::string FormatTimingText(float offsetSeconds);

    // end of song, game over, revival
    void EndSong();
    void gameOver();
    void ResumeAfterRevival();
    float GetAccuracy() const;
    int GetTopPercent() const;
    void AddScore(int points) override;
    void CompleteRoundRecord();
    // Adds the round's score to the play context, once a round (its end, or leaving it back).
    void HandScoreToContext();

    // navigation
    void OnBtnNextClick();
    void OnBtnClearWeekClick();
    void ReplayLevel();
    void PreviousLevel();
    void AllowActiveScene();
    static constexpr float kBoostOfferLimitSeconds = 30.0f;
    Coroutine BoostOfferTimeLimit();
    void NextLevelCorFinish();
    void ReloadScene();
    void loadOldGame() {}

    // start animations
    // Plays one stage animation object to its end (once: a played object is passed).
    Coroutine RunAnimation(Handle<SceneObject> obj);
    void SkipAnimation();
    // Ends the sequence at once: its follow-up runs, every start, end and lose object is hidden.
    void SkipAnimationOld();

    // Every active box of every box pool, in the order the touch tests scan them: the short
    // pool, then each special pool, then the long pool.
    void ForEachActiveBox(const std::function<void(BoxBase*)>& fn, bool includeShort = true, bool includeLong = true);

    // ---- what the note boxes and the health bar ask of the round ----
    bool IsTwoVexlerMode() const override { return isTwoVexlerMode; }
    MapData* GetMapData() const override;
    HealthBar* GetHealthBar() const override;
    float GetSafePositionY() const override { return safePositionY; }
    void SetSafePositionY(float y) override { safePositionY = y; }
    int GetDifficulty() const override;
    bool IsCharacterSwap() const override;
    float GetBoostSpeedFactor() const override;
    float GetBoostHealthFactor() const override;
    music::TickEvent* GetBeatEvent() override;
    music::EventHandler* GetChartEventHandler() override;

    // ---- what the music component asks of the round ----
    float GetBoxSpeed() const override { return boxSpeed; }
    const StageAudio* GetStageAudio() const override;
    MusicController* GetMusicController() const override;
    bool IsPlaying() const override { return isPlaying(); }

    static void VisitFields(FieldVisitor& v, GameController& self);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void FillRoundResultRecord();
    void PushFailedGameActivity();
    void LoseAnimationEnd();

    Coroutine CountInRoutine(bool isPause);
    Coroutine StartMusicRoutine(float wait, bool isPause);
    Coroutine StartZoomRoutine();
    Coroutine PlayAnimationsRoutine(std::vector<Handle<SceneObject>> list, bool lose);
    Coroutine PlayStartAnimationsRoutine();
    Coroutine SkipAnimationsRoutine();
    Coroutine BeginSceneChangeRoutine();
    // A copy of the test stage while one is set, else the song's stage for the difficulty
    // (else the song's, else the default) under `background`. False when the stage of a song
    // from a week pack cannot be had: the player has been told and the round goes no further.
    bool PlaceStage(const Song& song, int difficulty);
    // The stage of a song delivered in its week pack; null (logged) when the pack held is not
    // that week's or lacks the stage.
    SceneObject* PackStageTemplate(const Song& song, int difficulty);
    // The "ERROR" popup whose button leads home; home at once when the shell has no popup.
    void ShowPackStageMissing();
    // "maps/" + id + the difficulty's suffix, else "maps/" + id (safe ids only); null when none.
    static SceneObject* StageTemplate(const std::string& id, int difficulty);
    // The stage the player chose ("MAP-InUseCharacter") in the place of the song's own, which
    // is returned hidden (null when nothing was replaced).
    MapData* ReplaceWithChosenStage(int difficulty);
    void HideStageFigures();
    // The camera's size for its aspect, and the layout rescaled to it.
    void FitCamera();

private:
    void HandleFingerTouches();
    void HandleMouseTouch();
    void PressWithPartner(BoxBase* first, glm::vec3 point, glm::vec3 w, std::vector<Handle<SceneObject>>& into);
    glm::vec3 ScreenToWorld(glm::vec2 screen) const;
    BoxBase* BoxOf(const Handle<SceneObject>& obj);
    RoundBoxPools boxPools_{boxSquarePool, boxSquareLongPool, boxNumPool, specialBoxPoolHash};
    // Moves the container (and its clock) on by game seconds; negative seconds go back.
    void MoveContainerBy(float seconds);
    // Plays the music; at the end of a run-up, first pulls the container back by the overshoot.
    void PlayMusicOnTime();
    // Starts loading the song's audio; a load error ends the round through its error path.
    void LoadSongAudio(const Song& song);
    // Gives up on song audio that has not answered within the time limit.
    void WatchAudioLoad();
    bool awaitingAudio_ = false;
    float audioWait_ = 0.0f;
    float revivalRewind_ = 0.0f;
    bool scoreHandedOver_ = false;
    bool leavingHome_ = false;
    // Runs next after the main interstitial: at once, when it closes, or after a time limit.
    void AfterInterstitial(std::function<void()> next);
    // The scene the round goes back to: the mode's, or the live event's when the game has it.
    std::string HomeSceneName() const;
    RunUp runUp_;
    std::optional<float> revivalLead_;
    StageAudio stageAudio_;
};

}  // namespace nf
