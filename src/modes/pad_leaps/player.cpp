/*
 * Moves the ball and turns the end of each hop into a landing or a miss. A playing frame runs in a
 * fixed order: drag, forward travel, hop, stretch. Height comes from how far z has got between the
 * two platforms, not from a timer, so the arc ends where the next platform is whatever the speed.
 * The round is told of results through its interface, and the generator supplies the platforms
 * that the two pointers step along.
 */
#include "modes/pad_leaps/player.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/log.hpp"

namespace nf::padleaps {

void Player::ChangeSpeed(float speedOffset, float songSpeedMultiple, float boostFactor) {
    const float speed = (LevelGeneratorConfig::BASE_SPEED + speedOffset) * songSpeedMultiple * boostFactor;
    // Written as a negated comparison so that NaN, which fails every ordering test, is refused
    // too; the isfinite test catches infinity.
    if (!(speed > 0.0f) || !std::isfinite(speed)) {
        Debug::LogError("PadLeaps: ball speed " + std::to_string(speed) + " refused, using the base speed");
        SpeedMoving = LevelGeneratorConfig::BASE_SPEED;
        return;
    }
    SpeedMoving = speed;
}

void Player::Reset() {
    isMoving = false;
    kinematic = true;
    velocity = motion = glm::vec3(0.0f);
    // Null pointers make Hop fetch platforms 0 and 1 afresh.
    fromPlatform = toPlatform = nullptr;
    const Platform* first = generator_.GetSpecificPlatform(0);
    if (first != nullptr) position.z = first->z;
    lateralOffset = 0.0f;
    partLocal = glm::vec3(first ? first->x : 0.0f, 0.0f, 0.0f);
    lastPartPosition = glm::vec3(0.0f);
    partScale = glm::vec3(baseSize);
    warnedNoTarget_ = false;
}

void Player::StartMoving(float storedSensitivity) {
    isDragging = true;
    isMoving = true;
    sensitivity = storedSensitivity;
}

void Player::StopMoving() {
    if (!isMoving) return;
    isMoving = false;
    kinematic = false;
    const float len = glm::length(motion);
    // The ball flies on along its last frame's motion, or straight forward if it had none, since a
    // zero vector can't be normalised.
    const glm::vec3 facing = len > 0.0f ? motion / len : glm::vec3(0.0f, 0.0f, 1.0f);
    velocity = facing * SpeedMoving;
    motion = glm::vec3(0.0f);
}

void Player::Revive() {
    isMoving = false;
    kinematic = true;
    velocity = motion = glm::vec3(0.0f);
    // Before the first hop there is no platform to return to, so the ball just stays stopped.
    if (fromPlatform == nullptr) return;
    position.z = fromPlatform->z;
    lateralOffset = fromPlatform->x;
    partLocal = glm::vec3(fromPlatform->x, 0.0f, 0.0f);
    partScale = glm::vec3(baseSize);
    fromPlatform->moving = false;  // its back-and-forth mover stops
    // The song goes back to this platform's time, so the music and the ball restart from the same
    // point.
    round_.SetMusicTime(fromPlatform->timePlay);
}

float Player::HopHeight(float progress, float jumpHeight, float distance) {
    if (!(progress > 0.0f && progress < 1.0f)) return 0.0f;  // exactly down at take-off and landing
    const float factor = std::fabs(std::cos((progress - 0.5f) * 3.14159265f));
    // Halfway the cosine is 1: height 5 over distance 6 peaks at 3, while distance 10 would give 5
    // and is capped at 4.
    return std::clamp(factor * jumpHeight * distance * 0.1f, 0.0f, kMaxHopHeight);
}

float Player::DragSmoothing(float dt) {
    if (!(dt > 0.0f)) return 0.0f;
    // Compounds the 60 Hz share over the frame's length. At 30 fps the exponent is 2 and the
    // result is 1 - 0.36 = 0.64, the same as two 60 Hz steps.
    return 1.0f - std::pow(1.0f - kDragSmoothingPerFrame, dt * kReferenceFrameRate);
}

void Player::Update(float dt, const PointerSample& pointer) {
    if (round_.IsRoundPaused()) return;
    if (round_.IsRoundPlaying()) ReadDrag(dt, pointer);
    if (!isMoving) {
        if (!kinematic) position += velocity * dt;
        return;
    }
    MoveForward(dt);
    Hop();
    StretchBall();
}

void Player::ReadDrag(float dt, const PointerSample& pointer) {
    if (!pointer.groundHit) return;  // the ray missed the ground: the offset is kept
    const glm::vec3 hit = *pointer.groundHit;
    if (pointer.began) {
        isDragging = true;
        pressPoint = hit;
    }
    if (pointer.ended) {
        isDragging = false;
    } else if (isDragging) {
        // The target is measured from the press point alone, so a finger back where it began
        // steers towards offset 0.
        const float target = (hit.x - pressPoint.x) * sensitivity;
        const float next = lateralOffset + (target - lateralOffset) * DragSmoothing(dt);
        lateralOffset = std::clamp(next, -kMaxLateralOffset, kMaxLateralOffset);
    }
}

void Player::Hop() {
    // One pointer is filled per call, so after a reset the first frame takes platform 0, the next
    // takes platform 1, and the arc starts on the one after.
    if (fromPlatform == nullptr) {
        fromPlatform = generator_.GetSpecificPlatform(0);
        return;
    }
    if (toPlatform == nullptr) {
        toPlatform = generator_.GetSpecificPlatform(1);
        if (toPlatform == nullptr && !warnedNoTarget_) {
            warnedNoTarget_ = true;
            Debug::LogWarning("PadLeaps: no platform to hop to");
        }
        return;
    }
    hopDistance = glm::distance(glm::vec3(fromPlatform->x, fromPlatform->y, fromPlatform->z),
                                glm::vec3(toPlatform->x, toPlatform->y, toPlatform->z));
    const float span = toPlatform->z - fromPlatform->z;
    // From z 10 to 20, a ball at 12.5 has progress 0.25. A span of zero or less counts as a
    // finished hop, which also avoids the division.
    hopProgress = span > 1e-6f ? std::clamp((position.z - fromPlatform->z) / span, 0.0f, 1.0f) : 1.0f;
    hopHeightFactor = std::fabs(std::cos((hopProgress - 0.5f) * 3.14159265f));
    partLocal = glm::vec3(lateralOffset, HopHeight(hopProgress, jumpHeigh, hopDistance), 0.0f);
    if (hopProgress >= 1.0f) Land();
}

bool Player::OverlapsPlatform(const Platform& p) const {
    const glm::vec3 c = PartWorld();
    const glm::vec3 centre(p.x, p.y, p.z);
    // Sphere against box, by the box point closest to the ball. Level with the platform in y and
    // z, a ball 1.4 to the side is 0.4 from the edge and lands; at 1.6 it misses.
    const glm::vec3 closest = glm::clamp(c, centre - kPlatformHalfExtents, centre + kPlatformHalfExtents);
    return glm::distance(c, closest) <= kLandingRadius;
}

void Player::Land() {
    Platform* target = toPlatform;
    if (OverlapsPlatform(*target))
        Landed(*target);
    else
        Missed(*target);
}

void Player::Landed(Platform& landed) {
    const float d = glm::distance(PartWorld(), glm::vec3(landed.x, landed.y + kPlatformTopRaise, landed.z));
    landed.Hit(d < LevelGeneratorConfig::PERFECT_DISTANCE);
    PadLeapsNoteData* note = landed.noteData;
    // The pointers step on before the note check, so the ball keeps hopping over platforms that
    // carry no note.
    fromPlatform = toPlatform;
    toPlatform = generator_.GetNextPlatform();
    if (note == nullptr) return;  // a note-less platform (after the last note): nothing to score
    ++landings;
    // A long note is sung once across its pieces: the first starts it, the last ends it, and those
    // between trigger no singing.
    if (note->length <= kLongNoteLimit)
        round_.PlayCharacterSing(landed.noteID, false);
    else if (!note->isContinuation)
        round_.PlayCharacterSingLongStart(landed.noteID, false);
    else if (note->isLastPiece)
        round_.PlayCharacterSingLongEnd(landed.noteID, false);
    round_.AddScore(d);
    round_.IncreaseHealth(1.0f);
    round_.TruePressButton(false);
    round_.countBoxPass(true);
    round_.OnBoxTriggerPrefectLine(note);
}

void Player::Missed(Platform& missed) {
    ++missed.failBlinks;
    PadLeapsNoteData* note = missed.noteData;
    const int missedId = missed.noteID;
    if (note != nullptr) round_.OnBoxTriggerPrefectLine(note);
    fromPlatform = toPlatform;
    toPlatform = generator_.GetNextPlatform();
    if (note == nullptr) return;
    ++misses;
    // The missed platform's own note: the lane the player failed.
    round_.MissPressButton(missedId, false);
    round_.PlayCharacterMiss(missedId, false);
    round_.countBoxPass(true);
}

void Player::StretchBall() {
    const glm::vec3 now = PartWorld();
    motion = now - lastPartPosition;
    lastPartPosition = now;
    const float m = glm::length(motion);
    // A frame's travel squeezes the ball across and stretches it along z: with base size and
    // multiplier 1, moving 0.2 gives 0.8 by 0.8 by 1.2.
    const float a = std::clamp(baseSize - m * scaleMultiplyer, 0.4f, 2.0f);
    const float b = std::clamp(baseSize + m * scaleMultiplyer, 0.4f, 3.0f);
    partScale = glm::vec3(a, a, b);
}

}  // namespace nf::padleaps
