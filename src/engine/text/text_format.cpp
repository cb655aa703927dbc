/*
 * Turns numbers, booleans and dates into text and back. FormatList splits a string into literal
 * text and {index,align:spec} items and passes the values to FormatValue, which tries a one-letter
 * standard format and then a custom digit pattern. Both draw on two digit sources: the shortest
 * digits that read back to the same value, and a fixed number of decimals rounded on a long
 * decimal expansion. The parsers trim blanks, demand that the whole text is used and answer
 * failure with nullopt. The date functions convert between text, calendar fields and seconds since
 * 1970.
 */
#include "engine/text/text_format.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/core/log.hpp"

namespace nf::text {
namespace {

// Compares characters directly, which keeps it independent of the C locale that std::isspace
// consults.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Moves the ends of the view and copies nothing, so the result lives as long as the text behind
// it. All-blank input gives an empty view.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// ---- digits ---------------------------------------------------------------------------

// Shortest round-trip digits and decimal exponent: value = 0.d1d2d3... * 10^(exp+1),
// i.e. d1 is the digit at 10^exp. `digits` holds no sign, no point.
struct Shortest {
    std::string digits;
    int exp = 0;
};

// Takes the digits out of the shortest scientific text: 1234.5 prints as 1.2345e+03, which gives
// digits 12345 and exp 3. The sign is dropped, so callers pass it on separately. The value must be
// finite, as inf and nan have no exponent to find.
template <class F>
Shortest shortestDigits(F v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    Shortest out;
    size_t e = s.find('e');
    std::string_view mant = s.substr(0, e);
    for (char c : mant)
        if (c != '.') out.digits.push_back(c);
    int exp = 0;
    // from_chars rejects a leading plus, so it is stepped over; a minus is left for it to read.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
    out.exp = exp;
    while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
    return out;
}

// Writes at least two exponent digits: 7 gives E+07, -5 gives E-05 and 120 gives E+120.
std::string expSuffix(int exp) {
    std::string s = exp < 0 ? "E-" : "E+";
    int a = std::abs(exp);
    if (a < 10) s.push_back('0');
    s += std::to_string(a);
    return s;
}

// Lays out shortest digits the way the game shows plain numbers.
std::string layoutShortest(bool negative, const Shortest& sd, int sciFrom) {
    std::string out = negative ? "-" : "";
    const std::string& d = sd.digits;
    // Zero leaves before the sign is used, so negative zero shows as 0.
    if (d == "0") return "0";
    // sciFrom is the exponent at which scientific notation starts. With 7, 1234567 (exp 6) stays
    // plain and 10000000 (exp 7) becomes 1E+07. At the small end 0.0001 (exp -4) stays plain and
    // 0.00001 becomes 1E-05.
    if (sd.exp >= sciFrom || sd.exp < -4) {
        out.push_back(d[0]);
        if (d.size() > 1) {
            out.push_back('.');
            out.append(d, 1, std::string::npos);
        }
        out += expSuffix(sd.exp);
        return out;
    }
    // 0.0012 has digits 12 and exp -3, so two zeros go between the point and the digits.
    if (sd.exp < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-sd.exp - 1), '0');
        out += d;
        return out;
    }
    // 1500 has digits 15 and exp 3: four integer places, the last two filled with zeros. 1234.5
    // has five digits for four places, so the point goes after the fourth.
    size_t intLen = static_cast<size_t>(sd.exp) + 1;
    if (d.size() <= intLen) {
        out += d;
        out.append(intLen - d.size(), '0');
    } else {
        out.append(d, 0, intLen);
        out.push_back('.');
        out.append(d, intLen, std::string::npos);
    }
    return out;
}

// Callers test std::isfinite first; a finite value would come out as an infinity.
std::string nonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// Exact decimal expansion of |v| rounded to `frac` decimals. Returns "int.frac" digits
// without sign ("0" style int part at least). halfEven picks the even neighbour on ties.
std::string fixedDigits(double v, int frac, bool halfEven = false) {
    // The value is printed with 25 more decimals than asked and rounded on that text, because
    // scaling by a power of ten would add an error of its own. 2.675 is stored as 2.67499999...,
    // so two decimals give 2.67.
    v = std::fabs(v);
    frac = std::clamp(frac, 0, 99);
    const int extra = 25;
    // 320 covers the 309 integer digits of the largest double and the point.
    std::vector<char> buf(static_cast<size_t>(frac + extra + 320));
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, frac + extra);
    std::string s(buf.data(), static_cast<size_t>(r.ptr - buf.data()));
    size_t dot = s.find('.');
    std::string intPart = s.substr(0, dot);
    std::string fracAll = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    fracAll.resize(static_cast<size_t>(frac + extra), '0');
    // Integer and fraction digits are joined without the point, so that a carry can run across it.
    std::string digits = intPart + fracAll.substr(0, static_cast<size_t>(frac));
    std::string_view rest(fracAll.data() + frac, static_cast<size_t>(extra));
    bool up = false;
    if (rest[0] > '5') {
        up = true;
    } else if (rest[0] == '5') {
        // A tie is a 5 followed by nothing but zeros. 0.125 to two decimals is one: it gives 0.13
        // by default and 0.12 with halfEven, as 2 is even.
        bool tie = rest.find_first_not_of('0', 1) == std::string_view::npos;
        if (!halfEven || !tie) up = true;
        else up = ((digits.back() - '0') % 2) == 1;
    }
    // Nines turn to zero and pass the carry to the left. 9.996 to two decimals starts as 999 and
    // ends as 000 with i below zero, so a 1 goes in front; 1000 is then split again into 10.00.
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0) {
            if (digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
                --i;
            } else {
                ++digits[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) digits.insert(digits.begin(), '1');
    }
    size_t intLen = digits.size() - static_cast<size_t>(frac);
    std::string out = intLen == 0 ? std::string(1, '0') : digits.substr(0, intLen);
    if (frac > 0) {
        out.push_back('.');
        out.append(digits, intLen, std::string::npos);
    }
    return out;
}

// Needs bare digits without sign or point, since it counts from the right end. In 1234567 six
// digits remain after the 1 and three after the 4, which gives 1,234,567.
std::string group3(std::string_view intDigits) {
    std::string out;
    size_t n = intDigits.size();
    for (size_t i = 0; i < n; ++i) {
        out.push_back(intDigits[i]);
        size_t left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
    return out;
}

bool allZero(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == '0' || c == '.' || c == ','; });
}

// The sign is decided after rounding: -0.001 with two decimals has the body 0.00 and stays
// unsigned.
std::string signed_(bool negative, std::string body) {
    if (negative && !allZero(body)) body.insert(body.begin(), '-');
    return body;
}

// ---- standard formats -----------------------------------------------------------------

double argAsDouble(const FormatArg& a) {
    // A double cannot hold every integer beyond 2^53; branches that need exact digits go through
    // absDecimal or std::to_string instead.
    switch (a.kind()) {
        case FormatArg::Kind::Int: return static_cast<double>(a.asInt());
        case FormatArg::Kind::UInt: return static_cast<double>(a.asUInt());
        case FormatArg::Kind::Float:
        case FormatArg::Kind::Double: return a.asDouble();
        case FormatArg::Kind::Bool: return a.asBool() ? 1 : 0;
        case FormatArg::Kind::Text: return 0;
    }
    return 0;
}

// Negating the smallest int64 would overflow, so one is added before the sign change and given
// back in unsigned arithmetic: -5 becomes -4, then 4, then 5.
std::string absDecimal(int64_t v) {
    return v < 0 ? std::to_string(static_cast<uint64_t>(-(v + 1)) + 1) : std::to_string(v);
}

bool isIntegral(const FormatArg& a) {
    return a.kind() == FormatArg::Kind::Int || a.kind() == FormatArg::Kind::UInt;
}

std::string defaultText(const FormatArg& a) {
    switch (a.kind()) {
        case FormatArg::Kind::Int: return std::to_string(a.asInt());
        case FormatArg::Kind::UInt: return std::to_string(a.asUInt());
        // Narrowed to float so that the digits are the shortest for a float: 0.1f gives 0.1, while
        // the same value as a double gives 0.10000000149011612.
        case FormatArg::Kind::Float: return ToText(static_cast<float>(a.asDouble()));
        case FormatArg::Kind::Double: return ToText(a.asDouble());
        case FormatArg::Kind::Bool: return a.asBool() ? "True" : "False";
        case FormatArg::Kind::Text: return std::string(a.asText());
    }
    return {};
}

// precision serves twice, as the number of digits kept and as the exponent where scientific
// notation starts. 1234.5 with 3 digits prints as 1.23e+03 and reads back as 1230 with exp 3, so
// the result is 1.23E+03. Zero or less asks for the shortest digits.
std::string significant(double v, int precision, bool isFloat) {
    if (precision <= 0) return isFloat ? ToText(static_cast<float>(v)) : ToText(v);
    if (v == 0) return "0";
    // Round to `precision` significant digits through scientific to_chars (exact rounding).
    char buf[128];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision - 1);
    double rounded = 0;
    std::from_chars(buf, r.ptr, rounded);
    Shortest sd = shortestDigits(rounded);
    return layoutShortest(v < 0, sd, precision);
}

// True means that out is filled; false hands the spec to customFormat. A spec of at most three
// characters keeps the precision at 99 or below, and a negative precision selects the default of
// the letter.
bool standardFormat(const FormatArg& a, std::string_view spec, std::string& out) {
    if (spec.empty() || spec.size() > 3) return false;
    char letter = spec[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return false;
    int precision = -1;
    if (spec.size() > 1) {
        int p = 0;
        auto r = std::from_chars(spec.data() + 1, spec.data() + spec.size(), p);
        // Characters left over after the number, as in F2x, make the spec a custom pattern.
        if (r.ec != std::errc() || r.ptr != spec.data() + spec.size()) return false;
        precision = p;
    }
    const double v = argAsDouble(a);
    const bool isFloat = a.kind() == FormatArg::Kind::Float;
    // Handled before the letters because the digit code below needs finite input.
    if (!isIntegral(a) && !std::isfinite(v) && a.kind() != FormatArg::Kind::Text) {
        out = nonFinite(v);
        return true;
    }
    switch (letter) {
        case 'F': case 'f': {
            int p = precision < 0 ? 2 : precision;
            // The digits come from the integer itself, so large values stay exact, and the
            // decimals can only be zeros.
            if (a.kind() == FormatArg::Kind::Int) {
                std::string s = absDecimal(a.asInt());
                if (p > 0) {
                    s.push_back('.');
                    s.append(static_cast<size_t>(p), '0');
                }
                out = signed_(a.asInt() < 0, s);
            } else {
                out = signed_(std::signbit(v), fixedDigits(v, p));
            }
            return true;
        }
        case 'N': case 'n': {
            int p = precision < 0 ? 2 : precision;
            std::string s = fixedDigits(v, p);
            // Just the part before the point is grouped: 1234.5 becomes 1234.50 and then 1,234.50.
            size_t dot = s.find('.');
            std::string g = group3(std::string_view(s).substr(0, dot));
            if (dot != std::string::npos) g += s.substr(dot);
            out = signed_(std::signbit(v), g);
            return true;
        }
        case 'D': case 'd': {
            int p = precision < 0 ? 1 : precision;
            bool neg = false;
            std::string s;
            if (a.kind() == FormatArg::Kind::Int) {
                neg = a.asInt() < 0;
                s = absDecimal(a.asInt());
            } else if (a.kind() == FormatArg::Kind::UInt) {
                s = std::to_string(a.asUInt());
            } else {
                neg = std::signbit(v);
                s = fixedDigits(v, 0);
            }
            // The width counts digits without the sign: -5 with D3 gives -005.
            if (static_cast<int>(s.size()) < p) s.insert(0, static_cast<size_t>(p) - s.size(), '0');
            out = signed_(neg, s);
            return true;
        }
        case 'G': case 'g': case 'R': case 'r': {
            if (isIntegral(a)) { out = defaultText(a); return true; }
            // R passes precision 0 and so gets round-trip digits whatever number follows the
            // letter.
            out = significant(v, (letter == 'R' || letter == 'r') ? 0 : precision, isFloat);
            if (letter == 'g') for (char& c : out) if (c == 'E') c = 'e';
            return true;
        }
        case 'P': case 'p': {
            int p = precision < 0 ? 2 : precision;
            // 0.256 with P1 gives 25.6 %, with a space before the percent sign.
            out = signed_(std::signbit(v), fixedDigits(v * 100.0, p)) + " %";
            return true;
        }
        case 'X': case 'x': {
            if (!isIntegral(a)) return false;
            uint64_t u = a.kind() == FormatArg::Kind::Int ? static_cast<uint64_t>(a.asInt()) : a.asUInt();
            // Signed arguments are read as int64, where a negative number has sixteen hex digits.
            // Within the int32 range the value is cut to 32 bits, so -1 gives FFFFFFFF; smaller
            // numbers keep the 64-bit form.
            if (a.kind() == FormatArg::Kind::Int && a.asInt() >= std::numeric_limits<int32_t>::min() &&
                a.asInt() <= std::numeric_limits<int32_t>::max())
                u &= 0xffffffffu;
            char buf[32];
            auto r = std::to_chars(buf, buf + sizeof buf, u, 16);
            std::string s(buf, r.ptr);
            if (letter == 'X') for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            int p = precision < 0 ? 0 : precision;
            if (static_cast<int>(s.size()) < p) s.insert(0, static_cast<size_t>(p) - s.size(), '0');
            out = s;
            return true;
        }
        default: return false;
    }
}

// ---- custom formats -------------------------------------------------------------------

struct Token {
    // One piece of a parsed pattern. text is filled for literals and stays empty for digit places
    // and the point.
    enum Type { Literal, IntPlace, FracPlace, Point } type;
    char place = 0;  // '0' or '#'
    std::string text;
};

std::string customFormat(const FormatArg& a, std::string_view spec) {
    // Only the first section.
    {
        // Cuts at the first semicolon that is neither quoted nor escaped. Later sections are
        // dropped, so a negative number uses the first one with a minus in front.
        bool q1 = false, q2 = false;
        for (size_t i = 0; i < spec.size(); ++i) {
            char c = spec[i];
            if (c == '\\' && !q1 && !q2) { ++i; continue; }
            if (c == '\'' && !q2) q1 = !q1;
            else if (c == '"' && !q1) q2 = !q2;
            else if (c == ';' && !q1 && !q2) { spec = spec.substr(0, i); break; }
        }
    }
    std::vector<Token> tokens;
    bool seenPoint = false, grouping = false;
    int percent = 0;
    int pendingCommas = 0;  // commas after the last integer place
    int scaleCommas = 0;
    int intPlaces = 0, fracPlaces = 0, fracMin = 0;
    int firstZeroInt = -1;  // index among int places of the first '0'
    for (size_t i = 0; i < spec.size(); ++i) {
        char c = spec[i];
        if (c == '0' || c == '#') {
            if (!seenPoint) {
                // A comma gets its meaning from what follows. Between integer places it asks for
                // grouping, as in #,##0. Right before the point or the end it divides by 1000, so
                // 0,, shows 12345678 as 12.
                if (pendingCommas > 0 && intPlaces > 0) grouping = true;
                pendingCommas = 0;
                if (c == '0' && firstZeroInt < 0) firstZeroInt = intPlaces;
                tokens.push_back({Token::IntPlace, c, {}});
                ++intPlaces;
            } else {
                tokens.push_back({Token::FracPlace, c, {}});
                ++fracPlaces;
                // The position of the last 0 is the least number of decimals shown: in 0.0## it is
                // 1, so 2 shows as 2.0 and 1.25 as 1.25.
                if (c == '0') fracMin = fracPlaces;
            }
        } else if (c == '.') {
            if (!seenPoint) {
                seenPoint = true;
                scaleCommas = pendingCommas;
                pendingCommas = 0;
                tokens.push_back({Token::Point, 0, {}});
            }
        } else if (c == ',') {
            if (!seenPoint) ++pendingCommas;
        } else if (c == '%') {
            // The sign is shown and also multiplies by 100, so 0.25 in 0% gives 25%.
            ++percent;
            tokens.push_back({Token::Literal, 0, "%"});
        } else if (c == '\\') {
            // The escaped character becomes literal text even if it is a 0 or #; a backslash at
            // the very end is dropped.
            if (i + 1 < spec.size()) tokens.push_back({Token::Literal, 0, std::string(1, spec[++i])});
        } else if (c == '\'' || c == '"') {
            size_t end = spec.find(c, i + 1);
            // A quote without a partner runs to the end of the pattern.
            if (end == std::string_view::npos) end = spec.size();
            tokens.push_back({Token::Literal, 0, std::string(spec.substr(i + 1, end - i - 1))});
            i = end;
        } else {
            tokens.push_back({Token::Literal, 0, std::string(1, c)});
        }
    }
    if (!seenPoint) scaleCommas = pendingCommas;
    if (intPlaces == 0 && fracPlaces == 0) {
        // No digit places at all: the format is pure text.
        std::string out;
        for (auto& t : tokens) out += t.text;
        return out;
    }

    double v = argAsDouble(a);
    if (!std::isfinite(v)) return nonFinite(v);
    const bool negative = std::signbit(v);
    for (int i = 0; i < percent; ++i) v *= 100.0;
    for (int i = 0; i < scaleCommas; ++i) v /= 1000.0;

    std::string digits;
    // An unscaled integer keeps its exact digits. A percent sign or a scaling comma goes through
    // the double, since dividing can leave a fraction.
    if (isIntegral(a) && percent == 0 && scaleCommas == 0) {
        if (a.kind() == FormatArg::Kind::Int)
            digits = absDecimal(a.asInt());
        else
            digits = std::to_string(a.asUInt());
        if (fracPlaces > 0) {
            digits.push_back('.');
            digits.append(static_cast<size_t>(fracPlaces), '0');
        }
    } else {
        digits = fixedDigits(v, fracPlaces);
    }
    size_t dot = digits.find('.');
    std::string intDigits = digits.substr(0, dot);
    std::string fracDigits = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
    // Trim optional trailing fraction digits.
    while (static_cast<int>(fracDigits.size()) > fracMin && !fracDigits.empty() && fracDigits.back() == '0')
        fracDigits.pop_back();
    // Places from the first 0 onward must be filled. #00# has four places with the first 0 at
    // index 1, so at least three digits are needed and 7 becomes 007.
    const int minInt = firstZeroInt < 0 ? 0 : intPlaces - firstZeroInt;
    // A lone zero counts as no digits, so #.## shows 0.5 as .5 and # shows nothing for 0. The
    // padding below brings the zero back when the pattern has a 0 there.
    if (intDigits == "0") intDigits.clear();
    if (static_cast<int>(intDigits.size()) < minInt)
        intDigits.insert(0, static_cast<size_t>(minInt) - intDigits.size(), '0');

    std::string out;
    int intIndex = 0, fracIndex = 0;
    const int L = static_cast<int>(intDigits.size());
    for (const auto& t : tokens) {
        switch (t.type) {
            case Token::Literal: out += t.text; break;
            case Token::IntPlace: {
                if (grouping) {
                    // The first place writes the whole grouped number and the later ones write
                    // nothing, so literals between the places end up after it.
                    if (intIndex == 0) out += group3(intDigits);
                } else if (intIndex == 0) {
                    // The first place takes every digit that does not fit the places.
                    int lead = L - intPlaces + 1;
                    // 12345 in 000 has L 5 and lead 3: this place writes 123, and the other two
                    // write 4 and 5.
                    if (lead > 0) out.append(intDigits, 0, static_cast<size_t>(lead));
                } else {
                    int di = L - (intPlaces - intIndex);
                    // di is negative while the number is shorter than the places left; such a
                    // place writes nothing.
                    if (di >= 0 && di < L) out.push_back(intDigits[static_cast<size_t>(di)]);
                }
                ++intIndex;
                break;
            }
            case Token::Point:
                // No decimals, no point: 3 in 0.## gives 3.
                if (!fracDigits.empty()) out.push_back('.');
                break;
            case Token::FracPlace:
                if (fracIndex < static_cast<int>(fracDigits.size())) out.push_back(fracDigits[static_cast<size_t>(fracIndex)]);
                ++fracIndex;
                break;
        }
    }
    // Tests the digits and not out, as literals may hold digits too. -0.4 in 0 rounds to 0 and
    // gets no minus. The minus goes before any literal, so -5 in $0 gives -$5.
    bool nonZero = std::any_of(intDigits.begin(), intDigits.end(), [](char c) { return c > '0'; }) ||
                   std::any_of(fracDigits.begin(), fracDigits.end(), [](char c) { return c > '0'; });
    if (negative && nonZero) out.insert(out.begin(), '-');
    return out;
}

// ---- parsing --------------------------------------------------------------------------

template <class T>
std::optional<T> parseInteger(std::string_view text) {
    // from_chars accepts no leading plus, so it is removed first; the flag then keeps +-5 from
    // being read as -5. Leftover characters and values outside the range of T give nullopt: 12px
    // fails, and so does 3000000000 as int.
    std::string_view s = trim(text);
    bool plus = false;
    if (!s.empty() && s.front() == '+') { s.remove_prefix(1); plus = true; }
    if (s.empty() || (plus && s.front() == '-')) return std::nullopt;
    T v{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

template <class T>
std::optional<T> parseFloating(std::string_view text) {
    std::string_view s = trim(text);
    bool plus = false;
    if (!s.empty() && s.front() == '+') { s.remove_prefix(1); plus = true; }
    if (s.empty() || (plus && s.front() == '-')) return std::nullopt;
    // Only digits, one point, an exponent: no "inf", "nan" or hex forms.
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+')) return std::nullopt;
    }
    T v{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // 1e999 passes the character test but is out of range, and 1.2.3 leaves text unread; both are
    // refused here.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before. For 1970-01-01 y is 1969, era 4, yoe 369, doy 306 and doe 135080. 4 *
    // 146097 + 135080 is 719468, so the result is 0.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years, so yoe stays within 0 to
    // 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The month index runs from 0 for March to 11 for February. The formula gives 0, 31 and 61 as
    // the days before March, April and May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// m has to be 1 to 12, as it indexes the table. A century is a leap year just when 400 divides it:
// February has 29 days in 2000 and 28 in 1900.
int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return days[m - 1];
}

// width is a minimum; a longer number keeps its digits.
std::string pad(int v, int width) {
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
    return s;
}

// Reads exactly `n` digits (n > 0) or 1..max digits (n == 0).
bool readNum(std::string_view& s, int minDigits, int maxDigits, int& out) {
    // Stops at maxDigits and leaves further digits in s. The callers ask for 9 at most, which fits
    // an int. After a failure s has already lost the digits read while out is unchanged, so
    // callers give up at once.
    int count = 0, v = 0;
    while (count < maxDigits && !s.empty() && s.front() >= '0' && s.front() <= '9') {
        v = v * 10 + (s.front() - '0');
        s.remove_prefix(1);
        ++count;
    }
    if (count < minDigits) return false;
    out = v;
    return true;
}

// Removes the character just when it matches, which lets ParseDate chain it with readNum.
bool expect(std::string_view& s, char c) {
    if (s.empty() || s.front() != c) return false;
    s.remove_prefix(1);
    return true;
}

}  // namespace

// ---- public ---------------------------------------------------------------------------

std::string ToText(float v) {
    if (!std::isfinite(v)) return nonFinite(v);
    // Scientific notation starts at exponent 7 here and at 15 for double, near the number of
    // decimal digits the type can hold: 12345678.0f gives 1.2345678E+07.
    return layoutShortest(std::signbit(v) && v != 0, shortestDigits(v), 7);
}

std::string ToText(double v) {
    if (!std::isfinite(v)) return nonFinite(v);
    return layoutShortest(std::signbit(v) && v != 0, shortestDigits(v), 15);
}

std::string ToText(bool v) { return v ? "True" : "False"; }

std::string ToText(int64_t v) { return std::to_string(v); }

std::string FormatValue(const FormatArg& value, std::string_view spec) {
    // Text and booleans leave here whatever the spec, so the two formatters below see numbers
    // alone.
    if (spec.empty() || value.kind() == FormatArg::Kind::Text || value.kind() == FormatArg::Kind::Bool)
        return defaultText(value);
    std::string out;
    if (standardFormat(value, spec, out)) return out;
    return customFormat(value, spec);
}

// Errors stay local: a bad item is logged and copied out as written, and the rest is still
// formatted. Doubled braces stand for single ones, and a lone closing brace is kept.
std::string FormatList(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    const FormatArg* argv = args.begin();
    const size_t argc = args.size();
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') ++i;
            out.push_back('}');
            ++i;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // The item ends at the first closing brace, so a spec cannot contain one.
        size_t close = format.find('}', i);
        std::string_view item = close == std::string_view::npos ? format.substr(i) : format.substr(i + 1, close - i - 1);
        // Also moves i past the item, so the caller has nothing left to do but continue the loop.
        auto bad = [&](const char* why) {
            Debug::LogError(std::string("Text format: ") + why + " in \"" + std::string(format) + "\"");
            size_t end = close == std::string_view::npos ? format.size() : close + 1;
            out.append(format.substr(i, end - i));
            i = end;
        };
        if (close == std::string_view::npos) { bad("unclosed item"); continue; }
        std::string_view spec;
        // The colon is cut first so that commas in the spec are not taken for the alignment.
        // {0,8:#,##0} gives align 8 and spec #,##0, and 1234 comes out as 1,234 with three spaces
        // in front.
        size_t colon = item.find(':');
        if (colon != std::string_view::npos) { spec = item.substr(colon + 1); item = item.substr(0, colon); }
        int align = 0;
        size_t comma = item.find(',');
        if (comma != std::string_view::npos) {
            auto a = ParseInt(item.substr(comma + 1));
            // The bound limits how many spaces one item can add.
            if (!a || std::abs(*a) > 1000) { bad("bad alignment"); continue; }
            align = *a;
            item = item.substr(0, comma);
        }
        auto index = ParseInt(item);
        if (!index || *index < 0 || static_cast<size_t>(*index) >= argc) { bad("argument index out of range"); continue; }
        std::string text = FormatValue(argv[*index], spec);
        // A positive width pads on the left and a negative one on the right, counted in bytes.
        // Longer text is not cut.
        if (align > 0 && static_cast<int>(text.size()) < align) text.insert(0, static_cast<size_t>(align) - text.size(), ' ');
        if (align < 0 && static_cast<int>(text.size()) < -align) text.append(static_cast<size_t>(-align) - text.size(), ' ');
        out += text;
        i = close + 1;
    }
    return out;
}

// The final 0 makes zero show as 0, and the comma between places turns on grouping. There are no
// decimal places, so 1234.5 rounds to 1,235.
std::string GroupThousands(double v) { return FormatValue(FormatArg(v), "#,###0"); }

double RoundHalfAwayFromZero(double v, int digits) {
    if (!std::isfinite(v)) return v;
    digits = std::clamp(digits, 0, 15);
    double p = std::pow(10.0, digits);
    double scaled = v * p;
    // From 1e16 up a double has no fraction left to round, so v goes back unchanged. This also
    // covers a product that overflowed to infinity.
    if (std::fabs(scaled) >= 1e16) return v;
    return std::round(scaled) / p;
}

double RoundHalfEven(double v, int digits) {
    if (!std::isfinite(v)) return v;
    digits = std::clamp(digits, 0, 15);
    double p = std::pow(10.0, digits);
    double scaled = v * p;
    if (std::fabs(scaled) >= 1e16) return v;
    double f = std::floor(scaled);
    double diff = scaled - f;
    // Ties go to the even neighbour: 2.5 has f 2 and gives 2, 3.5 has f 3 and gives 4. floor goes
    // down for negatives too, so -2.5 has f -3 and diff 0.5 and gives -2.
    double r = diff > 0.5 ? f + 1 : diff < 0.5 ? f : (std::fmod(f, 2.0) == 0 ? f : f + 1);
    return r / p;
}

// Cuts toward zero: -1.29 to one decimal gives -1.2. With at most 7 digits p is a power of ten
// that a float holds exactly.
float TruncateDecimals(float v, int digits) {
    digits = std::clamp(digits, 0, 7);
    float p = 1.0f;
    for (int i = 0; i < digits; ++i) p *= 10.0f;
    return std::trunc(v * p) / p;
}

// Scales to percent and the wanted decimals in one step, cuts, then divides the decimals back.
// 0.9996 with one digit gives 999 and then 99.9, where rounding would show 100.
float TruncatedPercent(float fraction, int digits) {
    digits = std::clamp(digits, 0, 5);
    float p = 100.0f;
    for (int i = 0; i < digits; ++i) p *= 10.0f;
    float scale = p / 100.0f;
    return std::trunc(fraction * p) / scale;
}

std::optional<int> ParseInt(std::string_view text) { return parseInteger<int>(text); }
std::optional<int64_t> ParseInt64(std::string_view text) { return parseInteger<int64_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return parseFloating<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return parseFloating<double>(text); }

std::optional<bool> ParseBool(std::string_view text) {
    std::string_view s = trim(text);
    // Lowers the left side alone, so the word it is compared with must be lowercase.
    auto eq = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == y;
               });
    };
    if (eq(s, "true")) return true;
    if (eq(s, "false")) return false;
    return std::nullopt;
}

std::string ToAscii(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // The lead byte tells the length; bytes from 0x80 to 0xC1 and from 0xF5 start no sequence
        // and count as one. A complete two-byte character becomes one question mark, while a
        // sequence cut short gives one for the lead byte and one for each byte left over.
        size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 1;
        if (c >= 0xF5) len = 1;
        size_t ok = 1;
        while (ok < len && i + ok < s.size() && (static_cast<unsigned char>(s[i + ok]) & 0xC0) == 0x80) ++ok;
        if (ok != len) len = 1;  // invalid sequence: one '?' per bad lead byte
        out.push_back('?');
        i += len;
    }
    return out;
}

// The month is tested before daysInMonth uses it as an index; with the order reversed a month of
// 13 would read outside the table.
bool IsValidDate(const DateTime& d) {
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= daysInMonth(d.year, d.month) && d.hour >= 0 && d.hour < 24 && d.minute >= 0 &&
           d.minute < 60 && d.second >= 0 && d.second < 60 && d.millisecond >= 0 && d.millisecond < 1000;
}

std::string FormatDate(const DateTime& d, std::string_view pattern) {
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        // A run of one letter is one field and its length is the width. Most numeric fields stop
        // at two digits, so MMM still gives the month number.
        size_t n = 1;
        while (i + n < pattern.size() && pattern[i + n] == c) ++n;
        int w = static_cast<int>(n);
        switch (c) {
            // 2005 gives 05 for yy and 5 for y; longer runs print the full year.
            case 'y': out += w <= 2 ? pad(d.year % 100, w) : pad(d.year, w); break;
            case 'M': out += pad(d.month, std::min(w, 2)); break;
            case 'd': out += pad(d.day, std::min(w, 2)); break;
            case 'H': out += pad(d.hour, std::min(w, 2)); break;
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            case 'h': out += pad(d.hour % 12 == 0 ? 12 : d.hour % 12, std::min(w, 2)); break;
            case 'm': out += pad(d.minute, std::min(w, 2)); break;
            case 's': out += pad(d.second, std::min(w, 2)); break;
            // Cuts and does not round: 45 ms is 045, so ff gives 04.
            case 'f': out += pad(d.millisecond, 3).substr(0, std::min<size_t>(n, 3)); break;
            case 't': out += (d.hour < 12 ? std::string("AM") : std::string("PM")).substr(0, w == 1 ? 1 : 2); break;
            case '\'': case '"': {
                size_t end = pattern.find(c, i + 1);
                if (end == std::string_view::npos) end = pattern.size();
                out.append(pattern.substr(i + 1, end - i - 1));
                // Replaces the run length so that both quotes and the text between them are
                // passed. Without a closing quote i ends one past the pattern, which stops the
                // loop.
                n = end - i + 1;
                break;
            }
            case '\\':
                if (i + 1 < pattern.size()) out.push_back(pattern[i + 1]);
                n = 2;
                break;
            default: out.append(n, c); break;
        }
        i += n;
    }
    return out;
}

std::optional<DateTime> ParseDate(std::string_view text) {
    std::string_view s = trim(text);
    DateTime d;
    std::string_view t = s;
    int a = 0;
    if (!readNum(t, 1, 4, a)) return std::nullopt;
    // A dash after the first number selects the ISO form. The length is tested before s[4] is
    // read, and the dash at index 4 demands a four-digit year.
    if (!t.empty() && t.front() == '-' && s.size() >= 10 && s[4] == '-') {
        // ISO 8601.
        d.year = a;
        if (!expect(t, '-') || !readNum(t, 2, 2, d.month) || !expect(t, '-') || !readNum(t, 2, 2, d.day))
            return std::nullopt;
        if (!t.empty() && (t.front() == 'T' || t.front() == ' ')) {
            t.remove_prefix(1);
            if (!readNum(t, 2, 2, d.hour) || !expect(t, ':') || !readNum(t, 2, 2, d.minute)) return std::nullopt;
            if (!t.empty() && t.front() == ':') {
                t.remove_prefix(1);
                if (!readNum(t, 2, 2, d.second)) return std::nullopt;
                if (!t.empty() && t.front() == '.') {
                    t.remove_prefix(1);
                    int frac = 0;
                    std::string_view before = t;
                    if (!readNum(t, 1, 9, frac)) return std::nullopt;
                    size_t digits = before.size() - t.size();
                    // The digit count sets the scale: .5 is one digit and becomes 500, while
                    // .123456 drops three digits and gives 123.
                    while (digits > 3) { frac /= 10; --digits; }
                    while (digits < 3) { frac *= 10; ++digits; }
                    d.millisecond = frac;
                }
            }
            // Z is accepted and changes nothing. An offset such as +02:00 stays in t and fails the
            // last check.
            if (!t.empty() && t.front() == 'Z') t.remove_prefix(1);
        }
    } else {
        // MM/dd/yyyy [HH:mm[:ss]]
        d.month = a;
        if (!expect(t, '/') || !readNum(t, 1, 2, d.day) || !expect(t, '/') || !readNum(t, 4, 4, d.year))
            return std::nullopt;
        std::string_view rest = trim(t);
        if (rest.size() != t.size() || !rest.empty()) {
            t = rest;
            if (!t.empty()) {
                if (!readNum(t, 1, 2, d.hour) || !expect(t, ':') || !readNum(t, 2, 2, d.minute)) return std::nullopt;
                if (!t.empty() && t.front() == ':') {
                    t.remove_prefix(1);
                    if (!readNum(t, 2, 2, d.second)) return std::nullopt;
                }
            }
        }
    }
    // The readers check digits and separators, not ranges: 02/30/2024 gets this far and is refused
    // by IsValidDate.
    if (!t.empty() || !IsValidDate(d)) return std::nullopt;
    return d;
}

// Takes the fields as UTC and drops the milliseconds. The date should be valid, as nothing is
// checked here.
int64_t ToUnixSeconds(const DateTime& d) {
    int64_t days = daysFromCivil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day));
    return days * 86400 + d.hour * 3600 + d.minute * 60 + d.second;
}

DateTime FromUnixSeconds(int64_t seconds) {
    // Rounds down before 1970 too, so rem stays within 0 to 86399: -1 gives day -1 and rem 86399,
    // which is 1969-12-31 23:59:59.
    int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    int64_t rem = seconds - days * 86400;
    // civil_from_days
    int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out of doe before dividing by 365. For second 0, doe is 135080, yoe 369
    // and doy 306, which leads to mp 10 and dd 1: the first of January.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned dd = doy - (153 * mp + 2) / 5 + 1;
    const unsigned mm = mp < 10 ? mp + 3 : mp - 9;
    DateTime d;
    // The inner year starts in March, so January and February belong to the next calendar year:
    // 1969 with mm 1 becomes 1970.
    d.year = static_cast<int>(y + (mm <= 2));
    d.month = static_cast<int>(mm);
    d.day = static_cast<int>(dd);
    d.hour = static_cast<int>(rem / 3600);
    d.minute = static_cast<int>((rem % 3600) / 60);
    d.second = static_cast<int>(rem % 60);
    return d;
}

}  // namespace nf::text
