#pragma once
// A few 3D pieces, projected on the CPU through the main camera and drawn as coloured
// triangles (painter's order inside a mesh, back faces culled, a fixed light for shading).
//
// Triangles crossing the near plane are clipped to it (a long road running past the camera
// keeps its near part); triangles wholly behind it, or reaching past the far plane, are not
// drawn. Each renderer sorts its own faces far to near; renderers draw in (sortingLayer,
// sortingOrder), then hierarchy order. A renderer with "depthSorted" puts its faces in the
// frame's depth layer instead: all depth-sorted faces of one sorting key are drawn together,
// far to near across renderers (platforms on a road, a ball among them).
//
// Material: named colour properties ("_Color" is the main one), a shared data asset
// ("Materials/Glow.json": {"colors": {"_Color": "#FF8800"}}). MeshRenderer::material()
// gives the renderer its own copy on first use (changes stay on this renderer);
// sharedMaterial changes every renderer that uses it.
//
// MeshRenderer scene fields: "mesh" ("Quad", "Box", "Sphere" or "Data"), "size" ([x, y, z]
// world units of the quad/box, the sphere's diameters), "vertices" ([[x, y, z], ...]) and "triangles" ([i, j, k, ...]) for
// "Data", "material" (logical path), "colors" (inline properties used when there is no
// material path), "lit" (shade by face direction), "depthSorted", "sortingLayer", "sortingOrder".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/asset_ref.hpp"
#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/resources.hpp"
#include "engine/gfx/world_view.hpp"

namespace nf {

class Material : public DataAsset {
public:
    std::map<std::string, Color> colors;

    bool HasProperty(const std::string& property) const { return colors.count(property) != 0; }
    // White for a property that is not set.
    Color GetColor(const std::string& property = "_Color") const;
    void SetColor(const std::string& property, const Color& c) { colors[property] = c; }
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }

    static void VisitFields(FieldVisitor& v, Material& self) { v.field("colors", self.colors); }
};

void RegisterMaterialLoader();

enum class MeshKind { Quad = 0, Box = 1, Data = 2, Sphere = 3 };
NLOHMANN_JSON_SERIALIZE_ENUM(MeshKind, {{MeshKind::Quad, "Quad"},
                                        {MeshKind::Box, "Box"},
                                        {MeshKind::Data, "Data"},
                                        {MeshKind::Sphere, "Sphere"}})

// A unit-diameter sphere of `rings` x `segments` quads, faces wound for the renderer's
// front-face test (clockwise seen from outside).
void BuildUnitSphere(int rings, int segments, std::vector<glm::vec3>& verts, std::vector<int>& tris);

class MeshRenderer : public Behaviour, public IWorldRenderable {
public:
    static constexpr const char* TypeName = "MeshRenderer";

    MeshKind mesh = MeshKind::Quad;
    glm::vec3 size{1.0f, 1.0f, 1.0f};
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    AssetRef<Material> sharedMaterial;
    std::map<std::string, Color> colors;
    bool lit = true;
    bool depthSorted = false;
    int sortingLayer = 0;
    int sortingOrder = 0;

    // This renderer's own material (a copy of the shared one, or of the inline colours).
    const std::shared_ptr<Material>& material();
    // The material drawn with: the own copy when made, else the shared one (may be null).
    std::shared_ptr<Material> activeMaterial() const;

    // The local triangles of the mesh kind (3 indices per triangle).
    void BuildMesh(std::vector<glm::vec3>& verts, std::vector<int>& tris) const;
    Bounds bounds() const;

    void Contribute(const WorldRenderContext& ctx, render::DrawList& list) override;
    static void VisitFields(FieldVisitor& v, MeshRenderer& self);
    static constexpr int kSphereRings = 10;
    static constexpr int kSphereSegments = 16;

    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& o);
    MeshRenderer& operator=(const MeshRenderer&) = delete;

private:
    std::shared_ptr<Material> own_;
};

}  // namespace nf
