// Paths, patterns, orderings, trailing zeros, filter lists, the generator.
#include <gtest/gtest.h>

#include <baskel/FilterList.h>
#include <baskel/PathUtil.h>
#include <baskel/Random.h>
#include <baskel/StrUtil.h>

#include <cstring>
#include <string>

namespace {

TEST(BaskelPath, SplitsAtTheLastSeparator)
{
    // A slash or backslash at the split is dropped from the directory, but a drive colon stays:
    // "C:file.tar.gz" gives "C:". The extension starts at the last dot of the file part only, so
    // the dot in "C:/a.b/file" does not count.
    struct Case {
        const char* path;
        const char* dir;
        const char* file;
        const char* name;
        const char* ext;
    } cases[] = {
        {"C:\\scenes\\box.lum", "C:\\scenes", "box.lum", "box", ".lum"},
        {"C:/a.b/file", "C:/a.b", "file", "file", ""},
        {"C:file.tar.gz", "C:", "file.tar.gz", "file.tar", ".gz"},
        {"plain.txt", "", "plain.txt", "plain", ".txt"},
        {"dir\\", "dir", "", "", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        CStr dir, file, name, ext;
        SplitPathFile(c.path, &dir, &file);
        EXPECT_STREQ(c.dir, dir.data()) << c.path;
        EXPECT_STREQ(c.file, file.data()) << c.path;
        SplitFilename(c.path, nullptr, &name, &ext);
        EXPECT_STREQ(c.name, name.data()) << c.path;
        EXPECT_STREQ(c.ext, ext.data()) << c.path;
    }
}

TEST(BaskelText, MatchPatternWildcards)
{
    // '*' takes any run of characters, even an empty one, and '?' takes exactly one. "*abd"
    // against "abcabd" needs a retry: the first "ab" is followed by 'c', so the star has to grow
    // to "abc" before the rest fits.
    struct Case {
        const char* text;
        const char* pattern;
        bool ignoreCase;
        bool match;
    } cases[] = {
        {"Box01", "Box*", true, true},   {"Box01", "box*", true, true},   {"Box01", "box*", false, false},
        {"Box01", "B?x0?", true, true},  {"Box01", "B?x0", true, false},  {"", "*", true, true},
        {"abcabd", "*abd", true, true},  {"abc", "a*c*", true, true},     {"abc", "", true, false},
        {"Sphere", "*e*e", false, true}, {"Sphere", "S*z", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.match, MatchPattern(c.text, c.pattern, c.ignoreCase)) << c.text << " ~ " << c.pattern;
}

TEST(BaskelText, AlphaNumericOrder)
{
    // Digit runs compare as numbers, so 2 sorts before 10 although the character '2' is greater
    // than '1'.
    EXPECT_LT(KivAlphaNumComp("Box2", "Box10"), 0);
    EXPECT_GT(KivAlphaNumComp("Box10", "Box2"), 0);
    EXPECT_EQ(0, KivAlphaNumComp("Box10", "Box10"));
    EXPECT_LT(KivAlphaNumComp("Box", "Box1"), 0);
    // With case respected, character codes decide: 'B' is 66 and 'a' is 97.
    EXPECT_LT(KivAlphaNumComp("B", "a"), 0);
    EXPECT_NE(0, KivAlphaNumComp("box2", "Box2"));
    EXPECT_EQ(0, KivAlphaNumCompI("box2", "BOX2"));
    EXPECT_LT(KivAlphaNumCompI("a9", "A10"), 0);
    // Leading zeros do not add weight: 007 counts as 7, which is below 8.
    EXPECT_LT(KivAlphaNumComp("x007", "x8"), 0);
}

TEST(BaskelText, StripTrailingZeros)
{
    // Zeros go only from the end of a fraction, and the point goes too when nothing follows it.
    // "100" has no point and "2.50e+01" has an exponent, so both stay whole.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"1.2500", "1.25"}, {"3.000", "3"},           {"100", "100"},
                 {"0.0", "0"},       {"2.50e+01", "2.50e+01"}, {"-0.10", "-0.1"}};
    for (const Case& c : cases) {
        // The text is edited in place, so each literal is first copied into a writable buffer.
        char buf[32];
        std::strcpy(buf, c.in);
        StripTrailingZeros(buf);
        EXPECT_STREQ(c.out, buf) << c.in;
    }
}

TEST(BaskelFilterList, JoinsWithDoubleNul)
{
    FilterList filters;
    filters.Append("Scenes (*.lum)");
    filters.Append("*.lum");
    filters.Append("All files");
    filters.Append("*.*");
    const char* joined = filters.GetFilterString();
    // Every entry ends in a NUL, the list in one more: 36 bytes, none read past.
    const std::string want("Scenes (*.lum)\0*.lum\0All files\0*.*\0\0", 36);
    // Compares by length, since a C string comparison would stop at the first NUL. The length is
    // 15 + 6 + 10 + 4 for the entries with their NULs, plus 1.
    EXPECT_EQ(want, std::string(joined, want.size()));
    // The result counts description and pattern pairs, not strings: "*.*" is the fourth string but
    // belongs to pair 1.
    EXPECT_EQ(1, filters.FindPattern("*.*"));
    EXPECT_EQ(-1, filters.FindPattern("*.lum2"));
}

TEST(BaskelRandom, SameSeedSameSequence)
{
    Random a(7), b(7);
    for (int i = 0; i < 20; i++) {
        const int v = a.rand();
        // Each pass draws once from both generators, which keeps them in step; an extra draw from
        // either would break the comparison.
        EXPECT_EQ(v, b.rand());
        EXPECT_GE(v, 0);
        EXPECT_LE(v, Random::kMax);
    }
    const float f = a.getf();
    EXPECT_GE(f, 0.0f);
    EXPECT_LT(f, 1.0f);
}

} // namespace
