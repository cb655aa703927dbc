#pragma once
// The ball of the tile-hopping round. It travels forward (along z) at SpeedMoving, rises and
// falls in one arc between consecutive platforms so that it comes down as it reaches the
// next one, and is steered sideways by dragging. At the end of each hop it lands (scored by
// its distance to the platform's raised centre) or misses (health lost).
#include <optional>

#include <glm/vec3.hpp>

#include "modes/pad_leaps/level_generator.hpp"

namespace nf::padleaps {

// What the ball asks of the round.
class IBallRound {
public:
    virtual ~IBallRound() = default;
    virtual bool IsRoundPlaying() const = 0;
    virtual bool IsRoundPaused() const = 0;
    virtual void AddScore(float distance) = 0;
    virtual void PlayCharacterSing(int noteId, bool isOpponent) = 0;
    virtual void PlayCharacterSingLongStart(int noteId, bool isOpponent) = 0;
    virtual void PlayCharacterSingLongEnd(int noteId, bool isOpponent) = 0;
    virtual void PlayCharacterMiss(int noteId, bool isOpponent) = 0;
    virtual void MissPressButton(int lane, bool isOpponent) = 0;
    virtual void OnBoxTriggerPrefectLine(PadLeapsNoteData* note) = 0;
    virtual void IncreaseHealth(float amount) = 0;
    virtual void TruePressButton(bool isOpponentBox) = 0;
    virtual void countBoxPass(bool withJudgement) = 0;
    virtual void SetMusicTime(float seconds) = 0;
};

// The pointer as the ball reads it this frame: the press edges and where the ray from the
// camera through the pointer meets the ground (none when it misses).
struct PointerSample {
    bool began = false;
    bool ended = false;
    std::optional<glm::vec3> groundHit;
};

class Player {
public:
    static constexpr float kDragSmoothingPerFrame = 0.4f;  // share of the way per 60 Hz frame
    static constexpr float kReferenceFrameRate = 60.0f;
    static constexpr float kMaxLateralOffset = 5.0f;
    static constexpr float kMaxHopHeight = 4.0f;
    static constexpr float kLandingRadius = 0.5f;
    static constexpr float kPlatformTopRaise = 0.3f;
    // Half extents of a platform's collider (x, y, z) around its position.
    static constexpr glm::vec3 kPlatformHalfExtents{1.0f, 0.3f, 1.0f};
    static constexpr float kLongNoteLimit = 2.0f * LevelGeneratorConfig::LONG_NOTE_PIECE;

    Player(IBallRound& round, LevelGenerator& generator) : round_(round), generator_(generator) {}

    float SpeedMoving = 10.0f;
    float jumpHeigh = 5.0f;
    float baseSize = 1.0f;
    float scaleMultiplyer = 1.0f;

    bool isMoving = false;
    bool isDragging = false;
    glm::vec3 pressPoint{0.0f};
    float lateralOffset = 0.0f;
    float sensitivity = LevelGeneratorConfig::DEFAULT_SENSITIVITY;
    Platform* fromPlatform = nullptr;
    Platform* toPlatform = nullptr;
    float hopDistance = 0.0f, hopProgress = 0.0f, hopHeightFactor = 0.0f;
    glm::vec3 motion{0.0f};
    glm::vec3 lastPartPosition{0.0f};
    // The ball's root (z travels) and its jumping part's local position and scale.
    glm::vec3 position{0.0f};
    glm::vec3 partLocal{0.0f};
    glm::vec3 partScale{1.0f};
    bool kinematic = true;
    glm::vec3 velocity{0.0f};  // after StopMoving, under physics
    int landings = 0, misses = 0;

    // SpeedMoving from the level: (BASE_SPEED + speedOffset) x multiple x boost. A result that
    // is not a positive finite number is refused (logged) and BASE_SPEED is used.
    void ChangeSpeed(float speedOffset, float songSpeedMultiple, float boostFactor);
    void Reset();
    void StartMoving(float storedSensitivity);
    void StopMoving();
    void Revive();
    void Update(float dt, const PointerSample& pointer);

    glm::vec3 PartWorld() const { return position + partLocal; }
    // The arc height for a hop progress between platforms `distance` apart.
    static float HopHeight(float progress, float jumpHeight, float distance);
    // The share of the way the drag offset moves in a frame of dt (0.4 at 60 Hz).
    static float DragSmoothing(float dt);

private:
    void ReadDrag(float dt, const PointerSample& pointer);
    void MoveForward(float dt) { position.z += SpeedMoving * dt; }
    void Hop();
    void Land();
    void Landed(Platform& landed);
    void Missed(Platform& missed);
    void StretchBall();
    bool OverlapsPlatform(const Platform& p) const;

    IBallRound& round_;
    LevelGenerator& generator_;
    bool warnedNoTarget_ = false;
};

}  // namespace nf::padleaps
