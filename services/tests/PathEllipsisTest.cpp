// A path fitted to a control's width keeps its end, behind "...".
#include <services/PathEllipsis.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Fits a path to pixel widths measured in a memory device context with a stock font. Width and
// FitPathToWidth use the same context, so their measurements agree.
class PathEllipsisTest : public ::testing::Test {
  protected:
    PathEllipsisTest() : m_dc(CreateCompatibleDC(nullptr)) { SelectObject(m_dc, GetStockObject(SYSTEM_FONT)); }
    ~PathEllipsisTest() override { DeleteDC(m_dc); }
    int Width(const std::string& text)
    {
        SIZE size{};
        GetTextExtentPoint32A(m_dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    HDC m_dc;
};

TEST_F(PathEllipsisTest, APathThatFitsStaysAndALongerOneKeepsAsMuchOfItsEndAsFits)
{
    const std::string path = "c:\\renders\\this week\\shot.png";
    const int full = Width(path);
    // A width exactly equal to the text's still counts as fitting.
    EXPECT_EQ(path, FitPathToWidth(m_dc, path.c_str(), full));

    // Measuring the expected answer keeps the test independent of the font's metrics.
    const int narrower = Width("...week\\shot.png");
    const std::string fitted = FitPathToWidth(m_dc, path.c_str(), narrower);
    EXPECT_EQ("...week\\shot.png", fitted);
    EXPECT_LE(Width(fitted), narrower);
    // The kept end has 13 of 29 characters; substr(15) takes 14, adding the blank before "week".
    EXPECT_GT(Width("..." + path.substr(path.size() - fitted.size() + 2)), narrower)
        << "one more character would not fit";

    // The dots are returned even when they are too wide themselves.
    EXPECT_EQ("...", FitPathToWidth(m_dc, path.c_str(), 1));
    EXPECT_EQ("", FitPathToWidth(m_dc, "", 1));
}

} // namespace
