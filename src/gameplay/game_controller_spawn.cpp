// Note spawning, the box container and box pools of the round.
#include <algorithm>
#include <cmath>

#include "foundation/game_constants.hpp"
#include "gameplay/box_base.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/map_data.hpp"
#include "music/chart_event_components.hpp"
#include "music/note_mapping.hpp"
#include "foundation/setting_store.hpp"
#include "foundation/level_controller.hpp"

namespace nf {

namespace {

// Drawn size of a box whose mapped template is short-only.
constexpr float SHORT_ONLY_BOX_SIZE = 0.5f;
// Depth of the boxes after the first one, on stages with and without a video player.
constexpr float BOX_Z_WITH_VIDEO = -2.0f;
constexpr float BOX_Z = 0.0f;
// Onset strengths: below this range the strengths are used as they are.
constexpr float ONSET_STRENGTH_MIN_RANGE = 4.0f;
constexpr float ONSET_STRENGTH_SCALE = 100.0f;

// Each of the two swap flags turns the side round, so two set flags cancel out: a must-hit note
// with both set is still the player's. Without a LevelController the characters count as not
// swapped.
bool IsPlayerNote(bool mustHitSection, bool isDataSwap) {
    LevelController* lc = LevelController::ins();
    const bool swap = lc && lc->isSwapCharacter;
    return (mustHitSection != swap) != isDataSwap;
}

}  // namespace

BoxBase* GameController::BoxOf(const Handle<SceneObject>& obj) { return boxPools_.BoxOf(obj); }

void GameController::ForEachActiveBox(const std::function<void(BoxBase*)>& fn, bool includeShort, bool includeLong) {
    boxPools_.ForEachActive(fn, includeShort, includeLong);
}

float GameController::NoteTimeOffset() const {
    return round_timing::NoteTimeOffset(containerTime, spawnTime);
}

// Spawns at most one chart row per call. Each group in the row is mapped, given a side and a size,
// checked against the last player note in its lane, and then turned into a box. Groups may be
// dropped on the way, so a row can yield fewer boxes than it has groups.
void GameController::GenerateNote() {
    if (!musicController) return;
    auto& clock = musicController->Clock();
    if (generatedBoxCount >= clock.levelData.numNote || !clock.CanGenerateNextNote()) return;
    music::ChartRow* row = clock.getNextNotes(false, spawnTime);
    if (!row) return;

    std::vector<BoxBase*> spawned;
    int groupIndex = 0;
    for (music::ChartGroup& note : *row) {
        const int num = note.num;
        const float length = note.length;
        const float speed = note.speed;
        const float start = note.startTime;
        bool mustHitSection = note.mustHitSection;
        std::string tag = note.PlainTag();
        int noteId = note.noteId;
        const int midi = note.midi;
        // The tempo change comes before the mapping, so a group that MapNote drops still changes
        // the BPM.
        if (note.bpm > 0) clock.ChangeBPM(note.bpm);

        const music::NoteMappingData* mapping = mapData ? mapData->GetNoteMappingData() : nullptr;
        // MapNote edits the id, tag and section in place; everything below works with the mapped
        // values.
        if (!MapNote(mapping, noteId, tag, mustHitSection)) continue;
        if (!note.notes.empty()) note.notes.front().startTime = start;

        const bool isPlayer = IsPlayerNote(mustHitSection, isDataSwap);
        // The length in time becomes a distance through the box speed: 0.5 at speed 10 gives 5
        // units. Shorter results are raised to BOX_SIZE.
        const float size = std::max(length * boxSpeed, GameConstants::BOX_SIZE);
        const bool isLong = size >= DEFAULT_BOX_SIZE_OF_NOTE_SINGLE;
        // This call also records the end of a player note, so it has to run for a player note even
        // if the lane check below then drops it.
        const bool visible = NoteVisible(isPlayer, start, start + length);
        // A plain note is one without a mapped template of its own. Only plain player notes go
        // through the lane check.
        const bool plain = tag.empty() || !mapping || !mapping->GetNoteTemplate(noteId, tag, isPlayer, isLong);
        const int L = std::clamp(noteId % 4, 0, 3);
        // S and D are the start and length of the last player note that was kept in this lane.
        const float S = laneLastNoteStart[static_cast<size_t>(L)];
        const float D = laneLastNoteLength[static_cast<size_t>(L)];
        if (plain && isPlayer) {
            // Drops a note that starts too soon after the last one, or that would end inside it.
            // With S = 10, D = 2 and a length of 1, a start of 10.5 ends at 11.5, before 12, and
            // is dropped.
            if (start - S <= GameConstants::MIN_LANE_NOTE_GAP || start < S + D - length) {
                // A dropped note still counts as generated, because the count is compared with the
                // chart's numNote.
                ++generatedBoxCount;
                ++groupIndex;
                continue;
            }
        }
        // When one long note runs into the next, the earlier box is cut to end where the new one
        // begins. Starts of 10 and 11.5 at speed 4 leave it 6 units long.
        if (BoxBase* prev = laneLastBox[static_cast<size_t>(L)].get(); prev && start < S + D && prev->IsLongNote() && isLong)
            prev->SetScaleBoxForLongNote((start - prev->noteStartTime) * boxSpeed);

        BoxBase* box = CreateNoteBox(start, num, length, speed, size, isPlayer, noteId, groupIndex, visible, tag, midi);
        if (box) spawned.push_back(box);
        ++groupIndex;

        if (isTestGroupNote && note.notes.size() == 1) {
            for (int k = 1; k <= 2; ++k) {
                // The test mode adds boxes in the next two lanes, wrapping round: note 3 gets
                // extras in lanes 0 and 1.
                BoxBase* extra = CreateNoteBox(start, num, length, speed, size, isPlayer, (noteId + k) % 4,
                                               groupIndex + k - 1, visible, tag, midi);
                if (extra) spawned.push_back(extra);
                // CreateNoteBox counts each box it makes. The extras are not chart notes, so that
                // count is taken back.
                --generatedBoxCount;
            }
            groupIndex += 2;
        }
        // Only player notes that were kept update the lane memory, so the next gap is measured
        // from a note the player really gets.
        if (isPlayer) {
            laneLastNoteStart[static_cast<size_t>(L)] = start;
            laneLastNoteLength[static_cast<size_t>(L)] = length;
            laneLastBox[static_cast<size_t>(L)] = box;
        }
    }

    // Pairing waits until the whole row is spawned, since a partner may come later in the row than
    // the box that looks for it.
    PairChordPartners(spawned);
    prevLaneA = curLaneA;
    prevLaneB = curLaneB;
    curLaneA = curLaneB = -1;
}

// Rewrites the note by the stage's mapping and returns false if it must not be spawned. Without a
// mapping, or without a matching item, the values stay as they came in.
bool GameController::MapNote(const music::NoteMappingData* mapping, int& noteId, std::string& tag,
                             bool& mustHitSection) {
    if (mapping) {
        if (const music::NoteMappingItem* item = mapping->FindNoteMappingItem(noteId, tag, mustHitSection)) {
            // A mapped type of -1 removes the note. Types 2 and 1 force the section to must-hit or
            // not; other types keep it.
            if (item->mappingNoteType == -1) return false;
            tag = item->mappingTag;
            // An id of -2 means that the note keeps its own id while the tag still changes.
            if (item->mappingId != -2) noteId = item->mappingId;
            if (item->mappingNoteType == 2) mustHitSection = true;
            else if (item->mappingNoteType == 1) mustHitSection = false;
        }
    }
    // Negative ids are refused here, so GenerateNote can take the lane from id % 4 without a
    // negative remainder.
    if (noteId < 0) return false;
    if (EventHandler* events = EventHandler::ins()) {
        const nlohmann::json data = {{"note_id", noteId}, {"note_tag", tag}, {"mustHitSection", mustHitSection}};
        // The event handler sees the mapped values, and by returning true it takes the note over,
        // so no box is made.
        if (events->HandleEvent(music::ChartEventType::GENERATE_NOTE, data)) return false;
    }
    return true;
}

// Player notes are always visible and move lastOwnNoteEnd forward to their own end. An opponent
// note is shown when it starts far enough after that end: with an own note ending at 12, an
// opponent note at 12.5 has a gap of 0.5 to compare with the minimum. The result depends on the
// notes being passed in spawn order.
bool GameController::NoteVisible(bool isPlayer, float start, float ownNoteEnd) {
    if (isPlayer) {
        lastOwnNoteEnd = ownNoteEnd;
        return true;
    }
    // In this mode both sides are shown, so neither the gap nor the display setting matters.
    if (isTwoVexlerMode) return true;
    bool visible = start - lastOwnNoteEnd > GameConstants::MIN_OPPONENT_NOTE_GAP && SettingStore::isDisplayOpNote();
    if (songID == Song::TutorialId) visible = visible && GameConstants::SHOW_TUTORIAL_OPPONENT_NOTES == 1;
    return visible;
}

void GameController::PairChordPartners(const std::vector<BoxBase*>& spawned) {
    // Chords of three or more: a lane-0 box pairs with a lane-1 box, a lane-3 box with a
    // lane-2 box; the lanes in between never start a pairing.
    if (spawned.size() < 3) return;
    // The link is set on both boxes, so a press on either one finds the other. In a chord on lanes
    // 0, 1 and 3, lanes 0 and 1 pair up, while lane 3 finds no lane-2 box and stays single.
    for (BoxBase* b : spawned) {
        if (b->isOpponent || b->relationshipBox) continue;
        const int want = b->lane == 0 ? 1 : b->lane == 3 ? 2 : -1;
        if (want < 0) continue;
        for (BoxBase* other : spawned)
            if (other != b && other->lane == want) {
                b->relationshipBox = other;
                other->relationshipBox = b;
                break;
            }
    }
}

// Makes boxes from the onsets of an analysed custom song instead of chart rows. Whose turn it is
// comes from the number of beats so far, and the note id comes from the onset's strength.
void GameController::GenerateNoteFromOnsets() {
    if (!musicController || !musicController->CanGenerateNextNote()) return;
    LevelController* lc = LevelController::ins();
    if (!lc || !lc->customSongData) return;
    const AnalysisResult& song = *lc->customSongData;
    // Every onset is read once: the window moves on to spawnTime each call.
    const auto onsets = song.OnsetsBetween(customWindowStart, spawnTime);
    const auto beats = song.BeatsBetween(0.0f, spawnTime);
    customWindowStart = spawnTime;
    const int perTurn = std::max(1, GameConstants::GENERATED_NOTES_PER_TURN);
    // With four notes per turn, 0 to 3 beats give turn 0, 4 to 7 give turn 1, and 8 starts again
    // at turn 0. The lower limit of 1 on perTurn prevents a division by zero.
    const int turn = (static_cast<int>(beats.size()) / perTurn) % 2;
    int i = 0;
    for (const OnsetFeature& onset : onsets) {
        const float strength = onset.strength;
        // The minimum is updated first, so the range below cannot be negative.
        minOnsetStrength = std::min(minOnsetStrength, strength);
        const float top = std::max(maxOnsetStrength, strength);
        const float range = top - minOnsetStrength;
        const bool narrow = range < ONSET_STRENGTH_MIN_RANGE;
        const float divisor = narrow ? 1.0f : range;
        // While the range is narrow, the maximum is held at one above the minimum, so a stronger
        // onset can still widen it later.
        if (strength > maxOnsetStrength || narrow) maxOnsetStrength = narrow ? minOnsetStrength + 1.0f : top;
        // With a minimum of 2, a strength of 10 gives a range of 8 and a value of 1000 / 8 = 125,
        // so id 1 in turn 0 and id 5 in turn 1. A strength of 5 gives a narrow range of 3 and is
        // not divided: the value is 500.
        const int value = std::abs(static_cast<int>(strength * ONSET_STRENGTH_SCALE / divisor));
        const int noteId = turn == 0 ? value % 4 : value % 8;
        // With no swaps the player has turn 0 and the opponent turn 1.
        const bool isPlayer = (((turn != 0) != lc->isSwapCharacter) != true) != isDataSwap;
        // An onset is treated as having no length here, so its start and end are the same.
        const bool visible = NoteVisible(isPlayer, onset.timestamp, onset.timestamp);
        CreateNoteBox(onset.timestamp, 1, onset.length, 0.0f, GameConstants::BOX_SIZE, isPlayer, noteId, i, visible, "", 0);
        ++i;
    }
}

// Takes a box from a pool, places it, fills it in and links it to the box before it. Returns null,
// with nothing counted, if no usable box is found. It reads the music clock without a check, so
// callers must make sure that musicController exists, as both generators do.
BoxBase* GameController::CreateNoteBox(float start, int num, float length, float speed, float size, bool isPlayer,
                                       int noteId, int groupIndex, bool visible, const std::string& tag, int midi) {
    SceneObject* obj = GetBoxFromPool(num, size, noteId, tag, isPlayer);
    if (!obj) return nullptr;
    BoxBase* box = obj->GetComponent<BoxBase>();
    if (!box) {
        Debug::LogError("CreateNoteBox: the box template has no BoxBase");
        return nullptr;
    }
    LevelController* lc = LevelController::ins();
    // The direction is written in every case, because a pooled box may still carry the one from
    // its last use. In the two-sided mode the selected player's notes go down and the other side's
    // go up.
    if (isNoteDownToUp) box->isNoteDownToUp = true;
    else if (isTwoVexlerMode) box->isNoteDownToUp = (lc ? lc->isSelectPlayer1 : true) != isPlayer;
    else box->isNoteDownToUp = false;
    const bool upward = box->isNoteDownToUp;
    if (Transform* container = GetBoxsContainer(upward); container && obj->parent() != container->gameObject())
        obj->SetParent(container->gameObject(), false);

    if (const music::NoteMappingData* mapping = mapData ? mapData->GetNoteMappingData() : nullptr)
        if (const music::NoteMappingTemplate* entry = mapping->FindNoteTemplateEntry(noteId, tag, isPlayer);
            entry && entry->isShortNoteOnly)
            size = SHORT_ONLY_BOX_SIZE;
    // The height is taken from the first lane's spawn point for all lanes; only x follows the
    // note's own lane.
    const auto& spawn = GetDefaultBoxPos(upward);
    const float spawnY = spawn.empty() || !spawn[0] ? 0.0f : spawn[0]->localPosition().y;
    float y = round_timing::BoxLocalY(upward, spawnY, NoteTimeOffset(), start, boxSpeed, size);

    auto [lane, point] = GetLanePosition(groupIndex, noteId, upward);
    const float x = point.x;
    float z;
    // Only the first box of the round takes its depth from the spawn point.
    if (generatedBoxCount == 0) {
        z = point.z;
    } else {
        z = (mapData && mapData->videoPlayer) ? BOX_Z_WITH_VIDEO : BOX_Z;
        // Later boxes of a group copy the height of the last box made with group index 0, so a
        // chord stays on one line.
        if (groupIndex > 0 && lastBoxTransform) y = lastBoxTransform->localPosition().y;
    }
    // Counted before initBox, so the first box gets number 1 and the last-box test below can
    // compare with numNote directly.
    ++generatedBoxCount;
    // A note of zero length gets the chart's minimum length instead.
    const float noteLength = length == 0.0f ? static_cast<float>(musicController->Clock().levelData.minLength) : length;
    box->initBox(generatedBoxCount, num, speed, noteLength, glm::vec3(x, y, z), lane, noteId, !isPlayer, visible, tag,
                 start, noteId, midi);
    box->setScaleBox(size, num);
    box->isLastBox = generatedBoxCount == musicController->Clock().levelData.numNote;
    if (groupIndex == 0) {
        lastBoxTransform = box->transform();
        lastBoxSize = size;
    }
    // Boxes form a chain in spawn order across both sides; OnBoxTriggerPrefectLine reads both
    // neighbours from it.
    if (BoxBase* last = lastBox.get()) {
        box->previousBox = last;
        last->nextBox = box;
    }
    lastBox = box;
    return box;
}

// Reuses a free box if the pool has one and instantiates a template otherwise. The size alone
// decides between the long and the short pool.
SceneObject* GameController::GetBoxFromPool(int num, float size, int noteId, const std::string& tag, bool isPlayer) {
    if (!tag.empty()) return GetMappedBoxFromPool(num, size, noteId, tag, isPlayer);
    const bool isLong = size >= DEFAULT_BOX_SIZE_OF_NOTE_SINGLE;
    ObjectPool& pool = isLong ? boxSquareLongPool : boxSquarePool;
    if (SceneObject* o = pool.TakeFromPool()) return o;
    SceneObject* tmpl = isLong ? boxSquareLongTemplate.get() : boxSquareTemplate.get();
    if (!tmpl) {
        Debug::LogError(std::string("GetBoxFromPool: no ") + (isLong ? "long" : "short") + " box template");
        return nullptr;
    }
    SceneObject* o = Instantiate(tmpl, boxsContainer.get());
    if (!o) return nullptr;
    o->SetActive(true);
    // A new box is registered as active at once, since ForEachActiveBox walks the pools to find
    // boxes, and it is told which pool it belongs to.
    pool.AddActive(o);
    if (auto* b = o->GetComponent<BoxBase>()) b->setInfo(this, &pool);
    return o;
}

SceneObject* GameController::GetMappedBoxFromPool(int num, float size, int noteId, const std::string& tag,
                                                  bool isPlayer) {
    const bool isLong = size >= DEFAULT_BOX_SIZE_OF_NOTE_SINGLE;
    // Long and short boxes of one tag use separate pools: a tag \"x\" uses \"x\" and \"x-long\".
    ObjectPool& pool = GetSpecialBoxPool(isLong ? tag + "-long" : tag);
    if (SceneObject* o = pool.TakeFromPool()) return o;
    const music::NoteMappingData* mapping = mapData ? mapData->GetNoteMappingData() : nullptr;
    std::optional<std::string> path = mapping ? mapping->GetNoteTemplate(noteId, tag, isPlayer, isLong) : std::nullopt;
    SceneObject* tmpl = path && !path->empty() ? Resources::Load<SceneObject>(*path) : nullptr;
    // A tag without a template of its own falls back to the plain templates.
    if (!tmpl) return GetBoxFromPool(num, size, noteId, std::string(), isPlayer);
    SceneObject* o = Instantiate(tmpl, boxsContainer.get());
    if (!o) return nullptr;
    o->SetActive(true);
    pool.AddActive(o);
    if (auto* b = o->GetComponent<BoxBase>()) b->setInfo(this, &pool);
    return o;
}

ObjectPool& GameController::GetSpecialBoxPool(const std::string& name) { return boxPools_.Special(name); }

// Ids above 3 wrap onto the four lanes: id 6 is lane 2. A lane without a spawn point gives the
// zero position.
std::pair<int, glm::vec3> GameController::GetLanePosition(int /*groupIndex*/, int noteId, bool upward) {
    const int lane = std::clamp(noteId % 4, 0, 3);
    const auto& spawn = GetDefaultBoxPos(upward);
    glm::vec3 p(0.0f);
    if (static_cast<size_t>(lane) < spawn.size() && spawn[static_cast<size_t>(lane)])
        p = spawn[static_cast<size_t>(lane)]->localPosition();
    return {lane, p};
}

const std::vector<Handle<Transform>>& GameController::GetDefaultBoxPos(bool /*upward*/) { return defaulBoxPos; }

bool GameController::IsOpNoteSameWithPlayer() const { return isOpNoteSameWithPlayer; }

// The clock values and the container position are reset together, because a container at the
// origin is what ResyncBoxContainer computes for a containerTime of 0.
void GameController::ClearBoxPools(bool destroy) {
    boxPools_.Clear(destroy);
    currentTimeMusic = 0.0f;
    containerTime = 0.0f;
    boxInScreenCount = passedBoxCount = generatedBoxCount = 0;
    if (boxsContainer) boxsContainer->transform()->SetLocalPosition(glm::vec3(0.0f));
    heldBoxes.clear();
    runUp_.Cancel();
}

// ---- the box container ----

void GameController::MoveBoxContainer() {
    if (!boxsContainer) return;
    Transform* t = boxsContainer->transform();
    // Only the container moves, and the boxes under it come along. At speed 6, a frame of 0.02 s
    // moves it down by 0.12 units.
    t->SetLocalPosition(t->localPosition() + glm::vec3(0.0f, -1.0f, 0.0f) * boxSpeed * Time::deltaTime);
}

// Sets the absolute position that MoveBoxContainer reaches in small steps: speed 5 at time 3 gives
// y = -15. The steps add up at whatever speed held at the time, so after a change of speed or time
// the container and the waiting boxes must be computed afresh.
void GameController::ResyncBoxContainer() {
    if (boxsContainer)
        boxsContainer->transform()->SetLocalPosition(glm::vec3(0.0f, -1.0f, 0.0f) * boxSpeed * containerTime);
    const float K = NoteTimeOffset();
    ForEachActiveBox([&](BoxBase* b) {
        // A touched box is already being played and keeps its place.
        if (b->isTouched) return;
        const auto& spawn = GetDefaultBoxPos(b->isNoteDownToUp);
        const float spawnY = spawn.empty() || !spawn[0] ? 0.0f : spawn[0]->localPosition().y;
        glm::vec3 p = b->transform()->localPosition();
        p.y = round_timing::BoxLocalY(b->isNoteDownToUp, spawnY, K, b->noteStartTime, boxSpeed, b->sizeY);
        b->transform()->SetLocalPosition(p);
    });
}

Transform* GameController::GetBoxsContainer(bool /*upward*/) const { return boxsContainer ? boxsContainer->transform() : nullptr; }

// The distance a note travels, from the first lane's spawn point to the perfect line, in world
// units. It is 0 if either end is missing.
void GameController::ComputeDistanceMoving() {
    Transform* perfect = GetPerfectArea(isNoteDownToUp);
    if (defaulBoxPos.empty() || !defaulBoxPos[0] || !perfect) {
        Debug::LogWarning("ComputeDistanceMoving: the lanes or the perfect area are missing");
        distanceMoving = 0.0f;
    } else {
        distanceMoving = std::fabs(defaulBoxPos[0]->position().y - perfect->position().y);
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(distanceMoving));
    Debug::Log(std::string("distanceMoving :: ") + buf);
}

// The current speed relative to the base: 12 over 8 gives 1.5. A base of 0 gives 0 instead of a
// division by zero.
float GameController::GetSpeedRate() const { return baseBoxSpeed != 0.0f ? boxSpeed / baseBoxSpeed : 0.0f; }

}  // namespace nf
