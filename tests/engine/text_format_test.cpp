/*
 * Runs tables of inputs against the text functions: number formatting, rounding, parsing, dates
 * and reduction to ASCII. The first half goes from value to text, the parse and date tests go back
 * the other way, and a few checks join both directions. Bad input is expected to show up as kept
 * text, an empty optional or a logged message, so no test here expects an exception. Most tests
 * are independent, but the locale test changes process-wide state and has to put it back in a
 * fixed order.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <random>
#include <string>

#include "engine/core/log.hpp"
#include "engine/text/text_format.hpp"

using namespace nf::text;

namespace {

// Every number text the game shows, one row each.
struct FormatCase {
    const char* format;
    FormatArg arg;
    const char* expected;
};

// Each row passes one argument, so an item {1} stands for a missing one. Halves move away from
// zero (2.5 gives 3, -2.5 gives -3), judged on the stored binary value: 0.125 is exact and gives
// 0.13. A negative that rounds to zero loses its sign, as with -0.4 and -0.001. A comma after the
// last digit placeholder divides by 1000, so 1234567 becomes 1234.567 and prints 1235.
const FormatCase kFormatCases[] = {
    // Thousands grouping of scores (halves away from zero).
    {"{0:#,###0}", 1234567, "1,234,567"},
    {"{0:#,###0}", 1234567.4, "1,234,567"},
    {"{0:#,###0}", 0, "0"},
    {"{0:#,###0}", 999, "999"},
    {"{0:#,###0}", 1000, "1,000"},
    {"{0:#,###0}", -1234, "-1,234"},
    {"{0:#,###0}", 2.5, "3"},
    {"{0:#,###0}", -2.5, "-3"},
    {"{0:#,###0}", 0.4, "0"},
    {"{0:#,###0}", -0.4, "0"},
    // Fixed decimals.
    {"{0:F2}", 0.5f, "0.50"},
    {"{0:F2}", 66.66f, "66.66"},
    {"{0:F2}", 0.125, "0.13"},
    {"{0:F2}", 1.005, "1.00"},  // 1.005 is stored just below
    {"{0:F2}", -0.001, "0.00"},
    {"{0:F2}", 7, "7.00"},
    {"{0:F0}", 2.5, "3"},
    {"{0:F1}", 0.05, "0.1"},
    {"{0:F3}", 1e20, "100000000000000000000.000"},
    {"Health: {0:F2}\nAcc: {1:F2}%", 0.5f, "Health: 0.50\nAcc: {1:F2}%"},  // missing arg kept
    // At most one decimal.
    {"{0:0.#}", 1.0f, "1"},
    {"{0:0.#}", 1.25f, "1.3"},
    {"{0:0.#}", 0.8f, "0.8"},
    {"{0:0.#}", 0.04f, "0"},
    {"{0:0.##}", 12.3456, "12.35"},
    {"{0:0.00}", 3, "3.00"},
    {"{0:#.##}", 0.5, ".5"},
    {"{0:00}", 7, "07"},
    {"{0:000.0}", -3.14159, "-003.1"},
    {"{0:#,##0.00}", 1234567.891, "1,234,567.89"},
    {"{0:0%}", 0.256, "26%"},
    {"{0:0,}", 1234567, "1235"},
    {"{0:'x'0}", 5, "x5"},
    // Standard formats.
    {"{0:N0}", 1234567, "1,234,567"},
    {"{0:N2}", 1234.5, "1,234.50"},
    {"{0:N0}", -999.5, "-1,000"},
    {"{0:D3}", 7, "007"},
    {"{0:D}", -42, "-42"},
    {"{0:P1}", 0.1234, "12.3 %"},
    {"{0:X}", 255, "FF"},
    {"{0:x4}", 255, "00ff"},
    {"{0:G3}", 1234.5678, "1.23E+03"},
    {"{0:G}", 0.1f, "0.1"},
    // Default texts: shortest round trip, never a spurious ".0".
    {"{0}", 150.0f, "150"},
    {"{0}", 150.0, "150"},
    {"{0}", 12.34f, "12.34"},
    {"{0}", 0.8f, "0.8"},
    {"{0}", 2.0f, "2"},
    {"{0}", 0.1f, "0.1"},
    {"{0}", 1.0f / 3.0f, "0.33333334"},
    {"{0}", -150.0f, "-150"},
    {"{0}", -0.0f, "0"},
    {"{0}", 1e15, "1E+15"},
    {"{0}", 1e14, "100000000000000"},
    {"{0}", 12345678.0f, "1.2345678E+07"},
    {"{0}", 0.00001, "1E-05"},
    {"{0}", 0.0001, "0.0001"},
    {"{0}ms", -150, "-150ms"},
    {"{0}", true, "True"},
    {"{0}", false, "False"},
    {"{0}", "text", "text"},
    {"{0}_{1}", FormatArg("NoMissedSongsInWeekKey"), "NoMissedSongsInWeekKey_{1}"},  // second arg missing
    {"{{0}} {0}", 3, "{0} 3"},
    {"[{0,5}|{0,-5}]", 42, "[   42|42   ]"},
    {"{0:F2}", std::numeric_limits<double>::quiet_NaN(), "NaN"},
    {"{0}", std::numeric_limits<float>::infinity(), "Infinity"},
    {"{0", 1, "{0"},
    {"{x}", 1, "{x}"},
};

}  // namespace

TEST(TextFormat, CaseTable) {
    // Must be created before the first format call, because the two log checks at the end read
    // what the table rows reported.
    nf::LogCapture log;
    for (const auto& c : kFormatCases) {
        EXPECT_EQ(FormatList(c.format, {c.arg}), c.expected) << "format " << c.format;
    }
    // Goes through the variadic Format with two arguments, the counterpart of the table row where
    // {1} had nothing to fill it.
    EXPECT_EQ(Format("{0}_{1}", "NoMissedSongsInWeekKey", 3), "NoMissedSongsInWeekKey_3");
    // The items are used out of argument order: {3} and {4} come first, {0} in the middle. The
    // score and the percentage arrive already turned into values by their helpers, so plain {0}
    // and {2} are enough, while {5:0.#} rounds 1.25 to 1.3.
    EXPECT_EQ(Format("{3} | {4} | Speed:x{5:0.#}\n Score:{0} | Misses:{1} | Accuracy:{2}%",
                     GroupThousands(12345), 3, TruncatedPercent(0.123456f), "Singer", "Song", 1.25f),
              "Singer | Song | Speed:x1.3\n Score:12,345 | Misses:3 | Accuracy:12.34%");
    // The bad items were reported, not thrown.
    EXPECT_TRUE(log.contains("argument index out of range"));
    // Caused by the row "{0", whose brace is never closed. The message checked above it comes from
    // the rows that name {1}, so dropping those rows breaks these checks.
    EXPECT_TRUE(log.contains("unclosed item"));
}

TEST(TextFormat, RoundingHelpers) {
    struct Case {
        double v;
        int digits;
        // Expected results for a tie: away takes the larger magnitude, even takes the neighbour
        // whose last digit is even. For 2.5 that is 3 and 2, for 3.5 both are 4.
        double away, even;
    };
    const Case cases[] = {
        {2.5, 0, 3, 2},       {3.5, 0, 4, 4},   {-2.5, 0, -3, -2}, {0.125, 2, 0.13, 0.12},
        {0.135, 2, 0.14, 0.14}, {0.5, 2, 0.5, 0.5}, {1.2345, 0, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RoundHalfAwayFromZero(c.v, c.digits), c.away) << c.v;
        EXPECT_DOUBLE_EQ(RoundHalfEven(c.v, c.digits), c.even) << c.v;
    }
    // Score screens cut percentages: 2 perfect of 3 notes -> 66.66, never 66.67.
    EXPECT_EQ(ToText(TruncatedPercent(2.0f / 3.0f)), "66.66");
    // Cutting happens after scaling to percent: 0.123456 becomes 12.3456 and the digits after the
    // second decimal are dropped.
    EXPECT_EQ(ToText(TruncatedPercent(0.123456f)), "12.34");
    EXPECT_EQ(ToText(TruncatedPercent(0.0123456f)), "1.23");
    // A full score shows no decimals, since the default text of a whole float has none.
    EXPECT_EQ(ToText(TruncatedPercent(1.0f)), "100");
    // Rounding would give 2.8; cutting after one decimal keeps 2.7.
    EXPECT_EQ(ToText(TruncateDecimals(2.79f, 1)), "2.7");
}

TEST(TextParse, InvariantCaseTable) {
    struct Case {
        const char* text;
        // An empty optional means the text must be rejected, which keeps a failed parse distinct
        // from a parsed zero.
        std::optional<double> asFloat;
        std::optional<int> asInt;
    };
    // Outer spaces and one leading sign are accepted; a comma, trailing letters, hex and the words
    // for non-finite values are not. The integer parser also refuses a fraction or exponent, even
    // for a whole value such as 150.0. At the upper limit 2147483647 fits an int, while 2147483648
    // parses as a double only. A value too large for a double, 1e999, is refused instead of
    // turning into infinity.
    const Case cases[] = {
        {"150", 150, 150},     {"150.0", 150, std::nullopt}, {" 12.5 ", 12.5, std::nullopt},
        {"-3", -3, -3},        {"+7", 7, 7},                  {"1e3", 1000, std::nullopt},
        {".5", 0.5, std::nullopt}, {"1,5", std::nullopt, std::nullopt}, {"1,000", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt}, {"abc", std::nullopt, std::nullopt}, {"12abc", std::nullopt, std::nullopt},
        {"NaN", std::nullopt, std::nullopt}, {"inf", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt}, {"0x10", std::nullopt, std::nullopt},
        {"2147483647", 2147483647.0, 2147483647}, {"2147483648", 2147483648.0, std::nullopt},
        {"+-1", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto f = ParseDouble(c.text);
        EXPECT_EQ(f.has_value(), c.asFloat.has_value()) << c.text;
        // Both sides must hold a value before they are dereferenced; a mismatch has already been
        // reported by the line above.
        if (f && c.asFloat) {
            EXPECT_DOUBLE_EQ(*f, *c.asFloat) << c.text;
        }
        EXPECT_EQ(ParseInt(c.text), c.asInt) << c.text;
    }
    // Exact comparison on purpose: the parser has to return the same nearest float the compiler
    // picks for 0.1f.
    EXPECT_EQ(ParseFloat("0.1"), 0.1f);
    // "150.0" read back and shown again is "150".
    EXPECT_EQ(ToText(*ParseFloat("150.0")), "150");

    struct BoolCase {
        const char* text;
        std::optional<bool> value;
    };
    // Letter case and outer spaces don't matter, but only the two words count: "1" and "yes" yield
    // no value instead of true.
    const BoolCase bools[] = {{"true", true}, {"True", true}, {"FALSE", false}, {" false ", false},
                              {"1", std::nullopt}, {"yes", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : bools) EXPECT_EQ(ParseBool(c.text), c.value) << c.text;
}

// A comma-decimal C locale must not change any text we write or read.
TEST(TextParse, CommaDecimalLocaleChangesNothing) {
    // LOCPATH is put back on every exit: programs that later tests start inherit it.
    struct RestoreLocPath {
        const char* old = std::getenv("LOCPATH");
        // Copied at once, because the pointer from getenv may stop being valid when setenv changes
        // the variable. After that, old serves only to tell a variable that was set, even to an
        // empty text, from one that was absent.
        std::string value = old ? old : "";
        ~RestoreLocPath() { old ? setenv("LOCPATH", value.c_str(), 1) : unsetenv("LOCPATH"); }
    } restoreLocPath;
    // A null name queries the current locale without changing it. The result is copied because a
    // later setlocale call may overwrite the returned buffer.
    std::string saved = std::setlocale(LC_ALL, nullptr);
    // Tries the usual spellings of the name in turn and stops at the first that works. A failed
    // setlocale returns null and leaves the locale as it was.
    bool cLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "de_DE.utf8") ||
                   std::setlocale(LC_ALL, "de_DE");
    bool builtLocale = false;
    if (!cLocale) {
        // Build one for this process when the tools exist (Debian ships the sources).
        namespace fs = std::filesystem;
        const char* tmp = std::getenv("NF_TEST_TMP");
        fs::path dir = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / "locales";
        fs::create_directories(dir);
        std::string cmd = "localedef -i de_DE -f UTF-8 " + (dir / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) == 0) {
            // Has to precede the next setlocale call, which searches this folder for the compiled
            // locale.
            setenv("LOCPATH", dir.c_str(), 1);
            builtLocale = true;
            cLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        }
    }
    // Gives C++ streams the German style as well, with groups of three digits. It needs no
    // installed locale, so this half of the check works on any machine.
    struct CommaPunct : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale object takes ownership of the facet, so there is no delete. Adding a custom facet
    // makes the locale unnamed, and setting an unnamed one globally leaves the C locale chosen
    // above in place.
    std::locale savedCpp = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    if (cLocale) {
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");  // the locale really is comma-decimal
    }

    EXPECT_EQ(Format("{0:F2}|{1:#,###0}|{2:0.#}|{3}|{4:N1}", 0.5f, 1234567, 1.25f, 12.34f, 1234.56),
              "0.50|1,234,567|1.3|12.34|1,234.6");
    EXPECT_EQ(ParseFloat("12.5"), 12.5f);
    // The comma stays invalid even while it is the decimal sign of the active locale.
    EXPECT_EQ(ParseFloat("12,5"), std::nullopt);
    EXPECT_EQ(ParseDouble("150.0"), 150.0);

    // Restored before the C locale, because making a named C++ locale global also sets the C one;
    // the setlocale call that follows then has the last word.
    std::locale::global(savedCpp);
    std::setlocale(LC_ALL, saved.c_str());
    // The built locale's folder is for this test only: programs the later tests start
    // inherit the environment.
    if (builtLocale) unsetenv("LOCPATH");
    // Placed last since the skip returns from the test: by now the checks have run and the locales
    // are restored.
    if (!cLocale) GTEST_SKIP() << "no comma-decimal C locale here; checked with a C++ locale only";
}

TEST(TextDate, FormatAndReadBack) {
    // The fields run from year down to second, then milliseconds. The 30 seconds are there to show
    // that the default pattern leaves them out.
    DateTime d{2026, 3, 7, 9, 5, 30, 0};
    EXPECT_EQ(FormatDate(d), "03/07/2026 09:05");
    EXPECT_EQ(FormatDate(d, "yyyy-MM-dd HH:mm:ss"), "2026-03-07 09:05:30");
    // Single letters print without a leading zero, and h with tt uses the 12-hour clock.
    EXPECT_EQ(FormatDate(d, "M/d/yy h:mm tt"), "3/7/26 9:05 AM");
    EXPECT_EQ(FormatDate(DateTime{}), "01/01/0001 00:00");

    struct Case {
        const char* text;
        std::optional<DateTime> value;
    };
    // Slash dates are read month first, which is why 13/01/2026 fails. A date without a time means
    // midnight, and the fraction .25 becomes 250 milliseconds. Text left over after a valid date
    // rejects the whole input.
    const Case cases[] = {
        {"03/07/2026 09:05", DateTime{2026, 3, 7, 9, 5, 0, 0}},
        {"3/7/2026 9:05:59", DateTime{2026, 3, 7, 9, 5, 59, 0}},
        {"12/31/1999", DateTime{1999, 12, 31, 0, 0, 0, 0}},
        {"2026-03-07T09:05:30.25Z", DateTime{2026, 3, 7, 9, 5, 30, 250}},
        {"2024-02-29 23:59", DateTime{2024, 2, 29, 23, 59, 0, 0}},
        {"02/29/2025 10:00", std::nullopt},  // not a leap year
        {"13/01/2026 10:00", std::nullopt},
        {"03/07/2026 24:00", std::nullopt},
        {"03/07/2026 09:05 junk", std::nullopt},
        {"", std::nullopt},
        {"yesterday", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDate(c.text), c.value) << c.text;
    // What the game writes, it reads back as the same moment (to the minute).
    EXPECT_EQ(ParseDate(FormatDate(d)), (DateTime{2026, 3, 7, 9, 5, 0, 0}));

    EXPECT_EQ(ToUnixSeconds(DateTime{1970, 1, 1}), 0);
    // From the epoch to this day are 11017 days, with 29 February 2000 included: 11017 * 86400 +
    // 43200 = 951912000.
    EXPECT_EQ(ToUnixSeconds(DateTime{2000, 3, 1, 12, 0, 0}), 951912000);
    EXPECT_EQ(FromUnixSeconds(951912000), (DateTime{2000, 3, 1, 12, 0, 0, 0}));
    // Negative times must round down to the earlier day. Plain integer division would turn -1 into
    // day 0 and land in 1970.
    EXPECT_EQ(FromUnixSeconds(-1), (DateTime{1969, 12, 31, 23, 59, 59, 0}));
}

TEST(TextAscii, NonAsciiBecomesQuestionMarks) {
    // One mark per character, not per byte: both Vietnamese letters take several bytes in UTF-8.
    EXPECT_EQ(ToAscii("Đức"), "??c");
    EXPECT_EQ(ToAscii("a\xF0\x9F\x8E\xB5z"), "a?z");  // one emoji, one '?'
    // 0xFF can't occur in UTF-8, and 0xC3 announces a second byte that z is not. Each yields one
    // mark, and z must not be swallowed.
    EXPECT_EQ(ToAscii("a\xFF\xC3z"), "a??z");         // broken bytes
    EXPECT_EQ(ToAscii("plain"), "plain");
}

// Format strings come from code, but a broken one must never take the game down.
TEST(TextFormat, HostileFormatsNeverCrash) {
    nf::LogCapture log;
    // Built from characters that carry meaning in format strings, so random picks often form
    // half-valid items.
    const std::string alphabet = "{}0#.,:%;'\"\\-FNDXGPRE9x 1";
    // The fixed seed repeats the same strings in every run, so a failure can be reproduced.
    std::mt19937 rng(99);
    // Covers both ends of the 64-bit range, a zero, a huge double and a bool, which has no digits
    // to format.
    const FormatArg args[] = {FormatArg(-1234.5678), FormatArg(0.0f), FormatArg(std::numeric_limits<int64_t>::min()),
                              FormatArg(std::numeric_limits<uint64_t>::max()), FormatArg(1e300), FormatArg(true)};
    for (int i = 0; i < 5000; ++i) {
        std::string format;
        size_t len = rng() % 24;
        for (size_t k = 0; k < len; ++k) format.push_back(alphabet[rng() % alphabet.size()]);
        // A random prefix, from empty up to the whole string. The + 1 makes the full length
        // possible and avoids a modulo by zero when the string is empty.
        std::string spec = format.substr(0, rng() % (format.size() + 1));
        for (const auto& a : args) {
            std::string out = FormatValue(a, spec);
            // Bounds the output, so a width or precision built from random digits can't blow up
            // the text.
            EXPECT_LT(out.size(), 4096u) << spec;
        }
        (void)FormatList(format, {args[0], args[1], args[2]});
    }
    // The magnitude of this value doesn't fit in int64_t, so code that simply negates it before
    // printing would overflow.
    EXPECT_EQ(FormatValue(FormatArg(std::numeric_limits<int64_t>::min()), "D"), "-9223372036854775808");
    EXPECT_EQ(FormatValue(FormatArg(1e300), "#,##0").size(), 401u);  // 301 digits, 100 separators
}
