#pragma once
// Resource paths built from ids that come from preferences or servers (in-use characters,
// stages, week art). Only a safe file id (letters, digits, '-', '_', '.', not starting with
// '.') becomes part of a path; anything else is refused with a log naming the folder, and
// the caller falls back to its default.
#include <optional>
#include <string>
#include <string_view>

namespace nf {

inline constexpr const char* kCharacterFolder = "chars/";
inline constexpr const char* kStageFolder = "maps/";
inline constexpr const char* kWeekSelectFolder = "weekselect/";

// folder + id for a safe id (and a path the rooted joiner accepts), else none.
std::optional<std::string> ResourcePathForId(std::string_view folder, std::string_view id);

}  // namespace nf
