// Character-test tools: the keyboard driver's modes, the template check's lines, the stick
// mover's steps and bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/harness.hpp"
#include "progression/character_test_tools.hpp"
#include "support/figure_animator.hpp"

namespace nf {
namespace {

// The test framework builds a new fixture for each test, so the harness and the scene objects made
// on it are not shared between tests.
class CharacterToolsTest : public ::testing::Test {
protected:
    HeadlessHarness h;
};

TEST_F(CharacterToolsTest, KeysPickTheModeAndArrowsPose) {
    Character* figure = test::MakeFigure("Hero");
    SceneObject::Create("Driver")->AddComponent<TestCharacterController>();
    auto* driver = FindObjectOfType<TestCharacterController>();
    h.Step(1);
    // Nothing here hands the figure to the driver: after one frame it has found it by itself. The
    // check is fatal because the key presses below would otherwise say nothing about this figure.
    ASSERT_EQ(driver->character.get(), figure);
    struct Case {
        const char* modeKey;
        const char* arrow;
        std::vector<std::string> poses;   // after press, hold and release
    };
    // Left, down, up and right stand for directions 0, 1, 2 and 3. Mode 0 holds a long note, so
    // one press gives a start and an end; modes 1 and 2 give a single pose. The last case goes
    // back to mode 0 to show that a mode can be chosen again after others.
    const Case cases[] = {
        {"0", "left", {"SingLongStart0", "SingLongEnd0"}},
        {"1", "up", {"Sing2"}},
        {"2", "right", {"MissNote3"}},
        {"0", "down", {"SingLongStart1", "SingLongEnd1"}},
    };
    for (const Case& c : cases) {
        h.PressKey(c.modeKey);
        h.Step(3);
        // Cleared after the mode key has had its frames, so that what fired up to then is not
        // counted with the arrow's poses.
        figure->firedTriggers.clear();
        h.PressKey(c.arrow);
        h.Step(3);
        std::vector<std::string> poses;
        // Keeps the triggers that begin with "Sing" or "Miss". Others, such as an idle between
        // poses, may come in any number and would make the comparison depend on timing.
        for (const std::string& t : figure->firedTriggers)
            if (t.rfind("Sing", 0) == 0 || t.rfind("Miss", 0) == 0) poses.push_back(t);
        EXPECT_EQ(poses, c.poses) << c.modeKey << " " << c.arrow;
    }
}

TEST_F(CharacterToolsTest, TheTemplateCheckNamesEachMissingPart) {
    SceneObject* bare = SceneObject::CreateTemplate("Bare");
    SceneObject* noAnimator = SceneObject::CreateTemplate("NoAnimator");
    auto* figure = noAnimator->AddComponent<Character>();
    figure->icon = "hero";
    figure->iconDie = "hero-die";
    // Figures name their idle clip in "idleClip"; a figure type without that field counts
    // as one without the clip.
    const bool namesIdleClip = fields::Set(*figure, "idleClip", "Idle");
    SceneObject* nothing = SceneObject::CreateTemplate("Nothing");
    nothing->AddComponent<Character>();
    SceneObject::CreateTemplate("Animated")->AddComponent<Animator>();

    LogCapture log;
    CharacterDataUnitTest::CheckCharacter(bare);
    EXPECT_TRUE(log.contains("Bare :: thieu class Character"));
    // Each check starts with an empty log, since a line left from the previous template could
    // satisfy the next search.
    log.clear();
    CharacterDataUnitTest::CheckCharacter(nothing);
    // The check does not stop at the first gap: one pass names the missing idle clip, both icons
    // and the animator, in this order.
    EXPECT_TRUE(log.inOrder({"START Checking character Nothing", "Nothing :: Character thieu idleClip",
                             "Nothing :: Character thieu iconDie", "Nothing :: Character thieu icon",
                             "Nothing :: Character thieu animator"}));
    log.clear();
    CharacterDataUnitTest::CheckCharacter(noAnimator);
    size_t errors = 0;
    // Counts error entries holding the " :: " that marks a finding, so other log lines do not
    // affect the number.
    for (const LogEntry& e : log.entries()) errors += e.level == LogLevel::Error && e.text.find(" :: ") != std::string::npos;
    // The missing animator is one error. If the idle clip could not be set because the field does
    // not exist, its absence is the second.
    EXPECT_EQ(errors, namesIdleClip ? 1u : 2u);
    EXPECT_TRUE(log.contains("NoAnimator :: Character thieu animator"));
    // "thieu icon" is also the beginning of "thieu iconDie", so this one search rules out both
    // messages.
    EXPECT_FALSE(log.contains("thieu icon"));
}

// A stick the test sets by hand. The axes are read from v at the time of the call, so a new value
// takes effect on the next frame.
class FixedStick : public IJoystick {
public:
    glm::vec2 v{0.0f};
    float Horizontal() const override { return v.x; }
    float Vertical() const override { return v.y; }
};

TEST_F(CharacterToolsTest, TheStickMovesTheTargetPerFrameInsideTheCorners) {
    struct Case {
        glm::vec2 stick;
        glm::vec3 direction;
    };
    // The stick is divided by its larger axis, so the direction does not depend on how far it is
    // pushed: (0.5, 0.25) / 0.5 gives (1, 0.5), and (-0.2, 0.4) / 0.4 gives (-0.5, 1). A stick at
    // rest must give zero and not a division by zero.
    for (const Case& c : {Case{{0.5f, 0.25f}, {1.0f, 0.5f, 0.0f}}, Case{{0.0f, -0.3f}, {0.0f, -1.0f, 0.0f}},
                          Case{{0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}, Case{{-0.2f, 0.4f}, {-0.5f, 1.0f, 0.0f}}})
        EXPECT_EQ(PlayerMoveController::MoveDirectionOf(c.stick), c.direction);

    SceneObject* body = SceneObject::Create("Body");
    SceneObject* lo = SceneObject::Create("Lo");
    SceneObject* hi = SceneObject::Create("Hi");
    lo->transform()->SetPosition({-20.0f, -20.0f, 0.0f});
    hi->transform()->SetPosition({12.0f, 20.0f, 0.0f});
    body->transform()->SetPosition({0.0f, 0.0f, 3.0f});
    FixedStick stick;
    stick.v = {0.5f, 0.25f};
    auto* mover = SceneObject::Create("Mover")->AddComponent<PlayerMoveController>();
    mover->inputControl = &stick;
    mover->target = body->transform();
    mover->boundaryTransform1 = lo->transform();
    mover->boundaryTransform2 = hi->transform();
    h.Step(1, 0.5f);   // per frame, whatever the frame time
    // One frame moves 5 units along the direction: (1, 0.5) * 5 = (5, 2.5). The long 0.5 s frame
    // does not scale that, and z keeps its 3.
    EXPECT_EQ(body->transform()->position(), glm::vec3(5.0f, 2.5f, 3.0f));
    h.Step(5);
    // Three steps from 0 would already reach 15, past the corner's 12. The axes are held
    // separately: y goes on rising to 15 while x stands still.
    EXPECT_EQ(body->transform()->position().x, 12.0f) << "held at the right corner";
    stick.v = {0.0f, -0.3f};
    h.Step(1);
    // From y = 15 one step down gives 10. The weak push of -0.3 still makes a full step.
    EXPECT_EQ(body->transform()->position(), glm::vec3(12.0f, 10.0f, 3.0f));
    // The stick is still pushed down here, so it is the switch alone that stops the target.
    mover->canMove = false;
    h.Step(3);
    EXPECT_EQ(body->transform()->position(), glm::vec3(12.0f, 10.0f, 3.0f));
    // The mover holds a plain pointer to a stick that is local to this test, while the harness
    // outlives it. The pointer is cleared before the stick goes away.
    mover->inputControl = nullptr;
}

}  // namespace
}  // namespace nf
