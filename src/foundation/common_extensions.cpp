#include "foundation/common_extensions.hpp"

#include <cstdio>

#include "engine/core/log.hpp"

namespace nf {

std::string CommonExtensions::ToJsonText(const IJsonRecord& record) { return DumpJsonText(record.ToJson()); }

std::optional<std::string> CommonExtensions::ToOrdinal(int n) {
    if (n <= 0) {
        Debug::LogError("number " + std::to_string(n) + " is invalid order");
        return std::nullopt;
    }
    static const char* const suffixes[] = {"st", "nd", "rd"};
    return std::to_string(n) + (n <= 3 ? suffixes[n - 1] : "th");
}

bool CommonExtensions::CompareByOperator(CompareMode mode, int a, int b) {
    switch (mode) {
        case CompareMode::MORE_THAN: return a > b;
        case CompareMode::LESS_THAN: return a < b;
        default: return a == b;
    }
}

bool CommonExtensions::CompareByOperator(CompareMode mode, float a, float b) {
    switch (mode) {
        case CompareMode::MORE_THAN: return a > b;
        case CompareMode::LESS_THAN: return a < b;
        default: return a == b;
    }
}

std::string CommonExtensions::FormatCompareOperator(CompareMode mode, std::string_view colour) {
    std::string sign = mode == CompareMode::LESS_THAN ? "<" : mode == CompareMode::MORE_THAN ? ">" : "=";
    if (colour.empty()) return sign;
    return "<color=" + std::string(colour) + ">" + sign + "</color>";
}

std::string CommonExtensions::ToDateTimeText(const std::tm& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, t.tm_hour,
                  t.tm_min);
    return buf;
}

std::optional<float> UiExtensions::FitHeightToSpriteAspect(float imageWidth, float spriteWidth, float spriteHeight) {
    if (!(spriteWidth > 0.0f) || !(spriteHeight > 0.0f)) return std::nullopt;
    return imageWidth * spriteHeight / spriteWidth;
}

}  // namespace nf
