// The round controller: state, frame loop, loading, end of song, revival and navigation.
#include "gameplay/game_controller.hpp"

#include "engine/core/process_state.hpp"
#include "foundation/asset_delivery_download.hpp"
#include "gameplay/stage_mod_loader.hpp"
#include "gameplay/test_stage.hpp"
#include "gameplay/triggers.hpp"

#include <cmath>
#include <cstdio>

#include "activity/game_activity_center.hpp"
#include "engine/core/run_status.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "engine/tween/tween.hpp"
#include "activity/progression_reporter.hpp"
#include "foundation/delayed_call.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/game_static.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "foundation/player_notice.hpp"
#include "foundation/remote_limits.hpp"
#include "foundation/resource_ids.hpp"
#include "foundation/shell_port.hpp"
#include "gameplay/scene_controller.hpp"
#include "music/audio_manager.hpp"
#include "gameplay/boost_effect_state.hpp"
#include "gameplay/box_base.hpp"
#include "gameplay/game_over_controller.hpp"
#include "gameplay/game_ui.hpp"
#include "gameplay/health_bar.hpp"
#include "gameplay/lucky_item_manager.hpp"
#include "gameplay/map_data.hpp"
#include "gameplay/round_failure.hpp"
#include "gameplay/round_score.hpp"
#include "gameplay/round_timing.hpp"
#include "gameplay/tutorial_controller.hpp"
#include "progression/character.hpp"
#include "music/chart_event_components.hpp"
#include "music/music_controller.hpp"
#include "foundation/level_controller.hpp"
#include "services/ads_manager.hpp"

namespace nf {

namespace {
// The player-data store's round field points at this controller wherever the controller
// is part of the program.
[[maybe_unused]] const bool kRoundFieldType =
    (GameStatic::SetRoundHandleType(HandleTypeOf<GameController>()), true);


// Local y of the lower screen marker in the game's test mode.
constexpr float TEST_MODE_BOTTOM_Y = -2.85f;
// Camera: the orthographic size at aspect 1, and the zoom of the start (zoomed out over
// START_ZOOM_BEATS beats of the song's tempo, in beats per minute).
constexpr float CAMERA_SIZE_AT_UNIT_ASPECT = 3.2f;
constexpr float START_ZOOM = 0.4f;
constexpr float START_ZOOM_BEATS_PER_MINUTE = 150.0f;
// Box speed when neither the song's nor the base speed is usable.
constexpr float FALLBACK_BOX_SPEED = 6.25f;
// Seconds from the revival to the restart of the count-in.
constexpr float REVIVAL_RESTART_DELAY = 0.5f;
// Seconds before the end and lose animations, the scene change and the way home.
constexpr float END_ANIMATIONS_DELAY = 1.0f;
constexpr float SCENE_CHANGE_DELAY = 0.6f;
constexpr float GO_HOME_DELAY = 1.0f;
constexpr const char* CONFIRM_SOUND = "confirmMenu";
// The popup of a song whose week pack is not held (or lacks its stage).
constexpr const char* PACK_FAILED_TITLE = "ERROR";
constexpr const char* PACK_FAILED_TEXT = "Load assets fail, please back to home and try again!";
constexpr const char* PACK_FAILED_BUTTON = "Home";

std::string Num(float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Creates the level context on first use, so the round scene can start without another scene
// having made it.
LevelController& Context() {
    if (!LevelController::ins()) LevelController::Create();
    return *LevelController::ins();
}

std::string SongIndexName() { return "song_index_" + std::to_string(Context().currentSongId); }

}  // namespace

void GameController::VisitFields(FieldVisitor& v, GameController& s) {
    v.field("worldGame", s.worldGame);
    v.field("boxsContainer", s.boxsContainer);
    v.field("boxSquareTemplate", s.boxSquareTemplate);
    v.field("boxSquareLongTemplate", s.boxSquareLongTemplate);
    v.field("defaulBoxPos", s.defaulBoxPos);
    v.field("mainCamera", s.mainCamera);
    v.field("bottom1Transform", s.bottom1Transform);
    v.field("topTransform", s.topTransform);
    v.field("gDefaultTapArea", s.gDefaultTapArea);
    v.field("background", s.background);
    v.field("healthBar", s.healthBar);
    v.field("gGameOver", s.gGameOver);
    v.field("gameUI", s.gameUI);
    v.field("mapData", s.mapData);
    // The visited name is "musicController", but the field behind it is the musicClock handle to
    // the scene component. The member called musicController is the round's music interface, which
    // Awake builds from that handle.
    v.field("musicController", s.musicClock);
    v.field("isNoteDownToUp", s.isNoteDownToUp);
    v.field("isTwoVexlerMode", s.isTwoVexlerMode);
    v.field("timeWaitBeforStart", s.timeWaitBeforStart);
    v.field("canTouchedNote", s.canTouchedNote);
    v.field("isOpNoteSameWithPlayer", s.isOpNoteSameWithPlayer);
    // Read-only in practice: the round's live values, for the tools and the test queries.
    v.field("score", s.score);
    v.field("combo", s.combo);
    v.field("missCount", s.missCount);
    v.field("perfectCount", s.perfectCount);
    v.field("boxSpeed", s.boxSpeed);
}

// ---- creation and the scene start ----

GameController* GameController::CurrentView::get() const { return CurrentRound::GetAs<GameController>(); }

// Lets the round be assigned like a plain pointer while the value lives in CurrentRound; assigning
// null empties the slot.
GameController::CurrentView& GameController::CurrentView::operator=(GameController* round) {
    if (round) CurrentRound::Set(round);
    else CurrentRound::Clear();
    return *this;
}

void GameController::Awake() {
    THIS = this;  // the round's one current slot: boxes, music components and tools read it
    Time::targetFrameRate = 60;
    // A music source set before Awake is kept. Otherwise the scene's component is wrapped, or a
    // virtual one stands in when the scene has none, so musicController is set from here on.
    if (!musicController) {
        if (MusicController* mc = musicClock.get()) musicController = std::make_shared<ComponentRoundMusic>(mc);
        else musicController = std::make_shared<VirtualRoundMusic>();
    }
}

void GameController::Start() {
    if (GameConstants::IS_TEST_MODE && bottom1Transform) {
        glm::vec3 p = bottom1Transform->localPosition();
        bottom1Transform->SetLocalPosition({p.x, TEST_MODE_BOTTOM_Y, p.z});
    }
    initGame(Context().GetCurrentSong(), "", false);
    if (gameUI) gameUI->UpdateScoreInfo();
    ReportSongStarted();
}

void GameController::ReportSongStarted() { ProgressionReporter::Instance().Sink().Start(SongIndexName()); }
void GameController::ReportSongFailed() { ProgressionReporter::Instance().Sink().Fail(SongIndexName(), score); }
void GameController::ReportSongCompleted() { ProgressionReporter::Instance().Sink().Complete(SongIndexName(), score); }

void GameController::initGame(const Song& song, const std::string& /*text*/, bool /*flag*/) {
    LevelController& lc = Context();
    // The result record is made before loading begins, because the end of the round writes into it
    // whichever way the round finishes.
    SetRoundResultRecord(CreateRoundResultRecord(song.id, song.week, song.weekId, static_cast<DifficultyMode>(lc.gameDifficultMode)));
    songID = song.id;
    isDataSwap = song.isDataSwap;
    // Must come before LoadMapData: loading computes the box speed from baseBoxSpeed and places
    // the tap area at tapAreaY.
    LoadLayoutConstants();
    StartCoroutine(LoadMapData(song));
    // The first song of story mode gets the tutorial; the component test avoids a second one when
    // the scene already carries it.
    if (lc.currentSongId == 0 && lc.gameMode == GameMode::StoryMode && !GetComponent<TutorialController>())
        gameObject()->AddComponent<TutorialController>();
}

void GameController::LoadLayoutConstants() {
    tapAreaY = GameConstants::TAP_AREA_Y;
    tapArea2Y = GameConstants::UPPER_TAP_AREA_Y;
    baseBoxSpeed = GameConstants::BOX_SPEED_BASE;
}

std::shared_ptr<RoundResultRecord> GameController::CreateRoundResultRecord(const std::string& songId, int week,
                                                                           const std::string& weekId,
                                                                           DifficultyMode difficulty) {
    auto r = std::make_shared<RoundResultRecord>();
    r->SongId = songId;
    r->Week = week;
    r->WeekId = weekId;
    r->Difficulty = difficulty;
    return r;
}

std::shared_ptr<RoundResultRecord> GameController::GetRoundResultRecord() { return roundRecord; }
void GameController::SetRoundResultRecord(std::shared_ptr<RoundResultRecord> r) {
    // A null record is replaced by an empty one, since FillRoundResultRecord and the activity code
    // use roundRecord without a test.
    roundRecord = r ? std::move(r) : std::make_shared<RoundResultRecord>();
}

// ---- start and count-in ----

void GameController::startGame(int mode) {
    // roundError is tested on its own because FailRound also sets isReady. Mode 2 skips the
    // music's readiness test. Modes 1 and 2 switch note generation on and count in as a new start,
    // while mode 0, used after a revival, hands isRevival to the count-in.
    if (!isReady || !roundError.empty()) return;
    if (mode != 2 && !(musicController && musicController->CanStartGame())) return;
    isStarted = true;
    if (mode >= 1) {
        musicController->SetCanGenerateNextNote(true);
        StartCoroutine(CountInRoutine(false));
    } else {
        StartCoroutine(CountInRoutine(isRevival));
    }
}

Coroutine GameController::CountInRoutine(bool isPause) {
    co_yield WaitForEndOfFrame{};
    // The music's wait is fixed here, from the pause flag and the travel time, and then runs
    // beside the UI's count and the opening zoom.
    StartCoroutine(StartMusicRoutine(round_timing::CountInWait(isPause, timeMoving), isPause));
    if (gameUI) gameUI->StartGameCount();
    StartCoroutine(StartZoomRoutine());
}

Coroutine GameController::StartMusicRoutine(float wait, bool isPause) {
    co_yield WaitForSeconds{wait};
    // A pause during the count-in ends this routine here; ResumeGame starts a new count-in, which
    // brings the music back.
    if (gameState == GameState::PAUSE) co_return;
    if (gameUI) gameUI->EndAnimation();
    gameState = GameState::PLAYING;
    // After a pause the boxes are already on their way, so the music starts at once. A new start
    // goes on below and first lets the container run for one travel time.
    if (isPause) {
        PlayMusicOnTime();
        SpawnPendingLuckyStar();
        co_return;
    }
    // Update moves the container only while currentTimeMusic is greater than this wait. Starting
    // exactly on it makes the next frame with a positive step pass, so the run-up begins without
    // further delay.
    currentTimeMusic = static_cast<float>(timeWaitBeforStart);
    // The container runs alone for the travel time; the boxes spawned meanwhile are placed
    // for the lead the music will have (after a revival: the lead the boxes in flight have).
    runUp_.Begin(revivalLead_ ? *revivalLead_
                              : RunUp::LeadFor(containerTime, musicController->GetPlayTime(), timeMoving));
    // The lead kept by Revival serves one restart; a later start must work out its own.
    revivalLead_.reset();
    co_yield WaitForSeconds{timeMoving};
    // Only a round that still plays gets its music: a pause, the tutorial's hold, the end of
    // the song or a loss during this wait keep it silent.
    if (gameState != GameState::PLAYING) co_return;
    PlayMusicOnTime();
    SpawnPendingLuckyStar();
}

void GameController::PlayMusicOnTime() {
    // The music is started before the run-up is settled, and the settling reads its play time.
    // With no run-up pending, as after an ordinary pause, the container stays where it is.
    musicController->PlayMusic();
    if (!runUp_.pending()) return;
    // The wait ended on a frame boundary, past the travel time: the container goes back by the
    // overshoot so that every box placed during the run-up meets the line on its music time.
    const float overshoot = runUp_.Settle(containerTime, musicController->GetPlayTime());
    // At box speed 6.25 an overshoot of 0.02 s moves the container back by 0.125 units.
    MoveContainerBy(-overshoot);
}

void GameController::MoveContainerBy(float seconds) {
    // Time and position change together, because spawning reads containerTime while the boxes hang
    // on the container. For falling notes, 0.5 s at speed 6.25 moves it down by 3.125 units; a
    // negative value takes both back.
    containerTime += seconds;
    if (!boxsContainer) return;
    Transform* c = boxsContainer->transform();
    const float dir = isNoteDownToUp ? 1.0f : -1.0f;
    c->SetLocalPosition(c->localPosition() + glm::vec3(0.0f, dir * boxSpeed * seconds, 0.0f));
}

Coroutine GameController::StartZoomRoutine() {
    // The zoom belongs to the first count-in. The flag is set before the first wait, so a count-in
    // after a pause or revival returns here.
    if (isStartZoomDone) co_return;
    isStartZoomDone = true;
    // The focus stays locked while the camera zooms out and is released at the end of this
    // routine.
    isFocusLocked = true;
    SetCameraZoom(START_ZOOM, 0.0f);
    co_yield WaitForEndOfFrame{};
    const int bpm = musicController ? musicController->bpm() : 0;
    // A chart without a tempo gets no zoom-out wait (150 / 0 would never end).
    const float seconds = bpm > 0 ? START_ZOOM_BEATS_PER_MINUTE / static_cast<float>(bpm) : 0.0f;
    // At 120 beats per minute the way back to zoom 0 takes 150 / 120 = 1.25 s.
    SetCameraZoom(0.0f, seconds);
    if (seconds > 0.0f) co_yield WaitForSeconds{seconds};
    isFocusLocked = false;
}

// ---- the frame step ----

void GameController::Update() {
    const float dt = Time::deltaTime;
    // The music steps first, so the play time read further down belongs to this frame. This runs
    // in every state, also while the round loads or waits.
    if (musicController) musicController->Step(dt);
    WatchAudioLoad();
    if (gameState == GameState::PLAYING) {
        currentTimeMusic += dt;
        focusTimer += dt;
        if (currentTimeMusic > static_cast<float>(timeWaitBeforStart)) {
            containerTime += dt;
            // Boxes are spawned one travel time ahead of the music: at play time 10 with a travel
            // time of 1.6 s the spawn time is 11.6. During the run-up the music is not playing
            // yet, so the time comes from the container instead.
            spawnTime = runUp_.pending() ? runUp_.SpawnTime(containerTime, timeMoving)
                                         : musicController->GetPlayTime() + timeMoving;
            if (Context().IsCustomSong()) GenerateNoteFromOnsets();
            else GenerateNote();
            MoveBoxContainer();
            // EndSong leaves PLAYING inside this block, and the state is tested again below so
            // that no touch is judged in the frame that ends the song.
            if (musicController->CheckEndSong(dt)) EndSong();
        }
        if (focusTimer > focusInterval && mapData) {
            Character* player = mapData->myPlayer.get();
            // The focus goes to the opponent when it is on the player, and to the player
            // otherwise. Testing player as well keeps a missing player and an empty focus from
            // counting as a match.
            FocusCharacter(focusedCharacter.get() == player && player ? mapData->opPlayer.get() : player);
        }
        if (gameState != GameState::PLAYING && gameState != GameState::PAUSE_TUTORIAL) return;
    }
    // The tutorial's hold still passes: touches and the camera go on working while the song time
    // and the boxes above stand still.
    if (gameState != GameState::PLAYING && gameState != GameState::PAUSE_TUTORIAL) return;
    CheckAndUpdateTapAreaButtonGroup();
    if (canTouchedNote) HandleTouch();
    FollowFocusObject(dt);
}

void GameController::LoadSongAudio(const Song& song) {
    // The callback may come after this controller is destroyed, so it holds a handle and looks the
    // controller up when it runs.
    Handle<GameController> self = this;
    musicController->onLoadError = [self, song] {
        if (GameController* gc = self.get()) gc->FailRound(round_failure::AudioLoadFailed(song));
    };
    audioWait_ = 0.0f;
    // Set before LoadMusic, as is the error callback: a load that fails within the call reaches
    // FailRound, which clears this flag, and setting it afterwards would start the wait again for
    // a failed round.
    awaitingAudio_ = true;
    musicController->LoadMusic(song);
}

void GameController::WatchAudioLoad() {
    if (!awaitingAudio_ || !roundError.empty()) return;
    if (musicController && musicController->CanStartGame()) {
        awaitingAudio_ = false;
        return;
    }
    // Unscaled time keeps the limit in real seconds, whatever game speed changeGameSpeed has set.
    audioWait_ += Time::unscaledDeltaTime;
    if (audioWait_ > round_failure::AUDIO_LOAD_TIMEOUT)
        FailRound(round_failure::AudioLoadTimedOut(musicController ? musicController->Clock().currentSong : Song{}));
}

void GameController::FailRound(const std::string& reason) {
    // The first reason stands; later failures, such as a timeout after a load error, are ignored.
    if (!roundError.empty()) return;
    // A non-empty roundError is the mark of a failed round, tested by startGame, ResumeGame and
    // the audio wait. An empty reason therefore has to be replaced by some text.
    roundError = reason.empty() ? std::string("the round cannot be played") : reason;
    awaitingAudio_ = false;
    Debug::LogError("Round error: " + roundError);
    RunStatus::Fail(roundError);
    // Nothing moves, spawns or judges any more, and no result is ever shown for this round.
    gameState = GameState::PRE_GAME_OVER;
    // The round counts as loaded, yet it cannot start, because startGame also refuses when
    // roundError is set.
    isReady = true;
    if (musicController) musicController->PauseMusic();
    PlayerNotice::Get().CloseLoadingOverlay();   // the player sees the error, not a loading screen
    if (gameUI) gameUI->ShowRoundError(roundError);
}

// ---- pause and resume ----

void GameController::PauseGame() {
    // A round that is ending or lost is never paused: a later resume would restart a
    // finished round.
    if (gameState == GameState::GAME_OVER || gameState == GameState::PRE_GAME_OVER) {
        if (musicController) musicController->PauseMusic();
        return;
    }
    // The tutorial's hold keeps its own state, since ResumeTutorial acts on that state alone and
    // ResumeGame refuses it. The music is paused in either case.
    if (gameState != GameState::PAUSE_TUTORIAL) gameState = GameState::PAUSE;
    if (musicController) musicController->PauseMusic();
}

void GameController::ResumeGame() {
    if (gameState == GameState::PAUSE_TUTORIAL || !roundError.empty()) return;
    if (gameState == GameState::GAME_OVER || gameState == GameState::PRE_GAME_OVER) return;
    gameState = GameState::PREPARING;
    // When the container has moved, its boxes are in flight and the short way back is used. A
    // round stopped before that gets the full run-up, and one that never started goes through
    // startGame and its checks.
    if (isStarted) StartCoroutine(CountInRoutine(containerTime > 0.0f));
    else startGame(1);
    if (GameConstants::BANNER_IN_GAME == 0) AdsManager::ins().hideBannerView(false);
}

void GameController::OnApplicationPause(bool paused) {
    if (paused) {
        // Leaving the app pauses only a round in play; a count-in, the tutorial's hold and a
        // finished round keep their state.
        if (gameState == GameState::PLAYING) PauseGame();
    } else if (gameState == GameState::PAUSE) {
        ResumeGame();
    }
}

void GameController::PauseTutorial() {
    if (gameState != GameState::PLAYING) return;
    gameState = GameState::PAUSE_TUTORIAL;
    musicController->PauseMusic();
}

void GameController::ResumeTutorial() {
    if (gameState != GameState::PAUSE_TUTORIAL) return;
    gameState = GameState::PLAYING;
    PlayMusicOnTime();  // the tutorial may have held the round inside the run-up
}

// ---- speeds ----

void GameController::resetSpeed() {
    LevelController& lc = Context();
    const float multiple = musicController ? musicController->Clock().currentSong.GetSpeedMultiple(
                                                 static_cast<int>(lc.gameDifficultMode))
                                           : 1.0f;
    const float offset = musicController ? musicController->Clock().levelData.speedOffset : 0.0f;
    // A base of 6 with offset 0.25, multiple 1.2 and boost 1 gives 6.25 x 1.2 = 7.5. The offset is
    // added before the factors, so they scale it too.
    boxSpeed = (baseBoxSpeed + offset) * multiple * BoostEffectState::GetBoostSpeedFactor();
    // The negated comparison also catches NaN, which would pass a plain test for zero or less.
    if (!(boxSpeed > 0.0f) || !std::isfinite(boxSpeed)) {
        // A chart offset or a remote value that stops or reverses the boxes: keep them moving
        // at the built-in base speed instead.
        Debug::LogWarning("resetSpeed: box speed " + Num(boxSpeed) + " is not usable, using the base speed");
        boxSpeed = baseBoxSpeed > 0.0f && std::isfinite(baseBoxSpeed) ? baseBoxSpeed : FALLBACK_BOX_SPEED;
    }
    // Speed and travel time must change together, since spawning and the run-up count in travel
    // time. A distance of 10 at speed 6.25 takes 1.6 s.
    timeMoving = distanceMoving / boxSpeed;
    // The clock gets its own copy of the speed, so each change of boxSpeed has to be passed on;
    // the container is then brought in line with it.
    if (musicController) musicController->Clock().SetBoxSpeed(boxSpeed);
    ResyncBoxContainer();
    Debug::Log("resetSpeed :: " + Num(boxSpeed) + " - timeMoving :: " + Num(timeMoving) + " - distanceMoving :: " +
               Num(distanceMoving) + "--- speed multiple : " + Num(multiple));
}

void GameController::ChangeSpeed(float v) {
    // A bad value is refused here and the old speed stays, whereas resetSpeed falls back to a base
    // speed because it must end with a usable one.
    if (!(v > 0.0f) || !std::isfinite(v)) {
        Debug::LogWarning("ChangeSpeed: refused box speed " + Num(v));
        return;
    }
    boxSpeed = v;
    timeMoving = distanceMoving / v;
    if (musicController) musicController->Clock().SetBoxSpeed(boxSpeed);
    ResyncBoxContainer();
}

bool GameController::changeGameSpeed(float s) {
    // Returns false when nothing changes: for the speed already set, for zero or less, and for
    // NaN.
    if (!(s > 0.0f) || s == gameSpeed) return false;
    Time::timeScale = s;
    gameSpeed = s;
    // The music's playback speed follows the time scale, so that sound and boxes stay together.
    if (musicController) musicController->SetPlaybackSpeed(s);
    return true;
}

// ---- round reset and time skips ----

void GameController::ResetRound() {
    // Uses the distance known at this moment; LoadMapData calls resetSpeed again once the final
    // distance has been computed.
    resetSpeed();
    ClearBoxPools(true);
    score = passedNoteCount = combo = 0;
    missCount = perfectCount = goodCount = coolCount = badCount = 0;
    // Each reset counts as a play of the song, so a replay adds one as well.
    PlayerProfilePrefs::IncrementSongPlayCount();
    isRevival = false;
    isFocusLocked = false;
    safePositionY = 1000.0f;
}

void GameController::replay() {
    ResetRound();
    musicController->SetCanStartGame(true);
}

void GameController::SkipTime(float seconds) {
    if (!musicController) return;
    // Worked out once, before the music is moved, so the music, the notes, the events and the
    // triggers all skip to the same time.
    const float t = musicController->GetPlayTime() + seconds;
    musicController->SetTimePlayMusic(t);
    // The boxes in flight belong to the time being left, so they go back to the pool before the
    // container jumps.
    boxPools_.ReturnNoteBoxes();
    MoveContainerBy(timeMoving + seconds);
    musicController->Clock().SkipNoteToTime(t);
    // The chart's events before the new time are passed, not fired.
    if (DataEventHandler* track = DataEventHandler::ins()) track->SkipEventToTime(t);
    TimeMusicTrigger::SkipAllInScene(t);
}

void GameController::DebugSkipTimeStatic(float seconds) {
    if (GameController* gc = THIS.get()) gc->SkipTime(seconds);
}

void GameController::DebugSwapCharacter() {
    LevelController& lc = Context();
    lc.isSwapCharacter = !lc.isSwapCharacter;
}

// ---- loading (the least a playable round needs) ----

Coroutine GameController::LoadMapData(Song song) {
    // The song parameter is a copy because this coroutine goes on over many frames, after the
    // caller's reference may be gone. The steps build on each other: the stage, then the chart,
    // the audio, the figures and the tap area, and last the camera and the distance that set the
    // travel time.
    inUseMapId = PlayerPrefs::GetString(round_figures::kChosenStageKey, round_figures::kDefaultStageId);
    LevelController& lc = Context();
    // False means that the popup, or the way home, has taken over, so loading ends here. A stage
    // already set in the scene is kept and nothing is placed.
    if (!mapData && background && !PlaceStage(song, lc.gameDifficultMode)) co_return;
    if (!mapData) Debug::LogError("LoadMapData: the round has no stage");
    Handle<MapData> replaced = ReplaceWithChosenStage(lc.gameDifficultMode);
    HideStageFigures();
    if (mapData) co_yield WaitForStageMods(mapData->allModLoader);
    OnStageReady();
    if (song.id.empty()) {
        FailRound(round_failure::NoSong());
        co_return;
    }
    musicController->Init(song, this);
    // The chart is checked after Init because the check reads the level data from the clock, and
    // before the audio load so that an unplayable chart does not start one.
    if (auto problem = round_failure::ChartProblem(song, musicController->Clock().levelData,
                                                   static_cast<int>(lc.gameDifficultMode), lc.IsCustomSong())) {
        FailRound(*problem);
        co_return;
    }
    LoadSongAudio(song);
    // The load may have failed inside the call; FailRound has then already shown the error and
    // loading must not go on.
    if (!roundError.empty()) co_return;
    const int bpm = musicController->bpm();
    // Seconds per beat times the number of beats: if the constant were 8, a tempo of 120 would
    // give 8 x 60 / 120 = 4 s between changes of focus.
    focusInterval = bpm > 0 ? static_cast<float>(GameConstants::FOCUS_CHANGE_BEATS) * 60.0f / static_cast<float>(bpm)
                            : 0.0f;
    Debug::Log(" time change focus num " + std::to_string(GameConstants::FOCUS_CHANGE_BEATS) + " + bpm " +
               std::to_string(bpm) + " ");
    ResetRound();
    co_yield LoadMyPlayer(replaced.get());
    co_yield LoadCompanionPlayer(replaced.get());
    co_yield LoadOPPlayer(replaced.get());
    // The replaced stage is destroyed only now, because the three figure loaders above are still
    // given it.
    if (MapData* old = replaced.get()) Destroy(old->gameObject());
    if (lc.isSwapCharacter) {
        if (song.IsSwapCharacterUnlocked() && mapData) mapData->SwapCharacter();
        else lc.isSwapCharacter = false;
    }
    co_yield LoadTapArea();
    AddTick(mapData.get());
    LoadCustomHealthBar(mapData.get());
    LoadCustomCharacterHealthBar(mapData ? mapData->myPlayer.get() : nullptr,
                                 mapData ? mapData->opPlayer.get() : nullptr);
    if (HealthBar* bar = healthBar.get()) {
        Handle<GameController> self = this;
        // The bar's onDie is what leads to a loss. The listener holds a handle, as the bar may
        // outlive the controller.
        bar->onDie.AddListener([self] {
            if (GameController* gc = self.get()) gc->PreGameOver();
        });
        bar->Reset(mapData.get());
    }
    LoadCustomTimeBar();
    ResetPerfectArea();
    FitCamera();
    // The scale is taken from x alone, so this expects a stage scaled evenly.
    if (mapData) baseMapScale = mapScale = mapData->transform()->localScale().x;
    ComputeDistanceMoving();
    // Needed a second time: ResetRound ran before ComputeDistanceMoving, and the travel time is
    // the distance divided by the speed.
    resetSpeed();
    ShellPort::EndSceneLoading();   // the round is ready to show
    if (!mapData || mapData->listStartAnimation.empty()) {
        OnStartAnimationsDone();
    } else {
        // Keeps startGame from acting while the start animations play; OnStartAnimationsDone sets
        // it again and starts the round.
        isReady = false;
        playingAnimations = mapData->listStartAnimation;
        animationRoutine = StartCoroutine(PlayStartAnimationsRoutine());
    }
    lc.mapPreloadId.clear();
}

SceneObject* GameController::PackStageTemplate(const Song& song, int difficulty) {
    AssetDeliveryDownload* packs = AssetDeliveryDownload::Instance();
    // The loaded pack must belong to the song's week; a pack of another week is treated like none.
    if (!packs || !packs->HasLoadedMap() || packs->weekId != song.weekId) {
        Debug::LogError("Map is not found from downloaded asset " + song.weekId);
        return nullptr;
    }
    SceneObject* tmpl = packs->LoadMap(AssetDeliveryDownload::MapName(song.id, difficulty));
    // A stage made for the difficulty comes first, then the one named by the song alone.
    if (!tmpl) tmpl = packs->LoadMap(song.id);
    if (!tmpl) Debug::LogError("Map is not found from downloaded asset " + song.weekId);
    return tmpl;
}

void GameController::ShowPackStageMissing() {
    Handle<GameController> self = this;
    auto home = [self] {
        if (GameController* gc = self.get()) gc->GoToHome();
    };
    // When the popup cannot be shown nobody could press its button, so the way home is taken at
    // once.
    if (!ShellPort::ShowPopup(PACK_FAILED_TITLE, PACK_FAILED_TEXT, PACK_FAILED_BUTTON, home)) home();
}

SceneObject* GameController::StageTemplate(const std::string& id, int difficulty) {
    // Difficulty 1 uses the plain song id; the others first try the id with a dash and the
    // difficulty's name, then fall back to the plain id.
    const std::string suffix = difficulty == 1 ? "" : std::string("-") + DifficultyName(difficulty);
    SceneObject* tmpl = nullptr;
    // The id becomes part of a resource path, so each name has to pass the file id check before it
    // is loaded.
    if (!suffix.empty() && files::IsSafeFileId(id + suffix))
        tmpl = Resources::Load<SceneObject>(kStageFolder + id + suffix);
    if (!tmpl && files::IsSafeFileId(id)) tmpl = Resources::Load<SceneObject>(kStageFolder + id);
    return tmpl;
}

bool GameController::PlaceStage(const Song& song, int difficulty) {
    SceneObject* tmpl = nullptr;
    // The order of choice is the test stage, the week pack for songs not in the build, the
    // built-in stage and last the default one.
    if (MapData* test = TestStage::Get()) {
        tmpl = test->gameObject();
    } else if (!song.isIncludeInBuild) {
        tmpl = PackStageTemplate(song, difficulty);
        if (!tmpl) {
            // A missing pack stage does not fall through to the default stage; this is the one
            // case that returns false.
            ShowPackStageMissing();
            return false;
        }
    }
    if (!tmpl) tmpl = StageTemplate(song.id, difficulty);
    if (!tmpl) {
        Debug::LogWarning("No stage for song " + song.id + ", using maps/default");
        tmpl = Resources::Load<SceneObject>("maps/default");
    }
    // With no template at all the result is still true: mapData stays empty, LoadMapData logs it
    // and loading goes on.
    if (!tmpl) return true;
    SceneObject* stage = Instantiate(tmpl, background.get());
    stage->SetActive(true);
    mapData = stage->GetComponent<MapData>();
    return true;
}

void GameController::FitCamera() {
    Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
    if (!cam) return;
    // The old size is read before it is overwritten, because RescaleLayout needs both sizes.
    const float oldSize = cam->orthographicSize;
    // An aspect of 0.5 gives 3.2 / 0.5 = 6.4. The aspect is capped, so on wide screens the size
    // does not shrink below a fixed limit.
    const float newSize = CAMERA_SIZE_AT_UNIT_ASPECT / std::min(cam->aspect(), GameConstants::MAX_CAMERA_ASPECT);
    cam->orthographicSize = newSize;
    baseCameraSize = newSize;
    RescaleLayout(oldSize, newSize);
}


Coroutine GameController::LoadTapArea() {
    SceneObject* area = mapData && mapData->tapArea ? mapData->tapArea.get() : gDefaultTapArea.get();
    // Without any tap area an empty object takes its place, so tTapArea is set whatever the stage
    // provides.
    if (!area) {
        area = SceneObject::Create("TapArea", gameObject());
    } else if (area->isTemplate() || !area->IsChildOf(gameObject())) {
        // A template, or an object outside both the round and the stage, is copied. One that sits
        // in the placed stage is moved under the round instead, and the round's own area is used
        // as it is.
        if (area->isTemplate() || area->IsChildOf(mapData ? mapData->gameObject() : nullptr) == false) {
            area = Instantiate(area, gameObject());
        } else {
            area->SetParent(gameObject(), false);
        }
    }
    area->transform()->SetLocalScale(glm::vec3(1.0f));
    area->transform()->SetLocalPosition({0.0f, tapAreaY, 0.0f});
    tTapArea = area->transform();
    // The stage's own note templates replace the scene's; a stage that lacks one leaves that
    // default in place.
    if (mapData && mapData->shortNote) boxSquareTemplate = mapData->shortNote;
    if (mapData && mapData->longNote) boxSquareLongTemplate = mapData->longNote;
    area->SetActive(false);
    OnTapAreaLoaded();
    co_return;
}

void GameController::OnStageReady() {}
void GameController::OnTapAreaLoaded() {}
void GameController::LoadCustomHealthBar(MapData*) {}
void GameController::LoadCustomTimeBar() {}

Coroutine GameController::PlayStartAnimationsRoutine() {
    if (gameUI) gameUI->StartAnimation();
    // Holds the same ending that this routine calls after its last animation, for use when the
    // animations are cut short.
    afterAnimations = [this] { OnStartAnimationsDone(); };
    for (auto& h : playingAnimations) co_yield RunAnimation(h);
    OnStartAnimationsDone();
}

void GameController::OnStartAnimationsDone() {
    isReady = true;
    // startGame sets isStarted, so a second call to this method does not begin a second count-in.
    if (!isStarted) startGame(1);
}

// ---- end of song, game over and revival ----

void GameController::EndSong() {
    Debug::Log("Song end. Start bonus time");
    // Leaving PLAYING first stops the clock, the spawning and the judging, and makes a later
    // PauseGame or ResumeGame leave the ended round alone.
    gameState = GameState::PRE_GAME_OVER;
    musicController->PauseMusic();
    HandScoreToContext();
    // Without end animations the result comes in the same call; otherwise PlayAnimationsRoutine
    // reaches EndAnimationEnd after the last one.
    if (!mapData || mapData->listEndAnimation.empty()) {
        EndAnimationEnd();
    } else {
        isReady = false;
        playingAnimations = mapData->listEndAnimation;
        animationRoutine = StartCoroutine(PlayAnimationsRoutine(playingAnimations, false));
    }
}

Coroutine GameController::PlayAnimationsRoutine(std::vector<Handle<SceneObject>> list, bool lose) {
    AdsManager::ins().showBannerView(false);
    if (gameUI) gameUI->StartAnimation();
    // The routine's list is its own copy and the ending is chosen by the lose flag, so one routine
    // serves both a finished and a lost round.
    afterAnimations = [this, lose] { lose ? LoseAnimationEnd() : EndAnimationEnd(); };
    FocusCharacter(nullptr);
    co_yield WaitForSeconds{END_ANIMATIONS_DELAY};
    for (auto& h : list) co_yield RunAnimation(h);
    if (lose) LoseAnimationEnd();
    else EndAnimationEnd();
}

void GameController::EndAnimationEnd() {
    isReady = true;
    ShowResult();
    BoostEffectState::ResetBoostEffects();
    AdsManager::ins().showBannerView(false);
    // The modes in the first group complete the record at once. The two free play modes do it from
    // the advert's callback, whatever its flag says, and other modes record nothing.
    switch (Context().gameMode) {
        case GameMode::StoryMode:
        case GameMode::PadLeapsFreePlay:
        case GameMode::FreePlayShottingGame:
        case GameMode::StoryModeNoteUp:
            CompleteRoundRecord();
            break;
        case GameMode::FreePlay:
        case GameMode::FreePlayNoteUp: {
            Handle<GameController> self = this;
            AdsManager::ins().ShowAdsAndLoading(
                true,
                [self](bool) {
                    if (GameController* gc = self.get()) gc->CompleteRoundRecord();
                },
                [] {});
            break;
        }
        default: break;
    }
}

void GameController::ShowResult() {
    if (gameUI) gameUI->ShowResultScreen();
}

void GameController::CompleteRoundRecord() {
    // The activity shares the record by pointer, so the record must be filled before it is pushed.
    FillRoundResultRecord();
    PushFinishedGameActivity();
}

void GameController::PushFinishedGameActivity() {
    Debug::Log("PushFinishedGameActivity: " + roundRecord->ToString());
    GameActivityCenter::Instance().PushActivity(std::make_shared<RoundCompletedActivity>(roundRecord));
}

void GameController::PreGameOver() {
    LevelController& lc = Context();
    // The first story song, where the tutorial runs, cannot be lost: an empty health bar has no
    // effect there.
    if (lc.currentSongId == 0 && (lc.gameMode == GameMode::StoryMode || lc.gameMode == GameMode::StoryModeNoteUp))
        return;
    // The bar may report death more than once; only the first report starts the lose sequence.
    if (gameState == GameState::GAME_OVER) return;
    Debug::Log("PreGameOver");
    gameState = GameState::GAME_OVER;
    boxNumPool.ReturnAllToPool();
    if (!mapData || mapData->listLoseAnimation.empty()) {
        LoseAnimationEnd();
    } else {
        isReady = false;
        playingAnimations = mapData->listLoseAnimation;
        animationRoutine = StartCoroutine(PlayAnimationsRoutine(playingAnimations, true));
    }
    musicController->PauseMusic();
    ReportSongFailed();
}

void GameController::LoseAnimationEnd() {
    isReady = true;
    // With a limit of 1, the first loss shows the replay screen. Revival then raises numRevival to
    // 1, and the next loss is final.
    if (Context().numRevival < RevivalLimits::MaxRevivals()) {
        if (gameUI) gameUI->ShowReplayScreen();
    } else {
        gameOver();
    }
}

void GameController::gameOver() {
    Debug::Log("GameOver");
    gameState = GameState::GAME_OVER;
    FocusCharacter(nullptr);
    if (gameUI) gameUI->ShowGameOverScreen(mapData ? mapData->animCustomGameOver.get() : nullptr);
    // Pushed before ResetCustomSong and the score hand-over, because filling the record reads the
    // mode and the week flags from the same context.
    PushFailedGameActivity();
    LevelController& lc = Context();
    HandScoreToContext();
    BoostEffectState::ResetBoostEffects();
    lc.ResetCustomSong();
    AdsManager::ins().showBannerView(false);
}

void GameController::PushFailedGameActivity() {
    FillRoundResultRecord();
    // Set after the filling, which leaves Won alone.
    roundRecord->Won = false;
    GameActivityCenter::Instance().PushActivity(std::make_shared<RoundLostActivity>(roundRecord));
}

void GameController::Revival(bool half) {
    LevelController& lc = Context();
    ++lc.numRevival;
    // The health is raised while the state is still GAME_OVER, so the round does not move again
    // until the restart below.
    if (HealthBar* bar = healthBar.get()) bar->SetPlayerHealth(half ? bar->MAX_HEALTH * 0.5f : bar->MAX_HEALTH);
    // The music goes back by the rewind time, but never before the start of the song.
    const float now = musicController->GetPlayTime();
    // With a rewind time of 5 s, a loss at 20 s goes back to 15 and a loss at 3 s goes back 3 to
    // the start.
    const float back = std::min(RevivalLimits::RewindTime(), std::max(0.0f, now));
    // The boxes in flight keep their places: the restart's run-up ends on the lead they have.
    revivalLead_ = containerTime - now;
    musicController->SetTimePlayMusic(now - back);
    // Kept for ResumeAfterRevival, which runs after a delay and must move the container by the
    // rewind actually made, not by the full one.
    revivalRewind_ = back;
    Handle<GameController> self = this;
    StartCoroutine(DelayedCall::InvokeAfterDelay(REVIVAL_RESTART_DELAY, [self] {
        if (GameController* gc = self.get()) gc->ResumeAfterRevival();
    }));
}

void GameController::ResumeAfterRevival() {
    // The container goes back with the music plus the travel time, but never before its
    // start: the boxes stay where the (possibly shortened) rewind puts the notes.
    const float back = std::min(revivalRewind_ + timeMoving, std::max(0.0f, containerTime));
    // After a rewind of 3 s with a travel time of 1.6 s the container goes back 4.6 s. The new
    // run-up then carries it 1.6 s forward, which leaves it 3 s back, like the music.
    MoveContainerBy(-back);
    // The grace period is counted in music time from the rewound position, so the count-in does
    // not use it up.
    undyingUntil = musicController->GetPlayTime() + RevivalLimits::GraceTime();
    musicController->Clock().ChangeBPM(musicController->bpm());
    // Mode 0 still needs the music to be ready, and leaves the note generation switch as it is.
    startGame(0);
}

float GameController::GetAccuracy() const {
    return round_score::Accuracy({perfectCount, goodCount, coolCount, badCount, missCount});
}

int GameController::GetTopPercent() const {
    return round_score::TopPercent(GetAccuracy(), GetPerfectPercent());
}

void GameController::AddScore(int points) {
    if (LuckyItemManager* lucky = LuckyItemManager::ins())
        points = static_cast<int>(static_cast<float>(points) * lucky->GetScoreBoost());
    // The boosted points are cut to a whole number before they are added: 3 x 1.5 = 4.5 adds 4.
    updateScore(score + points);
}

void GameController::HandScoreToContext() {
    // Once a round, with the whole score: the context also keeps the song's best from it, so a
    // part handed over earlier (at a revival) would count twice in the total and cut the best.
    if (scoreHandedOver_) return;
    scoreHandedOver_ = true;
    Context().AddScore(score);
}

// Copies the live counts and the context's mode into the record. Both the finished and the lost
// round come through here before their activity is pushed.
void GameController::FillRoundResultRecord() {
    LevelController& lc = Context();
    RoundResultRecord& r = *roundRecord;
    r.SetGameMode(lc.gameMode);
    r.ClearWeek = lc.IsClearWeek();
    r.TryWeek = lc.isTryWeek;
    r.MissCount = missCount;
    r.Accuracy = GetAccuracy();
    r.Score = score;
    r.CoolCount = coolCount;
    r.GoodCount = goodCount;
    r.PerfectCount = perfectCount;
    r.Rating = GetTopPercent();
    r.Date = Clock::Now();
}

// ---- navigation ----

void GameController::OnBtnNextClick() {
    // On the last song of a week the clear screen comes first, and its button leads to NextLevel
    // through OnBtnClearWeekClick.
    if (Context().IsClearWeek() && gameUI) gameUI->ShowWeekClearScreen();
    else NextLevel();
}

void GameController::OnBtnClearWeekClick() {
    Context().ClearWeek();
    NextLevel();
}

void GameController::NextLevel() {
    gameState = GameState::PRE_GAME_OVER;
    // Reported before NextSong is asked, because the reported name is built from the context's
    // current song index.
    ReportSongCompleted();
    LevelController& lc = Context();
    auto next = lc.NextSong();
    AudioManager2::Instance()->PlaySFX(CONFIRM_SOUND, "", -1);
    if (!next) {
        GoToHome();
        return;
    }
    // Must run before StartGame, which is passed the mode: a next song without its note-up form is
    // played in ordinary free play.
    if (lc.gameMode == GameMode::FreePlayNoteUp && !next->IsNoteUpUnlocked()) lc.gameMode = GameMode::FreePlay;
    if (lc.CanUnlockSong()) GameStatic::setSongStatus(next->id, 1);
    const bool story = lc.IsStoryMode();
    // The try-week flag is passed on in story mode only; in free play it is false whatever the
    // context holds.
    SceneController::StartGame(*next, lc.gameMode, lc.gameDifficultMode, story && lc.isTryWeek, story);
}

void GameController::ReplayLevel() {
    gameState = GameState::PRE_GAME_OVER;
    if (Context().ReplaySong()) {
        // The scene starts loading here, ahead of the delay and the advert, so that both can hide
        // part of the loading time.
        StartLoadNextLevel();
        StartCoroutine(BeginSceneChangeRoutine());
    } else {
        GoToHome();
    }
}

void GameController::PreviousLevel() {
    StartLoadNextLevel();
    gameState = GameState::PRE_GAME_OVER;
    LevelController& lc = Context();
    HandScoreToContext();
    if (lc.PreviousSong()) StartCoroutine(BeginSceneChangeRoutine());
    else GoToHome();
}

void GameController::StartLoadNextLevel() {
    // One load per round: a second press keeps the scene that is already being loaded.
    if (nextSceneLoad) return;
    nextSceneLoad = SceneManager::LoadSceneAsync(LevelController::GetSceneGameName());
    // The loaded scene is held back until AllowActiveScene, so it cannot cut off the advert or the
    // booster panel.
    if (nextSceneLoad) nextSceneLoad->allowSceneActivation = false;
}

Coroutine GameController::BeginSceneChangeRoutine() {
    ShellPort::StartSceneLoading();
    co_yield WaitForSeconds{SCENE_CHANGE_DELAY};
    AudioManager2::Instance()->StopBGM();
    Handle<GameController> self = this;
    AfterInterstitial([self] {
        if (GameController* gc = self.get()) gc->NextLevelCorFinish();
    });
}

void GameController::AfterInterstitial(std::function<void()> next) {
    // Goes on once: without an advert at once, with one when it closes, and when its close
    // never comes, after the time limit.
    auto pending = std::make_shared<std::function<void()>>(std::move(next));
    auto goOn = [pending] {
        if (!*pending) return;
        // The callbacks share this one function. It is taken out and cleared before it runs, so
        // whichever comes first goes on, and later ones, even those raised from inside it, find it
        // empty.
        auto fn = std::move(*pending);
        *pending = nullptr;
        fn();
    };
    Handle<GameController> self = this;
    AdsManager::ins().ShowAdsAndLoading(
        true,
        [self, goOn, pending](bool shown) {
            if (!shown) {
                goOn();
                return;
            }
            GameController* gc = self.get();
            if (!gc) return;
            // Starts the time limit once the advert is shown. If the advert closes earlier, the
            // shared function is empty by then and the delayed call does nothing.
            gc->StartCoroutine(DelayedCall::InvokeAfterDelay(kAdvertCloseSeconds, [goOn, pending] {
                if (!*pending) return;
                Debug::LogWarning("The advert did not close in time; going on without it");
                goOn();
            }));
        },
        goOn);
}

void GameController::NextLevelCorFinish() {
    GameOverController* go = gGameOver ? gGameOver->GetComponent<GameOverController>() : nullptr;
    // A booster is offered only after a press on replay, and only when a candidate is drawn;
    // otherwise the scene opens at once.
    if (go && go->isReplayPress) {
        LevelController& lc = Context();
        const auto offer = BoostEffectState::DrawOffer(
            BoostEffectState::OfferCandidates(lc.HasGhostTappingItem(), lc.HasLuckyStarBoostItem()));
        if (offer) {
            go->ShowBoostItemAutoUse(*offer);
            StartCoroutine(BoostOfferTimeLimit());
            // Returns without opening the scene: from here the panel, or else the time limit, has
            // to do it.
            return;
        }
    }
    AllowActiveScene();
}

// A booster panel that never lets the held scene activate would leave the loading overlay up:
// the scene activates by itself after this time.
Coroutine GameController::BoostOfferTimeLimit() {
    // Real time, so a changed game speed does not alter the limit.
    co_yield WaitForSecondsRealtime{kBoostOfferLimitSeconds};
    // Does nothing when the scene was already allowed to open while this waited.
    if (nextSceneLoad && !nextSceneLoad->allowSceneActivation) {
        Debug::LogWarning("Boost offer: no answer in time, the next round starts");
        AllowActiveScene();
    }
}

void GameController::AllowActiveScene() {
    if (!nextSceneLoad) return;
    PlayerNotice::Get().CloseLoadingOverlay();
    nextSceneLoad->allowSceneActivation = true;
}

void GameController::GoToHome() {
    // A second press during the delay or the advert must not start another way home.
    if (leavingHome_) return;
    leavingHome_ = true;
    AudioManager2::Instance()->StopBGM();
    ShellPort::StartSceneLoading();
    AdsManager::ins().showBannerView(false);
    StartCoroutine(GoToHomeCor());
}

std::string GameController::HomeSceneName() const {
    const LevelController& lc = Context();
    const std::string standard = lc.IsStoryMode() ? SCENE_HOME : SCENE_LEVEL_SELECT;
    // An event's id doubles as the name of its home scene. Without an event, story mode returns to
    // the home scene and other modes to the level select.
    if (lc.eventId.empty()) return standard;
    if (SceneManager::SceneExists(lc.eventId)) return lc.eventId;
    Debug::LogWarning("The event \"" + lc.eventId + "\" has no scene in the game; going to " + SCENE_HOME);
    return SCENE_HOME;
}

Coroutine GameController::GoToHomeCor() {
    co_yield WaitForSeconds{GO_HOME_DELAY};
    // The name is settled before the advert and captured by value, so the callback needs nothing
    // from this controller when it runs.
    const std::string scene = HomeSceneName();
    AfterInterstitial([scene] {
        PlayerNotice::Get().CloseLoadingOverlay();
        SceneManager::LoadScene(scene);
    });
}

void GameController::ReloadScene() {
    AudioManager2::Instance()->StopBGM();
    SceneManager::LoadScene(LevelController::GetSceneGameName());
}

// ---- what the boxes ask of the round ----

MapData* GameController::GetMapData() const { return mapData.get(); }
const StageAudio* GameController::GetStageAudio() const {
    // The stage's own clips come with the stage work; the song's audio is the player's.
    return nullptr;
}
MusicController* GameController::GetMusicController() const { return musicClock.get(); }
music::EventHandler* GameController::GetChartEventHandler() {
    EventHandler* events = EventHandler::ins();
    // Null when the scene has no event handler, so callers must test the result.
    return events ? &events->dispatcher() : nullptr;
}
HealthBar* GameController::GetHealthBar() const { return healthBar.get(); }
int GameController::GetDifficulty() const { return static_cast<int>(Context().gameDifficultMode); }
bool GameController::IsCharacterSwap() const { return Context().isSwapCharacter; }
float GameController::GetBoostSpeedFactor() const { return BoostEffectState::GetBoostSpeedFactor(); }
float GameController::GetBoostHealthFactor() const { return BoostEffectState::GetBoostHealthFactor(); }
// Points into the music object's clock, so it must not be used after that object is gone.
music::TickEvent* GameController::GetBeatEvent() { return musicController ? &musicController->Clock().onBPMTick : nullptr; }

// ---- destruction ----

void GameController::OnDestroy() {
    // Tweens aimed at this object must end with it, or they would go on writing to a destroyed
    // controller.
    Tweens::KillByTarget(this);
    RemoveTick(mapData.get());
    if (musicController) musicController->Dispose();
    // Passes itself, unlike the plain Clear used when null is assigned, so that the call concerns
    // this round's entry.
    CurrentRound::Clear(this);
}

// These statics outlive the controller, so a change made in one run would carry into the next
// without this reset.
NF_REGISTER_RESET("gameplay.round_statics", [] {
    GameController::notDie = false;
    GameController::SCORE_TOUCHED_PERFECT = 3;
    GameController::SCORE_TOUCHED_GOOD = 2;
    GameController::SCORE_TOUCHED_COOL = 1;
});

}  // namespace nf
