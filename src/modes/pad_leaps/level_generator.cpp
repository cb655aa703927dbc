/*
 * Keeps a sliding window of platforms in time order, the oldest at the front. Init empties and
 * refills it, and GetNextPlatform drops the front and adds one at the back. Both add through
 * Append, where Reposition derives lane and z from the platform before and leaves lastPlatformTime
 * for the next gap test. A record is owned either by the window or by one of the two pools and
 * moves between them.
 */
#include "modes/pad_leaps/level_generator.hpp"

#include <algorithm>

#include "foundation/game_constants.hpp"

namespace nf::padleaps {

using Cfg = LevelGeneratorConfig;

// Wipes the record on the way out, so the note pointer, hit counts and moving flag of its last use
// do not carry over; callers must set the moving flag after this call.
std::unique_ptr<Platform> Pool::GetItem() {
    if (free_.empty()) AddItems(1);
    auto p = std::move(free_.front());
    free_.pop_front();
    *p = Platform{};
    return p;
}

void Pool::ReturnItem(std::unique_ptr<Platform> item) {
    if (item) free_.push_back(std::move(item));
}

void Pool::AddItems(int n) {
    for (int i = 0; i < n; ++i) {
        free_.push_back(std::make_unique<Platform>());
        ++created_;
    }
}

LevelGenerator::LevelGenerator(Round round, int playerExperience, RandomRange random)
    : laneConfig(Cfg::LaneConfigFor(playerExperience)), round_(std::move(round)), random_(std::move(random)) {}

// The moving flag decides which pool gets the record back, so it must stay as it was set when the
// record was taken out.
void LevelGenerator::Recycle(std::unique_ptr<Platform> p) {
    (p->moving ? movingPlatformPool : platformPool).ReturnItem(std::move(p));
}

void LevelGenerator::Append(std::unique_ptr<Platform> p, PadLeapsNoteData* note, float time) {
    if (note != nullptr) p->noteID = note->noteId;
    p->noteData = note;
    p->timePlay = time;
    // Needs noteID and timePlay already set, and must run before the push: it takes
    // platforms_.back() as the previous platform, which would otherwise be this one.
    Reposition(*p);
    platforms_.push_back(std::move(p));
    ++drawnCount;
}

void LevelGenerator::Init() {
    while (!platforms_.empty()) {
        Recycle(std::move(platforms_.front()));
        platforms_.pop_front();
    }
    drawnCount = 0;
    int failures = 0;
    while (drawnCount < platformsDrawn) {
        PadLeapsNoteData* note = nullptr;
        float time = 0.0f;
        // The first platform has no note and time 0, which also brings lastPlatformTime back to 0
        // for the gap tests of a new round.
        if (drawnCount > 0) {
            note = round_.cursors ? round_.cursors->GetNextNote(round_.isMustHit) : nullptr;
            if (note == nullptr || note->noteId < 0 || note->startTime - lastPlatformTime < Cfg::MIN_PLATFORM_GAP) {
                // Failures add up over the whole fill, not just in a row. At the fiftieth the
                // window stays shorter than platformsDrawn, so the loop ends even when the song
                // has too few notes.
                if (++failures >= kMaxDrawFailures) break;
                continue;
            }
            time = note->startTime;
        }
        Append(platformPool.GetItem(), note, time);
    }
}

Platform* LevelGenerator::GetNextPlatform() {
    if (platforms_.empty()) return nullptr;
    // The oldest platform goes; with a full window the old third one becomes the target.
    if (platforms_.size() > 1) {
        // A lone platform is kept, so that the new one still has a predecessor to take its lane
        // from.
        Recycle(std::move(platforms_.front()));
        platforms_.pop_front();
    }

    PadLeapsNoteData* note = round_.cursors ? round_.cursors->GetNextNote(round_.isMustHit) : nullptr;
    // Passes over notes too close to the last platform: after one at 1.00 s, a note at 1.10 s is
    // dropped and one at 1.20 s is taken.
    while (note != nullptr && note->startTime - lastPlatformTime < Cfg::MIN_PLATFORM_GAP)
        note = round_.cursors->GetNextNote(round_.isMustHit);
    const float time = note ? note->startTime : lastPlatformTime + Cfg::TRAILING_PLATFORM_SECONDS;
    const PadLeapsNoteData* after = round_.cursors ? round_.cursors->GetNextNoteTemp(round_.isMustHit) : nullptr;
    // With no note to follow, the gap counts as huge, so the end of the song does not rule out a
    // moving platform.
    const float gapAfter = after ? after->startTime - time : 9999.0f;
    const float gapBefore = time - lastPlatformTime;
    const bool moving = IsPlatformMoving(gapAfter, gapBefore);
    auto p = (moving ? movingPlatformPool : platformPool).GetItem();
    p->moving = moving;
    ++p->spawns;
    Append(std::move(p), note, time);
    return platforms_.size() > 1 ? platforms_[1].get() : nullptr;
}

bool LevelGenerator::IsPlatformMoving(float gapAfter, float gapBefore) {
    const int r = random_(0, 100);
    // The order matters: the chance is touched only when both gaps are long enough, while the
    // random number above is drawn in any case.
    return gapAfter >= Cfg::MOVING_MIN_GAP_AFTER && gapBefore >= Cfg::MOVING_MIN_GAP_BEFORE &&
           IsProbabilityMovingNote(r) && !GameConstants::TEST_MODE;
}

// Each miss raises the chance by 30 and a hit sets it back to 30. From 0 the misses give 30, 60,
// 90 and 120, so with rolls below 100 the fifth try must hit.
bool LevelGenerator::IsProbabilityMovingNote(int r) {
    if (static_cast<float>(r) <= movingChance) {
        movingChance = Cfg::MOVING_CHANCE_STEP;
        return true;
    }
    movingChance += Cfg::MOVING_CHANCE_STEP;
    return false;
}

LaneChoice LevelGenerator::ChooseLane(const Platform* previous, const Platform& platform) {
    if (previous == nullptr) return {LANE_2, DIRECTION_RIGHT};
    const int a = previous->noteID, b = platform.noteID;
    // Ids 1 and 2 count as the same note here, so a change between them keeps the lane.
    if (a == b || (a == 1 && b == 2) || (a == 2 && b == 1)) return {previous->currentLane, DIRECTION_RIGHT};
    const float dt = platform.timePlay - previous->timePlay;
    int steps = 1;
    if (dt >= laneConfig.time_change_4_lane)
        steps = random_(3, 5);
    else if (dt >= laneConfig.time_change_3_lane)
        steps = random_(2, 4);
    else if (dt >= laneConfig.time_change_2_lane)
        steps = 2;
    const int direction = b >= a ? DIRECTION_RIGHT : DIRECTION_LEFT;
    const int lane = previous->currentLane + (direction == DIRECTION_RIGHT ? steps : -steps);
    // From lane 3, three steps to the right would give 6 and are cut to 4. At an edge the lane can
    // therefore stay the same although the id changed.
    return {std::clamp(lane, LANE_0, LANE_4), direction};
}

void LevelGenerator::Reposition(Platform& platform) {
    const Platform* previous = platforms_.empty() ? nullptr : platforms_.back().get();
    platform.currentLane = ChooseLane(previous, platform).lane;
    const float now = round_.musicTime ? round_.musicTime() : 0.0f;
    const float speed = round_.ballSpeed ? round_.ballSpeed() : Cfg::BASE_SPEED;
    const float ballZ = round_.ballZ ? round_.ballZ() : 0.0f;
    // With the note due at 2 s, music at 1 s, speed 15 and the ball at z 10, the platform lands at
    // (1 + 0.2) x 15 + 10 = 28.
    platform.z = (platform.timePlay - now + Cfg::GetPlatformLeadTime(false)) * speed + ballZ;
    platform.x = laneX[static_cast<size_t>(platform.currentLane)];
    lastPlatformZ = platform.z;
    lastPlatformTime = platform.timePlay;
}

void LevelGenerator::UpdateVisibility() {
    const float ballZ = round_.ballZ ? round_.ballZ() : 0.0f;
    // Platforms behind the ball have a negative distance and stay active until they are recycled.
    for (auto& p : platforms_) p->active = p->z - ballZ < kVisibleDistance;
}

}  // namespace nf::padleaps
