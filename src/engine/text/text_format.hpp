#pragma once
// Number, boolean and date text, the same whatever the process locale.
//
// Writing
// - Format("Score {0:#,###0} | x{1:0.#}", score, speed): composite formats with
//   {index[,alignment][:format]} items and "{{" / "}}" escapes. A bad item (index out of
//   range, unclosed brace) is copied to the output as written and logged; nothing throws.
// - Standard formats: F/f n (fixed), N/n n (fixed, groups of three), D/d n (integers,
//   zero-padded), G/g and R/r (shortest round trip; Gn = n significant digits),
//   P/p n (x100 with " %"), X/x n (hex of integers). Precision defaults: F, N, P 2; D 1.
// - Custom formats: '0' and '#' digit places, '.', ',' between integer places (groups of
//   three) or just before the point / end (divide by 1000), '%' (x100), quoted 'text' or
//   "text", '\' escapes; other characters are literals. Only the first ';' section is
//   used. A result that rounds to zero is written without a minus sign.
// - Rounding in Format is half away from zero on the value's exact binary value
//   (2.5 -> "3", 0.125 -> "0.13", 1.005 -> "1.00" because 1.005 is stored as 1.00499...).
// - "{0}" of a float/double is its shortest round-trip text: 150.0f -> "150",
//   12.34f -> "12.34"; exponent form ("1E+15", "1E-05") only below 1e-4 or from 1e7 (float)
//   / 1e15 (double) up. Booleans are "True"/"False". The group separator is ',' and the
//   decimal point '.', always.
//
// Reading (Parse*): invariant and strict: optional surrounding blanks, an optional sign,
// '.' as the decimal point, no group separators, no trailing junk; NaN, infinities and
// values out of range are refused (nullopt), so outside text never puts a NaN into the game.
//
// Dates: DateTime is a plain civil date-time (no zone). FormatDate uses custom patterns
// ("MM/dd/yyyy HH:mm" by default, '/' and ':' always written as such). ParseDate reads
// "MM/dd/yyyy HH:mm[:ss]", "MM/dd/yyyy" and ISO "yyyy-MM-dd[(T| )HH:mm[:ss[.fff]]][Z]".
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace nf::text {

// One argument of Format. Implicit from the usual scalar and text types.
class FormatArg {
public:
    enum class Kind { Int, UInt, Float, Double, Bool, Text };

    FormatArg(bool v) : kind_(Kind::Bool), b_(v) {}
    FormatArg(float v) : kind_(Kind::Float), d_(v) {}
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}
    FormatArg(const char* v) : kind_(Kind::Text), s_(v ? v : "") {}
    FormatArg(std::string_view v) : kind_(Kind::Text), s_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::Text), s_(v) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                            std::is_signed_v<T>, int> = 0>
    FormatArg(T v) : kind_(Kind::Int), i_(static_cast<int64_t>(v)) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                            std::is_unsigned_v<T>, int> = 0>
    FormatArg(T v) : kind_(Kind::UInt), u_(static_cast<uint64_t>(v)) {}
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    FormatArg(E v) : FormatArg(static_cast<std::underlying_type_t<E>>(v)) {}

    Kind kind() const { return kind_; }
    int64_t asInt() const { return i_; }
    uint64_t asUInt() const { return u_; }
    double asDouble() const { return d_; }
    bool asBool() const { return b_; }
    std::string_view asText() const { return s_; }

private:
    Kind kind_;
    int64_t i_ = 0;
    uint64_t u_ = 0;
    double d_ = 0;
    bool b_ = false;
    std::string_view s_;  // only valid for the duration of the Format call
};

std::string FormatList(std::string_view format, std::initializer_list<FormatArg> args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    return FormatList(format, {FormatArg(args)...});
}

// One value with one format string ("F2", "#,###0", "" = default text).
std::string FormatValue(const FormatArg& value, std::string_view spec);

// Default texts.
std::string ToText(float v);    // shortest round trip, "150", "12.34", "0.8"
std::string ToText(double v);   // shortest round trip for doubles
std::string ToText(bool v);     // "True" / "False"
std::string ToText(int64_t v);
inline std::string ToText(int v) { return ToText(static_cast<int64_t>(v)); }

// "{0:#,###0}": rounded half away from zero, groups of three ("1,234,567", "-1,234", "3").
std::string GroupThousands(double v);

// Rounding helpers for game arithmetic: v scaled by 10^digits, rounded, scaled back
// (digits 0..15).
double RoundHalfAwayFromZero(double v, int digits = 0);
double RoundHalfEven(double v, int digits = 0);
// trunc(v * 10^digits) / 10^digits in float, as the score screens cut their percentages.
float TruncateDecimals(float v, int digits);
// A fraction (0..1) as a percentage cut to `digits` decimals: 0.123456 -> 12.34.
float TruncatedPercent(float fraction, int digits = 2);

std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// "true"/"false" in any letter case, blanks around allowed.
std::optional<bool> ParseBool(std::string_view text);

// Each non-ASCII character (one UTF-8 sequence, or one invalid byte) becomes '?'.
std::string ToAscii(std::string_view utf8);

struct DateTime {
    int year = 1;  // 1..9999; the default is the zero date 0001-01-01 00:00
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

bool IsValidDate(const DateTime& d);
// Pattern letters: yyyy yy MM M dd d HH H hh h mm m ss s fff ff f tt; '...' quoted text.
std::string FormatDate(const DateTime& d, std::string_view pattern = "MM/dd/yyyy HH:mm");
std::optional<DateTime> ParseDate(std::string_view text);
// Seconds since 1970-01-01 00:00 of the civil fields (no zone arithmetic).
int64_t ToUnixSeconds(const DateTime& d);
DateTime FromUnixSeconds(int64_t seconds);

}  // namespace nf::text
