// Splitting a line at its blanks, held to the caller's array.
#include <services/SplitAtSpaces.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Splits short lines into an array of three pieces and checks both the returned count and the
// stored text. Two blanks in a row give an empty piece between them, and an empty line gives one
// empty piece.
TEST(SplitAtSpaces, StoresAtMostTheArraysPiecesAndCountsThemAll)
{
    const struct {
        const char* text;
        int count;
        std::vector<std::string> stored;
    } cases[] = {
        {"1 0 0", 3, {"1", "0", "0"}},     {"0.5", 1, {"0.5"}}, {"", 1, {""}}, {"1  2", 3, {"1", "", "2"}},
        {"a b c d e", 5, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        // The splitter takes a writable buffer, so each row gets its own copy of the literal.
        std::string text = c.text;
        char* pieces[3] = {};
        EXPECT_EQ(c.count, SplitAtSpaces(text.data(), pieces, 3)) << c.text;
        for (size_t i = 0; i < c.stored.size(); ++i)
            EXPECT_EQ(c.stored[i], pieces[i]) << c.text << " piece " << i;
    }
}

} // namespace
