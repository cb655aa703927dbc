/*
 * Tests which links may leave the program and how they are opened. The rules are checked first on
 * plain strings, then through the desktop opener, whose process start is replaced by a lambda that
 * notes the argument list, and last through the service registry with its recording fake. A link
 * has to pass the rules before anything is spawned, and a refusal is logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "platform/links.hpp"
#include "platform/services.hpp"

using namespace nf::platform;

namespace {

TEST(LinkRules, RefusesOtherSchemesAndUnsafeCharacters) {
    // Plain http is refused along with the other schemes; only https and market pass. The rest
    // cover quotes, spaces, control and non-ASCII bytes, an empty or malformed host, a user name
    // before the host, an empty or overlong port, and a leading space.
    const char* refused[] = {
        "javascript:alert(1)",
        "file:///etc/passwd",
        "https://x/;rm -rf",
        "https://x/;rm",
        "https://example.com/a b",
        "https://example.com/a\nb",
        "https://example.com/a\tb",
        "https://example.com/\x7f",
        "https://example.com/caf\xc3\xa9",
        "https://example.com/$(reboot)",
        "https://example.com/`id`",
        "https://example.com/a|b",
        "https://example.com/a>b",
        "https://example.com/a'b",
        "https://example.com/a\"b",
        "https://example.com/a\\b",
        "http://example.com/",
        "HTTP://example.com/",
        "intent://scan#Intent;end",
        "ftp://example.com/",
        "mailto:someone@example.com",
        "https://",
        "https:///path",
        "https://-bad.example/",
        "https://ex_ample.com/",
        "https://user@example.com/",
        "https://example.com:/",
        "https://example.com:99999999/",
        "market://",
        "",
        "example.com",
        " https://example.com/",
    };
    for (const char* url : refused) EXPECT_FALSE(IsAllowedLink(url)) << url;
    // 20 characters of prefix and 5000 letters, 5020 in all, each of them allowed: the length
    // alone is the reason to refuse.
    EXPECT_FALSE(IsAllowedLink(std::string(5000, 'a').insert(0, "https://example.com/")));
}

TEST(LinkRules, AcceptsHttpsAndStoreLinks) {
    // Scheme and host are accepted in either case. Characters such as & ( ) and * pass too,
    // although a shell would treat them specially; the opener hands the link over as an argument
    // of its own.
    const char* accepted[] = {
        "https://example.com",
        "https://example.com/",
        "https://play.google.com/store/apps/details?id=com.notefall.game",
        "https://play.google.com/store/apps/details?id=com.notefall.game&hl=en",
        "market://details?id=com.notefall.game",
        "MARKET://details?id=com.notefall.game",
        "HTTPS://Example.COM/Path?q=1#frag",
        "https://www.example.org:8443/a/b?c=d&e=f(1)*!+,=",
        "https://social.example/page%20name",
        "https://example.com/watch?v=abc-DEF_123~",
    };
    // LinkRefusal supplies the reason, so a failure tells which rule turned the link away.
    for (const char* url : accepted) EXPECT_TRUE(IsAllowedLink(url)) << url << ": " << LinkRefusal(url);
}

TEST(DesktopLinkOpener, SpawnsXdgOpenWithOneArgumentAndNeverARefusedLink) {
    std::vector<std::vector<std::string>> spawned;
    bool spawnOk = true;
    // Captures by reference, so changing spawnOk later changes what the same opener sees.
    DesktopLinkOpener opener([&](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return spawnOk;
    });
    nf::LogCapture log;
    EXPECT_TRUE(opener.Open("https://play.google.com/store/apps/details?id=com.notefall.game&hl=en"));
    EXPECT_TRUE(opener.Open("market://details?id=com.notefall.game"));
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "https://x/;rm -rf", "https://x/a b",
                            "https://x/a\nb"})
        EXPECT_FALSE(opener.Open(bad)) << bad;
    // Seven links were tried and five refused: a refused link must not reach the spawn function at
    // all.
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open",
                                                    "https://play.google.com/store/apps/details?id=com.notefall.game&hl=en"}));
    EXPECT_EQ(spawned[1], (std::vector<std::string>{"xdg-open", "market://details?id=com.notefall.game"}));
    EXPECT_EQ(log.count("link opener: refused"), 5u);
    // A refused link's control characters are shown escaped, so the log keeps one line per refusal.
    EXPECT_TRUE(log.contains("\"https://x/a\\x0ab\""));

    spawnOk = false;  // the system could not be asked
    // The link is an allowed one, so this false comes from the failed spawn.
    EXPECT_FALSE(opener.Open("https://example.com/"));
}

TEST(RecordingLinkOpener, RecordsOpenedAndRefusedLinksThroughTheRegistry) {
    auto fakes = Services::UseFakes();
    nf::LogCapture log;
    EXPECT_TRUE(Services::Links().Open("https://example.com/store"));
    EXPECT_FALSE(Services::Links().Open("javascript:void(0)"));
    EXPECT_EQ(fakes.links->opened, (std::vector<std::string>{"https://example.com/store"}));
    EXPECT_EQ(fakes.links->refused, (std::vector<std::string>{"javascript:void(0)"}));
    // The registry is shared by the whole process, so the desktop services go back in for the
    // tests that follow.
    Services::UseDesktop();
}

}  // namespace
