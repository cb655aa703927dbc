#pragma once
// Turns SDL events into one frame's InputSnapshot plus application events. Holds no SDL
// resources, so it can be fed hand-made events in tests.
//
// - The left mouse button is touch 0 (Began on press, Moved/Stationary while held, Ended on
//   release); mouse buttons 0 left, 1 right, 2 middle. Mouse events SDL makes up from touches
//   are ignored: the fingers themselves are reported.
// - Fingers get the lowest id not used by a current touch. A touch that begins and ends within
//   one frame is reported Began in that frame and Ended in the next, so no tap is lost.
// - Positions are game-area pixels, origin bottom-left, y up, through the letterbox; points
//   outside the game area are clamped to its edge.
// - Focus loss releases every held key (reported in keysUp) and cancels every touch.
#include <SDL_events.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/input.hpp"

namespace nf {

struct AppEvents {
    bool quitRequested = false;
    bool paused = false;     // the game just lost focus or was minimised
    bool resumed = false;    // and just came back
    bool toggleFullscreen = false;  // F11 pressed
    bool windowResized = false;
    std::vector<std::string> droppedFiles;  // paths dropped on the window this frame

    void Clear() { *this = AppEvents{}; }
};

// Where the game area sits inside the window, in window coordinates (top-left origin).
struct Letterbox {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

// The largest rectangle of the game's aspect that fits the window, centred.
Letterbox ComputeLetterbox(int windowW, int windowH, int gameW, int gameH);
// A window point to game-area pixels (origin bottom-left, y up), clamped to the game area.
glm::vec2 WindowToGame(glm::vec2 windowPoint, const Letterbox& box, int gameW, int gameH);

// SDL's lower-case key name ("d", "space", "return", "f11", "left shift"); empty for unknown keys.
std::string KeyName(SDL_Keycode key);

class SdlInput {
public:
    SdlInput(int gameW = 540, int gameH = 960);

    void SetGameSize(int gameW, int gameH);
    void SetWindowSize(int windowW, int windowH);

    // Starts collecting one frame; timestamp is monotonic seconds.
    void BeginFrame(double timestamp);
    // Feeds one event. Does not take ownership of drop-event strings.
    void HandleEvent(const SDL_Event& event, AppEvents& app);
    // The frame's snapshot.
    InputSnapshot EndFrame();

    bool paused() const { return !focused_ || minimized_; }

private:
    struct Tracked {
        int id = 0;
        glm::vec2 position{0.0f};
        glm::vec2 reported{0.0f};  // position at the last snapshot
        bool begun = false;        // began this frame (not yet reported)
        bool released = false;
        bool canceled = false;
    };

    glm::vec2 ToGame(float windowX, float windowY) const;
    int FreeId() const;
    Tracked* Find(int id);
    void BeginTouch(int id, glm::vec2 p);
    void MoveTouch(int id, glm::vec2 p);
    void EndTouch(int id, glm::vec2 p);
    void SetPausedState(bool focused, bool minimized, AppEvents& app);
    void ReleaseEverything();

    int gameW_, gameH_;
    int windowW_, windowH_;
    double timestamp_ = 0.0;
    std::vector<Tracked> touches_;               // in order of beginning
    std::map<SDL_FingerID, int> fingers_;       // SDL finger -> our touch id
    bool mouseTouch_ = false;                    // touch 0 comes from the left button
    glm::vec2 mouse_{0.0f};
    glm::vec2 wheel_{0.0f};
    bool mouseHeld_[3] = {false, false, false};
    bool mouseDown_[3] = {false, false, false};
    bool mouseUp_[3] = {false, false, false};
    std::vector<std::string> keysHeld_;
    std::vector<std::string> keysDown_;
    std::vector<std::string> keysUp_;
    std::string text_;
    bool focused_ = true;
    bool minimized_ = false;
};

}  // namespace nf
