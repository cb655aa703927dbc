/*
 * Works out an SVG's pixel size by running the whole document through expat and looking only at
 * the root element. OnRoot copies the root's name and size attributes into a ParseState, and
 * ReadSvgSize interprets them once parsing has succeeded. Length and ViewBox turn the attribute
 * text into numbers, both through TakeNumber, which eats its input from the front. Failures travel
 * as an empty optional, with the reason in *error.
 */
#include "engine/sdl/svg_size.hpp"

#include <expat.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

namespace nf {
namespace {

struct RootAttributes {
    bool seen = false;
    std::string name, width, height, viewBox;
};

struct ParserFree {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    const size_t a = s.find_first_not_of(ws);
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

// Pixels per unit at the rasteriser's 96 dpi; nothing for relative units (%).
std::optional<double> UnitScale(std::string_view unit) {
    // A bare number counts as pixels. With these factors 12pt gives 16 pixels and 25.4mm gives 96.
    if (unit.empty() || unit == "px") return 1.0;
    if (unit == "pt") return 96.0 / 72.0;
    if (unit == "pc") return 16.0;
    if (unit == "mm") return 96.0 / 25.4;
    if (unit == "cm") return 96.0 / 2.54;
    if (unit == "in") return 96.0;
    // No font is known here, so both font-relative units take a fixed 16 pixels.
    if (unit == "em" || unit == "ex") return 16.0;
    return std::nullopt;
}

// A number at the front of s; advances s past it.
std::optional<double> TakeNumber(std::string_view& s) {
    s = Trim(s);
    // std::from_chars does not accept a leading plus sign, so it is dropped first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0.0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan", which the finite check turns away. Empty text fails
    // with an error code.
    if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    s.remove_prefix(size_t(end - s.data()));
    return v;
}

// An absolute length in pixels; nothing when absent or relative.
std::optional<double> Length(std::string_view text) {
    auto number = TakeNumber(text);
    if (!number) return std::nullopt;
    auto scale = UnitScale(Trim(text));
    if (!scale) return std::nullopt;
    return std::fabs(*number) * *scale;
}

// The viewBox's width and height.
std::optional<SvgSize> ViewBox(std::string_view text) {
    // Four numbers, split by blanks, a comma or both: "0 0 200 100" and "0,0,200,100" both give
    // 200 by 100. The first two are read only to get past them.
    double v[4];
    for (double& x : v) {
        auto n = TakeNumber(text);
        if (!n) return std::nullopt;
        x = *n;
        text = Trim(text);
        if (!text.empty() && text.front() == ',') text.remove_prefix(1);
    }
    return SvgSize{std::fabs(v[2]), std::fabs(v[3])};
}

struct ParseState {
    XML_Parser parser;
    RootAttributes root;
};

void OnRoot(void* user, const XML_Char* name, const XML_Char** attrs) {
    auto* state = static_cast<ParseState*>(user);
    // Expat calls this for each start tag; the first one is the root, and later ones must not
    // overwrite it.
    if (state->root.seen) return;
    state->root.seen = true;
    state->root.name = name;
    // The attributes come as name and value pointers in turn, ended by a null. Their text lives
    // only as long as the callback, so it is copied into strings.
    for (const XML_Char** a = attrs; a[0] && a[1]; a += 2) {
        const std::string_view key(a[0]);
        if (key == "width") state->root.width = a[1];
        else if (key == "height") state->root.height = a[1];
        else if (key == "viewBox") state->root.viewBox = a[1];
    }
}

bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// Returning nullopt_t lets a caller report and leave in one return statement, whatever its
// optional holds.
std::nullopt_t Refuse(std::string* error, std::string reason) {
    Fail(error, std::move(reason));
    return std::nullopt;
}

bool IsSvgName(std::string_view name) {
    // The parser is created without namespace handling, so a prefix stays in the name and "s:svg"
    // has to match too. The length test demands at least one character before the colon.
    return name == "svg" || (name.size() > 4 && name.substr(name.size() - 4) == ":svg");
}

}  // namespace

std::optional<SvgSize> ReadSvgSize(std::span<const std::uint8_t> bytes, std::string* error) {
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser) return Refuse(error, "out of memory");
    ParseState state{parser.get(), {}};
    XML_SetUserData(parser.get(), &state);
    XML_SetStartElementHandler(parser.get(), &OnRoot);
    const auto status = XML_Parse(parser.get(), reinterpret_cast<const char*>(bytes.data()), int(bytes.size()), XML_TRUE);
    // The whole document must parse: a cut one would be drawn half.
    if (!state.root.seen || status != XML_STATUS_OK) {
        if (status != XML_STATUS_OK)
            Fail(error, std::string("not a well-formed SVG: ") + XML_ErrorString(XML_GetErrorCode(parser.get())) +
                            " at line " + std::to_string(XML_GetCurrentLineNumber(parser.get())));
        else
            Fail(error, "no root element");
        return std::nullopt;
    }
    if (!IsSvgName(state.root.name)) return Refuse(error, "root element is <" + state.root.name + ">, not <svg>");
    auto width = Length(state.root.width);
    auto height = Length(state.root.height);
    if (auto box = ViewBox(state.root.viewBox); box && box->width > 0 && box->height > 0) {
        if (!width && !height) return SvgSize{box->width, box->height};
        // With both sizes absent the function has already returned, so the other one exists here.
        // A width of 300 with a 200 by 100 viewBox gives a height of 150.
        if (!width) width = *height * box->width / box->height;
        if (!height) height = *width * box->height / box->width;
    }
    if (!width || !height) return Refuse(error, "the SVG declares no size");
    return SvgSize{*width, *height};
}

}  // namespace nf
