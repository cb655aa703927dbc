#pragma once
// Rich-text tags in label texts: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, <b>, <i>,
// <size=N>, each closed by its own </color>, </b>, </i>, </size>. Tags nest. A tag without a
// partner (an opening tag never closed, a closing tag never opened) and anything that is not a
// well-formed tag (a bad colour, an unknown name) stays in the text as typed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/types.hpp"

namespace nf::render {

struct RichRun {
    std::string text;
    std::optional<Color> color;  // unset: the label's own colour
    bool bold = false;
    bool italic = false;
    int size = 0;                // 0: the label's own size

    bool operator==(const RichRun&) const = default;
};

// Splits text into runs of one style each; adjacent runs always differ in style.
std::vector<RichRun> ParseRichText(std::string_view text);

// The text a player sees: tags removed, unmatched or malformed ones kept.
std::string StripRichText(std::string_view text);

// "#RRGGBB", "#RRGGBBAA" or one of a few names (black, white, red, green, blue, yellow, cyan,
// magenta, orange, grey/gray, purple).
std::optional<Color> ParseColorValue(std::string_view value);

}  // namespace nf::render
