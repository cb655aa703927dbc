#pragma once
// The size an SVG document will be rasterised at, read from its parsed root element (an
// XML parser, so comments, spacing around '=', quoting and character references cannot
// hide or fake a size).
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace nf {

struct SvgSize {
    double width = 0.0;   // pixels at 96 dpi
    double height = 0.0;
};

// The root <svg>'s width and height (absolute lengths), else the missing one from the
// viewBox, keeping its aspect. Nothing, with *error set, when the document does not parse
// whole (a cut file), the root is not <svg> or no size can be found.
std::optional<SvgSize> ReadSvgSize(std::span<const std::uint8_t> bytes, std::string* error);

}  // namespace nf
