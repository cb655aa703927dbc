/*
 * Feeds hand-made SDL events to SdlInput and checks the InputSnapshot and AppEvents that come out,
 * with no window or SDL start-up needed. A first test covers the letterbox mapping from window
 * points, y down, to game pixels, y up. The rest go through InputFixture::Frame, which runs one
 * BeginFrame, HandleEvent, EndFrame cycle per call. Held keys, touches and focus live on in the
 * SdlInput between calls, so the order of frames within a test matters.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/sdl/sdl_input.hpp"

namespace nf {
namespace {

TEST(SdlLetterbox, WindowPointsMapToGamePixelsYUp) {
    struct Case {
        const char* name;
        int winW, winH;
        glm::vec2 window;
        glm::vec2 game;
    };
    const Case cases[] = {
        {"same size, top-left", 540, 960, {0, 0}, {0, 960}},
        {"same size, bottom-right", 540, 960, {540, 960}, {540, 0}},
        {"double size centre", 1080, 1920, {540, 960}, {270, 480}},
        // A wide window: the game area is 540 wide, centred with 690 px bars each side.
        {"pillarbox left edge", 1920, 960, {690, 0}, {0, 960}},
        {"pillarbox inside", 1920, 960, {690 + 135, 480}, {135, 480}},
        {"pillarbox bar clamps", 1920, 960, {10, 480}, {0, 480}},
        // A tall window: 540 x 960 inside 540 x 1260 has 150 px bars above and below.
        {"letterbox top", 540, 1260, {270, 150}, {270, 960}},
        {"letterbox bottom bar clamps", 540, 1260, {270, 1250}, {270, 0}},
    };
    for (const Case& c : cases) {
        // At 1080 x 1920 the scale is 2, so window point (540, 960) becomes x 540 / 2 = 270 and y
        // (1920 - 960) / 2 = 480. In the tall window, y 1250 less the 150 px bar is 1100, past the
        // 960 px of game area, so it clamps to game y 0.
        Letterbox box = ComputeLetterbox(c.winW, c.winH, 540, 960);
        glm::vec2 g = WindowToGame(c.window, box, 540, 960);
        EXPECT_NEAR(g.x, c.game.x, 1e-3f) << c.name;
        EXPECT_NEAR(g.y, c.game.y, 1e-3f) << c.name;
    }
}

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    // Any value but SDL_TOUCH_MOUSEID marks a real mouse. The touch test overrides it to imitate
    // the mouse events SDL makes out of touches.
    e.button.which = 0;
    return e;
}

SDL_Event MouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y running down, unlike
// the pixel coordinates of the mouse events.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The repeat field stays 0 here, which means a fresh press.
SDL_Event Key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
}

SDL_Event Window(Uint8 ev) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = ev;
    return e;
}

struct InputFixture : ::testing::Test {
    SdlInput input{540, 960};
    AppEvents app;
    double t = 0.0;
    InputSnapshot Frame(std::initializer_list<SDL_Event> events) {
        // Time moves before the frame begins, so afterwards t is the very timestamp given to that
        // frame and tests can compare against it.
        t += 0.016;
        // Clears the application events so that a flag read after the call belongs to this frame
        // alone. The input object is deliberately not reset.
        app.Clear();
        input.BeginFrame(t);
        for (const SDL_Event& e : events) input.HandleEvent(e, app);
        return input.EndFrame();
    }
};

SDL_Event Wheel(int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = x;
    e.wheel.y = y;
    e.wheel.direction = direction;
    return e;
}

TEST_F(InputFixture, WheelStepsAddUpWithinAFrameAndClearOnTheNext) {
    InputSnapshot s = Frame({Wheel(0, -1), Wheel(0, -2), Wheel(1, 0)});
    // Steps are summed per axis: x is 0 + 0 + 1 = 1 and y is -1 - 2 + 0 = -3.
    EXPECT_EQ(s.mouseScrollDelta, glm::vec2(1, -3));
    EXPECT_TRUE(s.touches.empty()) << "a wheel is no touch";
    EXPECT_EQ(Frame({Wheel(0, 2, SDL_MOUSEWHEEL_FLIPPED)}).mouseScrollDelta, glm::vec2(0, -2))
        << "a flipped wheel reports the direction the player means";
    EXPECT_EQ(Frame({}).mouseScrollDelta, glm::vec2(0, 0));
}

TEST_F(InputFixture, MouseIsTouchZeroThroughItsPhases) {
    // The y is written as 960 - 200 because the window counts from the top, so the game should see
    // 200 from the bottom.
    InputSnapshot s = Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 960 - 200)});
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].fingerId, 0);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(s.touches[0].position, glm::vec2(100, 200));
    EXPECT_DOUBLE_EQ(s.touches[0].timestamp, t);
    EXPECT_TRUE(s.mouseDown[0]);
    EXPECT_TRUE(s.mouseHeld[0]);

    s = Frame({});
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Stationary);
    // Down is true just in the frame of the press, while held goes on until the release.
    EXPECT_FALSE(s.mouseDown[0]);
    EXPECT_TRUE(s.mouseHeld[0]);

    s = Frame({MouseMove(110, 960 - 230)});
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Moved);
    // The delta is in game pixels with y up: 110 - 100 = 10 and 230 - 200 = 30.
    EXPECT_EQ(s.touches[0].deltaPosition, glm::vec2(10, 30));
    EXPECT_EQ(s.mousePosition, glm::vec2(110, 230));

    s = Frame({MouseButton(SDL_MOUSEBUTTONUP, 110, 960 - 230)});
    // An ended touch is still listed for one frame so that the game can see it end. The empty
    // frame below shows it gone.
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(s.mouseUp[0]);
    EXPECT_FALSE(s.mouseHeld[0]);

    EXPECT_TRUE(Frame({}).touches.empty());
}

TEST_F(InputFixture, TapWithinOneFrameIsNotLost) {
    InputSnapshot s = Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5), MouseButton(SDL_MOUSEBUTTONUP, 5, 5)});
    ASSERT_EQ(s.touches.size(), 1u);
    // A touch has one phase per frame, so the end is put off to the next frame, whereas the mouse
    // flags can report both edges at once.
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
    EXPECT_TRUE(s.mouseDown[0]);
    EXPECT_TRUE(s.mouseUp[0]);
    s = Frame({});
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
}

TEST_F(InputFixture, FingersGetSmallIdsAndSynthesisedMouseIsIgnored) {
    SDL_Event fakeMouse = MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0);
    fakeMouse.button.which = SDL_TOUCH_MOUSEID;
    // Ids are handed out in order of arrival, whatever SDL's own numbers are. Finger 9001 lands at
    // x 0.5 * 540 = 270 and y (1 - 0.25) * 960 = 720.
    InputSnapshot s = Frame({Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f), fakeMouse});
    ASSERT_EQ(s.touches.size(), 2u);
    EXPECT_EQ(s.touches[0].fingerId, 0);
    EXPECT_EQ(s.touches[0].position, glm::vec2(270, 720));
    EXPECT_EQ(s.touches[1].fingerId, 1);
    EXPECT_EQ(s.touches[1].position, glm::vec2(0, 0));
    // Counting the imitated click too would make one tap act twice.
    EXPECT_FALSE(s.mouseDown[0]);

    s = Frame({Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f)});
    ASSERT_EQ(s.touches.size(), 2u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(s.touches[1].phase, TouchPhase::Stationary);
    // The freed id 0 goes to the next finger.
    s = Frame({Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f)});
    ASSERT_EQ(s.touches.size(), 2u);
    // The index in the list is not the finger id: the finger still held, with id 1, comes first,
    // and the new one follows with the reused id 0.
    EXPECT_EQ(s.touches[1].fingerId, 0);
    EXPECT_EQ(s.touches[1].phase, TouchPhase::Began);
}

TEST_F(InputFixture, KeysDownHeldUpWithSdlNames) {
    InputSnapshot s = Frame({Key(SDL_KEYDOWN, SDLK_d), Key(SDL_KEYDOWN, SDLK_SPACE), Key(SDL_KEYDOWN, SDLK_UP)});
    EXPECT_EQ(s.keysDown, (std::vector<std::string>{"d", "space", "up"}));
    EXPECT_EQ(s.keysHeld, (std::vector<std::string>{"d", "space", "up"}));
    SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_d);
    // Auto-repeat of a held key must not count as a new press, so it leaves keysDown empty.
    repeat.key.repeat = 1;
    s = Frame({repeat, Key(SDL_KEYUP, SDLK_SPACE)});
    EXPECT_TRUE(s.keysDown.empty());
    EXPECT_EQ(s.keysHeld, (std::vector<std::string>{"d", "up"}));
    EXPECT_EQ(s.keysUp, (std::vector<std::string>{"space"}));
    // Pressed and released between two pumps: down, held and up in the same frame.
    s = Frame({Key(SDL_KEYDOWN, SDLK_RETURN), Key(SDL_KEYUP, SDLK_RETURN)});
    EXPECT_EQ(s.keysDown, (std::vector<std::string>{"return"}));
    EXPECT_EQ(s.keysUp, (std::vector<std::string>{"return"}));
    // Searched rather than compared whole, since "d" and "up" are still held from the earlier
    // frames.
    EXPECT_NE(std::find(s.keysHeld.begin(), s.keysHeld.end(), "return"), s.keysHeld.end());
    EXPECT_EQ(KeyName(SDLK_ESCAPE), "escape");
    EXPECT_EQ(KeyName(SDLK_F11), "f11");
    EXPECT_EQ(KeyName(SDLK_k), "k");
    EXPECT_EQ(KeyName(SDLK_RIGHT), "right");
    Frame({Key(SDL_KEYDOWN, SDLK_F11)});
    EXPECT_TRUE(app.toggleFullscreen);
}

TEST_F(InputFixture, FocusLossPausesAndReleasesEverything) {
    Frame({Key(SDL_KEYDOWN, SDLK_f), MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10)});
    // No key-up or button-up is sent, since SDL delivers none of use to an unfocused window; the
    // input must end the presses itself. The touch is canceled, not ended, so it does not pass for
    // a real release.
    InputSnapshot s = Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_TRUE(app.paused);
    EXPECT_EQ(s.keysUp, (std::vector<std::string>{"f"}));
    EXPECT_TRUE(s.keysHeld.empty());
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Canceled);
    // Minimised while unfocused: still one pause, no second event.
    Frame({Window(SDL_WINDOWEVENT_MINIMIZED)});
    // The flag marks the change to paused, not the state, and the application was paused already.
    EXPECT_FALSE(app.paused);
    Frame({Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_FALSE(app.resumed);  // still minimised
    Frame({Window(SDL_WINDOWEVENT_RESTORED)});
    // Resuming needs both the focus and a window that is not minimised, so it comes with the
    // second of the two events.
    EXPECT_TRUE(app.resumed);
    Frame({Window(SDL_WINDOWEVENT_CLOSE)});
    EXPECT_TRUE(app.quitRequested);
}

TEST_F(InputFixture, TextAndDroppedFiles) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "h\xC3\xA9", sizeof(text.text.text));
    // The path lies on the stack, so HandleEvent must take the text without freeing the pointer.
    char path[] = "/tmp/song.wav";
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    drop.drop.file = path;
    InputSnapshot s = Frame({text, drop});
    EXPECT_EQ(s.textInput, "h\xC3\xA9");
    EXPECT_EQ(app.droppedFiles, (std::vector<std::string>{"/tmp/song.wav"}));
    EXPECT_TRUE(Frame({}).textInput.empty());
}

}  // namespace
}  // namespace nf
