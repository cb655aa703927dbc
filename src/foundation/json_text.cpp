/*
 * Parsing turns a failure into a log entry naming the text and an empty result, which callers must
 * test for; dumping writes one line, and the ordered node type keeps its keys in insertion order.
 */
#include "foundation/json_text.hpp"

#include "engine/core/log.hpp"
#include "engine/json/json.hpp"

namespace nf {

std::optional<JsonNode> ParseJsonText(std::string_view text, std::string_view what) {
    json::ParseFailure failure;
    auto node = json::ParseBounded<JsonNode>(text, failure);
    if (!node) Debug::LogError(std::string(what) + ": stored text is not valid JSON (" + failure.Message() + ")");
    return node;
}

std::string DumpJsonText(const JsonNode& node) {
    return node.dump(-1, ' ', false, JsonNode::error_handler_t::replace);
}

std::string DumpJsonText(const OrderedJsonNode& node) {
    return node.dump(-1, ' ', false, OrderedJsonNode::error_handler_t::replace);
}

}  // namespace nf
