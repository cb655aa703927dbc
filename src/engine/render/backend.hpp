#pragma once
// What the engine's render components talk to: textures, fonts, text measurement and a
// frame's draw list. SdlRenderer implements it with pixels; HeadlessBackend answers every size
// question the same way without drawing, and keeps the last frame's commands for tests.
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/render/draw_list.hpp"
#include "engine/render/image.hpp"
#include "engine/render/text_layout.hpp"

namespace nf::render {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Never returns kNoTexture; an empty image becomes the placeholder.
    virtual TextureId CreateTexture(const Image& image) = 0;
    virtual bool UpdateTexture(TextureId id, const Image& image) = 0;
    virtual void DestroyTexture(TextureId id) = 0;
    // {0, 0} for an unknown id.
    virtual glm::ivec2 TextureSize(TextureId id) const = 0;

    // Font 0 is the default font. A font that cannot be opened still gets an id (logged).
    virtual FontId LoadFont(const std::string& path) = 0;
    virtual TextMeasurer& Text() = 0;

    // The game area in pixels.
    virtual glm::ivec2 ScreenSize() const = 0;

    virtual void BeginFrame(Color clear = Color{0, 0, 0, 1}) = 0;
    // Sorts the list (stably by layer, order) and draws it.
    virtual void Draw(DrawList& list) = 0;
};

class HeadlessBackend : public RenderBackend {
public:
    explicit HeadlessBackend(glm::ivec2 screen = {540, 960}) : screen_(screen) {}

    TextureId CreateTexture(const Image& image) override;
    bool UpdateTexture(TextureId id, const Image& image) override;
    void DestroyTexture(TextureId id) override;
    glm::ivec2 TextureSize(TextureId id) const override;
    FontId LoadFont(const std::string& path) override;
    TextMeasurer& Text() override { return measurer_; }
    glm::ivec2 ScreenSize() const override { return screen_; }
    void SetScreenSize(glm::ivec2 size) { screen_ = size; }
    void BeginFrame(Color clear = Color{0, 0, 0, 1}) override;
    void Draw(DrawList& list) override;

    // The commands of the last Draw calls since BeginFrame, in drawing order.
    const std::vector<DrawCommand>& lastFrame() const { return frame_; }
    Color lastClear() const { return clear_; }

private:
    glm::ivec2 screen_;
    FixedAdvanceMeasurer measurer_;
    std::unordered_map<TextureId, glm::ivec2> textures_;
    TextureId next_ = 1;
    std::unordered_map<std::string, FontId> fonts_;
    FontId nextFont_ = 1;
    std::vector<DrawCommand> frame_;
    Color clear_{0, 0, 0, 1};
};

}  // namespace nf::render
