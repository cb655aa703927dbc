#pragma once
// The time arithmetic of the round: when a note's box is due at the perfect line, where a box
// sits in the moving container, and the run-up before the music starts.
//
// The container moves by the frame time while the round plays; the music runs by its own
// clock. A box is placed for a fixed difference between the two (the "lead": container time
// minus music time); it reaches the line on its due music time exactly when that difference
// holds. During the run-up before the music (the fresh start's travel time, the restart after
// a revival) the container moves alone; the music can only start on a frame boundary, so the
// run-up ends up to one frame late. `RunUp` keeps the lead the boxes were placed for and says
// how far the container ran past it, and the round pulls the container back by that much.
namespace nf {

namespace round_timing {

// Seconds from a note's chart time to the music time at which its box reaches the perfect
// line: the music and note delays of the game constants plus the player's note delay.
float NoteDelay();

// The music time at which the box of a note starting at `noteStart` is due at the line.
float DueMusicTime(float noteStart);

// K, the note-time offset of box placement: containerTime - spawnTime + NoteDelay().
float NoteTimeOffset(float containerTime, float spawnTime);

// Local y in the container of a box with note time `noteStart`: downward boxes above the
// first spawn point, upward boxes below it (their top edge leads).
float BoxLocalY(bool upward, float spawnY, float noteTimeOffset, float noteStart, float boxSpeed, float sizeY);

// The count-in's first wait: 3 s after a pause, else |3 - timeMoving|.
float CountInWait(bool isPause, float timeMoving);

// Seconds of every count-in after a pause, and the reference of the fresh start's count-in.
inline constexpr float COUNT_IN_SECONDS = 3.0f;

}  // namespace round_timing

// The run-up before the music starts.
class RunUp {
public:
    // The run-up begins with the lead the boxes are placed for.
    void Begin(float lead) {
        lead_ = lead;
        pending_ = true;
    }
    // The lead of a fresh start (or a restart) at this moment: the container runs `timeMoving`
    // alone before the music plays from `musicTime`.
    static float LeadFor(float containerTime, float musicTime, float timeMoving) {
        return containerTime - musicTime + timeMoving;
    }
    bool pending() const { return pending_; }
    float lead() const { return lead_; }
    // The music time up to which notes are spawned while the container runs alone.
    float SpawnTime(float containerTime, float timeMoving) const { return containerTime - lead_ + timeMoving; }
    // The music has started at `musicTime`: the seconds the container ran past the lead (the
    // frame overshoot of the wait; negative when the music came early). Ends the run-up.
    float Settle(float containerTime, float musicTime) {
        pending_ = false;
        return containerTime - musicTime - lead_;
    }
    void Cancel() { pending_ = false; }

private:
    float lead_ = 0.0f;
    bool pending_ = false;
};

}  // namespace nf
