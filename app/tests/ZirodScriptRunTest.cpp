// The material editor's script interface and magnify windows in a private
// copy of the real program, in one start: a start-up script chooses the
// active slot, puts a new material into it, puts it again asking for the
// slot (a message names the slot that holds it) and puts another through
// the slot chooser.  The editor then opens on the scripted slot; its slot
// menu's magnify item shows the slot in a magnify window, which closes and
// leaves its place in the program's ini file.
#include <testsupport/FixtureScene.h>
#include <testsupport/LumoTest.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <string>

namespace zirodscriptrun {
namespace {

constexpr WPARAM kMaterialEditorCommand = 50048;
constexpr WPARAM kMagnifyCommand = 40296;
constexpr const wchar_t* kEditorClass = L"ZirodEditorWindow";
constexpr const wchar_t* kDialogClass = L"#32770";
constexpr int kNameField = 1024;
constexpr int kSlotArea = 1300;
constexpr int kMagnifyPicture = 1200;
constexpr const wchar_t* kPlugins = L"TestPlugins.dlo FixtureScene.gup DefaultRenderer.dlo";

std::string ControlText(HWND control)
{
    wchar_t text[256] = {};
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, runtest::kWaitMs,
                             &copied))
        return "";
    return lumotest::Narrow(text);
}

TEST(ZirodScriptRun, ScriptsPutMaterialsIntoSlotsAndASlotIsMagnifiedInOneStart)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", kPlugins);
    const std::wstring scene = fixture::CopyScene(dir.Path());
    ASSERT_FALSE(scene.empty());
    ASSERT_TRUE(runtest::WriteAutorun(dir, "zirod.SetActiveMtlSlot(3, false)\n"
                                           "zirod.PutMtlToMtlEditor(Standard(name:\"Scripted\"), 3)\n"
                                           "zirod.PutMtlToMtlEditor(zirod.GetTopMtlSlot(3), 0)\n"
                                           "zirod.PutMtlToMtlEditor(Standard(name:\"Chosen\"), 0)\n"));
    // The message naming the slot, the chooser's OK, then no save at exit.
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"OK,OK,NO,DEFAULT"));
    HWND window = program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr);
    ASSERT_TRUE(runtest::WaitUntil([&] { return program.Transcript().find("#111") != std::string::npos; }))
        << program.Transcript();
    EXPECT_NE(std::string::npos,
              program.Transcript().find("0|Material Editor|The material Scripted is already in sample slot #3."))
        << program.Transcript();

    PostMessageW(window, WM_COMMAND, kMaterialEditorCommand, 0);
    HWND editor = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        return (editor = runtest::FindWindowOfProcess(program.ProcessId(), kEditorClass, nullptr)) != nullptr;
    })) << program.Transcript();
    HWND name = GetDlgItem(editor, kNameField);
    EXPECT_TRUE(runtest::WaitUntil([&] { return ControlText(name) == "Scripted"; })) << ControlText(name);

    PostMessageW(GetDlgItem(editor, kSlotArea), WM_COMMAND, kMagnifyCommand, 0);
    HWND magnified = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        return (magnified = runtest::FindWindowOfProcess(program.ProcessId(), kDialogClass, L"Scripted")) != nullptr;
    })) << program.Transcript();
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(magnified, kMagnifyPicture)));
    PostMessageW(magnified, WM_CLOSE, 0, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindow(magnified); }));

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.Wait()) << program.Transcript();
    const std::string place = runtest::ConfigParserValues(program.File(L"lumo.ini"), "MtlEditorPosition", "MagWindow0");
    EXPECT_EQ(0u, place.find("MagWindow0=")) << place;
    EXPECT_EQ(std::string::npos, place.find("MagWindow0=-")) << place;
}

} // namespace
} // namespace zirodscriptrun
