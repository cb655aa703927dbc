// Left and Right as a sideways drag: press, move at the fixed speed, release; off unless a
// screen switches it on; a real mouse drag is left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_drag.hpp"

namespace nf::platform {
namespace {

InputSnapshot Frame(double t, std::vector<std::string> held, std::vector<std::string> down = {}) {
    InputSnapshot s;
    s.timestamp = t;
    s.mousePosition = {100.0f, 200.0f};
    s.keysHeld = std::move(held);
    s.keysDown = std::move(down);
    return s;
}

TEST(KeyDrag, KeysPressMoveAndRelease) {
    KeyDrag drag;
    InputSnapshot off = Frame(0.0, {"right"}, {"right"});
    drag.Apply(off);
    EXPECT_FALSE(off.mouseDown[0]) << "off until a screen switches it on";

    drag.Enable();
    struct Step {
        double t;
        std::vector<std::string> held;
        bool down, heldMouse, up;
        float x;
    };
    const std::vector<Step> steps = {
        {0.0, {"right"}, true, true, false, 100.0f},
        {0.1, {"right"}, false, true, false, 100.0f + 36.0f},
        {0.2, {"left", "right"}, false, true, false, 136.0f},
        {0.25, {"left"}, false, true, false, 136.0f - 18.0f},
        {0.3, {}, false, false, true, 118.0f},
        {0.4, {}, false, false, false, 100.0f},
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(st.t);
        InputSnapshot s = Frame(st.t, st.held);
        drag.Apply(s);
        EXPECT_EQ(s.mouseDown[0], st.down);
        EXPECT_EQ(s.mouseHeld[0], st.heldMouse);
        EXPECT_EQ(s.mouseUp[0], st.up);
        EXPECT_FLOAT_EQ(s.mousePosition.x, st.x);
        EXPECT_FLOAT_EQ(s.mousePosition.y, 200.0f);
    }
}

TEST(KeyDrag, RealMouseDragIsLeftAlone) {
    KeyDrag drag;
    drag.Enable();
    InputSnapshot s = Frame(0.0, {"left"});
    s.mouseHeld[0] = true;
    s.mousePosition = {50.0f, 60.0f};
    drag.Apply(s);
    EXPECT_FALSE(drag.dragging());
    EXPECT_FLOAT_EQ(s.mousePosition.x, 50.0f);
    // A long stall between frames moves at most a tenth of a second's worth.
    InputSnapshot a = Frame(1.0, {"right"});
    drag.Apply(a);
    InputSnapshot b = Frame(9.0, {"right"});
    drag.Apply(b);
    EXPECT_FLOAT_EQ(b.mousePosition.x, 100.0f + 36.0f);
}

}  // namespace
}  // namespace nf::platform
