/*
 * Checks how a node keeps user properties as one text of "key = value" lines, each ended by a
 * carriage return and line feed. Tests either write through the typed or string calls and compare
 * the raw text, or set raw text and read it back. The integer, float and boolean calls convert on
 * top of the string reader and writer, which the last test shows by overriding that pair.
 */
#include "SceneFixture.h"

#include <string>

namespace {

// The user properties live on the base node alone: a plain node is enough.
class UserPropsTest : public ::testing::Test {
  protected:
    std::string Text()
    {
        CStr text;
        m_node.GetUserPropText(text);
        return text.data();
    }

    BaseNode m_node;
};

TEST_F(UserPropsTest, WritesAppendLinesAndARewriteMovesTheKeyToTheEnd)
{
    m_node.WriteUserPropInt("a", 1);
    m_node.WriteUserPropBool("b", TRUE);
    EXPECT_EQ(Text(), "a = 1\r\nb = True\r\n");

    // Rewriting removes the old line for "a" and appends a new one, so "b" is now first. Floats
    // are written with six decimals.
    m_node.WriteUserPropFloat("a", 2.5f);
    EXPECT_EQ(Text(), "b = True\r\na = 2.500000\r\n");
    EXPECT_TRUE(m_node.HasUserProp("a"));
    EXPECT_FALSE(m_node.HasUserProp("c"));
}

TEST_F(UserPropsTest, WritingAfterAnUnterminatedLastLineKeepsBothLines)
{
    m_node.SetUserPropText("a = 1");
    // The writer has to end the open line first; otherwise the text would run together as "a = 1b
    // = 2".
    m_node.WriteUserPropString("b", "2");
    EXPECT_EQ(Text(), "a = 1\r\nb = 2\r\n");
    int a = 0;
    ASSERT_TRUE(m_node.ReadUserPropInt("a", a));
    EXPECT_EQ(a, 1);
}

TEST_F(UserPropsTest, StringReaderFindsTheFirstTokenOfALineInAnyLineEnding)
{
    // `has` and `found` differ for a key without an equals sign: "a" alone exists as a property
    // but has no value to read. `value` is compared only when `found` is true.
    struct Row {
        const char* text;
        const char* key;
        bool has;
        bool found;
        const char* value;
    };
    // Blanks before a key are skipped, but a tab between key and equals sign makes the key
    // unknown. Keys match by case, the first of two equal keys wins, and a value ends at the first
    // blank, so "a=5 cm" reads as "5". A line with nothing after the equals sign is found with an
    // empty value.
    const Row rows[] = {
        {"", "a", false, false, ""},
        {"a=5 cm\r\n", "a", true, true, "5"},
        {"x = 1\ry = 2\r", "y", true, true, "2"},
        {"x = 1\ny = 2\n", "y", true, true, "2"},
        {"x = 1\r\ny = last", "y", true, true, "last"},
        {"\r\n\r\n\tk = v\r\n", "k", true, true, "v"},
        {"k\t= v\r\n", "k", false, false, ""},
        {"k = a\r\n", "a", false, false, ""},
        {"a =\r\nb = 2\r\n", "a", true, true, ""},
        {"a", "a", true, false, ""},
        {"a = 1\r\na = 2\r\n", "a", true, true, "1"},
        {"A = 1\r\n", "a", false, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        m_node.SetUserPropText(row.text);
        CStr value("untouched");
        EXPECT_EQ(m_node.ReadUserPropString(row.key, value) != FALSE, row.found);
        if (row.found) {
            EXPECT_STREQ(value.data(), row.value);
        }
        EXPECT_EQ(m_node.HasUserProp(row.key) != FALSE, row.has);
    }
}

TEST_F(UserPropsTest, TypedReadersConvertTheValueToken)
{
    struct Row {
        const char* value;
        int asInt;
        float asFloat;
        BOOL asBool;
    };
    // Integers are cut towards zero, so "-3.75" gives -3. The boolean reader accepts words in any
    // letter case, not numbers: "1" reads as FALSE.
    const Row rows[] = {
        {"12", 12, 12.0f, FALSE}, {"abc", 0, 0.0f, FALSE}, {"-3.75", -3, -3.75f, FALSE},
        {"1", 1, 1.0f, FALSE},    {"yes", 0, 0.0f, TRUE},  {"On", 0, 0.0f, TRUE},
        {"tRUE", 0, 0.0f, TRUE},  {"off", 0, 0.0f, FALSE}, {"True", 0, 0.0f, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        m_node.SetUserPropText("");
        m_node.WriteUserPropString("k", row.value);
        // No row expects -1, so a reader that reports success without storing a result is caught.
        int i = -1;
        float f = -1.0f;
        BOOL b = -1;
        // Success means that the key was found, not that the text was a number: "abc" returns TRUE
        // with 0.
        EXPECT_TRUE(m_node.ReadUserPropInt("k", i));
        EXPECT_TRUE(m_node.ReadUserPropFloat("k", f));
        EXPECT_TRUE(m_node.ReadUserPropBool("k", b));
        EXPECT_EQ(i, row.asInt);
        EXPECT_FLOAT_EQ(f, row.asFloat);
        EXPECT_EQ(b, row.asBool);
    }
    // A missing key must leave the caller's variable as it was, so callers can preset a default.
    int untouched = 42;
    EXPECT_FALSE(m_node.ReadUserPropInt("missing", untouched));
    EXPECT_EQ(untouched, 42);
}

TEST_F(UserPropsTest, AValueWithBlanksReadsAsItsFirstWord)
{
    m_node.WriteUserPropString("s", "hello big world");
    CStr value;
    ASSERT_TRUE(m_node.ReadUserPropString("s", value));
    EXPECT_STREQ(value.data(), "hello");
}

// The typed operations go through the node's own string pair, so a class
// that keeps its properties elsewhere changes them too.
class RedirectedPropsNode : public BaseNode {
  public:
    BOOL ReadUserPropString(const char*, CStr& value) override
    {
        value = "7";
        return TRUE;
    }
    void WriteUserPropString(const char* key, const char* value) override { written = std::string(key) + "=" + value; }
    std::string written;
};

TEST(UserPropsRedirectTest, TypedOperationsUseTheStringPair)
{
    RedirectedPropsNode node;
    int value = 0;
    // The integer reader is not overridden, so the 7 can only have come through the overridden
    // string reader.
    EXPECT_TRUE(node.ReadUserPropInt("any", value));
    EXPECT_EQ(value, 7);
    node.WriteUserPropBool("flag", FALSE);
    EXPECT_EQ(node.written, "flag=False");
    CStr text;
    // The node's own text stays empty because the override kept the value in `written`.
    node.GetUserPropText(text);
    EXPECT_TRUE(text.isNull());
}

} // namespace
