/*
 * Runs the material editor's options through their ini file and their dialog, and checks that
 * editor, file and scene agree afterwards. Each test has its own ini file in a temporary folder.
 * For a dialog test, a callback is queued first, then the dialog is opened; the callback works the
 * controls and must also close it. Whether slots would render again is read from their image
 * validity, which the fixture sets to FOREVER beforehand and a rebuild empties.
 */
#include "ZirodTestSupport.h"

#include <zirod/MtlEditorOptions.h>
#include <zirod/MtlEditorWindow.h>
#include <zirod/SampleScene.h>

#include <services/testing/RecordingRenderServices.h>
#include <testsupport/LumoTest.h>

#include <modal/ModalQuestion.h>
#include <orvane/Notify.h>
#include <orvane/controls/CustCtrl.h>
#include <pravel/ConfigManager.h>

#include <functional>
#include <string>

namespace {

// The section and keys as the default module names them.
constexpr const char* kSection = "Renderer";
constexpr const char* kQuarterKey = "SlotRenderQuarter";

// The tests find controls by these numbers, so they must match the ids the dialog uses.
constexpr int kApply = 10;
constexpr int kBackgroundSpin = 1052;
constexpr int kQuarterCheck = 1154;
constexpr int kManualUpdateCheck = 1156;
constexpr int kUseCustomBackgroundCheck = 1192;
constexpr int kCustomBackgroundButton = 1193;
constexpr int kZoom6x4 = 1198;
constexpr int kAmbientSwatch = 1411;
constexpr int kLockButton = 1049;

// A click as the dialog sees it: a check box flips, then it notifies.
void Click(HWND dialog, int id)
{
    // Sending WM_COMMAND does not change a check box by itself, so an automatic one is flipped
    // first; the dialog then reads the new state while handling the message.
    HWND control = GetDlgItem(dialog, id);
    if ((GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX)
        CheckDlgButton(dialog, id, IsDlgButtonChecked(dialog, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

class ZirodOptionsTest : public ZirodTest {
  protected:
    void SetUp() override
    {
        // The base set-up comes first because the later steps use the editor. The slots are marked
        // last, so nothing done during set-up can count as a rebuild.
        ZirodTest::SetUp();
        InitCustomControls(GetModuleHandleA(nullptr));
        m_ini = lumotest::Narrow(m_temp.File(L"options.ini"));
        getCfgMgr()->setIniFile(m_ini.c_str());
        ZirodChangeZoom(0);
        MarkSlotsRendered();
    }
    void TearDown() override
    {
        // The configuration lets go of the ini file before the temporary folder, a member, is
        // destroyed. Clearing the answers keeps one left by a failed test from reaching the next
        // test's dialog.
        getCfgMgr()->setIniFile(nullptr);
        Modal::ClearAnswers();
        ZirodTest::TearDown();
    }

    void MarkSlotsRendered()
    {
        for (int slot = 0; slot < kZirodSlots; ++slot)
            m_editor->Slot(slot).imageValid = FOREVER;
    }
    // Slot 0 stands for the whole set; an empty validity interval means its image has to be
    // rendered again.
    bool SlotsRebuilt() { return m_editor->Slot(0).imageValid.Empty() != FALSE; }

    // Runs the options dialog with `drive` on it; the drive ends it.
    BOOL RunOptions(const std::function<void(HWND)>& drive)
    {
        // The answer must be queued before the call below, which returns only once the dialog has
        // closed. A drive that sends no IDOK, IDCANCEL or WM_CLOSE would leave it open.
        ModalAnswer answer;
        answer.drive = drive;
        Modal::QueueAnswer(answer);
        const BOOL ok = MtlEditorSaveOptions();
        // Nothing left in the queue shows that the dialog really opened and took the answer.
        EXPECT_EQ(0u, Modal::PendingAnswers());
        return ok;
    }

    std::string Read(const char* section, const char* key)
    {
        // The default "(none)" tells a key that was never written from one stored with an empty
        // value.
        char buffer[256] = {};
        GetPrivateProfileStringA(section, key, "(none)", buffer, sizeof buffer, m_ini.c_str());
        return buffer;
    }
    void Write(const char* key, const char* value) { WritePrivateProfileStringA(kSection, key, value, m_ini.c_str()); }

    lumotest::TempDir m_temp;
    std::string m_ini;
    RecordingRenderServices m_render;
};

TEST_F(ZirodOptionsTest, TheLoaderReadsTheKeysButStartsLockedAndReadsTheQuickRendererAsTheDefault)
{
    Write("SampleTiling", "0");
    Write("LockAmbient", "0");
    Write("ManualUpdate", "1");
    Write("2DMapDisplay", "0");
    Write("AmbientLevel", "0.5");
    Write("BackgroundIntensity", "0.7");
    Write("3DMapScale", "250");
    Write("CustomBackground", "C:\\pictures\\sky.png");
    Write("LightColor1", "0.5,0.25,1");
    Write("LightMult2", "3");
    m_editor->MtlEditorLoadIni();
    const ZirodOptions& o = m_editor->Options();
    EXPECT_EQ(1, o.sampleRenderer);
    // The file says 0, yet the loader starts with the lock on whatever is stored.
    EXPECT_EQ(1, o.lockAmbient);
    EXPECT_EQ(1, o.manualUpdate);
    EXPECT_EQ(0, o.mapDisplay2D);
    EXPECT_EQ(0, o.dontAnimate);
    // With no stored colour, the single level 0.5 fills all three channels.
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f), o.ambient);
    EXPECT_FLOAT_EQ(0.7f, o.backgroundLevel);
    EXPECT_FLOAT_EQ(250.0f, GetSampleScene().SampleSize());
    EXPECT_EQ("C:\\pictures\\sky.png", o.customBackground);
    EXPECT_EQ(Color(0.5f, 0.25f, 1.0f), o.lightColor1);
    EXPECT_FLOAT_EQ(3.0f, o.lightMult2);
    // No LightMult1 key was written, so this is the default, unaffected by the 3 stored for the
    // second light.
    EXPECT_FLOAT_EQ(1.0f, o.lightMult1);
    EXPECT_EQ(0, m_render.ambientSets) << "only a stored ambient colour sets the scene's";

    // A stored colour wins over the level and, locked, becomes the scene's.
    Write("AmbientColor", "0.1,0.2,0.3");
    m_editor->MtlEditorLoadIni();
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f), m_editor->Options().ambient);
    EXPECT_EQ(1, m_render.ambientSets);
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f), Color(m_render.environmentAmbient));
    // Locked, slots take the scene's ambient light as it is now.
    m_render.environmentAmbient = Point3(0.4f, 0.4f, 0.4f);
    EXPECT_EQ(Color(0.4f, 0.4f, 0.4f), m_editor->MtlEditorGetSampleAmbient());
}

TEST_F(ZirodOptionsTest, OkWritesWhatChangedAndOnlyTheQuarterStartDoesNotRenderAgain)
{
    EXPECT_TRUE(RunOptions([](HWND dialog) {
        Click(dialog, kQuarterCheck);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    }));
    EXPECT_EQ(1, m_editor->Options().quarterAfterInterrupt);
    EXPECT_EQ("1", Read(kSection, kQuarterKey));
    // Unchanged options leave no key behind, so the file holds just what the user altered.
    EXPECT_EQ("(none)", Read(kSection, "ManualUpdate"));
    EXPECT_FALSE(SlotsRebuilt());
    EXPECT_NE("(none)", Read("MtlEditorPosition", "OptionsWindow"));

    EXPECT_TRUE(RunOptions([](HWND dialog) {
        Click(dialog, kManualUpdateCheck);
        Click(dialog, kZoom6x4);
        GetISpinner(GetDlgItem(dialog, kBackgroundSpin))->SetValue(0.5f, TRUE);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    }));
    EXPECT_TRUE(SlotsRebuilt());
    EXPECT_EQ("1", Read(kSection, "ManualUpdate"));
    EXPECT_EQ("0.5", Read(kSection, "BackgroundIntensity"));
    // The 6 by 4 button stands for zoom level 2, which is stored with the window positions, not in
    // the renderer section.
    EXPECT_EQ(2, ZirodLayout().zoomLevel);
    EXPECT_EQ("2", Read("MtlEditorPosition", "ZoomLevel"));
}

TEST_F(ZirodOptionsTest, CancelPutsEveryOptionBackAndRendersOnceMoreOnlyAfterApply)
{
    bool rebuiltByApply = false;
    EXPECT_FALSE(RunOptions([this, &rebuiltByApply](HWND dialog) {
        Click(dialog, kManualUpdateCheck);
        GetISpinner(GetDlgItem(dialog, kBackgroundSpin))->SetValue(0.9f, TRUE);
        Click(dialog, kZoom6x4);
        Click(dialog, kApply);
        // Apply's effect is noted while the dialog is open, then the slots are marked again. The
        // check after the dialog closes therefore sees the rebuild made by Cancel alone.
        rebuiltByApply = SlotsRebuilt();
        MarkSlotsRendered();
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }));
    EXPECT_TRUE(rebuiltByApply);
    EXPECT_TRUE(SlotsRebuilt());
    EXPECT_EQ(0, m_editor->Options().manualUpdate);
    EXPECT_FLOAT_EQ(0.2f, m_editor->Options().backgroundLevel);
    EXPECT_EQ(0, ZirodLayout().zoomLevel);
    // Apply changes the running editor, but after Cancel the file holds no trace of the option.
    EXPECT_EQ("(none)", Read(kSection, "ManualUpdate"));

    // The first run left the slots invalid, so they are marked anew. Without Apply, closing the
    // window restores the option and causes no rebuild.
    MarkSlotsRendered();
    EXPECT_FALSE(RunOptions([](HWND dialog) {
        Click(dialog, kManualUpdateCheck);
        SendMessageA(dialog, WM_CLOSE, 0, 0);
    }));
    EXPECT_FALSE(SlotsRebuilt());
    EXPECT_EQ(0, m_editor->Options().manualUpdate);
}

TEST_F(ZirodOptionsTest, TheLockedAmbientSwatchSetsTheScenesAmbientAndTheLockIsWrittenWhenTurnedOff)
{
    m_render.environmentAmbient = Point3(0.2f, 0.2f, 0.2f);
    COLORREF shown = 0;
    int setsWhileOpen = 0;
    EXPECT_TRUE(RunOptions([this, &shown, &setsWhileOpen](HWND dialog) {
        IColorSwatch* swatch = GetIColorSwatch(GetDlgItem(dialog, kAmbientSwatch));
        shown = swatch->GetColor();
        swatch->SetColor(RGB(255, 0, 0), TRUE);
        // Counted before OK is sent, which proves that the scene's ambient changes as soon as the
        // swatch does.
        setsWhileOpen = m_render.ambientSets;
        // The lock is a custom button, so its state is set through its own interface and the click
        // message is sent by hand.
        GetICustButton(GetDlgItem(dialog, kLockButton))->SetCheck(FALSE);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kLockButton, BN_CLICKED), 0);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    }));
    EXPECT_EQ(Color(0.2f, 0.2f, 0.2f).ToRGB(), shown) << "the swatch shows the scene's ambient while locked";
    EXPECT_EQ(1, setsWhileOpen);
    EXPECT_EQ(Color(1.0f, 0.0f, 0.0f), Color(m_render.environmentAmbient));
    EXPECT_EQ("0", Read(kSection, "LockAmbient"));
    EXPECT_EQ("1,0,0", Read(kSection, "AmbientColor"));
    // Loading again turns the lock back on, although the file now says 0.
    m_editor->MtlEditorLoadIni();
    EXPECT_EQ(1, m_editor->Options().lockAmbient);
}

TEST_F(ZirodOptionsTest, AChosenCustomBackgroundSwitchesItsUseOn)
{
    bool checked = false;
    char shownName[64] = {};
    ModalAnswer file;
    file.result = 1;
    file.text = L"C:\\pictures\\sky.png";
    ModalAnswer options;
    options.drive = [&](HWND dialog) {
        // Queued from inside the drive, when the options dialog has already taken its own answer,
        // so the file chooser opened by the next click gets this one.
        Modal::QueueAnswer(file);
        Click(dialog, kCustomBackgroundButton);
        checked = IsDlgButtonChecked(dialog, kUseCustomBackgroundCheck) == BST_CHECKED;
        GetDlgItemTextA(dialog, kCustomBackgroundButton, shownName, sizeof shownName);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    Modal::QueueAnswer(options);
    EXPECT_TRUE(MtlEditorSaveOptions());
    EXPECT_TRUE(checked);
    // The button shows the bare file name, while the ini file keeps the full path.
    EXPECT_STREQ("sky.png", shownName);
    EXPECT_EQ("C:\\pictures\\sky.png", Read(kSection, "CustomBackground"));
    EXPECT_EQ("1", Read(kSection, "UseCustBG"));
}

TEST_F(ZirodOptionsTest, TheShutdownNoticeWritesTheAmbientColourEveryTime)
{
    m_editor->Options().ambient = Color(0.25f, 0.5f, 0.75f);
    BroadcastNotification(NOTIFY_SYSTEM_SHUTDOWN);
    EXPECT_EQ("0.25,0.5,0.75", Read(kSection, "AmbientColor"));
    // A second value and a second notice show that the colour is written on each one, not just the
    // first, and without the dialog being opened.
    m_editor->Options().ambient = Color(1.0f, 1.0f, 1.0f);
    BroadcastNotification(NOTIFY_SYSTEM_SHUTDOWN);
    EXPECT_EQ("1,1,1", Read(kSection, "AmbientColor"));
}

} // namespace
