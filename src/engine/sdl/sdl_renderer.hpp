#pragma once
// Draws a render::DrawList with SDL_Renderer. Everything is drawn into a game-area target
// texture (the logical size, e.g. 540x960); the window then scales it letterboxed into the
// window. Screenshots read that target back, so they have the game's size whatever the
// window's size is.
//
// The renderer also measures text with the real fonts (render::TextMeasurer), falling back to
// a fixed advance for a font that could not be loaded.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/backend.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/image.hpp"
#include "engine/render/text_layout.hpp"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace nf {

class SdlRenderer : public render::RenderBackend, public render::TextMeasurer {
public:
    // renderer is not owned and must outlive this object. Needs render-target support (the
    // software renderer and every accelerated one have it). Returns null and sets *error
    // when the target cannot be made.
    static std::unique_ptr<SdlRenderer> Create(SDL_Renderer* renderer, int gameWidth, int gameHeight,
                                               std::string* error = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    int gameWidth() const { return gameWidth_; }
    int gameHeight() const { return gameHeight_; }

    // --- textures -----------------------------------------------------------------------
    // Uploads pixels; an empty image gives the placeholder. Never returns kNoTexture.
    render::TextureId CreateTexture(const render::Image& image) override;
    // Decodes PNG/SVG bytes; a corrupt image logs and gives the placeholder.
    render::TextureId LoadTexture(std::span<const std::uint8_t> bytes, std::string_view name);
    render::TextureId LoadTextureFile(const std::string& path);
    // Replaces a texture's pixels (size may change). False for an unknown id.
    bool UpdateTexture(render::TextureId id, const render::Image& image) override;
    void DestroyTexture(render::TextureId id) override;
    bool HasTexture(render::TextureId id) const;
    // Size in pixels; {0, 0} for an unknown id.
    glm::ivec2 TextureSize(render::TextureId id) const override;

    // --- fonts ----------------------------------------------------------------------------
    // Font 0 (render::kDefaultFont) is content/fonts/DejaVuSans.ttf. A font that cannot be
    // opened logs "Font '<path>' could not be loaded: <reason>" once; its text is measured with
    // a fixed advance and not drawn.
    render::FontId LoadFont(const std::string& path) override;
    render::TextMeasurer& Text() override { return *this; }
    glm::ivec2 ScreenSize() const override { return {gameWidth_, gameHeight_}; }
    void SetDefaultFontPath(const std::string& path);

    render::TextMetrics Measure(render::FontId font, int size, bool bold, bool italic,
                                std::string_view text) override;
    float LineHeight(render::FontId font, int size) override;

    // --- frames ---------------------------------------------------------------------------
    // Clears the game target. Call once per frame before Draw.
    void BeginFrame(render::Color clear = {0, 0, 0, 1}) override;
    // Sorts the list (stably) and draws it into the game target.
    void Draw(render::DrawList& list) override;
    // Copies the game target into the current window back buffer inside dest (window pixels,
    // top-left origin); black bars around it. Does not present.
    void CopyToWindow(int destX, int destY, int destW, int destH);

    // The game target as pixels (row 0 = top of the screen); nullopt on failure (logged).
    std::optional<render::Image> ReadPixels();
    // ReadPixels + PNG file. False (logged) on failure.
    bool SaveScreenshot(const std::string& path);

    SDL_Renderer* sdl() const { return renderer_; }

private:
    SdlRenderer(SDL_Renderer* r, int w, int h) : renderer_(r), gameWidth_(w), gameHeight_(h) {}

    struct Tex {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
    };
    struct Font {
        std::string path;
        bool failed = false;
        std::map<int, TTF_Font*> bySizeStyle;  // key: size * 4 + style bits
    };
    struct TextTex {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        std::uint64_t lastFrame = 0;
    };

    TTF_Font* FontFor(render::FontId font, int size, bool bold, bool italic);
    const TextTex* TextTexture(render::FontId font, int size, bool bold, bool italic, const std::string& text);
    void DrawCommand(const render::DrawCommand& cmd);
    void DrawText(const render::TextRun& run);
    void SetClip(const std::optional<render::Rect>& clip);

    SDL_Renderer* renderer_;
    int gameWidth_;
    int gameHeight_;
    SDL_Texture* target_ = nullptr;
    std::unordered_map<render::TextureId, Tex> textures_;
    render::TextureId nextTexture_ = 1;
    std::unordered_map<render::FontId, Font> fonts_;
    render::FontId nextFont_ = 1;
    std::unordered_map<std::string, TextTex> textCache_;
    struct CachedLayout {
        render::TextLayout layout;
        std::uint64_t lastFrame = 0;
    };
    std::unordered_map<std::string, CachedLayout> layoutCache_;  // labels rarely change between frames
    std::uint64_t frame_ = 0;
    render::FixedAdvanceMeasurer fallbackMeasure_{0.5f, 1.2f};
    bool ttfReady_ = false;
};

}  // namespace nf
