// Fuzz target: the dialogue box's text reader (plain and JSON forms) and the line splitter.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gameplay/dialog_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const auto read = nf::dialog_text::ReadLines(all);
    if (!read.error.empty() && !read.lines.empty()) __builtin_trap();
    for (const auto& line : read.lines) {
        const auto speech = nf::dialog_text::ParseLine(line);
        if (speech.speaker.size() + speech.text.size() + speech.expression.size() > line.size()) __builtin_trap();
        (void)nf::dialog_text::TypingSeconds(speech.text);
    }
    return 0;
}
