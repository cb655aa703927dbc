#pragma once
// The platforms of a tile-hopping round: a short window in front of the ball (seven at the
// start), one platform per player note on one of five lanes, placed where the ball will be
// PLATFORM_LEAD_TIME after the note is due. Each landing or miss recycles the oldest
// platform and adds one at the far end; sometimes the new one is a moving platform.
//
// The generator keeps plain platform records; the scene draws them (platform_view).
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/random_source.hpp"
#include "modes/pad_leaps/level_generator_config.hpp"
#include "modes/pad_leaps/pad_leaps_note_cursors.hpp"

namespace nf::padleaps {

// One platform and the back plate under it.
struct Platform {
    float timePlay = 0.0f;
    int currentLane = 2;
    int noteID = 0;
    PadLeapsNoteData* noteData = nullptr;
    bool moving = false;  // taken from the moving pool
    bool active = true;   // within the visible distance of the ball
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int hits = 0, perfects = 0;  // "Hit" / "Perfect" animations fired
    int spawns = 0;              // "Spawn" animations fired
    int failBlinks = 0;          // blinks of the back plate under it after a miss

    void Hit(bool perfect) {
        ++hits;
        if (perfect) ++perfects;
    }
};

// Recycles platform records, oldest freed first; never runs dry.
class Pool {
public:
    explicit Pool(int startAmount = 1) { AddItems(startAmount); }
    std::unique_ptr<Platform> GetItem();
    void ReturnItem(std::unique_ptr<Platform> item);
    void AddItems(int n);
    size_t FreeCount() const { return free_.size(); }
    int Created() const { return created_; }

private:
    std::deque<std::unique_ptr<Platform>> free_;
    int created_ = 0;
};

struct LaneChoice {
    int lane = 2;
    int direction = 1;
};

class LevelGenerator {
public:
    static constexpr int LANE_0 = 0, LANE_1 = 1, LANE_2 = 2, LANE_3 = 3, LANE_4 = 4;
    static constexpr int DIRECTION_LEFT = 0, DIRECTION_RIGHT = 1;
    static constexpr std::array<float, 5> laneX{-4.0f, -2.0f, 0.0f, 2.0f, 4.0f};
    static constexpr int kMaxDrawFailures = 50;
    static constexpr float kVisibleDistance = 80.0f;
    static constexpr float kBackPlateY = -0.2f;

    // What the generator reads of the round and the ball.
    struct Round {
        PadLeapsNoteCursors* cursors = nullptr;
        bool isMustHit = true;
        std::function<float()> musicTime;   // current music time
        std::function<float()> ballZ;       // the ball's z
        std::function<float()> ballSpeed;   // the ball's SpeedMoving
    };

    LevelGenerator(Round round, int playerExperience, RandomRange random = SharedRandomRange);

    int platformsDrawn = 7;
    DNBChangeLaneConfig laneConfig;
    int drawnCount = 0;
    float lastPlatformTime = 0.0f;
    float lastPlatformZ = 0.0f;
    float movingChance = 0.0f;

    void Init();
    // Recycles the oldest platform, adds one at the far end, returns the new target (index 1).
    Platform* GetNextPlatform();
    // The platform at i; nullptr when there is none.
    Platform* GetSpecificPlatform(size_t i) const { return i < platforms_.size() ? platforms_[i].get() : nullptr; }
    size_t Count() const { return platforms_.size(); }
    const std::deque<std::unique_ptr<Platform>>& Platforms() const { return platforms_; }

    bool IsPlatformMoving(float gapAfter, float gapBefore);
    bool IsProbabilityMovingNote(int r);
    LaneChoice ChooseLane(const Platform* previous, const Platform& platform);
    void Reposition(Platform& platform);
    // Switches off the platforms kVisibleDistance or more ahead of the ball.
    void UpdateVisibility();

    Pool platformPool{7}, movingPlatformPool{1};

private:
    void Recycle(std::unique_ptr<Platform> p);
    void Append(std::unique_ptr<Platform> p, PadLeapsNoteData* note, float time);
    Round round_;
    RandomRange random_;
    std::deque<std::unique_ptr<Platform>> platforms_;
};

}  // namespace nf::padleaps
