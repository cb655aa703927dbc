// Meshes in perspective: the depth layer orders faces of several renderers far to near,
// the sphere shows its near half, and triangles crossing the near plane are clipped, not
// dropped.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/harness.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/world_render.hpp"

namespace nf {
namespace {

using nlohmann::json;

// Scenes are written as JSON, loaded by the harness and turned into a draw list, whose mesh
// vertices are then examined in screen pixels. Loading another scene replaces the previous one, so
// a test can go through several cases.
class GfxMeshDepth : public ::testing::Test {
protected:
    // The scenes name their components by type string, so the types have to be registered before a
    // scene is loaded.
    void SetUp() override { RegisterGfxComponents(); }

    // The tests read commands by index, so the list is sorted into drawing order before it is
    // returned.
    render::DrawList Build() {
        render::DrawList list;
        BuildWorldDrawList(list);
        list.Sort();
        return list;
    }
    // json::array keeps the components an array: nlohmann::json turns a plain brace list of
    // string-and-value pairs into an object.
    static json Camera(glm::vec3 pos = {0, 2, -10}, glm::vec3 euler = {10, 0, 0}) {
        return {{"name", "Cam"}, {"tag", "MainCamera"},
                {"transform", {{"localPosition", {pos.x, pos.y, pos.z}}, {"localEulerAngles", {euler.x, euler.y, euler.z}}}},
                {"components", json::array({{{"type", "Camera"}, {"orthographic", false}, {"fieldOfView", 60}, {"farClipPlane", 400}}})}};
    }
    // Lighting is off so that vertex colours stay as given and can be used to tell which box a
    // vertex came from.
    static json Mesh(const std::string& name, const std::string& kind, glm::vec3 pos, glm::vec3 size,
                     const std::string& colour, bool depthSorted, int order = 0) {
        return {{"name", name},
                {"transform", {{"localPosition", {pos.x, pos.y, pos.z}}}},
                {"components", json::array({{{"type", "MeshRenderer"}, {"mesh", kind}, {"size", {size.x, size.y, size.z}},
                                             {"lit", false}, {"depthSorted", depthSorted}, {"sortingOrder", order},
                                             {"colors", {{"_Color", colour}}}}})}};
    }
    static float Red(const render::MeshVertex& v) { return v.color.r; }

    HeadlessHarness h{1, 540, 960};
};

TEST_F(GfxMeshDepth, DepthLayerDrawsFacesFarToNearAcrossRenderers) {
    // The near box comes first in the hierarchy: without the depth layer the far one
    // would be drawn over it.
    struct Case {
        bool depthSorted;
        size_t commands;
    };
    // Depth-sorted boxes of equal order share one command, because their faces must be mixed;
    // otherwise each renderer yields its own, in hierarchy order.
    for (const Case& c : std::vector<Case>{{true, 1}, {false, 2}}) {
        SCOPED_TRACE(c.depthSorted);
        h.LoadSceneJson({{"objects",
                          {Camera(), Mesh("Near", "Box", {0, 0, 0}, {1, 1, 1}, "#FF0000", c.depthSorted),
                           Mesh("Far", "Box", {0.3f, 0, 6}, {1, 1, 1}, "#0000FF", c.depthSorted)}}});
        render::DrawList l = Build();
        ASSERT_EQ(l.size(), c.commands);
        // Joining the vertices of the commands gives one sequence in drawing order, so both cases
        // can be judged the same way.
        std::vector<render::MeshVertex> all;
        for (const auto& cmd : l.commands()) {
            const auto& m = std::get<render::Mesh>(cmd.payload);
            all.insert(all.end(), m.vertices.begin(), m.vertices.end());
        }
        // The last blue vertex must come before the first red one when sorted by depth.
        auto firstRed = std::find_if(all.begin(), all.end(), [](const auto& v) { return Red(v) > 0.5f; });
        auto lastBlue = std::find_if(all.rbegin(), all.rend(), [](const auto& v) { return Red(v) < 0.5f; });
        // The distance from a reverse iterator to rend() is the forward index plus one, hence the
        // -1. Far is fully drawn first when the last blue index is below the first red one.
        const bool farFirst = (all.rend() - lastBlue) - 1 < firstRed - all.begin();
        EXPECT_EQ(farFirst, c.depthSorted);
    }
    // Different sorting orders stay apart: order still wins over depth.
    h.LoadSceneJson({{"objects",
                      {Camera(), Mesh("Near", "Box", {0, 0, 0}, {1, 1, 1}, "#FF0000", true, 0),
                       Mesh("Far", "Box", {0, 0, 6}, {1, 1, 1}, "#0000FF", true, 1)}}});
    render::DrawList l = Build();
    ASSERT_EQ(l.size(), 2u);
    // Near has order 0 and Far order 1, so the red box comes first although it is closer to the
    // camera.
    EXPECT_GT(Red(std::get<render::Mesh>(l.commands()[0].payload).vertices[0]), 0.5f);
}

TEST_F(GfxMeshDepth, SphereShowsItsNearHalf) {
    std::vector<glm::vec3> v;
    std::vector<int> t;
    BuildUnitSphere(MeshRenderer::kSphereRings, MeshRenderer::kSphereSegments, v, t);
    // The unit sphere has a diameter of 1, so each vertex lies 0.5 from the centre.
    for (const auto& p : v) EXPECT_NEAR(glm::length(p), 0.5f, 1e-4f);
    const size_t triangles = t.size() / 3;
    h.LoadSceneJson({{"objects", {Camera({0, 0, -6}, {0, 0, 0}), Mesh("Ball", "Sphere", {0, 0, 0}, {1, 1, 1}, "#FFFFFF", false)}}});
    render::DrawList l = Build();
    ASSERT_EQ(l.size(), 1u);
    const size_t drawn = std::get<render::Mesh>(l.commands()[0].payload).vertices.size() / 3;
    // From 6 units away a sphere of radius 0.5 shows (1 - 0.5 / 6) / 2, about 46% of its surface.
    // The limits of 40% and 60% leave room for the facets, yet fail if back faces are drawn or the
    // front ones are lost.
    EXPECT_GT(drawn, triangles * 2 / 5);
    EXPECT_LT(drawn, triangles * 3 / 5);
}

TEST_F(GfxMeshDepth, NearPlaneClipsALongRoadInsteadOfDroppingIt) {
    // A flat road from behind the camera to far ahead: one quad, lying on the ground.
    json road = {{"name", "Road"},
                 {"transform", {{"localPosition", {0, 0, 40}}, {"localEulerAngles", {90, 0, 0}}}},
                 {"components", json::array({{{"type", "MeshRenderer"}, {"mesh", "Quad"}, {"size", {4, 100, 1}},
                                              {"lit", false}}})}};
    h.LoadSceneJson({{"objects", {Camera({0, 3, -5}, {20, 0, 0}), road}}});
    render::DrawList l = Build();
    ASSERT_EQ(l.size(), 1u);
    const auto& m = std::get<render::Mesh>(l.commands()[0].payload);
    // Cutting off the part behind the camera leaves a four-sided shape, which takes at least two
    // triangles, or six vertices.
    ASSERT_GE(m.vertices.size(), 6u);
    float minY = 1e9f, maxY = -1e9f, bottomWidth = 0.0f;
    for (const auto& vtx : m.vertices) {
        minY = std::min(minY, vtx.position.y);
        maxY = std::max(maxY, vtx.position.y);
    }
    // Takes the widest horizontal gap between two vertices within one pixel of the lowest, which
    // is the road's width at its near end.
    for (const auto& a : m.vertices)
        for (const auto& b : m.vertices)
            if (a.position.y < minY + 1.0f && b.position.y < minY + 1.0f)
                bottomWidth = std::max(bottomWidth, std::abs(a.position.x - b.position.x));
    EXPECT_LT(minY, 0.0f) << "the road runs under the bottom edge of the screen";
    // The far end is 95 units ahead and 3 below the camera. With a tilt of 20 degrees it lands
    // near y = 753, well above the middle at 480.
    EXPECT_GT(maxY, 480.0f) << "and converges towards the horizon";
    EXPECT_GT(bottomWidth, 540.0f) << "wider near the camera than the screen";
}

// Whether a screen point lies inside one of the mesh's triangles.
bool Covers(const render::Mesh& m, glm::vec2 p) {
    // Twice the signed area of a, b, c: the sign tells on which side of the line from a to b the
    // point c lies.
    auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    // Vertices come as a plain triangle list, three in a row for each triangle, with no index
    // buffer.
    for (size_t i = 0; i + 2 < m.vertices.size(); i += 3) {
        const glm::vec2 a = m.vertices[i].position, b = m.vertices[i + 1].position, c = m.vertices[i + 2].position;
        const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        // A point is outside when the signs are mixed. This holds for either winding, and a point
        // on an edge gives 0 and counts as inside.
        const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST_F(GfxMeshDepth, LongRoadBoxRunningPastTheCameraCoversTheNearGround) {
    // A flat box from 50 units behind the camera to 350 ahead, seen from above.
    for (bool depthSorted : {false, true}) {
        // Both drawing modes have to clip at the near plane, so the same points are tested with
        // and without depth sorting.
        SCOPED_TRACE(depthSorted);
        h.LoadSceneJson({{"objects",
                          {Camera({0, 8, -14}, {25, 0, 0}),
                           Mesh("Road", "Box", {0, -0.35f, 150}, {11, 0.1f, 400}, "#808080", depthSorted)}}});
        render::DrawList l = Build();
        ASSERT_EQ(l.size(), 1u);
        const auto& m = std::get<render::Mesh>(l.commands()[0].payload);
        // Three points lie low on the screen, where the road is close and a dropped triangle would
        // leave a hole; the fourth is further along it.
        for (glm::vec2 p : {glm::vec2(270, 40), glm::vec2(60, 200), glm::vec2(480, 200), glm::vec2(270, 600)})
            EXPECT_TRUE(Covers(m, p)) << p.x << "," << p.y;
        // With the camera tilted down 25 degrees the horizon is near y = 868, so y = 900 is above
        // the ground altogether.
        EXPECT_FALSE(Covers(m, {20, 900})) << "the sky beside the far end";
    }
}

}  // namespace
}  // namespace nf
