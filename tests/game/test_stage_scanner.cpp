// The stage scanner against the C library itself: for many texts, every conversion the loader
// makes must consume exactly what fscanf consumes and convert the same values.
#include "game/stage_scanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

struct Conversion {
    const char* format; // as the loader would pass it to fscanf
    int count;
    bool final_comma;
};

// Every integer format of the stage file.
const Conversion conversions[] = {
    {" %d,%d,%d", 3, false},                // stat
    {"%d,", 1, true},                       // a tile value
    {" %d,", 1, true},                      // enec
    {" %d,%d,%d,%d,%d,%d,%d,%d", 8, false}, // enem
    {"%d,%d,%d", 3, false},                 // a script entry's numbers
};

struct Outcome {
    int converted;
    int32_t values[8];
    long consumed;
};

Outcome with_fscanf(const std::string& text, const Conversion& c) {
    Outcome o{0, {-7, -7, -7, -7, -7, -7, -7, -7}, 0};
    FILE* f = fmemopen((void*)text.data(), text.size(), "r");
    int32_t* v = o.values;
    int r = std::fscanf(f, c.format, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
    o.converted = r < 0 ? 0 : r;
    o.consumed = std::ftell(f);
    std::fclose(f);
    return o;
}

Outcome with_scanner(const std::string& text, const Conversion& c) {
    Outcome o{0, {-7, -7, -7, -7, -7, -7, -7, -7}, 0};
    StageScanner s{text.data(), text.data() + text.size()};
    o.converted = scan_ints(&s, o.values, c.count, c.final_comma);
    o.consumed = (long)(s.at - text.data());
    return o;
}

// Texts from the characters that matter to the formats; digit runs stay short, since the C
// library leaves values beyond the int range undefined.
std::string random_text(std::mt19937& rng) {
    static const char alphabet[] = "0123456789+-, \n\r\tax";
    std::uniform_int_distribution<int> length(0, 24), pick(0, sizeof alphabet - 2);
    std::string text;
    int digits = 0;
    for (int n = length(rng); (int)text.size() < n;) {
        char c = alphabet[pick(rng)];
        if (c >= '0' && c <= '9' && ++digits > 9) continue;
        if (c < '0' || c > '9') digits = 0;
        text += c;
    }
    return text;
}

TEST(StageScanner, IntegerConversionsConsumeWhatFscanfConsumes) {
    std::mt19937 rng(6);
    for (int round = 0; round < 20000; ++round) {
        std::string text = random_text(rng);
        for (const Conversion& c : conversions) {
            Outcome expected = with_fscanf(text, c);
            Outcome got = with_scanner(text, c);
            ASSERT_EQ(got.converted, expected.converted) << c.format << " on \"" << text << "\"";
            ASSERT_EQ(got.consumed, expected.consumed) << c.format << " on \"" << text << "\"";
            for (int i = 0; i < got.converted; ++i)
                ASSERT_EQ(got.values[i], expected.values[i])
                    << c.format << " on \"" << text << "\"";
        }
    }
}

TEST(StageScanner, WordsAreWhatFscanfReads) {
    std::mt19937 rng(7);
    for (int round = 0; round < 20000; ++round) {
        std::string text = random_text(rng);
        FILE* f = fmemopen((void*)text.data(), text.size(), "r");
        char* expected = nullptr;
        int r = std::fscanf(f, "%ms", &expected);
        long consumed = std::ftell(f);
        std::fclose(f);

        StageScanner s{text.data(), text.data() + text.size()};
        const char* word = nullptr;
        size_t length = 0;
        bool got = scan_word(&s, &word, &length);
        ASSERT_EQ(got, r == 1) << "\"" << text << "\"";
        ASSERT_EQ((long)(s.at - text.data()), consumed) << "\"" << text << "\"";
        if (got) {
            ASSERT_EQ(std::string(word, length), expected) << "\"" << text << "\"";
        }
        std::free(expected);
    }
}

TEST(StageScanner, LongWordsAreReadWholeAndMatchNoKeyword) {
    std::string text = std::string(300, 'x') + "exit stat";
    StageScanner s{text.data(), text.data() + text.size()};
    const char* word;
    size_t length;
    ASSERT_TRUE(scan_word(&s, &word, &length));
    EXPECT_EQ(length, 304u);
    EXPECT_FALSE(word_is(word, length, "exit"));
    ASSERT_TRUE(scan_word(&s, &word, &length));
    EXPECT_TRUE(word_is(word, length, "stat"));
    EXPECT_FALSE(scan_word(&s, &word, &length));
}

// The C library leaves these undefined; the stage reader holds them at the int range's ends.
TEST(StageScanner, IntegersBeyondTheRangeSaturate) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-2147483649", -2147483647 - 1},
        {"99999999999999999999999", 2147483647},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        StageScanner s{text.data(), text.data() + text.size()};
        int32_t value = 0;
        ASSERT_EQ(scan_ints(&s, &value, 1, false), 1) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(s.at, s.end) << c.text;
    }
}

} // namespace
