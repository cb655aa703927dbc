/*
 * Checks the geometry of Transform, RectTransform and Camera against values worked out by hand.
 * Forward is +z, up is +y, and screen coordinates are pixels with y growing upwards. Each test
 * builds its objects under a fresh harness, whose size matters where canvas scaling or camera
 * projection turns units into pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core_test_util.hpp"

namespace nf::test {
namespace {

void expectVec(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(CoreTransform, EulerRoundTripAndDirections) {
    struct Case { glm::vec3 euler; glm::vec3 forward; glm::vec3 up; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
        {{30, 45, 60}, {0.6123724f, -0.5f, 0.6123724f}, {-0.4355957f, 0.4330127f, 0.7891491f}},
    };
    HeadlessHarness h;
    Transform* t = SceneObject::Create("T")->transform();
    for (const Case& c : cases) {
        t->SetLocalEulerAngles(c.euler);
        expectVec(t->forward(), c.forward);
        expectVec(t->up(), c.up);
        // The angles read back are judged by the direction they give, not by their numbers, since
        // several Euler triples describe one rotation, notably at x = 90.
        glm::vec3 back = t->localEulerAngles();
        t->SetLocalEulerAngles(back);
        expectVec(t->forward(), c.forward);
    }
}

TEST(CoreTransform, WorldLocalPointsWithZeroScaleNeverNaN) {
    HeadlessHarness h;
    SceneObject* p = SceneObject::Create("P");
    p->transform()->SetPosition({1, 2, 3});
    p->transform()->SetLocalEulerAngles({0, 0, 90});
    p->transform()->SetLocalScale({2, 2, 2});
    SceneObject* c = SceneObject::Create("C", p);
    c->transform()->SetLocalPosition({1, 0, 0});
    // Scale, then rotate, then move: (1,0,0) becomes (2,0,0), then (0,2,0), then (1,4,3) after
    // adding the parent's position.
    expectVec(c->transform()->position(), {1, 4, 3});
    expectVec(p->transform()->InverseTransformPoint({1, 4, 3}), {1, 0, 0});
    c->transform()->SetPosition({5, 5, 5});
    expectVec(c->transform()->position(), {5, 5, 5});

    p->transform()->SetLocalScale({1, 1, 0});   // flattened for 2D work
    // With a z scale of 0 the inverse would divide by zero; the expected answer for that axis is
    // 0.
    glm::vec3 local = p->transform()->InverseTransformPoint({3, 3, 9});
    EXPECT_FALSE(std::isnan(local.x) || std::isnan(local.y) || std::isnan(local.z));
    EXPECT_EQ(local.z, 0.0f);
    // A flattened parent cannot express a world z of 7, so the check asks just for a number that
    // is not NaN.
    c->transform()->SetPosition({0, 0, 7});
    EXPECT_FALSE(std::isnan(c->transform()->position().z));
}

TEST(CoreRectTransform, AnchorsOffsetsAndScaledCanvas) {
    HeadlessHarness h(1, 1080, 1920);
    SceneObject* canvasObj = SceneObject::CreateUI("Canvas");
    canvasObj->AddComponent<Canvas>();
    auto* scaler = canvasObj->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    scaler->matchWidthOrHeight = 0.5f;
    // Width and height both give 1.5 here (1080/720 and 1920/1280). At 1440 wide the ratios are 2
    // and 1.5, and a match of 0.5 takes their geometric mean, about 1.73.
    EXPECT_NEAR(scaler->ScaleFactorFor({1080, 1920}), 1.5f, 1e-5f);
    EXPECT_NEAR(scaler->ScaleFactorFor({1440, 1920}), std::sqrt(2.0f * 1.5f), 1e-5f);
    RectTransform* root = canvasObj->rectTransform();
    EXPECT_NEAR(root->rect().width, 720.0f, 1e-3f);
    expectVec(root->position(), {540, 960, 0});

    SceneObject* panel = SceneObject::CreateUI("Panel", canvasObj);
    RectTransform* rt = panel->rectTransform();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};   // stretched along the top
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {-20, 100};
    rt->anchoredPosition = {0, -10};
    // On a stretched axis sizeDelta is added to the parent's size: 720 - 20 = 700. The y anchors
    // coincide, so there it is the height itself.
    EXPECT_NEAR(rt->rect().width, 700.0f, 1e-3f);
    EXPECT_NEAR(rt->rect().height, 100.0f, 1e-3f);
    // The top anchor lies 640 above the canvas centre, and the anchored offset of -10 brings the
    // pivot to 630.
    expectVec(rt->localPosition(), {0, 630, 0});
    expectVec(rt->position(), {540, 960 + 630 * 1.5f, 0});
    EXPECT_EQ(rt->offsetMin(), glm::vec2(10, -110));
    EXPECT_EQ(rt->offsetMax(), glm::vec2(-10, -10));
    // Moving the left offset from 10 to 20 narrows the panel by 10 and must leave the opposite
    // corner where it was.
    rt->SetOffsetMin({20, -110});
    EXPECT_NEAR(rt->rect().width, 690.0f, 1e-3f);
    EXPECT_EQ(rt->offsetMax(), glm::vec2(-10, -10));
    Rect wr = rt->worldRect();
    EXPECT_NEAR(wr.width, 690.0f * 1.5f, 1e-2f);
    EXPECT_NEAR(wr.y + wr.height, 1920.0f - 15.0f, 1e-2f);

    // Setting a local position moves the anchored position, so a screen resize keeps the anchor.
    rt->SetLocalPosition({0, 600, 0});
    // 600 - 640 = -40, measured from the top anchor.
    EXPECT_NEAR(rt->anchoredPosition.y, -40.0f, 1e-3f);
    Screen::SetSafeArea({0, 80, 1080, 1800});
    EXPECT_EQ(Screen::safeArea().y, 80.0f);
}

TEST(CoreCamera, OrthographicAndPerspectiveRoundTrips) {
    HeadlessHarness h(1, 1080, 1920);
    SceneObject* camObj = SceneObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    camObj->transform()->SetPosition({0, 0, -10});
    ASSERT_EQ(Camera::main(), cam);
    cam->orthographicSize = 5;
    // The z of a screen point is its distance from the camera, so 10 in front of z = -10 is the
    // world plane z = 0. Size 5 is half the view height, which makes 1920 / 10 = 192 pixels per
    // unit.
    expectVec(cam->ScreenToWorldPoint({540, 960, 10}), {0, 0, 0});
    expectVec(cam->ScreenToWorldPoint({1080, 1920, 10}), {5.0f * 1080 / 1920, 5, 0});
    expectVec(cam->WorldToScreenPoint({1, 2, 0}), {540 + 1 / (5.0f * 1080 / 1920) * 540, 960 + 2 / 5.0f * 960, 10}, 1e-2f);
    Ray r = cam->ScreenPointToRay({540, 960});
    expectVec(r.direction, {0, 0, 1});

    cam->orthographic = false;
    cam->fieldOfView = 90;
    // A vertical field of 90 degrees spans 10 units up and down at depth 10, hence 10 * 1080 /
    // 1920 = 5.625 to the right edge.
    glm::vec3 w = cam->ScreenToWorldPoint({1080, 960, 10});
    expectVec(w, {10.0f * 1080 / 1920, 0, 0});
    expectVec(cam->WorldToScreenPoint(w), {1080, 960, 10}, 1e-2f);
    // The top edge lies 45 degrees above the view axis, so y and z are equal.
    Ray pr = cam->ScreenPointToRay({540, 1920});
    expectVec(pr.direction, glm::normalize(glm::vec3(0, 1, 1)));

    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace nf::test
