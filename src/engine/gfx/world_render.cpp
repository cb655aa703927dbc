/*
 * Gathers first and draws second: one recursive walk fills two lists, renderers and masks, then
 * the masks become screen rectangles and each renderer adds its commands through a shared context.
 * Triangles that renderers leave in the context's depth layer are flushed last. How a component is
 * cast is cached by its type, so the cost of finding out is paid once per type and not every
 * frame.
 */
#include "engine/gfx/world_render.hpp"

#include <unordered_map>
#include <vector>

#include "engine/core/camera.hpp"
#include "engine/core/object.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/render/render_system.hpp"

namespace nf {


namespace {

int g_lastCount = 0;

// What a component type is to the walk, learnt once per type: the engine's own renderer
// types cast statically; any other type is asked once with dynamic_cast (so subclasses and
// other engineers' renderables work), then cast the same way every frame.
struct Kind {
    // Both pointers stay null for a type that is neither a renderable nor a mask; that answer is
    // cached too.
    IWorldRenderable* (*renderable)(Component*) = nullptr;
    const SpriteMask* (*mask)(Component*) = nullptr;
};

std::unordered_map<const ComponentType*, Kind>& Kinds() {
    static std::unordered_map<const ComponentType*, Kind> k;
    return k;
}

template <class T>
void KnowRenderable() {
    // The cast goes through T because the IWorldRenderable base may sit at a different address
    // than the Component base.
    Kinds()[&ComponentRegistry::Of<T>()].renderable = [](Component* c) -> IWorldRenderable* { return static_cast<T*>(c); };
}

// The first instance seen decides for its whole type. The returned reference survives later
// insertions, since unordered_map does not move its elements.
const Kind& KindOf(Component* c) {
    auto& kinds = Kinds();
    const ComponentType* type = &c->type();
    auto it = kinds.find(type);
    if (it != kinds.end()) return it->second;
    Kind k;
    if (dynamic_cast<IWorldRenderable*>(c))
        k.renderable = [](Component* x) { return dynamic_cast<IWorldRenderable*>(x); };
    else if (dynamic_cast<SpriteMask*>(c))
        k.mask = [](Component* x) { return static_cast<const SpriteMask*>(dynamic_cast<SpriteMask*>(x)); };
    return kinds.emplace(type, k).first->second;
}

struct Walk {
    int cullingMask = -1;
    std::vector<IWorldRenderable*> renderables;
    std::vector<const SpriteMask*> masks;

    // An inactive object cuts off its whole subtree, while a culled layer skips only the object's
    // own components: its children are still visited.
    void Visit(const SceneObject* o) {
        if (!o->activeInHierarchy()) return;
        // The & 31 keeps the shift within an int's 32 bits, so layer 33 tests bit 1.
        if ((cullingMask & (1 << (o->layer & 31))) != 0) {
            for (Component* c : o->components()) {
                if (!c->isActiveAndEnabled()) continue;
                const Kind& k = KindOf(c);
                if (k.renderable) renderables.push_back(k.renderable(c));
                else if (k.mask) masks.push_back(k.mask(c));
            }
        }
        for (const auto& ch : o->children())
            if (!ch->isDestroyed()) Visit(ch.get());
    }
};

}  // namespace

void BuildWorldDrawList(render::DrawList& list) {
    g_lastCount = 0;
    Camera* cam = Camera::main();
    if (!cam) return;
    WorldRenderContext ctx;
    ctx.view = WorldView::FromCamera(cam);
    if (!ctx.view.valid) return;
    static Walk walk;  // reused buffers; holds pointers only during this call
    walk.cullingMask = cam->cullingMask;
    walk.renderables.clear();
    walk.masks.clear();
    for (SceneObject* root : detail::SceneRoots()) walk.Visit(root);
    // Must finish before the first Contribute, because Emit clips against ctx.masks.
    for (const SpriteMask* m : walk.masks)
        if (auto r = m->ScreenRect(ctx.view)) ctx.masks.push_back(*r);
    for (IWorldRenderable* r : walk.renderables) r->Contribute(ctx, list);
    // Waits for all renderers, so that triangles of different meshes are sorted together.
    ctx.FlushDepthLayer(list);
    g_lastCount = static_cast<int>(walk.renderables.size());
    walk.renderables.clear();
    walk.masks.clear();
}

render::Color WorldClearColor() {
    Camera* cam = Camera::main();
    if (!cam) return {0, 0, 0, 1};
    return ToRenderColor(cam->backgroundColor);
}

int LastWorldRendererCount() { return g_lastCount; }

void RegisterGfxComponents() {
    ComponentRegistry::Register<SpriteRenderer>();
    ComponentRegistry::Register<SpriteMask>();
    ComponentRegistry::Register<WorldText>();
    ComponentRegistry::Register<ParticleSystem>();
    ComponentRegistry::Register<MeshRenderer>();
    KnowRenderable<SpriteRenderer>();
    KnowRenderable<WorldText>();
    KnowRenderable<ParticleSystem>();
    KnowRenderable<MeshRenderer>();
    RegisterSpriteLoaders();
    RegisterMaterialLoader();
    // The static initializer runs once, so a repeated call does not add the contributor twice.
    static const int contributor = render::RenderSystem::AddContributor(0, &BuildWorldDrawList);
    (void)contributor;
}

}  // namespace nf
