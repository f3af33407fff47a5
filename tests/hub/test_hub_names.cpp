// The names players and stages go by: what a name may be, and which names pass for one
// another.
#include "names.h"

#include <gtest/gtest.h>

namespace {

TEST(HubNames, AreShortPrintableAndSingleSpaced) {
    const struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"ada", true},
        {"Ada Lovelace", true},
        {"x'); DROP TABLE--", true}, // printable, and stored as a name like any other
        {"", false},
        {"abcdefghijklmnopqrstuvwx", true},   // 24
        {"abcdefghijklmnopqrstuvwxy", false}, // 25
        {" ada", false},
        {"ada ", false},
        {"a  da", false},
        {"ada\t", false},
        {"ad\na", false},
        {"ad\x7f", false},
        {"ad\xc3\xa9", false}, // é: letters from other scripts pass for ours
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(check_name(c.name, PLAYER_NAME_MOST, &why), c.ok) << c.name << ": " << why;
        EXPECT_EQ(why.empty(), c.ok) << c.name;
    }
}

TEST(HubNames, ThatReadAlikeHaveOneForm) {
    const struct {
        const char* a;
        const char* b;
        bool alike;
    } cases[] = {
        {"bob", "BOB", true},    {"bob", "B0B", true},   {"bill", "b1ll", true},
        {"bill", "BiII", true},  {"ada", "a.d.a", true}, {"ada", "a_d-a", true},
        {"mary", "rnary", true}, {"wes", "vves", true},  {"dan", "clan", true},
        {"sam", "$am", true},    {"ada", "@da", true},   {"zed", "2ed", true},
        {"bob", "bop", false},   {"ada", "adam", false}, {"mary", "marty", false},
        {"...", "___", false}, // names of marks alone keep their own form
    };
    for (const auto& c : cases)
        EXPECT_EQ(name_form(c.a) == name_form(c.b), c.alike) << c.a << " and " << c.b;
}

} // namespace
