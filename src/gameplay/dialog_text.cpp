/*
 * Turns a dialogue asset into colon-separated lines, and one such line into its parts. ReadLines
 * picks the form by the first character and rewrites JSON into the plain form, so both kinds share
 * SplitLines and ParseLine. Trouble in the JSON is returned in the error field, with no lines.
 */
#include "gameplay/dialog_text.hpp"

#include "engine/json/json.hpp"

namespace nf::dialog_text {
namespace {

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The test includes the end position, so "a\n" gives "a" and an empty line, and empty text
    // gives one empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

ReadResult FromJson(std::string_view asset) {
    ReadResult out;
    auto parsed = json::JsonNode::Parse(asset);
    if (!parsed) {
        out.error = parsed.error;
        return out;
    }
    const json::JsonNode entries = parsed.node["dialogue"];
    if (!entries.IsArray()) {
        out.error = "\"dialogue\" is not an array";
        return out;
    }
    std::string joined;
    size_t index = 0;
    for (const json::JsonNode& e : entries.Elements()) {
        if (!e.IsObject()) {
            out.error = "dialogue entry " + std::to_string(index) + " is not an object";
            return out;
        }
        if (index++ > 0) joined += '\n';
        joined += ":" + e["portrait"].AsString() + ":" + e["text"].AsString() + ":" + e["expression"].AsString();
    }
    // Lines are set only after each entry has passed, so one bad entry leaves the list empty.
    out.lines = SplitLines(joined);
    return out;
}

}  // namespace

ReadResult ReadLines(std::string_view asset) {
    if (!asset.empty() && asset.front() == '{') return FromJson(asset);
    return ReadResult{SplitLines(asset), {}};
}

SpeechLine ParseLine(std::string_view line) {
    SpeechLine out;
    if (line.empty()) return out;
    std::string_view rest = line.substr(1);
    std::string* parts[] = {&out.speaker, &out.text, &out.expression};
    for (std::string* part : parts) {
        const size_t colon = rest.find(':');
        *part = std::string(rest.substr(0, colon));
        // Parts that are not there stay empty: ":hero" sets just the speaker. Text after a third
        // separator is dropped.
        if (colon == std::string_view::npos) break;
        rest = rest.substr(colon + 1);
    }
    out.playerSide = out.speaker == kPlayerSpeaker;
    return out;
}

float TypingSeconds(std::string_view text) {
    size_t chars = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;
    // "Hi!" takes 3 x 0.05 = 0.15 s.
    return static_cast<float>(chars) * kSecondsPerCharacter;
}

}  // namespace nf::dialog_text
