#pragma once
// The few places where the foundation stores keep JSON text go through here, so the
// parser can be swapped for the engine's lenient layer in one spot.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nf {

using JsonNode = nlohmann::json;
using OrderedJsonNode = nlohmann::ordered_json;

// Parses text; on a syntax error logs "<what>: stored text is not valid JSON (<reason>)"
// and returns nullopt. Never throws.
std::optional<JsonNode> ParseJsonText(std::string_view text, std::string_view what);

// Compact text of a node (no spaces), never throws (invalid UTF-8 is replaced).
std::string DumpJsonText(const JsonNode& node);
std::string DumpJsonText(const OrderedJsonNode& node);

}  // namespace nf
