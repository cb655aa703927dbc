/*
 * Turns a mesh description into shaded, screen-space triangles on the CPU. Contribute builds the
 * local mesh, moves it to world and camera space, culls back faces, clips to the near plane,
 * projects, clips again to a band around the screen and splits the result into triangles. Those go
 * either to the context's shared depth layer or, sorted here, into one mesh on the draw list. The
 * colour comes from the renderer's own material, else the shared one, else the inline colours. The
 * face winding made by BuildMesh and the culling test must agree, or surfaces vanish.
 */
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

// Copies the private material by value, so a copied renderer can change its colours without
// affecting the source. The shared reference is copied as it is, so both go on using the same
// shared asset.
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
      depthSorted(o.depthSorted),
      sortingLayer(o.sortingLayer),
      sortingOrder(o.sortingOrder),
      own_(o.own_ ? std::make_shared<Material>(*o.own_) : nullptr) {}

// The copy is taken once, on the first call. From then on, changes to the shared material or the
// inline colours no longer show on this renderer, because the own copy wins in activeMaterial.
// Code that only wants to read should call activeMaterial, which creates nothing.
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
            // The bits of i choose the corner: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5
            // (binary 101) is (+x, -y, +z). The index table below depends on this numbering.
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
        case MeshKind::Sphere: {
            // The unit sphere is built once and shared by all renderers; only the copy in v is
            // scaled. Its radius is 0.5, so it is multiplied by the full size, not by h: size 2
            // gives radius 1.
            static const std::pair<std::vector<glm::vec3>, std::vector<int>> unit = [] {
                std::pair<std::vector<glm::vec3>, std::vector<int>> u;
                BuildUnitSphere(kSphereRings, kSphereSegments, u.first, u.second);
                return u;
            }();
            v = unit.first;
            for (auto& p : v) p *= size;
            t = unit.second;
            break;
        }
    }
}

void BuildUnitSphere(int rings, int segments, std::vector<glm::vec3>& v, std::vector<int>& t) {
    v.clear();
    t.clear();
    // Fewer than 2 rings or 3 segments cannot enclose a volume, so smaller requests are raised.
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    constexpr float kPi = 3.14159265f;
    for (int i = 0; i <= rings; ++i) {
        const float theta = kPi * static_cast<float>(i) / static_cast<float>(rings);
        // Runs to segments inclusive, so the last column repeats the positions of the first and
        // the faces need no wrap-around index. 10 rings and 16 segments give 11 * 17 = 187
        // vertices.
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            v.push_back(0.5f * glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)));
        }
    }
    auto at = [segments](int i, int j) { return i * (segments + 1) + j; };
    auto add = [&](int a, int b, int c) {
        // Front faces have (b - a) x (c - a) pointing outward (the quad's convention).
        const glm::vec3 n = glm::cross(v[static_cast<size_t>(b)] - v[static_cast<size_t>(a)],
                                       v[static_cast<size_t>(c)] - v[static_cast<size_t>(a)]);
        const glm::vec3 centre = (v[static_cast<size_t>(a)] + v[static_cast<size_t>(b)] + v[static_cast<size_t>(c)]) / 3.0f;
        if (glm::dot(n, n) <= 0.0f) return;  // degenerate at the poles
        // The sphere is centred on the origin, so a triangle's centre also gives its outward
        // direction. A normal pointing against it means the winding is reversed, and swapping two
        // corners corrects it; callers of add need not care about corner order.
        if (glm::dot(n, centre) < 0.0f) std::swap(b, c);
        t.insert(t.end(), {a, b, c});
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            add(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            add(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
}

namespace {

// Clips a triangle in the camera's frame to the near plane (z >= nearZ): 0, 3 or 4 points,
// winding kept.
int ClipToNear(const glm::vec3 in[3], float nearZ, glm::vec3 out[4]) {
    // Walks the three edges, keeping inside corners and adding a point where an edge crosses the
    // plane. One corner outside gives 4 points, two give 3.
    int n = 0;
    for (int k = 0; k < 3; ++k) {
        const glm::vec3& a = in[k];
        const glm::vec3& b = in[(k + 1) % 3];
        const bool aIn = a.z >= nearZ, bIn = b.z >= nearZ;
        if (aIn) out[n++] = a;
        if (aIn != bIn) {
            // The ends lie on different sides here, so the divisor is never zero. With a.z = 1,
            // b.z = -1 and nearZ = 0.5, s is -0.5 / -2 = 0.25.
            const float s = (nearZ - a.z) / (b.z - a.z);
            glm::vec3 p = a + (b - a) * s;
            // Set exactly, so rounding cannot leave the point slightly in front of the plane
            // before it is projected.
            p.z = nearZ;
            out[n++] = p;
        }
    }
    return n;
}

// Clips a screen polygon (x, y, depth) to a guard band around the screen, so that points
// just past the near plane (which project very far out) reach the rasterizer as ordinary
// coordinates. At most 4 + 4 points.
int ClipToGuardBand(const glm::vec3* in, int n, float width, float height, glm::vec3* out) {
    // The band reaches two screen sizes beyond each side: for a width of 800, x may run from -1600
    // to 2400. Each edge row holds a, b, c, and a point is inside when a * x + b * y + c >= 0.
    const float gx = width * 2.0f, gy = height * 2.0f;
    const float edges[4][3] = {{1, 0, -(-gx)}, {-1, 0, width + gx}, {0, 1, -(-gy)}, {0, -1, height + gy}};
    glm::vec3 buf[2][12];
    int count = n;
    for (int i = 0; i < n; ++i) buf[0][i] = in[i];
    int cur = 0;
    for (const auto& e : edges) {
        auto dist = [&e](const glm::vec3& p) { return e[0] * p.x + e[1] * p.y + e[2]; };
        int m = 0;
        // One step can write two points, so stopping at m = 11 keeps the writes within the 12
        // slots. The two buffers swap roles after each edge, the output of one being the input of
        // the next.
        for (int k = 0; k < count && m < 11; ++k) {
            const glm::vec3& a = buf[cur][k];
            const glm::vec3& b = buf[cur][(k + 1) % count];
            const float da = dist(a), db = dist(b);
            if (da >= 0) buf[1 - cur][m++] = a;
            if ((da >= 0) != (db >= 0)) buf[1 - cur][m++] = a + (b - a) * (da / (da - db));
        }
        count = m;
        cur = 1 - cur;
        if (count < 3) return 0;
    }
    for (int i = 0; i < count; ++i) out[i] = buf[cur][i];
    return count;
}

}  // namespace

Bounds MeshRenderer::bounds() const {
    std::vector<glm::vec3> v;
    std::vector<int> t;
    BuildMesh(v, t);
    if (!transform()) return {};
    for (auto& p : v) p = transform()->TransformPoint(p);
    // An empty mesh still reports where the object is, as bounds at its position with a zero
    // vector.
    if (v.empty()) return {transform()->position(), glm::vec3(0.0f)};
    return Bounds::FromPoints(v.data(), static_cast<int>(v.size()));
}

void MeshRenderer::Contribute(const WorldRenderContext& ctx, render::DrawList& list) {
    Transform* tr = transform();
    if (!tr) return;
    static thread_local std::vector<glm::vec3> local, world, view;
    static thread_local std::vector<int> tris;
    BuildMesh(local, tris);
    if (local.empty() || tris.size() < 3) return;
    // The whole mesh is refused on one bad index, because the loops below index the vertex buffers
    // unchecked.
    for (int i : tris) {
        if (i < 0 || static_cast<size_t>(i) >= local.size()) {
            Debug::LogError("MeshRenderer on \"" + gameObject()->name + "\": triangle index out of range; not drawn");
            return;
        }
    }
    std::shared_ptr<Material> mat = activeMaterial();
    // Inline colours count only when there is no material at all; a material without "_Color"
    // draws white.
    Color base = mat ? mat->color() : (colors.count("_Color") ? colors.at("_Color") : Color::white());
    if (base.a <= 0.0f) return;
    world.resize(local.size());
    view.resize(local.size());
    for (size_t i = 0; i < local.size(); ++i) {
        world[i] = tr->TransformPoint(local[i]);
        view[i] = ctx.view.ToLocal(world[i]);
    }
    struct Face {
        glm::vec3 p[3];  // screen x, y, depth
        float depth;
        float shade;
    };
    static thread_local std::vector<Face> faces;
    faces.clear();
    const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.8f, -0.6f));
    const float nearZ = ctx.view.nearClip, farZ = ctx.view.farClip;
    for (size_t k = 0; k + 2 < tris.size(); k += 3) {
        const int a = tris[k], b = tris[k + 1], c = tris[k + 2];
        const glm::vec3 tri[3] = {view[a], view[b], view[c]};
        if (tri[0].z > farZ || tri[1].z > farZ || tri[2].z > farZ) continue;
        // Back faces go before clipping, in the camera's frame: a front face (clockwise on
        // screen) has its normal toward the eye. Tested on the whole triangle, so that the
        // thin slivers clipping makes near the plane never flip the test.
        const glm::vec3 normal = glm::cross(tri[1] - tri[0], tri[2] - tri[0]);
        // In perspective the eye is at the origin, so tri[0] is the line of sight to the face; in
        // orthographic views that line is the z axis. Zero means edge-on or without area, and is
        // dropped too.
        const float facing = ctx.view.orthographic ? normal.z : glm::dot(normal, tri[0]);
        if (facing >= 0.0f) continue;
        glm::vec3 clipped[4];
        const int n = ClipToNear(tri, nearZ, clipped);
        if (n < 3) continue;
        glm::vec3 projected[4], s[12];
        for (int i = 0; i < n; ++i) projected[i] = ctx.view.ProjectLocal(clipped[i]);
        const int count = ClipToGuardBand(projected, n, ctx.view.pixelWidth, ctx.view.pixelHeight, s);
        if (count < 3) continue;
        float shade = 1.0f;
        if (lit) {
            // Uses world positions, so shading does not change as the camera moves. Brightness
            // runs from 0.55 for faces turned away from the light to 1.0 for faces turned straight
            // to it; an upward face gets about 0.88.
            glm::vec3 nrm = glm::cross(world[b] - world[a], world[c] - world[a]);
            float len = glm::length(nrm);
            if (len > 0.0f) shade = 0.55f + 0.45f * std::max(0.0f, glm::dot(nrm / len, light));
        }
        // Splits the convex polygon into a fan around its first point: 5 points give 3 triangles.
        // Each takes its mean depth as the sorting value.
        for (int i = 1; i + 1 < count; ++i)
            faces.push_back({{s[0], s[i], s[i + 1]}, (s[0].z + s[i].z + s[i + 1].z) / 3.0f, shade});
    }
    if (faces.empty()) return;
    const render::SortKey key = WorldRenderContext::Key(sortingLayer, sortingOrder);
    auto colourOf = [&](const Face& f) { return render::Color{base.r * f.shade, base.g * f.shade, base.b * f.shade, base.a}; };
    if (depthSorted) {
        for (const Face& f : faces) {
            DepthTriangle d;
            d.key = key;
            d.depth = f.depth;
            for (int i = 0; i < 3; ++i) d.v[i] = {{f.p[i].x, f.p[i].y}, colourOf(f), {0.0f, 0.0f}};
            ctx.depthLayer.push_back(d);
        }
        return;
    }
    // Larger depth is farther, so far faces are drawn first and nearer ones cover them. The stable
    // sort keeps mesh order for equal depths, so such faces do not swap between frames.
    std::stable_sort(faces.begin(), faces.end(), [](const Face& x, const Face& y) { return x.depth > y.depth; });
    render::Mesh m;
    m.vertices.reserve(faces.size() * 3);
    for (const Face& f : faces) {
        const render::Color col = colourOf(f);
        for (const glm::vec3& p : f.p) m.vertices.push_back({{p.x, p.y}, col, {0.0f, 0.0f}});
    }
    list.Add(std::move(m), key);
}

// The strings are the field names in scene data and must stay as they are for existing scenes to
// load. The private material copy is not visited; "material" stands for the shared reference.
void MeshRenderer::VisitFields(FieldVisitor& v, MeshRenderer& self) {
    v.field("mesh", self.mesh);
    v.field("size", self.size);
    v.field("vertices", self.vertices);
    v.field("triangles", self.triangles);
    v.field("material", self.sharedMaterial);
    v.field("colors", self.colors);
    v.field("lit", self.lit);
    v.field("depthSorted", self.depthSorted);
    v.field("sortingLayer", self.sortingLayer);
    v.field("sortingOrder", self.sortingOrder);
}

}  // namespace nf
