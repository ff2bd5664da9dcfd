// The Object Color dialog, run from the test's own resources and driven
// through the modal seam as the user would: its swatches, pages, current
// colour, custom colours, drag and what its callers do with the choice.
#include <select/ObjectColorDialog.h>
#include <select/ObjectColors.h>

#include <select/tests/SelectFixture.h>

#include <scene/SceneServices.h>

#include <testsupport/LumoTest.h>

#include <modal/ModalQuestion.h>

#include <quenta/MacroRecorder.h>

#include <pravel/ConfigManager.h>

#include <functional>
#include <string>

namespace objectcolordialogtest {

// The colour settings' own operations, not the service set's forwarders of
// the same names.
using ObjectColors::GetActiveObjectColor;
using ObjectColors::GetNewObjectColor;
using ObjectColors::LoadCustomColors;
using ObjectColors::SetActiveColorIndex;
using ObjectColors::SetRandomObjectColors;
using ObjectColors::SetUseXCIPalette;

using namespace ObjectColors;
using namespace ObjectColors::ColorDialog;

class RedrawRecorder : public SceneServices {
  public:
    void RedrawViews(int, int type) override { redraws.push_back(type); }
    std::vector<int> redraws;
};

class ObjectColorDialogTest : public seltest::SelectFixture {
  protected:
    void SetUp() override
    {
        seltest::SelectFixture::SetUp();
        m_saved = GetState();
        SetState(State());
        const std::wstring path = m_dir.File(L"colours.ini");
        m_ini = std::string(path.begin(), path.end());
        getCfgMgr()->setIniFile(m_ini.c_str());
        m_previousRecorder = macroRecorder;
        macroRecorder = &recorder;
        recorder.SetEnabled(TRUE);
    }
    void TearDown() override
    {
        macroRecorder = m_previousRecorder;
        getCfgMgr()->setIniFile(nullptr);
        SetState(m_saved);
        seltest::SelectFixture::TearDown();
    }

    int Ini(const char* key)
    {
        int value = -12345;
        getCfgMgr()->setSection("Performance");
        getCfgMgr()->getInt(key, &value);
        return value;
    }

    // Runs the dialog on the nodes with `drive` acting in it (it must end
    // the dialog); true on OK with the chosen index.
    bool Run(const Tab<INode*>& nodes, const std::function<void(HWND)>& drive, int* chosen = nullptr)
    {
        ModalAnswer answer;
        answer.drive = drive;
        Modal::QueueAnswer(answer);
        int index = -99;
        const bool ok = RunObjectColorDialog(nullptr, nodes, index);
        if (chosen)
            *chosen = index;
        return ok;
    }

    static void Click(HWND dialog, int id)
    {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }
    // Shown on its page (the seam may drive the dialog before it is on the
    // screen).
    static bool Shown(HWND dialog, int id)
    {
        return (GetWindowLongPtrA(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    static std::string Text(HWND dialog, int id)
    {
        char text[32] = "";
        GetDlgItemTextA(dialog, id, text, sizeof text);
        return text;
    }
    // The centre of a control in the dialog's client pixels.
    static LPARAM CentreOf(HWND dialog, int id)
    {
        RECT r = {};
        GetWindowRect(GetDlgItem(dialog, id), &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    lumotest::TempDir m_dir;
    std::string m_ini;
    State m_saved;
    MacroRecorder recorder;
    MacroRecorder* m_previousRecorder = nullptr;
};

TEST_F(ObjectColorDialogTest, SwatchesStandWhereTheClientWidthPutsThem)
{
    // 340 pixels: palette swatches b = 20 apart, XCI swatches e = 13 apart
    // and 9 high.
    const struct {
        int index;
        RECT rect;
    } cases[] = {
        {512, {10, 30, 29, 49}},
        {518, {30, 70, 49, 89}},
        {575, {310, 90, 329, 109}},
        {576, {10, 140, 29, 159}},
        {591, {310, 140, 329, 159}},
        {1792 + 1, {10, 160, 22, 172}},
        {1792 + 9, {114, 160, 126, 172}},
        {1792 + 250, {140, 160, 152, 172}},
        {1792 + 18, {10, 30, 22, 38}}, // shade 8: the top row
        {1792 + 10, {10, 66, 22, 74}}, // shade 0: the last row of the upper half
        {1792 + 11, {10, 80, 22, 88}}, // shade 1: the first row of the lower half, after the gap
        {1792 + 249, {309, 116, 321, 124}},
        {1792, {0, 0, 0, 0}},
        {600, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const RECT r = SwatchRect(c.index, 340);
        EXPECT_EQ(c.rect.left, r.left) << c.index;
        EXPECT_EQ(c.rect.top, r.top) << c.index;
        EXPECT_EQ(c.rect.right, r.right) << c.index;
        EXPECT_EQ(c.rect.bottom, r.bottom) << c.index;
    }
}

TEST_F(ObjectColorDialogTest, TheDialogPlacesItsSwatchesAndShowsThePaletteModesPage)
{
    const Tab<INode*> none;
    EXPECT_FALSE(Run(none, [](HWND dialog) {
        RECT client = {};
        GetClientRect(dialog, &client);
        for (int index : {512, 575, 591}) {
            RECT r = {};
            GetWindowRect(GetDlgItem(dialog, index), &r);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
            const RECT want = SwatchRect(index, client.right);
            EXPECT_TRUE(EqualRect(&r, &want)) << index;
        }
        EXPECT_TRUE(Shown(dialog, 512) && Shown(dialog, 591) && Shown(dialog, kAddCustom));
        EXPECT_FALSE(Shown(dialog, 1793) || Shown(dialog, kXciNumber));
        // The other page, written to the ini at once; Cancel keeps it.
        Click(dialog, kXciRadio);
        EXPECT_TRUE(Shown(dialog, 1793) && Shown(dialog, 2047) && Shown(dialog, kStandardLabel));
        EXPECT_FALSE(Shown(dialog, 512) || Shown(dialog, 591) || Shown(dialog, kAddCustom));
        Click(dialog, IDCANCEL);
    }));
    EXPECT_EQ(1, Ini("XCIPalette"));
    EXPECT_EQ(kPaletteXci, GetPaletteMode());
    // The active colour moved to its XCI entry, or the first one.
    EXPECT_TRUE(IsValidIndex(kPaletteXci, GetActiveColorIndex()));
}

// The current colour on opening: the first node's when the palette holds
// it, else the active colour's entry, else the free colour.
TEST_F(ObjectColorDialogTest, TheCurrentColourFollowsTheNodeTheActiveColourOrTheFreeColour)
{
    Node* node = NewTestNode("Box01");
    const struct {
        int mode;
        COLORREF nodeColour; // 1: no node
        int activeIndex;
        int current;
        bool selectEnabled;
        const char* xciNumber;
    } cases[] = {
        {kPalette64, 1, 520, 520, false, ""},
        {kPalette64, PaletteEntry(7), 520, 519, true, ""},
        {kPalette64, RGB(1, 2, 3), 520, 520, false, ""},
        {kPalette64, RGB(1, 2, 3), -1, -1, false, ""},
        {kPaletteXci, XciEntry(30), 1800, 1822, true, "30"},
        {kPaletteXci, RGB(1, 2, 3), -1, -1, false, ""},
    };
    for (const auto& c : cases) {
        State state;
        state.mode = c.mode;
        state.activeIndex = c.activeIndex;
        state.freeColour = RGB(9, 9, 9);
        SetState(state);
        node->SetWireColour(c.nodeColour == 1 ? RGB(200, 1, 1) : c.nodeColour);
        const Tab<INode*> nodes = c.nodeColour == 1 ? Tab<INode*>() : TabOf({node});
        int chosen = 0;
        EXPECT_TRUE(Run(
            nodes,
            [&](HWND dialog) {
                EXPECT_EQ(c.nodeColour == 1, Shown(dialog, kActiveLabel)) << c.current;
                EXPECT_EQ(c.nodeColour != 1, Shown(dialog, kCurrentLabel)) << c.current;
                EXPECT_EQ(c.selectEnabled, IsWindowEnabled(GetDlgItem(dialog, kSelectByColor)) != FALSE) << c.current;
                EXPECT_EQ(c.xciNumber, Text(dialog, kXciNumber)) << c.current;
                Click(dialog, IDOK);
            },
            &chosen));
        EXPECT_EQ(c.current, chosen);
    }
}

TEST_F(ObjectColorDialogTest, OkMakesTheCurrentColourActiveUnlessRandomColoursGoToNodes)
{
    Node* node = NewTestNode("Box01");
    SetRandomObjectColors(FALSE);
    int chosen = 0;
    ASSERT_TRUE(Run(
        Tab<INode*>(),
        [](HWND dialog) {
            Click(dialog, 530);
            Click(dialog, IDOK);
        },
        &chosen));
    EXPECT_EQ(530, chosen);
    EXPECT_EQ(530, GetActiveColorIndex());
    EXPECT_EQ(18, Ini("ActiveColorIndex"));

    // Random colours on, for a node: the active colour stays.
    ASSERT_TRUE(Run(
        TabOf({node}),
        [](HWND dialog) {
            CheckDlgButton(dialog, kRandomCheck, BST_CHECKED);
            Click(dialog, 540);
            Click(dialog, IDOK);
        },
        &chosen));
    EXPECT_EQ(540, chosen);
    EXPECT_EQ(530, GetActiveColorIndex());
    EXPECT_EQ(1, Ini("RandomObjColors"));
}

// The "Color" button edits the free colour: OK then stores the free
// colour's index, read back at the next start as index -1.
TEST_F(ObjectColorDialogTest, OkWithTheFreeColourStoresItsEntryNumber)
{
    for (int mode : {kPalette64, kPaletteXci}) {
        State state;
        state.mode = mode;
        state.activeIndex = mode == kPaletteXci ? 1800 : 520;
        SetState(state);
        SetRandomObjectColors(FALSE);
        int chosen = 0;
        ASSERT_TRUE(Run(
            Tab<INode*>(),
            [](HWND dialog) {
                Click(dialog, kColorButton);
                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kAddCustom)));
                Click(dialog, IDOK);
            },
            &chosen));
        EXPECT_EQ(ColorIndex::kFree, chosen);
        EXPECT_EQ(mode == kPaletteXci ? -1793 : -513, Ini("ActiveColorIndex"));
    }
}

TEST_F(ObjectColorDialogTest, AddedColoursFillTheCustomSlotsInTurnAndCancelRestoresThem)
{
    EXPECT_FALSE(Run(Tab<INode*>(), [](HWND dialog) {
        Click(dialog, kAddCustom);
        for (int i = 0; i < 17; ++i)
            SendMessageA(dialog, kAddColorMessage, RGB(i, 100, 200), 0);
        EXPECT_EQ(RGB(16, 100, 200), GetCustomColor(0));
        EXPECT_EQ(RGB(15, 100, 200), GetCustomColor(15));
        Click(dialog, IDCANCEL);
    }));
    // Memory has the colours of the opening again; the ini keeps the added.
    EXPECT_EQ(RGB(115, 115, 115), GetCustomColor(0));
    EXPECT_EQ(RGB(255, 255, 255), GetCustomColor(15));
    EXPECT_EQ(static_cast<int>(RGB(16, 100, 200)), Ini("CustomColor0"));
    EXPECT_EQ(static_cast<int>(RGB(15, 100, 200)), Ini("CustomColor15"));

    // A custom swatch clicked first is the next slot.
    EXPECT_TRUE(Run(Tab<INode*>(), [](HWND dialog) {
        Click(dialog, 580);
        Click(dialog, kAddCustom);
        SendMessageA(dialog, kAddColorMessage, RGB(7, 7, 7), 0);
        Click(dialog, IDOK);
    }));
    EXPECT_EQ(RGB(7, 7, 7), GetCustomColor(4));
}

// A press on the "Color" button that moves more than four pixels drags the
// free colour; released over a custom swatch it becomes that colour.  A
// press without a drag opens the picker.
TEST_F(ObjectColorDialogTest, DraggingTheCurrentColourOntoACustomSwatchStoresIt)
{
    EXPECT_TRUE(Run(Tab<INode*>(), [&](HWND dialog) {
        Click(dialog, 521);
        HWND capture = FindWindowExA(dialog, nullptr, kCaptureClass, nullptr);
        ASSERT_NE(nullptr, capture);
        SendMessageA(capture, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageA(capture, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(4, 5)); // not yet a drag
        EXPECT_NE(dialog, GetCapture());
        SendMessageA(capture, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, 2));
        EXPECT_EQ(dialog, GetCapture());
        SendMessageA(dialog, WM_MOUSEMOVE, MK_LBUTTON, CentreOf(dialog, 583));
        SendMessageA(dialog, WM_LBUTTONUP, 0, CentreOf(dialog, 583));
        EXPECT_EQ(PaletteEntry(9), GetCustomColor(7));
        // Released elsewhere: nothing stored.
        SendMessageA(capture, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageA(capture, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 2));
        SendMessageA(dialog, WM_LBUTTONUP, 0, CentreOf(dialog, 512));
        EXPECT_EQ(RGB(115, 115, 115), GetCustomColor(6));
        // A click without a drag opens the picker on the free colour.
        SendMessageA(capture, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageA(capture, WM_LBUTTONUP, 0, MAKELPARAM(3, 2));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kAddCustom)));
        Click(dialog, IDOK);
    }));
    // The capture window went with the dialog, and its class with it.
    WNDCLASSA windowClass = {};
    EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), kCaptureClass, &windowClass));
}

TEST_F(ObjectColorDialogTest, SetSelectionWireColorColoursTheNodesAndRecordsOnce)
{
    RedrawRecorder redraws;
    InstallSceneServices(&redraws);
    Node* a = NewTestNode("Box01");
    Node* b = NewTestNode("Box02");
    a->SetWireColour(RGB(1, 1, 1));
    b->SetWireColour(RGB(1, 1, 1));
    Tab<INode*> both = TabOf({a, b});
    Selection::SelectNodes(both, FALSE, TRUE, FALSE, FALSE);
    recorder.TakeLines();

    Modal::QueueAnswer(IDCANCEL);
    SetSelectionWireColor(nullptr, nullptr);
    EXPECT_EQ(RGB(1, 1, 1), a->GetWireColour());

    ModalAnswer answer;
    answer.drive = [](HWND dialog) {
        Click(dialog, 519);
        Click(dialog, IDOK);
    };
    Modal::QueueAnswer(answer);
    SetSelectionWireColor(nullptr, nullptr);
    InstallSceneServices(nullptr);
    EXPECT_EQ(PaletteEntry(7), a->GetWireColour());
    EXPECT_EQ(PaletteEntry(7), b->GetWireColour());
    recorder.EmitPending();
    EXPECT_EQ("$.wireColor = color(134.0,6.0,6.0)\n", recorder.TakeLines());
    EXPECT_EQ((std::vector<int>{8, 8}), redraws.redraws);
}

} // namespace objectcolordialogtest
