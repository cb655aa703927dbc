#pragma once
// The dialogue box's text reader: a text asset (plain lines or the JSON form) into speech
// lines, and one line into its speaker, text and expression.
//
//   ":rival:Hello there:smile\n:hero:Hi!"   or   {"dialogue":[{"portrait":"rival","text":"Hello there","expression":"smile"}]}
//
// A JSON text that cannot be read, or whose entries lack fields, gives an error naming the
// place and no lines (a missing field reads as empty in an entry that is otherwise good).
#include <string>
#include <string_view>
#include <vector>

namespace nf::dialog_text {

// Lines shorter than this are skipped.
inline constexpr size_t kMinLineLength = 4;
// Seconds to type one character of a line.
inline constexpr float kSecondsPerCharacter = 0.05f;
// The speaker of the player's side; every other speaker is the opponent's side.
inline constexpr std::string_view kPlayerSpeaker = "hero";

struct ReadResult {
    std::vector<std::string> lines;
    std::string error;  // empty when read
};

// The JSON form becomes ":portrait:text:expression" lines joined by line feeds; the text is
// then split at line feeds (a trailing carriage return is dropped from each line).
ReadResult ReadLines(std::string_view asset);

struct SpeechLine {
    std::string speaker, text, expression;
    bool playerSide = false;
};

// The line without its lead-in character, split at ':' (a ':' inside the text ends it).
SpeechLine ParseLine(std::string_view line);

// Seconds to type the text: its characters (UTF-8 code points) x kSecondsPerCharacter.
float TypingSeconds(std::string_view text);

}  // namespace nf::dialog_text
