/*
 * Checks the number, email and accent helpers of StringUtils, mostly through tables of input and
 * expected output. The email tests tell the pattern, MatchesEmailPattern, from the full check,
 * EmailValidate, which adds a length cap. The accent tests work on UTF-8 bytes, so they also cover
 * text that is not valid UTF-8.
 */
#include <gtest/gtest.h>

#include "foundation/string_utils.hpp"

namespace nf::test {
namespace {

using S = StringUtils;

TEST(StringUtilsTest, NumberWithThousandsSeparators) {
    struct Case {
        double value;
        const char* text;
    };
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. Rounding comes before grouping,
    // so 999999.5 becomes 1,000,000 with its new comma, and -0.4 becomes 0 without a minus sign.
    const Case cases[] = {
        {999, "999"},       {1000, "1,000"},         {-1234, "-1,234"},   {2.5, "3"},
        {-2.5, "-3"},       {0, "0"},                {0.4, "0"},          {-0.4, "0"},
        {1234567, "1,234,567"}, {999999.5, "1,000,000"}, {12, "12"},     {100000, "100,000"},
        {2147483647.0, "2,147,483,647"}, {1e15, "1,000,000,000,000,000"},
    };
    for (const auto& c : cases) EXPECT_EQ(S::getNumberDot(c.value), c.text) << c.value;
}

TEST(StringUtilsTest, EmailCheck) {
    struct Case {
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {"player@example.com", true},
        {"PLAYER@EXAMPLE.COM", true},
        {"Mixed.Case@Sub.Example.Org", true},
        {"a!#$%&'*+/=?^_`{|}~-b@x.io", true},
        {"first.last@a-b.co", true},
        {"player@example.com\n", true},
        {"player@example.com\n\n", false},
        {"playerexample.com", false},
        {"pl..ayer@example.com", false},
        {".player@example.com", false},
        {"player.@example.com", false},
        {"player@-example.com", false},
        {"player@example-.com", false},
        {"player@example.com.", false},
        {"player@example..com", false},
        {"play er@example.com", false},
        {"player@example.com ", false},
        {" player@example.com", false},
        {"player@localhost", false},
        {"a@b@example.com", false},
        {"@example.com", false},
        {"player@", false},
        {"", false},
        {"\n", false},
        {"pläyer@example.com", false},
        {"player@exa_mple.com", false},
        {"1@2.3", true},
    };
    for (const auto& c : cases) EXPECT_EQ(S::EmailValidate(c.text), c.ok) << "\"" << c.text << "\"";

    // Long texts are refused without scanning them.
    std::string longLocal(400, 'a');
    // The domain part with its @ has 12 characters, so this text has 412 and the accepted one
    // below 312; the cap lies between them.
    EXPECT_FALSE(S::EmailValidate(longLocal + "@example.com"));
    EXPECT_TRUE(S::EmailValidate(std::string(300, 'a') + "@example.com"));
}

TEST(StringUtilsTest, HostileAndOverlongEmailInput) {
    // Shapes that make a backtracking pattern explode; the scan answers them in one pass.
    std::string atoms;
    // 100,000 characters that stay valid up to the last dot, which may not stand before the @.
    for (int i = 0; i < 50000; ++i) atoms += "a.";
    EXPECT_FALSE(S::MatchesEmailPattern(atoms + "@"));
    EXPECT_FALSE(S::EmailValidate(atoms + "@"));
    std::string labels = "a@";
    // Each hyphen could still be followed by another letter, so the text is only refused at its
    // end.
    for (int i = 0; i < 50000; ++i) labels += "a-";
    EXPECT_FALSE(S::MatchesEmailPattern(labels + "!"));
    // A well-formed but 100 KB long address matches the pattern and fails the length cap.
    std::string huge = std::string(100000, 'a') + "@example.com";
    EXPECT_TRUE(S::MatchesEmailPattern(huge));
    EXPECT_FALSE(S::EmailValidate(huge));
    // The 12 is the length of "@example.com", which puts this address exactly on the cap. The
    // newline added below does not count towards it, but one more letter does.
    std::string atCap = std::string(S::kMaxEmailLength - 12, 'a') + "@example.com";
    EXPECT_TRUE(S::EmailValidate(atCap));
    EXPECT_TRUE(S::EmailValidate(atCap + "\n"));
    EXPECT_FALSE(S::EmailValidate("a" + atCap));
}

TEST(StringUtilsTest, VietnameseAccentsAreRemovedInTheSameCase) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Only precomposed Vietnamese letters change. Other accented letters such as ñ and ü, a
    // separate combining accent and a stray 0xFF byte are copied as they are.
    const Case cases[] = {
        {"Tiếng Việt có dấu", "Tieng Viet co dau"},
        {"TIẾNG VIỆT CÓ DẤU", "TIENG VIET CO DAU"},
        {"Đường đến ngày vinh quang", "Duong den ngay vinh quang"},
        {"Đ", "D"},
        {"đ", "d"},
        {"ñü", "ñü"},
        {"e\xCC\x81", "e\xCC\x81"},  // e + combining acute stays
        {"", ""},
        {"plain ASCII 123", "plain ASCII 123"},
        {"áàảãạâấầẩẫậăắằẳẵặ", "aaaaaaaaaaaaaaaaa"},
        {"ÁÀẢÃẠÂẤẦẨẪẬĂẮẰẲẴẶ", "AAAAAAAAAAAAAAAAA"},
        {"éèẻẽẹêếềểễệ ÉÈẺẼẸÊẾỀỂỄỆ", "eeeeeeeeeee EEEEEEEEEEE"},
        {"íìỉĩị ÍÌỈĨỊ", "iiiii IIIII"},
        {"óòỏõọôốồổỗộơớờởỡợ ÓÒỎÕỌÔỐỒỔỖỘƠỚỜỞỠỢ", "ooooooooooooooooo OOOOOOOOOOOOOOOOO"},
        {"úùủũụưứừửữự ÚÙỦŨỤƯỨỪỬỮỰ", "uuuuuuuuuuu UUUUUUUUUUU"},
        {"ýỳỷỹỵ ÝỲỶỸỴ", "yyyyy YYYYY"},
        {"bad \xFF byte", "bad \xFF byte"},
    };
    for (const auto& c : cases) EXPECT_EQ(S::ConvertStringToUnUnicode(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace nf::test
