// CStr, WStr and NameTab.
#include <gtest/gtest.h>

#include <baskel/CStr.h>
#include <baskel/NameTab.h>
#include <baskel/WStr.h>

#include <cstring>
#include <string>

namespace {

// Exercises the string classes and the name table through their public calls. CStr is checked for
// comparing, growing, formatting and cutting, WStr for conversion both ways, and NameTab for
// owning its entries. Several cases reuse or change the source after a call, to show that the
// callee made its own copy.
TEST(BaskelCStr, EqualityIsCaseSensitiveAndOrderIsByteOrder)
{
    EXPECT_TRUE(CStr("Box01") == CStr("Box01"));
    EXPECT_FALSE(CStr("Box01") == CStr("box01"));
    EXPECT_TRUE(CStr("Box01") != CStr("BOX01"));
    EXPECT_TRUE(CStr("B") < CStr("a"));
    EXPECT_TRUE(CStr("ab") > CStr("a"));
    EXPECT_TRUE(CStr() == CStr(""));
    EXPECT_EQ(0, MBStrICmp("Box01", "BOX01"));
    // Case-blind order puts 'a' before 'B', the reverse of the byte order above, where 'B' (66)
    // comes before 'a' (97).
    EXPECT_LT(MBStrICmp("apple", "Banana"), 0);
}

TEST(BaskelCStr, BuildsGrowsAndConverts)
{
    CStr s("Lumo");
    EXPECT_EQ(4, s.Length());
    s += CStr(" scene");
    EXPECT_STREQ("Lumo scene", s.data());
    // The argument points into the string's own buffer, so Append must still read it correctly
    // when the buffer has to grow.
    s.Append(s.data());
    EXPECT_STREQ("Lumo sceneLumo scene", s.data());
    EXPECT_STREQ("ab", (CStr("a") + CStr("b")).data());

    const std::string longText(5000, 'x');
    // 5000 characters, the dash and two digits make 5003, which shows that long output is not cut.
    EXPECT_EQ(5003, s.printf("%s-%d", longText.c_str(), 42));
    EXPECT_EQ(5003, s.Length());
    EXPECT_STREQ("-42", s.data() + 5000);

    s = "MiXeD";
    s.toUpper();
    EXPECT_STREQ("MIXED", s.data());
    s.toLower();
    EXPECT_STREQ("mixed", s.data());

    s.Resize(3);
    EXPECT_STREQ("mix", s.data());
    s.Resize(0);
    EXPECT_TRUE(s.isNull());
    EXPECT_STREQ("", s.data());

    const CStr copy = CStr("copy me");
    CStr other;
    other = copy;
    EXPECT_TRUE(other == copy);
    EXPECT_NE(copy.data(), other.data());
    // The first point is at 1 and the last at 3, so the sum is 1 + 3 - 2 = 2.
    EXPECT_EQ(2, CStr("a.b.c").first('.') + CStr("a.b.c").last('.') - 2);
    // A length past the end is cut to the three characters that remain.
    EXPECT_STREQ("b.c", CStr("a.b.c").Substr(2, 100).data());
}

TEST(BaskelWStr, ConvertsFromNarrowText)
{
    WStr w("Scene 1");
    EXPECT_EQ(7, w.Length());
    EXPECT_STREQ(L"Scene 1", w.data());
    EXPECT_STREQ("Scene 1", w.ToCStr().data());
    EXPECT_STREQ("wide", CStr(L"wide").data());
    w += WStr(L"!");
    EXPECT_TRUE(w == WStr(L"Scene 1!"));
    // The cast picks the narrow constructor; a bare nullptr would fit the wide one equally well.
    EXPECT_STREQ(L"", WStr(static_cast<const char*>(nullptr)).data());
}

TEST(BaskelNameTab, OwnsItsStrings)
{
    NameTab names;
    char buffer[16];
    std::strcpy(buffer, "first");
    EXPECT_EQ(0, names.AddName(buffer));
    // Overwrites the caller's buffer; entry 0 must still read "first" afterwards.
    std::strcpy(buffer, "changed");
    EXPECT_EQ(1, names.AddName("second"));
    EXPECT_STREQ("first", names[0]);
    EXPECT_EQ(1, names.FindName("second"));
    EXPECT_EQ(-1, names.FindName("Second"));
    EXPECT_TRUE(names.SetName(0, "renamed"));
    names.SetFlags(0x5);
    const NameTab copy = names;
    // Removing from the original moves "second" down to index 0, while the copy taken before keeps
    // both names and the flags.
    names.RemoveName(0);
    EXPECT_EQ(1, names.Count());
    EXPECT_STREQ("second", names[0]);
    EXPECT_EQ(2, copy.Count());
    EXPECT_STREQ("renamed", copy[0]);
    EXPECT_EQ(0x5u, copy.Flags());
}

} // namespace
