// Real runs of a private copy of the program: the object colour keys of the
// ini file as start-up reads them back.
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// A stored active colour that the palette read from the same file does not
// hold is written back as the palette's first entry (1 in the XCI palette,
// whose entry 0 is never offered).
TEST(ObjectColorsRun, StartUpKeepsTheActiveColourInsideTheStoredPalette)
{
    const struct {
        const char* keys;
        int written;
    } cases[] = {{"ActiveColorIndex=9999\r\n", 0}, {"XCIPalette=1\r\nActiveColorIndex=9999\r\n", 1}};
    for (const auto& c : cases) {
        lumotest::TempDir dir;
        ProgramCopy program(dir);
        const std::string ini = std::string("[WindowState]\r\nSize=760,520\r\n[Performance]\r\n") + c.keys;
        ASSERT_TRUE(probe::StartFreshCopy(program, L"TestPlugins.dlo", ini.c_str())) << c.keys;
        ASSERT_NE(nullptr, program.WaitForMainWindow()) << program.Transcript();
        EXPECT_EQ(0, runtest::CloseAndWait(program)) << program.Transcript();
        const std::wstring file = program.File(L"lumo.ini");
        EXPECT_EQ(c.written,
                  static_cast<int>(GetPrivateProfileIntW(L"Performance", L"ActiveColorIndex", -1, file.c_str())))
            << c.keys;
    }
}

} // namespace
