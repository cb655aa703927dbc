/*
 * Gathers SDL events between BeginFrame and EndFrame and turns them into one input snapshot in
 * game coordinates. Presses, releases, wheel and text last for a single frame, while held keys,
 * held buttons and touches carry over. The left mouse button and real fingers feed the same touch
 * list, so the game handles both alike. Touch events merely update or flag an entry; EndFrame
 * picks the phase and drops finished touches. Losing focus or being minimised releases what is
 * held through the same lists.
 */
#include "engine/sdl/sdl_input.hpp"

#include <SDL_keyboard.h>
#include <SDL_mouse.h>
#include <SDL_touch.h>

#include <algorithm>
#include <cctype>

namespace nf {

Letterbox ComputeLetterbox(int windowW, int windowH, int gameW, int gameH) {
    // A size of zero or less has no usable scale, so the box falls back to the game area at the
    // origin.
    if (windowW <= 0 || windowH <= 0 || gameW <= 0 || gameH <= 0) return {0, 0, static_cast<float>(gameW), static_cast<float>(gameH)};
    // The smaller ratio makes the whole game fit. A 1280x960 game in a 1920x1080 window has ratios
    // 1.5 and 1.125, so it is drawn at 1440x1080 with 240-pixel bars left and right.
    float scale = std::min(static_cast<float>(windowW) / static_cast<float>(gameW),
                           static_cast<float>(windowH) / static_cast<float>(gameH));
    Letterbox b;
    b.w = static_cast<float>(gameW) * scale;
    b.h = static_cast<float>(gameH) * scale;
    b.x = (static_cast<float>(windowW) - b.w) * 0.5f;
    b.y = (static_cast<float>(windowH) - b.h) * 0.5f;
    return b;
}

glm::vec2 WindowToGame(glm::vec2 p, const Letterbox& box, int gameW, int gameH) {
    // Guards the divisions below against an empty box.
    if (box.w <= 0.0f || box.h <= 0.0f) return {0.0f, 0.0f};
    float gx = (p.x - box.x) / box.w * static_cast<float>(gameW);
    float gyDown = (p.y - box.y) / box.h * static_cast<float>(gameH);
    // Points on the bars stick to the nearest edge of the game area instead of leaving it.
    gx = std::clamp(gx, 0.0f, static_cast<float>(gameW));
    gyDown = std::clamp(gyDown, 0.0f, static_cast<float>(gameH));
    // Window y runs down and game y runs up. With the 1440x1080 box at x = 240 and a 1280x960
    // game, window point (960, 270) maps to 640 across and 240 down, which is (640, 720).
    return {gx, static_cast<float>(gameH) - gyDown};
}

std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

SdlInput::SdlInput(int gameW, int gameH) : gameW_(gameW), gameH_(gameH), windowW_(gameW), windowH_(gameH) {}

void SdlInput::SetGameSize(int gameW, int gameH) {
    gameW_ = gameW;
    gameH_ = gameH;
}

void SdlInput::SetWindowSize(int windowW, int windowH) {
    windowW_ = windowW;
    windowH_ = windowH;
}

glm::vec2 SdlInput::ToGame(float x, float y) const {
    return WindowToGame({x, y}, ComputeLetterbox(windowW_, windowH_, gameW_, gameH_), gameW_, gameH_);
}

void SdlInput::BeginFrame(double timestamp) {
    timestamp_ = timestamp;
    // Clears just the edges; mouseHeld_, keysHeld_ and touches_ must survive, or a held button
    // would be forgotten after one frame.
    for (int b = 0; b < 3; ++b) mouseDown_[b] = mouseUp_[b] = false;
    wheel_ = {0.0f, 0.0f};
    keysDown_.clear();
    keysUp_.clear();
    text_.clear();
}

// Gives the smallest id not in the list: with 0 and 2 in use it returns 1. A released touch keeps
// its id until EndFrame has reported it, so a new finger cannot take over an id whose end is still
// pending.
int SdlInput::FreeId() const {
    for (int id = 0;; ++id) {
        bool used = std::any_of(touches_.begin(), touches_.end(), [id](const Tracked& t) { return t.id == id; });
        if (!used) return id;
    }
}

SdlInput::Tracked* SdlInput::Find(int id) {
    for (Tracked& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

void SdlInput::BeginTouch(int id, glm::vec2 p) {
    Tracked t;
    t.id = id;
    // Both start at the same point, so movement is measured from where the touch began.
    t.position = t.reported = p;
    t.begun = true;
    touches_.push_back(t);
}

void SdlInput::MoveTouch(int id, glm::vec2 p) {
    if (Tracked* t = Find(id)) t->position = p;
}

void SdlInput::EndTouch(int id, glm::vec2 p) {
    if (Tracked* t = Find(id)) {
        t->position = p;
        // The entry stays in the list, since EndFrame still has to report the end.
        t->released = true;
    }
}

void SdlInput::ReleaseEverything() {
    // Reports a release for each held key, because the real key-up may go to another window.
    for (const std::string& k : keysHeld_) keysUp_.push_back(k);
    keysHeld_.clear();
    for (int b = 0; b < 3; ++b) {
        if (mouseHeld_[b]) mouseUp_[b] = true;
        mouseHeld_[b] = false;
    }
    // Touches stay listed until EndFrame reports them as Canceled. Clearing the finger map makes
    // later motion or lift events for those fingers find nothing and be ignored.
    for (Tracked& t : touches_) t.canceled = true;
    fingers_.clear();
    mouseTouch_ = false;
}

void SdlInput::SetPausedState(bool focused, bool minimized, AppEvents& app) {
    // Comparing the state before and after means that one change reports one pause: losing focus
    // on a window already paused by minimising does nothing more.
    bool was = paused();
    focused_ = focused;
    minimized_ = minimized;
    bool now = paused();
    if (now && !was) {
        app.paused = true;
        ReleaseEverything();
    } else if (!now && was) {
        app.resumed = true;
    }
}

void SdlInput::HandleEvent(const SDL_Event& e, AppEvents& app) {
    auto button = [](Uint8 b) {
        switch (b) {
            case SDL_BUTTON_LEFT: return 0;
            case SDL_BUTTON_RIGHT: return 1;
            case SDL_BUTTON_MIDDLE: return 2;
            default: return -1;
        }
    };
    switch (e.type) {
        case SDL_QUIT:
            app.quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: app.quitRequested = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: SetPausedState(false, minimized_, app); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: SetPausedState(true, minimized_, app); break;
                case SDL_WINDOWEVENT_MINIMIZED: SetPausedState(focused_, true, app); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: SetPausedState(focused_, false, app); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    SetWindowSize(e.window.data1, e.window.data2);
                    app.windowResized = true;
                    break;
                default: break;
            }
            break;
        case SDL_MOUSEMOTION:
            // SDL can also send a touch as mouse events under this id. They are skipped here and
            // below, or one finger would count as both a touch and a mouse.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            mouse_ = ToGame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            if (mouseTouch_) MoveTouch(0, mouse_);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With flipped scrolling SDL reports reversed amounts, so they are negated back to the
            // usual direction.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            wheel_ += glm::vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip;
            break;
        }
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = button(e.button.button);
            mouse_ = ToGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (b < 0) break;
            mouseDown_[b] = true;
            mouseHeld_[b] = true;
            // The mouse's touch uses id 0. If a finger holds that id, or an earlier click's end is
            // not yet reported, the press counts as a button press alone.
            if (b == 0 && !mouseTouch_ && !Find(0)) {
                mouseTouch_ = true;
                BeginTouch(0, mouse_);
            }
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = button(e.button.button);
            mouse_ = ToGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (b < 0) break;
            // Guards against a second release when ReleaseEverything has already let the button
            // go.
            if (mouseHeld_[b]) mouseUp_[b] = true;
            mouseHeld_[b] = false;
            if (b == 0 && mouseTouch_) {
                mouseTouch_ = false;
                EndTouch(0, mouse_);
            }
            break;
        }
        case SDL_FINGERDOWN: {
            // SDL gives finger positions as fractions of the window, so 0.5 in a 1920-pixel window
            // becomes 960 before the letterbox is applied.
            glm::vec2 p = ToGame(e.tfinger.x * static_cast<float>(windowW_), e.tfinger.y * static_cast<float>(windowH_));
            if (fingers_.count(e.tfinger.fingerId)) break;
            int id = FreeId();
            fingers_[e.tfinger.fingerId] = id;
            BeginTouch(id, p);
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) break;
            glm::vec2 p = ToGame(e.tfinger.x * static_cast<float>(windowW_), e.tfinger.y * static_cast<float>(windowH_));
            if (e.type == SDL_FINGERMOTION) {
                MoveTouch(it->second, p);
            } else {
                EndTouch(it->second, p);
                fingers_.erase(it);
            }
            break;
        }
        case SDL_KEYDOWN: {
            // Auto-repeat is dropped, so holding a key gives one entry in keysDown_.
            if (e.key.repeat) break;
            std::string name = KeyName(e.key.keysym.sym);
            if (name.empty()) break;
            keysDown_.push_back(name);
            if (std::find(keysHeld_.begin(), keysHeld_.end(), name) == keysHeld_.end()) keysHeld_.push_back(name);
            if (e.key.keysym.sym == SDLK_F11) app.toggleFullscreen = true;
            break;
        }
        case SDL_KEYUP: {
            std::string name = KeyName(e.key.keysym.sym);
            if (name.empty()) break;
            auto it = std::find(keysHeld_.begin(), keysHeld_.end(), name);
            if (it != keysHeld_.end()) keysHeld_.erase(it);
            keysUp_.push_back(name);
            break;
        }
        case SDL_TEXTINPUT:
            text_ += e.text.text;
            break;
        case SDL_DROPFILE:
            if (e.drop.file) app.droppedFiles.emplace_back(e.drop.file);
            break;
        default:
            break;
    }
}

InputSnapshot SdlInput::EndFrame() {
    InputSnapshot s;
    s.timestamp = timestamp_;
    s.mousePosition = mouse_;
    s.mouseScrollDelta = wheel_;
    for (int b = 0; b < 3; ++b) {
        s.mouseDown[b] = mouseDown_[b];
        // A button pressed and let go within one frame still counts as held in that snapshot, so
        // code that polls the held state sees the click.
        s.mouseHeld[b] = mouseHeld_[b] || mouseDown_[b];
        s.mouseUp[b] = mouseUp_[b];
    }
    s.keysDown = keysDown_;
    s.keysHeld = keysHeld_;
    for (const std::string& k : keysDown_)  // pressed and released within this frame
        if (std::find(s.keysHeld.begin(), s.keysHeld.end(), k) == s.keysHeld.end()) s.keysHeld.push_back(k);
    s.keysUp = keysUp_;
    s.textInput = text_;

    std::vector<Tracked> keep;
    for (Tracked& t : touches_) {
        Touch out;
        out.fingerId = t.id;
        out.position = t.position;
        // Measured from the last reported position, so several motion events in one frame add up
        // to a single delta.
        out.deltaPosition = t.position - t.reported;
        out.timestamp = timestamp_;
        // Tested first, so a touch that began and was cancelled in the same frame shows up only as
        // Canceled.
        if (t.canceled) {
            out.phase = TouchPhase::Canceled;
        } else if (t.begun) {
            out.phase = TouchPhase::Began;
            out.deltaPosition = {0.0f, 0.0f};
            // Clearing this lets a quick tap take two snapshots: Began now, then Ended in the next
            // because released stays set.
            t.begun = false;
            t.reported = t.position;
            keep.push_back(t);  // a release in the same frame is reported next frame
            s.touches.push_back(out);
            continue;
        } else if (t.released) {
            out.phase = TouchPhase::Ended;
        } else {
            out.phase = (t.position != t.reported) ? TouchPhase::Moved : TouchPhase::Stationary;
            t.reported = t.position;
            keep.push_back(t);
        }
        s.touches.push_back(out);
    }
    // Ended and Canceled touches were not kept, so their ids become free for FreeId from here on.
    touches_ = std::move(keep);
    return s;
}

}  // namespace nf
