/*
 * Turns an XML atlas and a packed texture into sprites and plays them as a frame animation. Play
 * calls Convert, which calls ReadAtlas; there expat reports the elements to OnStartElement, and
 * the AtlasParse behind the user data pointer collects frames or records an error. An error stops
 * the parser and drops the frames gathered so far, so a caller gets the whole atlas or nothing.
 * Rectangles are held bottom-up in AtlasFrame and turned back to top-down when the sprites are
 * made.
 */
#include "shell/jmb_sprite_converter.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <set>

// Debian builds expat with DTD support; the header shows its entity limits only with XML_DTD.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include "engine/core/log.hpp"

namespace nf {

namespace {

// Entity expansion may grow the document at most this many times, counted once the
// expanded text passes the threshold (bytes).
constexpr float kMaxEntityAmplification = 8.0f;
constexpr unsigned long long kEntityAmplificationThreshold = 64u * 1024u;

// "source:line:column: " of the parser's current place.
std::string Place(XML_Parser parser, const std::string& source) {
    return source + ":" + std::to_string(XML_GetCurrentLineNumber(parser)) + ":" +
           std::to_string(XML_GetCurrentColumnNumber(parser)) + ": ";
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Parse state that the expat callbacks reach through the user data pointer. It lives on the stack
// of ReadAtlas, so the parser must not run after that function returns.
struct AtlasParse {
    XML_Parser parser = nullptr;
    float textureHeight = 0.0f;
    std::string source;
    std::vector<AtlasFrame> frames;
    // FrameKey of the positions already met, used to drop repeats.
    std::set<std::string> keys;
    std::string error;

    // Stopping without the option to resume makes XML_Parse return an error status. Because the
    // error text is already filled, ReadAtlas keeps this message instead of expat's general one.
    void Fail(const std::string& what) {
        error = Place(parser, source) + what;
        XML_StopParser(parser, XML_FALSE);
    }

    // A missing attribute counts as 0; only one that is present but unreadable fails the parse.
    // The caller must return on nullopt, since stopping the parser does not leave the running
    // callback.
    std::optional<float> Number(const AtlasElement& e, const char* name) {
        std::optional<float> v = JmbSpriteConverter::GetFloatAttribute(e, name, 0.0f);
        if (!v)
            Fail(std::string("SubTexture ") + name + " \"" + JmbSpriteConverter::GetAttribute(e, name, "") +
                 "\" is not a number");
        return v;
    }

    void OnSubTexture(const AtlasElement& e) {
        const std::string name = JmbSpriteConverter::GetAttribute(e, "name", "");
        const std::optional<float> x = Number(e, "x");
        if (!x) return;
        const std::optional<float> y = Number(e, "y");
        if (!y) return;
        Debug::Log(name);
        // The key needs only x and y, so a repeated position is dropped before its width and
        // height are read, and an unreadable size there does not fail the atlas.
        if (!keys.insert(JmbSpriteConverter::FrameKey(*x, *y)).second) return;
        const std::optional<float> w = Number(e, "width");
        if (!w) return;
        const std::optional<float> h = Number(e, "height");
        if (!h) return;
        // Flips the origin from top-left to bottom-left: with a texture height of 256, y 10 and
        // height 50, the stored y is 256 - 10 - 50 = 196.
        frames.push_back({name, render::Rect{*x, textureHeight - *y - *h, *w, *h}});
    }
};

void XMLCALL OnStartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
    if (std::strcmp(name, "SubTexture") != 0) return;
    // The element only borrows expat's attribute array, which is valid during this call alone, so
    // kept values must be copied.
    static_cast<AtlasParse*>(data)->OnSubTexture(AtlasElement{attributes});
}

int XMLCALL RefuseExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    return XML_STATUS_ERROR;   // never read other files or addresses
}

}  // namespace

std::optional<float> JmbSpriteConverter::ParseInvariantFloat(std::string_view text) {
    text = Trim(text);
    // std::from_chars takes neither a leading plus sign nor leading blanks, so both are removed
    // first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    float v = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // The number must use up the whole text, so "12px" is refused; "inf" parses but fails the
    // finite check.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool JmbSpriteConverter::HasAttribute(const AtlasElement& element, std::string_view name) {
    for (const char** a = element.attributes; a && a[0]; a += 2)
        if (name == a[0]) return true;
    return false;
}

std::string JmbSpriteConverter::GetAttribute(const AtlasElement& element, std::string_view name, const std::string& def) {
    for (const char** a = element.attributes; a && a[0]; a += 2)
        if (name == a[0]) return a[1];
    return def;
}

// The default stands in for a missing attribute only; one that is present but empty gives nullopt.
std::optional<float> JmbSpriteConverter::GetFloatAttribute(const AtlasElement& element, std::string_view name, float def) {
    if (!HasAttribute(element, name)) return def;
    return ParseInvariantFloat(GetAttribute(element, name, ""));
}

std::string JmbSpriteConverter::FrameKey(float x, float y) {
    // + 0.0 turns a truncated -0 into 0, so -0.5 and 0.5 share the key "0".
    char key[96];
    // Position (12.9, 40.2) gives "12-40". The buffer fits the longest case: two floats of up to
    // 39 digits with signs, the dash and the terminator take 82 characters.
    std::snprintf(key, sizeof key, "%.0f-%.0f", std::trunc(double(x)) + 0.0, std::trunc(double(y)) + 0.0);
    return key;
}

std::optional<std::vector<AtlasFrame>> JmbSpriteConverter::ReadAtlas(std::string_view text, float textureHeight,
                                                                      const std::string& source) {
    // This limit also keeps the cast of the size to int in the XML_Parse call within range.
    if (text.size() > kMaxAtlasBytes) {
        Debug::LogError(source + ": atlas of " + std::to_string(text.size()) + " bytes is larger than " +
                        std::to_string(kMaxAtlasBytes) + " bytes");
        return std::nullopt;
    }
    AtlasParse state;
    state.textureHeight = textureHeight;
    state.source = source;
    state.parser = XML_ParserCreate(nullptr);
    if (!state.parser) {
        Debug::LogError(source + ": the XML reader could not start");
        return std::nullopt;
    }
    XML_SetUserData(state.parser, &state);
    XML_SetStartElementHandler(state.parser, &OnStartElement);
    XML_SetExternalEntityRefHandler(state.parser, &RefuseExternalEntity);
    XML_SetParamEntityParsing(state.parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(state.parser, kMaxEntityAmplification);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(state.parser, kEntityAmplificationThreshold);
    // The document goes in as one final piece, so a text that ends too early is reported as an
    // error here.
    const XML_Status status = XML_Parse(state.parser, text.data(), int(text.size()), XML_TRUE);
    // The place and error code must be read before the parser is freed below.
    if (status != XML_STATUS_OK && state.error.empty())
        state.error = Place(state.parser, source) + XML_ErrorString(XML_GetErrorCode(state.parser));
    XML_ParserFree(state.parser);
    if (!state.error.empty()) {
        Debug::LogError("Atlas conversion failed: " + state.error);
        return std::nullopt;
    }
    // A member of a local is not moved implicitly on return, so without std::move the frames would
    // be copied.
    return std::move(state.frames);
}

std::optional<std::vector<std::shared_ptr<Sprite>>> JmbSpriteConverter::Convert(const std::shared_ptr<Texture2D>& texture,
                                                                                std::string_view text,
                                                                                const std::string& source) {
    if (!texture) {
        Debug::LogError(source + ": atlas without a texture");
        return std::nullopt;
    }
    // The same height serves ReadAtlas and the flip below, so the two cancel out: a stored y of
    // 196 with height 50 gives 256 - 196 - 50 = 10 again.
    const float height = float(texture->height());
    std::optional<std::vector<AtlasFrame>> frames = ReadAtlas(text, height, source);
    if (!frames) return std::nullopt;
    std::vector<std::shared_ptr<Sprite>> sprites;
    sprites.reserve(frames->size());
    for (const AtlasFrame& f : *frames) {
        // The engine's sprite rectangles count rows from the top.
        const render::Rect fromTop{f.rect.x, height - f.rect.y - f.rect.h, f.rect.w, f.rect.h};
        std::shared_ptr<Sprite> s = Sprite::Create(texture, fromTop, {0.5f, 0.0f}, kPixelsPerUnit);
        s->name = f.name;
        sprites.push_back(std::move(s));
    }
    return sprites;
}

void JmbSpriteConverter::Start() { StartCoroutine(Play()); }

Coroutine JmbSpriteConverter::Play() {
    const Sprite* sheet = texture.get();
    const TextAsset* atlas = textAsset.get();
    const std::string source = textAsset.path().empty() ? std::string("atlas") : textAsset.path();
    if (!sheet || !atlas) {
        Debug::LogError("JmbSpriteConverter: " + name() + " has no " + (sheet ? "atlas text" : "texture"));
        co_return;
    }
    // The whole atlas is converted before the first frame shows, so a broken one leaves the
    // renderer untouched.
    std::optional<std::vector<std::shared_ptr<Sprite>>> sprites = Convert(sheet->texture, atlas->text, source);
    if (!sprites) co_return;
    for (const std::shared_ptr<Sprite>& s : *sprites) {
        // The handle is looked up again for each frame because the renderer may be destroyed
        // during a wait; the remaining frames then pass undrawn.
        if (SpriteRenderer* r = spriteRenderer.get()) r->sprite.Set(s);
        co_yield WaitForSeconds{animTime};
    }
}

void JmbSpriteConverter::VisitFields(FieldVisitor& v, JmbSpriteConverter& self) {
    v.field("spriteRenderer", self.spriteRenderer);
    v.field("texture", self.texture);
    v.field("textAsset", self.textAsset);
    v.field("animTime", self.animTime);
}

}  // namespace nf
