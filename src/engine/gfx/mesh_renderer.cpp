#include "engine/gfx/mesh_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/gfx/sprite_renderer.hpp"

namespace nf {

Color Material::GetColor(const std::string& property) const {
    auto it = colors.find(property);
    return it == colors.end() ? Color::white() : it->second;
}

void RegisterMaterialLoader() {
    // Material is a DataAsset: Resources gives it the standard JSON loader on first use.
}

MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Behaviour(o),
      IWorldRenderable(o),
      mesh(o.mesh),
      size(o.size),
      vertices(o.vertices),
      triangles(o.triangles),
      sharedMaterial(o.sharedMaterial),
      colors(o.colors),
      lit(o.lit),
      sortingLayer(o.sortingLayer),
      sortingOrder(o.sortingOrder),
      own_(o.own_ ? std::make_shared<Material>(*o.own_) : nullptr) {}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!own_) {
        own_ = std::make_shared<Material>();
        if (auto* s = sharedMaterial.get()) *own_ = *s;
        else own_->colors = colors;
    }
    return own_;
}

std::shared_ptr<Material> MeshRenderer::activeMaterial() const {
    if (own_) return own_;
    return sharedMaterial.shared();
}

void MeshRenderer::BuildMesh(std::vector<glm::vec3>& v, std::vector<int>& t) const {
    v.clear();
    t.clear();
    const glm::vec3 h = size * 0.5f;
    switch (mesh) {
        case MeshKind::Quad:
            v = {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}};
            t = {0, 2, 1, 0, 3, 2};
            break;
        case MeshKind::Box: {
            for (int i = 0; i < 8; ++i)
                v.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
            // Faces wound clockwise seen from outside (left-handed, like the quad seen from -z).
            t = {0, 2, 3, 0, 3, 1,   4, 5, 7, 4, 7, 6,   0, 4, 6, 0, 6, 2,
                 1, 3, 7, 1, 7, 5,   0, 1, 5, 0, 5, 4,   2, 6, 7, 2, 7, 3};
            break;
        }
        case MeshKind::Data:
            v = vertices;
            t = triangles;
            break;
    }
}

Bounds MeshRenderer::bounds() const {
    std::vector<glm::vec3> v;
    std::vector<int> t;
    BuildMesh(v, t);
    if (!transform()) return {};
    for (auto& p : v) p = transform()->TransformPoint(p);
    if (v.empty()) return {transform()->position(), glm::vec3(0.0f)};
    return Bounds::FromPoints(v.data(), static_cast<int>(v.size()));
}

void MeshRenderer::Contribute(const WorldRenderContext& ctx, render::DrawList& list) {
    Transform* tr = transform();
    if (!tr) return;
    static thread_local std::vector<glm::vec3> local, world, screen;
    static thread_local std::vector<int> tris;
    BuildMesh(local, tris);
    if (local.empty() || tris.size() < 3) return;
    for (int i : tris) {
        if (i < 0 || static_cast<size_t>(i) >= local.size()) {
            Debug::LogError("MeshRenderer on \"" + gameObject()->name + "\": triangle index out of range; not drawn");
            return;
        }
    }
    std::shared_ptr<Material> mat = activeMaterial();
    Color base = mat ? mat->color() : (colors.count("_Color") ? colors.at("_Color") : Color::white());
    if (base.a <= 0.0f) return;
    world.resize(local.size());
    screen.resize(local.size());
    for (size_t i = 0; i < local.size(); ++i) {
        world[i] = tr->TransformPoint(local[i]);
        screen[i] = ctx.view.Project(world[i]);
    }
    struct Face {
        int a, b, c;
        float depth;
        float shade;
    };
    std::vector<Face> faces;
    const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.8f, -0.6f));
    for (size_t k = 0; k + 2 < tris.size(); k += 3) {
        int a = tris[k], b = tris[k + 1], c = tris[k + 2];
        if (!ctx.view.Visible(screen[a].z) || !ctx.view.Visible(screen[b].z) || !ctx.view.Visible(screen[c].z)) continue;
        glm::vec2 e1 = glm::vec2(screen[b]) - glm::vec2(screen[a]);
        glm::vec2 e2 = glm::vec2(screen[c]) - glm::vec2(screen[a]);
        float cross = e1.x * e2.y - e1.y * e2.x;
        if (cross >= 0.0f) continue;  // back face (front faces are clockwise on screen)
        float shade = 1.0f;
        if (lit) {
            glm::vec3 n = glm::cross(world[b] - world[a], world[c] - world[a]);
            float len = glm::length(n);
            if (len > 0.0f) shade = 0.55f + 0.45f * std::max(0.0f, glm::dot(n / len, light));
        }
        faces.push_back({a, b, c, (screen[a].z + screen[b].z + screen[c].z) / 3.0f, shade});
    }
    std::stable_sort(faces.begin(), faces.end(), [](const Face& x, const Face& y) { return x.depth > y.depth; });
    render::Mesh m;
    m.vertices.reserve(faces.size() * 3);
    for (const Face& f : faces) {
        render::Color col{base.r * f.shade, base.g * f.shade, base.b * f.shade, base.a};
        for (int i : {f.a, f.b, f.c}) m.vertices.push_back({{screen[i].x, screen[i].y}, col, {0.0f, 0.0f}});
    }
    if (m.vertices.empty()) return;
    list.Add(std::move(m), WorldRenderContext::Key(sortingLayer, sortingOrder));
}

void MeshRenderer::VisitFields(FieldVisitor& v, MeshRenderer& self) {
    v.field("mesh", self.mesh);
    v.field("size", self.size);
    v.field("vertices", self.vertices);
    v.field("triangles", self.triangles);
    v.field("material", self.sharedMaterial);
    v.field("colors", self.colors);
    v.field("lit", self.lit);
    v.field("sortingLayer", self.sortingLayer);
    v.field("sortingOrder", self.sortingOrder);
}

}  // namespace nf
