/*
 * Builds sprites and sprite sheets from image files and their JSON descriptions.
 * RegisterSpriteLoaders hands LoadSprite and LoadSheet to Resources; both read the texture first,
 * because rectangles are checked against its size. Bad optional values are replaced by defaults,
 * while a sheet whose JSON cannot be used gives null. Sprites are made through Sprite::Create,
 * which fills in a usable texture, rectangle and scale, and the frames of a sheet share one
 * texture.
 */
#include "engine/gfx/sprite_asset.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/json/json.hpp"
#include "engine/json/json_file.hpp"
#include "engine/store/files.hpp"

namespace nf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Both paths return a texture: an unreadable file becomes a placeholder through the empty image,
// so callers need no null check.
std::shared_ptr<Texture2D> LoadTextureFile(const fs::path& file, const std::string& label) {
    auto bytes = files::ReadFileBytes(file);
    if (!bytes) {
        Debug::LogError("Image '" + label + "' could not be loaded: cannot read " + file.filename().string());
        return Texture2D::FromImage({}, label);
    }
    return Texture2D::FromBytes(*bytes, label);
}

// Reads [x, y, w, h] clamped into the image; false when absent or malformed.
bool ReadRect(const json& j, const Texture2D& tex, render::Rect& out) {
    if (!j.is_array() || j.size() != 4) return false;
    for (const auto& v : j)
        if (!v.is_number()) return false;
    float W = float(tex.width()), H = float(tex.height());
    // The position is clamped first, so W - x and H - y cannot be negative. In a 100 x 100 image
    // [80, 10, 50, 20] becomes [80, 10, 20, 20], while [-10, 0, 30, 30] becomes [0, 0, 30, 30]:
    // the start moves but the width stays.
    float x = std::clamp(j[0].get<float>(), 0.0f, W), y = std::clamp(j[1].get<float>(), 0.0f, H);
    float w = std::clamp(j[2].get<float>(), 0.0f, W - x), h = std::clamp(j[3].get<float>(), 0.0f, H - y);
    // A rectangle wholly outside the image is clamped to zero size and ends here, with out still
    // untouched.
    if (w <= 0 || h <= 0) return false;
    out = {x, y, w, h};
    return true;
}

// Only the shape and types are checked; values outside 0..1 pass through and put the pivot outside
// the rectangle.
glm::vec2 ReadPivot(const json& j, glm::vec2 fallback) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
        return {j[0].get<float>(), j[1].get<float>()};
    return fallback;
}

// Zero, negative and non-numeric values, and those above a million, give the fallback, which keeps
// later divisions by this scale valid.
float ReadPpu(const json& j, float fallback) {
    if (j.is_number() && j.get<double>() > 0.0 && j.get<double>() <= 1e6) return j.get<float>();
    return fallback;
}

// A returned value is known to be a JSON object, so callers may use contains, value and find on it
// directly. Each failure is logged here and comes back as nullopt.
std::optional<json> ReadSideFile(const fs::path& file, const std::string& label) {
    std::string error;
    auto text = nf::json::ReadJsonText(file, label, &error);
    if (!text) {
        Debug::LogError(error + ", ignored");
        return std::nullopt;
    }
    nf::json::ParseFailure failure;
    auto j = nf::json::ParseBounded<json>(*text, failure);
    if (!j) {
        Debug::LogError(label + ": malformed JSON, ignored (" + failure.Message("the text") + ")");
        return std::nullopt;
    }
    if (!j->is_object()) {
        Debug::LogError(label + ": malformed JSON, ignored: expected an object");
        return std::nullopt;
    }
    return j;
}

std::shared_ptr<Sprite> LoadSprite(const fs::path& file, const std::string& logical) {
    auto tex = LoadTextureFile(file, logical + file.extension().string());
    auto s = Sprite::Create(tex);
    s->name = file.stem().string();
    s->path = logical;
    fs::path side = file.parent_path() / (file.stem().string() + ".sprite.json");
    std::error_code ec;
    // A placeholder skips the side file, since its rect describes the real image and would be
    // clamped to the wrong size. The error_code overload makes a failed file check read as false
    // instead of throwing.
    if (!tex->isPlaceholder() && fs::is_regular_file(side, ec)) {
        if (auto j = ReadSideFile(side, logical + ".sprite.json")) {
            // ReadRect writes only on success, so a bad rect leaves the full-image rectangle from
            // Create in place.
            if (j->contains("rect") && !ReadRect((*j)["rect"], *tex, s->rect))
                Debug::LogError(logical + ".sprite.json: rect must be [x, y, w, h] inside the image");
            // A missing key yields a null JSON value, which the readers treat like a malformed one
            // and answer with the current setting.
            s->pivot = ReadPivot(j->value("pivot", json()), s->pivot);
            s->pixelsPerUnit = ReadPpu(j->value("pixelsPerUnit", json()), s->pixelsPerUnit);
        }
    }
    return s;
}

std::shared_ptr<SpriteSheet> LoadSheet(const fs::path& file, const std::string& logical) {
    const std::string label = logical + ".sheet.json";
    auto j = ReadSideFile(file, label);
    if (!j) return nullptr;
    auto sheet = std::make_shared<SpriteSheet>();
    std::string stem = file.filename().string();
    // Cuts at the first dot, so "Dots.sheet.json" gives "Dots"; the path's own stem would still
    // hold ".sheet".
    sheet->name = stem.substr(0, stem.find('.'));
    auto member = [&](const json& obj, const char* key, auto& out, const std::string& path) {
        if (auto error = nf::json::ReadMember(obj, key, out, path)) Debug::LogError(label + ": " + *error);
    };
    std::string image;
    member(*j, "image", image, "");
    // An empty name and a path that JoinRooted rejects both end as nullopt and take the
    // placeholder branch, so the sheet still loads.
    auto imageFile = image.empty() ? std::nullopt : files::JoinRooted(file.parent_path(), image);
    if (!imageFile) {
        Debug::LogError(label + ": \"image\" must name a file next to the sheet");
        sheet->texture = Texture2D::FromImage({}, label);
    } else {
        sheet->texture = LoadTextureFile(*imageFile, image);
    }
    float ppu = ReadPpu(j->value("pixelsPerUnit", json()), 100.0f);
    glm::vec2 pivot = ReadPivot(j->value("pivot", json()), {0.5f, 0.5f});
    // Captures by reference, so sheet->texture must be set before the first call. Every frame
    // carries the sheet's logical path; only its name tells it apart.
    auto add = [&](std::string name, render::Rect r, glm::vec2 pv) {
        auto s = Sprite::Create(sheet->texture, r, pv, ppu);
        s->name = std::move(name);
        s->path = logical;
        sheet->frames.push_back(std::move(s));
    };
    const Texture2D& tex = *sheet->texture;
    if (auto it = j->find("frames"); it != j->end() && it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
            const json& f = (*it)[i];
            render::Rect r;
            auto name = f.is_object() ? f.find("name") : f.end();
            // The order of the tests matters: value() throws on a non-object, and name may be read
            // only once it is known to be found.
            if (!f.is_object() || name == f.end() || !name->is_string() || !ReadRect(f.value("rect", json()), tex, r)) {
                Debug::LogError(label + ": a frame needs a name and a rect inside the image; skipped (frames[" +
                                std::to_string(i) + "])");
                continue;
            }
            // A frame without a valid pivot of its own takes the sheet's.
            add(name->get<std::string>(), r, ReadPivot(f.value("pivot", json()), pivot));
        }
    }
    // Grid cells are appended after the listed frames, so with equal names Find returns the listed
    // one.
    if (auto it = j->find("grid"); it != j->end() && it->is_object()) {
        int cw = 0, ch = 0;
        std::string prefix = sheet->name + "_";
        member(*it, "cellWidth", cw, "grid");
        member(*it, "cellHeight", ch, "grid");
        member(*it, "prefix", prefix, "grid");
        if (cw <= 0 || ch <= 0) {
            Debug::LogError(label + ": grid cells need a positive size");
        } else {
            // Integer division drops partial cells at the right and bottom: a 100 x 70 image with
            // 32 x 32 cells has 3 columns and 2 rows.
            int cols = tex.width() / cw, rows = tex.height() / ch;
            int count = cols * rows;
            member(*it, "count", count, "grid");
            // Count defaults to the whole grid and cannot exceed it; zero or less adds nothing.
            count = std::min(count, cols * rows);
            // With 3 columns of 32-pixel cells, index 4 is column 1, row 1, at (32, 32). If the
            // image is smaller than a cell, count is at most zero, so the modulo by cols is not
            // reached.
            for (int i = 0; i < count; ++i)
                add(prefix + std::to_string(i), render::Rect{float(i % cols * cw), float(i / cols * ch), float(cw), float(ch)},
                    pivot);
        }
    }
    return sheet;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, render::Rect rect, glm::vec2 pivot,
                                       float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    // The texture is settled before the rectangle, because an empty rect is replaced by the
    // texture's full size.
    if (!texture) texture = Texture2D::FromImage({}, "placeholder");
    if (rect.w <= 0 || rect.h <= 0) rect = {0, 0, float(texture->width()), float(texture->height())};
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return s;
}

glm::vec2 Sprite::worldSize() const {
    // The field is public and may change after Create, so the guard is repeated before dividing.
    // At 100 pixels per unit, 64 pixels measure 0.64 units.
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return {rect.w / ppu, rect.h / ppu};
}

render::Sprite Sprite::ForDraw() const {
    render::Sprite s;
    // Asking for the id may upload the texture, so this needs an active backend.
    s.texture = texture ? texture->id() : render::kNoTexture;
    s.rect = rect;
    s.pivot = pivot;
    s.pixelsPerUnit = pixelsPerUnit;
    return s;
}

std::shared_ptr<Sprite> SpriteSheet::Find(const std::string& frameName) const {
    // The first match wins when names repeat.
    for (const auto& f : frames)
        if (f->name == frameName) return f;
    return nullptr;
}

void RegisterSpriteLoaders() {
    Resources::RegisterLoader<Sprite>({".png", ".svg"}, &LoadSprite);
    Resources::RegisterLoader<SpriteSheet>({".sheet.json"}, &LoadSheet);
}

}  // namespace nf
