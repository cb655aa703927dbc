/*
 * Runs the shooting round, where boxes are hit by a gun's sight instead of by the finger's
 * position. Loading sets up the hit area first, then the chart, then the gun, whose sight is lined
 * up with that area. While the screen is held, each touch update compares the sight with the
 * active boxes and presses, holds or releases them through the base round's methods. The gun list
 * comes from a JSON asset whose bad entries are logged and skipped, and a round without a gun
 * still runs but shoots nothing.
 */
#include "modes/shooting/shotting_game_controller.hpp"

#include <algorithm>
#include <cmath>

#include "activity/progression_reporter.hpp"
#include <glm/gtc/quaternion.hpp>

#include "engine/json/json.hpp"
#include "engine/tween/tween.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "gameplay/box_base.hpp"
#include "gameplay/map_data.hpp"
#include "modes/round_exit.hpp"
#include "progression/gun_controller.hpp"

namespace nf {

namespace {
// Completed with the current song id, so song 12 reports under "shooting_song_index_12".
constexpr const char* kKeyPrefix = "shooting_song_index_";
}  // namespace

// ---- the gun list ----

GunsConfig GunsConfig::FromJsonText(const std::string& text, const std::string& source) {
    // A text that can't be used yields this empty list, not a failure; callers have to expect a
    // config with no guns.
    GunsConfig config;
    json::ParseFailure failure;
    auto doc = json::ParseBounded<nlohmann::json>(text, failure);
    if (!doc) {
        Debug::LogError(source + ": " + failure.Message());
        return config;
    }
    const nlohmann::json* list = doc->is_object() && doc->contains("listGuns") ? &(*doc)["listGuns"] : nullptr;
    if (!list || !list->is_array()) {
        Debug::LogError(source + ": \"listGuns\" must be a list of gun template paths");
        return config;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string where = source + ": listGuns[" + std::to_string(i) + "]";
        // The cap counts accepted guns, so skipped entries don't use up places.
        if (config.listGuns.size() >= kMaxGuns) {
            Debug::LogError(source + ": more than " + std::to_string(kMaxGuns) + " guns; the rest are left out");
            break;
        }
        const nlohmann::json& e = (*list)[i];
        if (!e.is_string()) {
            Debug::LogError(where + ": expected a template path");
            continue;
        }
        SceneObject* tmpl = Resources::Load<SceneObject>(e.get<std::string>());
        // The gun component is required here, which lets PlaceGun rely on every listed template
        // having one.
        if (!tmpl || !tmpl->GetComponent<GunController>()) {
            Debug::LogError(where + ": \"" + e.get<std::string>() + "\" is not a gun template");
            continue;
        }
        config.listGuns.push_back(tmpl);
    }
    return config;
}

std::optional<GunsConfig> GunsConfig::Load() {
    auto text = Resources::Load<TextAsset>(kResourcePath);
    // A missing asset gives no config at all, while an unreadable one gives an empty config.
    if (!text) {
        Debug::LogWarning(std::string("No ") + kResourcePath + " asset: the round has no gun");
        return std::nullopt;
    }
    return FromJsonText(text->text, kResourcePath);
}

SceneObject* GunsConfig::GetGunByID(const std::string& id) const {
    // An unknown id falls back to the first accepted gun, which need not be the first entry of the
    // JSON. Null comes back only for an empty list.
    for (SceneObject* g : listGuns)
        if (auto* c = g->GetComponent<GunController>(); c && c->gunID == id) return g;
    if (listGuns.empty()) return nullptr;
    Debug::LogWarning("No gun \"" + id + "\"; the first gun is used");
    return listGuns.front();
}

// ---- the round ----

void ShottingGameController::VisitFields(FieldVisitor& v, ShottingGameController& s) {
    GameController::VisitFields(v, s);
    v.field("gunContainerTrans", s.gunContainerTrans);
    v.field("nearSightFactor", s.nearSightFactor);
}

void ShottingGameController::Start() {
    GameController::Start();
    if (LevelController* lc = LevelController::ins()) lc->gameMode = GameMode::FreePlayShottingGame;
}

void ShottingGameController::LoadLayoutConstants() {
    GameController::LoadLayoutConstants();
    // Set after the base call so that this mode's height is the one that stays.
    tapAreaY = GameConstants::SHOOTING_TAP_AREA_Y;
}

Coroutine ShottingGameController::LoadTapArea() {
    if (mapData && mapData->shortNote) boxSquareTemplate = mapData->shortNote;
    if (mapData && mapData->longNote) boxSquareLongTemplate = mapData->longNote;
    // Only an area standing in the scene under a parent is hidden; a template is left as it is.
    if (mapData && mapData->tapArea && !mapData->tapArea->isTemplate() && mapData->tapArea->transform()->parent())
        mapData->tapArea->SetActive(false);
    SceneObject* area = gDefaultTapArea ? Instantiate(gDefaultTapArea.get(), gameObject()) : nullptr;
    // An empty object stands in when there is no default area, so later steps still have a
    // transform to line up with.
    if (!area) area = SceneObject::Create("TapArea", gameObject());
    area->transform()->SetLocalPosition({0.0f, tapAreaY, 0.0f});
    area->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    area->SetActive(false);
    tTapArea = area->transform();
    auto sprites = area->GetComponentsInChildren<SpriteRenderer>(true);
    if (!sprites.empty()) {
        tapAreaSprite = sprites.front();
        Handle<SpriteRenderer> s = tapAreaSprite;
        auto get = [s] { return s ? s->color.a : 1.0f; };
        auto set = [s](float a) {
            if (SpriteRenderer* r = s.get()) r->color.a = a;
        };
        // The fade loops without end and may outlive the round or the sprite, so it holds handles
        // and is given a liveness test instead of raw pointers.
        Handle<ShottingGameController> self = this;
        Tweens::To(get, set, 0.2f, 1.0f).SetLoops(-1, LoopType::Yoyo).SetTarget(this, [self] {
            return static_cast<bool>(self);
        });
    }
    listTick.emplace_back(area);
    co_yield WaitForEndOfFrame{};
    OnTapAreaLoaded();
}

Coroutine ShottingGameController::LoadMapData(Song song) {
    co_yield GameController::LoadMapData(song);
    // Placing the gun and rewriting events are pointless after a failed load, so both wait for the
    // base loader's result.
    if (HasRoundError()) co_return;
    PlaceGun();
    UpdateEventHandler();
}

void ShottingGameController::PlaceGun() {
    auto config = GunsConfig::Load();
    if (!config) return;
    SceneObject* tmpl = config->GetGunByID(PlayerProfilePrefs::GetCurrentGunId());
    if (!tmpl) {
        Debug::LogWarning(std::string(GunsConfig::kResourcePath) + " lists no gun: the round has no gun");
        return;
    }
    SceneObject* parent = gunContainerTrans ? gunContainerTrans->gameObject() : gameObject();
    SceneObject* copy = Instantiate(tmpl, parent);
    if (!copy) return;
    copy->transform()->SetPosition(glm::vec3(0.0f));
    copy->transform()->SetLocalScale(glm::vec3(1.0f));
    gun = copy->GetComponent<GunController>();
    // The sight keeps its own x and z and takes the hit area's height. This needs LoadTapArea to
    // have run; otherwise the sight stays at the template's height.
    if (GunController* g = gun.get(); g && g->gunSightTrans && tTapArea) {
        glm::vec3 p = g->gunSightTrans->position();
        p.y = tTapArea->position().y;
        g->gunSightTrans->SetPosition(p);
    }
    Camera* cam = mainCamera ? mainCamera.get() : Camera::main();
    const float c = cam ? cam->orthographicSize : 5.0f;
    // The gun's x range is half the camera's orthographic size to each side: a size of 5 gives
    // -2.5 to 2.5.
    if (GunController* g = gun.get()) g->SetGunPosXConfig(-0.5f * c, 0.5f * c);
    // A map with start animations begins with the gun hidden.
    const bool hidden = mapData && !mapData->listStartAnimation.empty();
    copy->SetActive(!hidden);
}

void ShottingGameController::UpdateEventHandler() {
    music::EventHandler* events = GetChartEventHandler();
    if (!events) return;
    for (auto& l : events->noteEvents) {
        // Only events carrying a note tag are rewritten. Touched and missed ones become generate
        // events flagged to be ignored as note generators; other types stay as they are.
        if (!l || !l->noteTag || l->noteTag->empty()) continue;
        if (l->eventType != music::ChartEventType::TOUCHED_NOTE && l->eventType != music::ChartEventType::MISS_NOTE)
            continue;
        l->eventType = music::ChartEventType::GENERATE_NOTE;
        l->ignoreGenerateNote = true;
    }
}

// ---- firing ----

void ShottingGameController::HandleTouch() {
    // Only the first finger counts, and while any finger is down the mouse isn't read. Firing
    // repeats on every call during the hold, so sweeping the sight across boxes hits them without
    // a new tap.
    if (Input::touchCount() > 0) {
        const Touch t = Input::GetTouch(0);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) ReleaseHeldLongBoxes();
        else FireAtBoxes();
        return;
    }
    if (Input::GetMouseButton(0)) FireAtBoxes();
    else if (Input::GetMouseButtonUp(0)) ReleaseHeldLongBoxes();
}

bool ShottingGameController::SightPosition(glm::vec3& out) const {
    const GunController* g = gun.get();
    // On false the output is left unwritten, so callers must check the result before using it.
    if (!g || !g->gunSightTrans) return false;
    out = g->gunSightTrans->position();
    return true;
}

float ShottingGameController::NearSightMargin(float factor, float speed, float divisor) {
    // The margin grows with box speed: factor 0.3 at speed 8 over divisor 4 gives 0.6, and results
    // stop at 1. An unusable divisor drops the speed from the sum and leaves the clamped factor.
    if (!(divisor > 0.0f) || !std::isfinite(divisor)) return std::clamp(factor, 0.0f, 1.0f);
    return std::clamp(factor * speed / divisor, 0.0f, 1.0f);
}

float ShottingGameController::NearSightMargin() const {
    return NearSightMargin(nearSightFactor, boxSpeed, GameConstants::BOX_SPEED_BASE);
}

bool ShottingGameController::IsBoxUnderSight(BoxBase& box) const {
    glm::vec3 s;
    if (!SightPosition(s)) return false;
    const glm::vec3 p = box.transform()->position();
    // The zone starts half a box below the position and runs up to the box's height if that is
    // larger. A box at y 1 with sizeY 3 is therefore hit up to at least y 4.
    const float h = 0.5f * GameConstants::BOX_SIZE;
    return p.x - 0.79f <= s.x && s.x <= p.x + 0.79f && s.y >= p.y - h && s.y <= p.y + std::max(h, box.sizeY);
}

bool ShottingGameController::IsBoxNearSight(BoxBase& box) const {
    glm::vec3 s;
    if (!SightPosition(s)) return false;
    const glm::vec3 p = box.transform()->position();
    // The margin widens the zone sideways, so 0.2 makes the reach 0.99 to each side. Vertically it
    // replaces the half box used by the exact test instead of adding to it.
    const float a = NearSightMargin();
    return p.x - 0.79f - a <= s.x && s.x <= p.x + 0.79f + a && s.y >= p.y - a && s.y <= p.y + std::max(a, box.sizeY);
}

void ShottingGameController::FireAtBoxes() {
    GunController* g = gun.get();
    if (!g) return;   // no gun, no sight: nothing is shot
    // Boxes dealt with by the exact passes are remembered so that the wider passes don't act on
    // them again in the same call.
    std::vector<BoxBase*> handled;
    auto isHandled = [&](BoxBase* b) { return std::find(handled.begin(), handled.end(), b) != handled.end(); };
    auto shootable = [](BoxBase* b) { return !b->isOpponent && b->isShowNote; };
    const glm::vec3 zero(0.0f);
    // Short boxes directly under the sight come first. One that was touched and has left the sight
    // is released and marked, or the near pass could press it again at once. The zero vectors
    // stand where a touch position would go, as the sight alone decides the hit.
    ForEachActiveBox(
        [&](BoxBase* b) {
            if (!shootable(b)) return;
            const bool under = IsBoxUnderSight(*b);
            if (under && !b->isTouched) {
                PressBox(*b, 0, zero, zero);
                g->PlayShotEff();
                handled.push_back(b);
            } else if (!under && b->isTouched) {
                ReleaseTouchedBox(b, 0);
                handled.push_back(b);
            }
        },
        true, false);
    // Long boxes under the sight are pressed on first contact and held after that. The flag
    // records that this call has started the looping shot effect.
    bool longShot = false;
    ForEachActiveBox(
        [&](BoxBase* b) {
            if (!shootable(b) || !IsBoxUnderSight(*b)) return;
            if (b->isTouched) {
                HoldLongBox(*b, 0, zero);
            } else {
                PressBox(*b, 0, zero, zero);
                g->PlayShotEffLoop();
                longShot = true;
            }
            handled.push_back(b);
        },
        false, true);
    // Short boxes the exact pass left alone get the wider zone, so a near miss still counts; a
    // touched one is let go once it is outside that zone as well.
    ForEachActiveBox(
        [&](BoxBase* b) {
            if (!shootable(b) || isHandled(b)) return;
            const bool near = IsBoxNearSight(*b);
            if (near && !b->isTouched) {
                PressBox(*b, 0, zero, zero);
                g->PlayShotEff();
            } else if (!near && b->isTouched) {
                ReleaseTouchedBox(b, 0);
            }
        },
        true, false);
    // The same tolerance for long boxes: a held one survives small slips of the sight and is
    // released only beyond the margin. The effect loop isn't started twice in a call, nor stopped
    // by a release when another long box has just started it.
    ForEachActiveBox(
        [&](BoxBase* b) {
            if (!shootable(b) || isHandled(b)) return;
            if (IsBoxNearSight(*b)) {
                if (b->isTouched) {
                    HoldLongBox(*b, 0, zero);
                } else {
                    PressBox(*b, 0, zero, zero);
                    if (!longShot) g->PlayShotEffLoop();
                    longShot = true;
                }
            } else if (b->isTouched && !b->isTouchEnded) {
                ReleaseTouchedBox(b, 0);
                if (!longShot) g->StopShotEffLoop();
            }
        },
        false, true);
}

void ShottingGameController::ReleaseHeldLongBoxes() {
    GunController* g = gun.get();
    // Collected first and released afterwards, so that no box is released while the active boxes
    // are being walked. Boxes whose touch has already ended are left out and don't get a second
    // release.
    std::vector<BoxBase*> held;
    ForEachActiveBox(
        [&](BoxBase* b) {
            if (!b->isOpponent && b->isShowNote && b->isTouched && !b->isTouchEnded) held.push_back(b);
        },
        false, true);
    for (BoxBase* b : held) {
        ReleaseTouchedBox(b, 0);
        if (g) g->StopShotEffLoop();
    }
}

// ---- way out and reports ----

Coroutine ShottingGameController::GoToHomeCor() {
    co_yield WaitForSeconds{round_exit::kLeaveDelay};
    // The event id is cleared before the way out begins, so it doesn't carry over into the song
    // list.
    if (LevelController* lc = LevelController::ins()) lc->eventId.clear();
    round_exit::LeaveAfterInterstitial(*this, "LevelSelectShottingGame");
}

void ShottingGameController::ReportSongStarted() {
    ProgressionReporter::Instance().Sink().Start(round_exit::SongIndexKey(kKeyPrefix));
}
void ShottingGameController::ReportSongFailed() {
    // Failure and completion send the score under the same key as the start, so the current song
    // id must not change during a round.
    ProgressionReporter::Instance().Sink().Fail(round_exit::SongIndexKey(kKeyPrefix), score);
}
void ShottingGameController::ReportSongCompleted() {
    ProgressionReporter::Instance().Sink().Complete(round_exit::SongIndexKey(kKeyPrefix), score);
}

}  // namespace nf
