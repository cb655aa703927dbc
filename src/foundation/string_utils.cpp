/*
 * Formats numbers for display, checks the form of e-mail addresses and strips Vietnamese accents.
 * The functions keep no state apart from the accent table, which is built once on first use and
 * only read afterwards. EmailValidate adds a length cap in front of MatchesEmailPattern, and
 * ConvertStringToUnUnicode shares its UTF-8 decoder with the code that fills the table.
 */
#include "foundation/string_utils.hpp"

#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace nf {

std::string StringUtils::getNumberDot(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    double rounded = std::round(value);  // halves away from zero
    // A value such as -0.4 rounds to -0.0, which is not below zero, so it prints as "0" without a
    // sign.
    bool negative = rounded < 0;
    // The largest double has 309 digits before the point, so 400 bytes always hold the text.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(rounded));
    std::string digits = buf;
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: "1234568" has 7, so
        // commas precede indexes 1 and 4, giving "1,234,568".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    if (negative && digits != "0") out.insert(out.begin(), '-');
    return out;
}

namespace {

// Plain ASCII ranges, independent of the locale; bytes of non-ASCII letters fail.
bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool IsAtomChar(char c) {
    if (IsAlnum(c)) return true;
    switch (c) {
        case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+': case '/':
        case '=': case '?': case '^': case '_': case '{': case '|': case '}': case '~': case '-':
        case '`':
            return true;
        default:
            return false;
    }
}

}  // namespace

bool StringUtils::EmailValidate(std::string_view text) {
    std::string_view body = text;
    if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
    if (body.size() > kMaxEmailLength) return false;
    // Passes text, not body: the pattern check strips one line feed itself, so giving it body
    // would let two through.
    return MatchesEmailPattern(text);
}

bool StringUtils::MatchesEmailPattern(std::string_view text) {
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (text.empty()) return false;

    // Splits at the first "@"; a second one lands in the domain and fails the label check.
    size_t at = text.find('@');
    if (at == std::string_view::npos) return false;
    std::string_view local = text.substr(0, at);
    std::string_view domain = text.substr(at + 1);

    // Local part: atoms joined by single dots.
    if (local.empty() || local.front() == '.' || local.back() == '.') return false;
    char prev = '\0';
    for (char c : local) {
        if (c == '.') {
            if (prev == '.') return false;
        } else if (!IsAtomChar(c)) {
            return false;
        }
        prev = c;
    }

    // Domain: two or more labels joined by dots; a label is letters, digits and inner hyphens.
    if (domain.empty()) return false;
    size_t labels = 0;
    size_t start = 0;
    // The <= matters: after "a.com." start equals the size, and the empty last label is rejected.
    // With < the trailing dot would pass.
    while (start <= domain.size()) {
        size_t dot = domain.find('.', start);
        if (dot == std::string_view::npos) dot = domain.size();
        std::string_view label = domain.substr(start, dot - start);
        if (label.empty() || !IsAlnum(label.front()) || !IsAlnum(label.back())) return false;
        for (char c : label)
            if (!IsAlnum(c) && c != '-') return false;
        ++labels;
        start = dot + 1;
    }
    // A single label, as in "user@localhost", is not enough.
    return labels >= 2;
}

namespace {

// The accented lower-case letters of each plain letter, in table order.
struct Group {
    char plain;
    const char* accented;  // UTF-8
};
// Entries must be precomposed lower-case letters in valid UTF-8 whose capitals follow the rule in
// UpperOf.
const Group kGroups[] = {
    {'a', "áàảãạâấầẩẫậăắằẳẵặ"},
    {'d', "đ"},
    {'e', "éèẻẽẹêếềểễệ"},
    {'i', "íìỉĩị"},
    {'o', "óòỏõọôốồổỗộơớờởỡợ"},
    {'u', "úùủũụưứừửữự"},
    {'y', "ýỳỷỹỵ"},
};

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when malformed.
size_t Decode(std::string_view s, size_t i, char32_t& cp) {
    // A stray continuation byte, a cut-off sequence or a wrong following byte gives 0, and cp may
    // then hold a partial value. For E1 BA A1 the lead gives 1, then 0x7A, then 0x1EA1.
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    return len;
}

// Upper case of the table's lower-case letters: Latin-1 letters sit 0x20 below, the
// others (Latin Extended and the Vietnamese block) one below.
char32_t UpperOf(char32_t lower) { return lower < 0x100 ? lower - 0x20 : lower - 1; }

const std::unordered_map<char32_t, char>& Table() {
    static const std::unordered_map<char32_t, char> table = [] {
        std::unordered_map<char32_t, char> t;
        for (const Group& g : kGroups) {
            std::string_view s = g.accented;
            for (size_t i = 0; i < s.size();) {
                char32_t cp = 0;
                // The length is not checked here: a malformed table entry would give 0 and this
                // loop would never end.
                size_t len = Decode(s, i, cp);
                t[cp] = g.plain;
                // For example U+00E1 also enters U+00C1, and U+1EA1 enters U+1EA0, both mapped to
                // 'A'.
                t[UpperOf(cp)] = static_cast<char>(g.plain - 'a' + 'A');
                i += len;
            }
        }
        return t;
    }();
    return table;
}

}  // namespace

std::string StringUtils::ConvertStringToUnUnicode(std::string_view text) {
    const auto& table = Table();
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        size_t len = Decode(text, i, cp);
        if (len == 0) {
            // Copies one bad byte and moves on by one, so the scan always advances and picks up
            // again at the next valid sequence.
            out += text[i++];
            continue;
        }
        // ASCII skips the lookup, since the table holds only multi-byte letters. A letter written
        // as a base plus combining marks is not in it either and passes through unchanged.
        if (len > 1) {
            auto it = table.find(cp);
            if (it != table.end()) {
                out += it->second;
                i += len;
                continue;
            }
        }
        out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace nf
