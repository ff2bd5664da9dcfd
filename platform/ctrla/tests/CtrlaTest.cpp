/*
 * Loads Ctrla.dll at run time and drives it through its exported names, as the program does,
 * instead of linking to it. One test checks the loaded flag across repeated and unmatched calls.
 * The other points the frame manager at a temporary UI directory, writes scheme files there and
 * watches the colour manager and icon directory change and return. Both need the DLL in the test
 * binary directory.
 */
#include <ctrla/Ctrla.h>

#include <orvane/controls/CUIFrame.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/IconLoad.h>

#include <gtest/gtest.h>

#include <testsupport/LumoTest.h>

#include <string>

namespace {

// Gives null when the export is missing, so callers check the result before calling through it.
template <typename Fn> Fn Entry(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The program finds the two entries by their undecorated names.
TEST(Ctrla, EntriesResolveByNameAndLoadAndDropTheScheme)
{
    HMODULE module = LoadLibraryW((lumotest::BinDir() + L"\\Ctrla.dll").c_str());
    ASSERT_NE(nullptr, module);
    auto init = Entry<CtrlaEntryFn>(module, CTRLA_INITIALIZE_ENTRY);
    auto shutdown = Entry<CtrlaEntryFn>(module, CTRLA_SHUTDOWN_ENTRY);
    auto loaded = Entry<BOOL(__cdecl*)()>(module, "CtrlaCustomUILoaded");
    ASSERT_TRUE(init && shutdown && loaded);

    shutdown(nullptr); // before any scheme: nothing to drop
    EXPECT_FALSE(loaded());
    init(GetModuleHandleW(nullptr));
    // A second load is not counted: the single shutdown below is enough to clear the flag.
    init(GetModuleHandleW(nullptr));
    EXPECT_TRUE(loaded());
    shutdown(GetModuleHandleW(nullptr));
    EXPECT_FALSE(loaded());
    shutdown(nullptr);
    FreeLibrary(module);
}

// Converts character by character, which keeps the text intact only for plain ASCII paths.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// The scheme in the UI directory feeds the scene core's colour manager and
// icon loader; dropping it brings the defaults back, and a damaged scheme
// file leaves them.
TEST(Ctrla, SchemeFeedsTheColourManagerAndIconFolder)
{
    lumotest::TempDir dir;
    // The directory of this file becomes the UI directory, where the library looks for the scheme,
    // so it must be set before init.
    GetCUIFrameMgr()->SetConfigFile(Narrow(dir.File(L"Default.cui")).c_str());
    ASSERT_TRUE(lumotest::WriteFileBytes(dir.File(L"UIScheme.ini"), "[SystemColors]\r\n15=10 20 30\r\n"));
    ASSERT_TRUE(CreateDirectoryW(dir.File(L"Icons").c_str(), nullptr));
    HMODULE module = LoadLibraryW((lumotest::BinDir() + L"\\Ctrla.dll").c_str());
    ASSERT_NE(nullptr, module);
    auto init = Entry<CtrlaEntryFn>(module, CTRLA_INITIALIZE_ENTRY);
    auto shutdown = Entry<CtrlaEntryFn>(module, CTRLA_SHUTDOWN_ENTRY);
    IColorManager* colours = GetColorManager();
    // Taken before the scheme loads, as the default to compare with after each drop.
    COLORREF face = colours->GetSysColor(COLOR_BTNFACE);

    init(nullptr);
    // COLOR_BTNFACE is 15, the key written to the scheme file above.
    EXPECT_EQ(colours->GetSysColor(COLOR_BTNFACE), RGB(10, 20, 30));
    EXPECT_EQ(std::string(GetIconDirectory()), Narrow(dir.File(L"Icons")));
    shutdown(nullptr);
    EXPECT_EQ(colours->GetSysColor(COLOR_BTNFACE), face);
    EXPECT_EQ(std::string(GetIconDirectory()), Narrow(dir.Path()));

    ASSERT_TRUE(lumotest::WriteFileBytes(dir.File(L"UIScheme.ini"), "[SystemColors]\r\n15=banana\r\n"));
    init(nullptr);
    EXPECT_EQ(colours->GetSysColor(COLOR_BTNFACE), face);
    shutdown(nullptr);
    FreeLibrary(module);
}

} // namespace
