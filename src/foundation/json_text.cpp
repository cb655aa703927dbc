#include "foundation/json_text.hpp"

#include "engine/core/log.hpp"

namespace nf {

std::optional<JsonNode> ParseJsonText(std::string_view text, std::string_view what) {
    try {
        return JsonNode::parse(text.begin(), text.end());
    } catch (const JsonNode::exception& e) {
        Debug::LogError(std::string(what) + ": stored text is not valid JSON (" + e.what() + ")");
        return std::nullopt;
    }
}

std::string DumpJsonText(const JsonNode& node) {
    return node.dump(-1, ' ', false, JsonNode::error_handler_t::replace);
}

std::string DumpJsonText(const OrderedJsonNode& node) {
    return node.dump(-1, ' ', false, OrderedJsonNode::error_handler_t::replace);
}

}  // namespace nf
