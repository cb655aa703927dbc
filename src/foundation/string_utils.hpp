#pragma once
// Text helpers: score text with thousands separators, the e-mail form check and the
// removal of Vietnamese diacritics for search.
#include <cstddef>
#include <string>
#include <string_view>

namespace nf {

class StringUtils {
public:
    // "{0:#,###0}": rounded half away from zero, digits grouped by three with ",".
    static std::string getNumberDot(double value);

    // Whole text is local-part "@" domain (letters compared without case), optionally
    // followed by one line feed. A linear scan; texts longer than kMaxEmailLength fail.
    static bool EmailValidate(std::string_view text);
    static constexpr size_t kMaxEmailLength = 320;
    // The pattern check alone, without the length cap (linear in the text's length).
    static bool MatchesEmailPattern(std::string_view text);

    // Every precomposed Vietnamese accented letter (lower and upper case) replaced by its
    // plain letter in the same case; everything else unchanged.
    static std::string ConvertStringToUnUnicode(std::string_view text);
};

}  // namespace nf
