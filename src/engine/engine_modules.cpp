// The one place that knows every engine module: registers their components and connects the
// modules to each other (UI assets to the sprite assets and the active backend's fonts and
// text measurer, the event system's world picking to the 2D physics).
#include <map>
#include <memory>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_components.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/gfx/sprite_asset.hpp"
#include "engine/gfx/world_render.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/active_backend.hpp"
#include "engine/store/files.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui.hpp"

namespace nf {

namespace {

// Measures with whatever backend is active at the time of the call, so layout asks the real
// font in the window and the fixed advance headless.
class ActiveBackendMeasurer final : public render::TextMeasurer {
public:
    render::TextMetrics Measure(render::FontId font, int size, bool bold, bool italic, std::string_view text) override {
        return render::ActiveBackend().Text().Measure(font, size, bold, italic, text);
    }
    float LineHeight(render::FontId font, int size) override { return render::ActiveBackend().Text().LineHeight(font, size); }
};

// A sprite path that names no file still draws something a person notices: the placeholder
// texture (the loader has logged the path). One per path, so it is logged once.
std::shared_ptr<Sprite> SpriteOrPlaceholder(const std::string& path) {
    if (auto s = Resources::Load<Sprite>(path)) return s;
    static std::map<std::string, std::shared_ptr<Sprite>> missing;
    auto& s = missing[path];
    if (!s) {
        Debug::LogWarning("UI sprite '" + path + "' not found; drawing the placeholder");
        s = Sprite::Create(Texture2D::FromImage(render::Image{}, path));
    }
    return s;
}

// "fonts/DejaVuSans" (or with ".ttf") under the content folder; ids per backend generation.
render::FontId ResolveFontPath(const std::string& path) {
    if (path.empty()) return render::kDefaultFont;
    static std::map<std::string, render::FontId> ids;
    static std::uint64_t generation = 0;
    if (generation != render::BackendGeneration()) {
        ids.clear();
        generation = render::BackendGeneration();
    }
    auto it = ids.find(path);
    if (it != ids.end()) return it->second;
    std::string file = path;
    if (file.size() < 4 || (file.compare(file.size() - 4, 4, ".ttf") != 0 && file.compare(file.size() - 4, 4, ".otf") != 0))
        file += ".ttf";
    render::FontId id = render::kDefaultFont;
    if (auto full = files::JoinRooted(files::ContentPath(), file)) {
        id = render::ActiveBackend().LoadFont(full->string());
    } else {
        Debug::LogWarning("Font '" + path + "' is not a content path; using the default font");
    }
    ids[path] = id;
    return id;
}

void InstallModuleWiring() {
    static ActiveBackendMeasurer measurer;
    UiAssets::SetTextMeasurer(&measurer);
    UiAssets::SetSpriteResolver([](const std::string& path) -> std::optional<render::Sprite> {
        if (path.empty()) return std::nullopt;
        return SpriteOrPlaceholder(path)->ForDraw();
    });
    UiAssets::SetTextureResolver([](const std::string& path) -> render::TextureId {
        if (path.empty()) return render::kNoTexture;
        return SpriteOrPlaceholder(path)->texture->id();
    });
    UiAssets::SetFontResolver(&ResolveFontPath);
}

}  // namespace

void RegisterEngineComponents() {
    ComponentRegistry::Register<Transform>();
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasScaler>();
    RegisterAudioComponents();
    RegisterAnimationComponents();
    RegisterPhysicsComponents();
    RegisterGfxComponents();
    RegisterUiComponents();
    InstallModuleWiring();
}

void InstallEngineWorldPicker() {
    // Pointers the UI did not take go to the 2D collider under them, seen by the main camera.
    EventSystem::SetWorldPicker([](glm::vec2 screen) -> Object* { return Physics2D::OverlapScreenPoint(screen); });
}

}  // namespace nf
