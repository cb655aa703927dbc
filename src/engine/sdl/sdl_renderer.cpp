/*
 * Draws a sorted list of 2D commands through SDL_Renderer into an offscreen texture of the game's
 * size, then copies that texture to the window or reads it back as an image. A frame runs
 * BeginFrame, Draw and CopyToWindow in that order; Draw sets the clip and passes commands by
 * payload type to blits, triangle geometry or text drawing. Text layout receives this object as
 * its measurer, and finished layouts and rendered strings are cached until the frame counter shows
 * they have gone undrawn too long. Game y points up and SDL y points down, so positions are
 * flipped against the game height.
 */
#include "engine/sdl/sdl_renderer.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/sdl/sdl_image_codec.hpp"
#include "engine/store/files.hpp"

namespace nf {
namespace {

using render::Color;

// Maps float channels to bytes with rounding: 0.5 becomes 127.5 and then 128, and values outside
// 0..1 saturate at 0 or 255.
SDL_Color ToSdl(const Color& c) {
    auto b = [](float v) {
        // NaN would pass through std::clamp unchanged and has no meaningful integer conversion.
        // Infinity is caught here too, so it gives 0 rather than 255.
        if (!std::isfinite(v)) v = 0.0f;
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return SDL_Color{b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Textures and the game target use SDL's native 32-bit format: its software renderer has
// fast blitters for it (blending, colour modulation and scaling), where RGBA byte order
// falls back to a per-pixel generic path.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// Text textures not drawn for this many frames are released.
constexpr std::uint64_t kTextCacheFrames = 120;

}  // namespace

// Failure to make the target fails the whole creation, while failure to start SDL_ttf is only
// logged: the renderer then works without drawing text and measures it with the fixed advance.
std::unique_ptr<SdlRenderer> SdlRenderer::Create(SDL_Renderer* renderer, int gameWidth, int gameHeight,
                                                 std::string* error) {
    auto fail = [&](std::string text) -> std::unique_ptr<SdlRenderer> {
        if (error) *error = std::move(text);
        return nullptr;
    };
    if (!renderer) return fail("no SDL renderer");
    if (gameWidth <= 0 || gameHeight <= 0 || gameWidth > kMaxImageSide || gameHeight > kMaxImageSide)
        return fail("game area size out of range");
    // Once this exists, an early failure return destroys it through the destructor, which
    // therefore has to cope with a null target_ and with ttfReady_ still false.
    std::unique_ptr<SdlRenderer> r(new SdlRenderer(renderer, gameWidth, gameHeight));
    r->target_ = SDL_CreateTexture(renderer, kTextureFormat, SDL_TEXTUREACCESS_TARGET, gameWidth, gameHeight);
    if (!r->target_) return fail(std::string("could not create the game render target: ") + SDL_GetError());
    // The target is copied to the window without blending, so whatever alpha the drawing leaves in
    // it cannot let the window's black clear show through.
    SDL_SetTextureBlendMode(r->target_, SDL_BLENDMODE_NONE);

    if (TTF_Init() == 0) {
        r->ttfReady_ = true;
    } else {
        Debug::LogError(std::string("SDL_ttf could not start, text will not be drawn: ") + TTF_GetError());
    }
    // Only the path is stored; the file is opened when FontFor first needs it. This entry must
    // exist, because FontFor falls back to it for unknown ids without checking the result.
    r->fonts_[render::kDefaultFont].path = (files::ContentPath() / "fonts" / "DejaVuSans.ttf").string();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return r;
}

// Fonts are closed before TTF_Quit, which must come after the last use of a TTF_Font. The textures
// belong to the SDL renderer, so it must still be alive here.
SdlRenderer::~SdlRenderer() {
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t.texture);
    for (auto& [key, t] : textCache_) SDL_DestroyTexture(t.texture);
    for (auto& [id, f] : fonts_)
        for (auto& [key, ttf] : f.bySizeStyle) TTF_CloseFont(ttf);
    if (target_) SDL_DestroyTexture(target_);
    if (ttfReady_) TTF_Quit();
}

// --- textures ---------------------------------------------------------------------------------

render::TextureId SdlRenderer::CreateTexture(const render::Image& image) {
    render::TextureId id = nextTexture_++;
    // The empty entry comes first because UpdateTexture refuses ids it does not know.
    textures_[id] = Tex{};
    // UpdateTexture already swaps bad image data for the placeholder, so this retry matters when
    // SDL could not create a texture of the requested size. If the retry fails as well, the id
    // stays registered with no texture and is drawn in plain colour.
    if (!UpdateTexture(id, image)) UpdateTexture(id, render::Image::Placeholder());
    return id;
}

// Returns true when the placeholder was uploaded instead of a bad image; false means an unknown id
// or that SDL could not create the texture.
bool SdlRenderer::UpdateTexture(render::TextureId id, const render::Image& in) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return false;
    const render::Image* image = &in;
    render::Image placeholder;
    // Widening to size_t before multiplying keeps the byte count from overflowing int. A 2x2 image
    // needs at least 16 bytes; a longer buffer is accepted and its tail ignored.
    if (in.empty() || in.width > kMaxImageSide || in.height > kMaxImageSide ||
        in.rgba.size() < static_cast<size_t>(in.width) * static_cast<size_t>(in.height) * 4) {
        Debug::LogError("Texture upload refused: empty or inconsistent image, using the placeholder");
        placeholder = render::Image::Placeholder();
        image = &placeholder;
    }
    Tex& t = it->second;
    // An SDL texture cannot change size, so a new size needs a new texture under the same id. With
    // an unchanged size only the pixels are replaced.
    if (!t.texture || t.w != image->width || t.h != image->height) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        t.texture = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC, image->width,
                                      image->height);
        if (!t.texture) {
            Debug::LogError(std::string("Could not create a texture: ") + SDL_GetError());
            // The pointer is already null here, so zeroing the size keeps TextureSize consistent
            // with it, and the next update tries to create the texture again.
            t.w = t.h = 0;
            return false;
        }
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        t.w = image->width;
        t.h = image->height;
    }
    // Pixels arrive as RGBA bytes; the texture keeps SDL's native ARGB8888.
    std::vector<std::uint8_t> native(image->rgba.size());
    // Both formats use four bytes per pixel, so source and destination share the same row pitch: a
    // row 3 pixels wide takes 12 bytes.
    SDL_ConvertPixels(image->width, image->height, SDL_PIXELFORMAT_RGBA32, image->rgba.data(), image->width * 4,
                      kTextureFormat, native.data(), image->width * 4);
    SDL_UpdateTexture(t.texture, nullptr, native.data(), image->width * 4);
    return true;
}

render::TextureId SdlRenderer::LoadTexture(std::span<const std::uint8_t> bytes, std::string_view name) {
    return CreateTexture(DecodeImageOrPlaceholder(bytes, name));
}

render::TextureId SdlRenderer::LoadTextureFile(const std::string& path) {
    return CreateTexture(LoadImageFileOrPlaceholder(path));
}

// Ids come from a counter that only goes up, so a destroyed id is not handed out again soon;
// drawing with it finds no texture and falls back to plain colour. Unknown ids are ignored.
void SdlRenderer::DestroyTexture(render::TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
}

bool SdlRenderer::HasTexture(render::TextureId id) const { return textures_.count(id) != 0; }

glm::ivec2 SdlRenderer::TextureSize(render::TextureId id) const {
    auto it = textures_.find(id);
    if (it == textures_.end()) return {0, 0};
    return {it->second.w, it->second.h};
}

// --- fonts -----------------------------------------------------------------------------------

render::FontId SdlRenderer::LoadFont(const std::string& path) {
    // Paths are compared as exact strings, and the default font takes part, so asking for its path
    // returns kDefaultFont. A valid id comes back even when the file cannot be opened.
    for (auto& [id, f] : fonts_)
        if (f.path == path) return id;
    render::FontId id = nextFont_++;
    fonts_[id].path = path;
    FontFor(id, 16, false, false);  // opens it now so a bad file is reported at load time
    return id;
}

// The text caches are keyed by font id, not path, so entries made with the old file would still
// match. They are emptied for all fonts, since unknown ids also resolve to the default one.
// Clearing failed gives the new path a fresh attempt.
void SdlRenderer::SetDefaultFontPath(const std::string& path) {
    Font& f = fonts_[render::kDefaultFont];
    for (auto& [key, ttf] : f.bySizeStyle) TTF_CloseFont(ttf);
    f.bySizeStyle.clear();
    f.failed = false;
    f.path = path;
    for (auto& [key, t] : textCache_) SDL_DestroyTexture(t.texture);
    textCache_.clear();
    layoutCache_.clear();
}

// Opens a font on first use and keeps one handle per size and style. The returned handle stays
// owned by fonts_, so callers must not close it.
TTF_Font* SdlRenderer::FontFor(render::FontId font, int size, bool bold, bool italic) {
    if (!ttfReady_) return nullptr;
    auto it = fonts_.find(font);
    if (it == fonts_.end()) it = fonts_.find(render::kDefaultFont);
    Font& f = it->second;
    // Failure is remembered for the whole font, not per size, which keeps a bad file from being
    // reopened and logged on each call.
    if (f.failed) return nullptr;
    size = std::clamp(size, 1, 1000);
    int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    // The size is clamped first, so equal effective sizes share a handle. The style takes the two
    // low bits: size 16 bold italic gives 16 * 4 + 1 + 2 = 67, and the next size starts at 68.
    int key = size * 4 + (bold ? 1 : 0) + (italic ? 2 : 0);
    auto found = f.bySizeStyle.find(key);
    if (found != f.bySizeStyle.end()) return found->second;
    TTF_Font* ttf = TTF_OpenFont(f.path.c_str(), size);
    if (!ttf) {
        f.failed = true;
        Debug::LogError("Font '" + f.path + "' could not be loaded: " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontStyle(ttf, style);
    f.bySizeStyle[key] = ttf;
    return ttf;
}

render::TextMetrics SdlRenderer::Measure(render::FontId font, int size, bool bold, bool italic,
                                         std::string_view text) {
    TTF_Font* ttf = FontFor(font, size, bold, italic);
    if (!ttf) return fallbackMeasure_.Measure(font, size, bold, italic, text);
    int w = 0, h = 0;
    // SDL_ttf needs a terminated string, which a string_view does not guarantee.
    std::string s(text);
    // Empty text skips the call and keeps width 0, yet still gets the full font height below, so a
    // blank line takes up room.
    if (!s.empty() && TTF_SizeUTF8(ttf, s.c_str(), &w, &h) != 0) {
        return fallbackMeasure_.Measure(font, size, bold, italic, text);
    }
    return {static_cast<float>(w), static_cast<float>(TTF_FontHeight(ttf))};
}

float SdlRenderer::LineHeight(render::FontId font, int size) {
    TTF_Font* ttf = FontFor(font, size, false, false);
    if (!ttf) return fallbackMeasure_.LineHeight(font, size);
    return static_cast<float>(TTF_FontHeight(ttf));
}

// Returns the cached texture for one string in one font, size and style, rendering it on first
// use. The pointer stays valid until BeginFrame expires the entry or SetDefaultFontPath empties
// the cache. Null results are not cached, so a failed string is tried again next time.
const SdlRenderer::TextTex* SdlRenderer::TextTexture(render::FontId font, int size, bool bold, bool italic,
                                                    const std::string& text) {
    // The text goes last, so a '|' inside it cannot be confused with a separator: bold "Hi" in
    // font 0 at size 16 has the key "0|16|b-|Hi".
    std::string key = std::to_string(font) + '|' + std::to_string(size) + '|' + (bold ? 'b' : '-') +
                      (italic ? 'i' : '-') + '|' + text;
    auto it = textCache_.find(key);
    if (it != textCache_.end()) {
        it->second.lastFrame = frame_;
        return &it->second;
    }
    TTF_Font* ttf = FontFor(font, size, bold, italic);
    if (!ttf) return nullptr;
    // Rendered in white so that DrawText can tint it by colour modulation; the same texture then
    // serves the string in any colour.
    SDL_Surface* s = TTF_RenderUTF8_Blended(ttf, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    // The size is read before the surface is freed, and the null check waits until after, so the
    // surface is released on both paths.
    TextTex entry{t, s->w, s->h, frame_};
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return &textCache_.emplace(std::move(key), entry).first->second;
}

// --- drawing ----------------------------------------------------------------------------------

void SdlRenderer::BeginFrame(render::Color clear) {
    ++frame_;
    for (auto it = textCache_.begin(); it != textCache_.end();) {
        // An entry last drawn in frame 10 survives frame 130 (difference 120) and is dropped in
        // frame 131.
        if (frame_ - it->second.lastFrame > kTextCacheFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = textCache_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = layoutCache_.begin(); it != layoutCache_.end();) {
        if (frame_ - it->second.lastFrame > kTextCacheFrames) it = layoutCache_.erase(it);
        else ++it;
    }
    SDL_SetRenderTarget(renderer_, target_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    // Solid rectangles depend on this mode for their alpha, since they set only the draw colour.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::Draw(render::DrawList& list) {
    list.Sort();
    // CopyToWindow leaves the window as the current target, so the game target is selected again
    // here.
    SDL_SetRenderTarget(renderer_, target_);
    for (const render::DrawCommand& cmd : list.commands()) {
        // The clip is set or removed for each command, so one command's clip cannot affect the
        // next.
        SetClip(cmd.clip);
        DrawCommand(cmd);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Rounds outwards so partly covered pixels stay visible, and flips y. With a game height of 960, a
// clip at y 100.5 and 50 high spans 809.5 to 859.5 from the top, which gives top 809, bottom 860
// and height 51.
void SdlRenderer::SetClip(const std::optional<render::Rect>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    int x0 = static_cast<int>(std::floor(clip->x));
    int x1 = static_cast<int>(std::ceil(clip->x + clip->w));
    int top = static_cast<int>(std::floor(static_cast<float>(gameHeight_) - (clip->y + clip->h)));
    int bottom = static_cast<int>(std::ceil(static_cast<float>(gameHeight_) - clip->y));
    SDL_Rect r{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    if (r.w == 0 || r.h == 0) r = SDL_Rect{-1, -1, 1, 1};  // clip everything away (an empty rect would mean none)
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::DrawCommand(const render::DrawCommand& cmd) {
    const float H = static_cast<float>(gameHeight_);
    auto toSdl = [H](glm::vec2 p) { return SDL_FPoint{p.x, H - p.y}; };
    // Turns a source rectangle in texture pixels into 0..1 coordinates: x 16 and width 32 in a
    // 64-wide texture give u 0.25 to 0.75. An empty source means the whole texture. A missing
    // texture leaves tex null, so the shape is drawn in its colour alone.
    auto uvRect = [this](render::TextureId id, const render::Rect& src, float& u0, float& v0, float& u1, float& v1,
                         SDL_Texture*& tex) {
        tex = nullptr;
        u0 = v0 = 0.0f;
        u1 = v1 = 1.0f;
        auto it = textures_.find(id);
        if (id == render::kNoTexture || it == textures_.end() || !it->second.texture) return;
        tex = it->second.texture;
        float tw = static_cast<float>(it->second.w), th = static_cast<float>(it->second.h);
        if (src.w > 0.0f && src.h > 0.0f && tw > 0.0f && th > 0.0f) {
            u0 = src.x / tw;
            v0 = src.y / th;
            u1 = (src.x + src.w) / tw;
            v1 = (src.y + src.h) / th;
        }
    };

    if (const auto* q = std::get_if<render::TexturedQuad>(&cmd.payload)) {
        float u0, v0, u1, v1;
        SDL_Texture* tex;
        uvRect(q->texture, q->source, u0, v0, u1, v1, tex);
        // An upright rectangle (most sprites) takes SDL's blit path: far faster than the
        // triangle rasteriser of the software renderer, and the same pixels.
        const render::Quad& k = q->corners;
        // Corners run bottom-left, bottom-right, top-right, top-left for an unmirrored quad.
        // Equality is exact, so any slight rotation takes the triangle path, as do quads turned by
        // 90 degrees and those with no width or height.
        if (tex && k[0].y == k[1].y && k[1].x == k[2].x && k[2].y == k[3].y && k[3].x == k[0].x && k[0].x != k[1].x &&
            k[0].y != k[3].y) {
            // Corners in reverse order already mirror the image, so a flip flag on top of that
            // cancels out: flipX with corner 0 to the right of corner 1 gives no flip.
            bool fx = q->flipX != (k[0].x > k[1].x);
            bool fy = q->flipY != (k[0].y > k[3].y);
            float x0 = std::min(k[0].x, k[1].x), x1 = std::max(k[0].x, k[1].x);
            float y0 = std::min(k[0].y, k[3].y), y1 = std::max(k[0].y, k[3].y);
            // The lookup cannot miss, because uvRect found this id when it set tex.
            const Tex& t = textures_.find(q->texture)->second;
            SDL_Rect src{0, 0, t.w, t.h};
            // The blit takes whole source pixels, so fractional source edges are rounded here,
            // while the triangle path keeps them.
            if (q->source.w > 0.0f && q->source.h > 0.0f)
                src = {static_cast<int>(std::lround(q->source.x)), static_cast<int>(std::lround(q->source.y)),
                       static_cast<int>(std::lround(q->source.w)), static_cast<int>(std::lround(q->source.h))};
            // SDL wants the top edge, which is the larger game y: for a height of 960 and y from
            // 100 to 150, the top is 810 and the height 50.
            SDL_FRect dst{x0, H - y1, x1 - x0, y1 - y0};
            SDL_Color c = ToSdl(q->color);
            SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(tex, c.a);
            int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
            // Modulation is stored in the texture, which other commands share, so it is set back
            // to white once the tint has been used.
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            return;
        }
        // Only the flags need handling here; mirroring by corner order follows from the vertex
        // positions themselves.
        if (q->flipX) std::swap(u0, u1);
        if (q->flipY) std::swap(v0, v1);
        SDL_Color c = ToSdl(q->color);
        // Image rows run downwards, so the bottom corners 0 and 1 take v1 and the top corners take
        // v0.
        SDL_Vertex v[4] = {
            {toSdl(q->corners[0]), c, {u0, v1}},
            {toSdl(q->corners[1]), c, {u1, v1}},
            {toSdl(q->corners[2]), c, {u1, v0}},
            {toSdl(q->corners[3]), c, {u0, v0}},
        };
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
    } else if (const auto* f = std::get_if<render::FilledImage>(&cmd.payload)) {
        std::vector<glm::vec2> poly = render::FillPolygon(f->fill);
        // Fewer than three points enclose no area, so there is nothing to draw.
        if (poly.size() < 3) return;
        float u0, v0, u1, v1;
        SDL_Texture* tex;
        uvRect(f->texture, f->source, u0, v0, u1, v1, tex);
        SDL_Color c = ToSdl(f->color);
        const render::Quad& k = f->corners;
        std::vector<SDL_Vertex> verts;
        verts.reserve(poly.size());
        for (glm::vec2 p : poly) {
            // Bilinear mapping from the unit square to the quad, which also holds for skewed
            // corners: (0,0) gives k[0], and (1,1) adds up to exactly k[2].
            glm::vec2 pos = k[0] + p.x * (k[1] - k[0]) + p.y * (k[3] - k[0]) + p.x * p.y * (k[2] - k[1] - k[3] + k[0]);
            verts.push_back({toSdl(pos), c, {u0 + p.x * (u1 - u0), v1 + p.y * (v0 - v1)}});
        }
        std::vector<int> idx;
        // Triangle fan around point 0: five points give (0,1,2), (0,2,3) and (0,3,4). This covers
        // the polygon correctly only if each point can be seen from the first, so FillPolygon's
        // point order matters.
        for (size_t i = 1; i + 1 < poly.size(); ++i) {
            idx.push_back(0);
            idx.push_back(static_cast<int>(i));
            idx.push_back(static_cast<int>(i + 1));
        }
        SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                           static_cast<int>(idx.size()));
    } else if (const auto* t = std::get_if<render::TextRun>(&cmd.payload)) {
        DrawText(*t);
    } else if (const auto* r = std::get_if<render::SolidRect>(&cmd.payload)) {
        SDL_Color c = ToSdl(r->color);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_FRect fr{r->rect.x, H - (r->rect.y + r->rect.h), r->rect.w, r->rect.h};
        SDL_RenderFillRectF(renderer_, &fr);
    } else if (const auto* m = std::get_if<render::Mesh>(&cmd.payload)) {
        if (m->vertices.empty()) return;
        SDL_Texture* tex = nullptr;
        auto it = textures_.find(m->texture);
        if (m->texture != render::kNoTexture && it != textures_.end()) tex = it->second.texture;
        std::vector<SDL_Vertex> verts;
        verts.reserve(m->vertices.size());
        for (const render::MeshVertex& mv : m->vertices)
            verts.push_back({toSdl(mv.position), ToSdl(mv.color), {mv.uv.x, mv.uv.y}});
        const int n = static_cast<int>(verts.size());
        // Indices are checked before anything is drawn, so one bad index drops the whole mesh
        // rather than part of it.
        for (int i : m->indices) {
            if (i < 0 || i >= n) {
                Debug::LogError("Mesh skipped: index " + std::to_string(i) + " out of range");
                return;
            }
        }
        // Without indices, each three vertices in a row form a triangle. Leftovers are cut off in
        // both branches: 8 vertices draw as 6, and 7 indices as 6.
        if (m->indices.empty()) {
            SDL_RenderGeometry(renderer_, tex, verts.data(), n - n % 3, nullptr, 0);
        } else {
            int count = static_cast<int>(m->indices.size());
            SDL_RenderGeometry(renderer_, tex, verts.data(), n, m->indices.data(), count - count % 3);
        }
    }
}

// Draws a text run from a cached layout, whose pieces may differ in size, style and colour, with
// one cached texture per piece.
void SdlRenderer::DrawText(const render::TextRun& run) {
    const render::TextStyle& st = run.style;
    // Laid out at the origin and moved into place, so a moving label reuses its layout.
    std::string key;
    key.reserve(run.text.size() + 96);
    // The key must hold everything the layout depends on except the position. Colour is part of it
    // because the laid-out pieces carry their own colours. The commas keep neighbouring numbers
    // apart, so 1 and 23 differ from 12 and 3.
    for (float v : {run.rect.w, run.rect.h, st.color.r, st.color.g, st.color.b, st.color.a,
                    st.lineSpacing}) {
        key += std::to_string(v);
        key += ',';
    }
    for (int v : {static_cast<int>(st.font), st.size, static_cast<int>(st.align), st.wrap ? 1 : 0, st.bestFit ? 1 : 0,
                  st.minSize, st.maxSize, st.richText ? 1 : 0}) {
        key += std::to_string(v);
        key += ',';
    }
    key += run.text;
    auto cached = layoutCache_.find(key);
    if (cached == layoutCache_.end()) {
        cached = layoutCache_.emplace(key, CachedLayout{render::LayoutText(*this, run.text, {0, 0, run.rect.w, run.rect.h}, st), frame_}).first;
    }
    // Refreshed on hits as well, otherwise a label in constant use would expire in BeginFrame.
    cached->second.lastFrame = frame_;
    const render::TextLayout& layout = cached->second.layout;
    const float H = static_cast<float>(gameHeight_);
    for (const render::LaidOutPiece& p : layout.pieces) {
        if (p.text.empty()) continue;
        const TextTex* t = TextTexture(run.style.font, p.size, p.bold, p.italic, p.text);
        if (!t) continue;
        SDL_Color c = ToSdl(p.color);
        // Set for each piece, because pieces with the same text share a texture and it still holds
        // the tint of its last use.
        SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t->texture, c.a);
        // The piece's offset is added to the run's position here, and its top edge flipped: with a
        // height of 960, a run at y 100 and a top of 40 land at 820. The texture's own size is
        // used, so glyphs are not stretched.
        SDL_FRect dst{run.rect.x + p.x, H - (run.rect.y + p.top), static_cast<float>(t->w), static_cast<float>(t->h)};
        SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
    }
}

// The black clear covers the whole window and supplies the bars; the copy then scales the game
// target into the given rectangle. The window remains the current target afterwards.
void SdlRenderer::CopyToWindow(int destX, int destY, int destW, int destH) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect dst{destX, destY, destW, destH};
    SDL_RenderCopy(renderer_, target_, nullptr, &dst);
}

// May be called between other drawing steps, as it puts the previous target back whether or not
// the read succeeded.
std::optional<render::Image> SdlRenderer::ReadPixels() {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target_);
    render::Image img;
    img.width = gameWidth_;
    img.height = gameHeight_;
    img.rgba.resize(static_cast<size_t>(gameWidth_) * static_cast<size_t>(gameHeight_) * 4);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), gameWidth_ * 4);
    SDL_SetRenderTarget(renderer_, previous);
    if (rc != 0) {
        Debug::LogError(std::string("Could not read the screen back: ") + SDL_GetError());
        return std::nullopt;
    }
    return img;
}

bool SdlRenderer::SaveScreenshot(const std::string& path) {
    auto img = ReadPixels();
    if (!img) return false;
    return SavePng(*img, path);
}

}  // namespace nf
