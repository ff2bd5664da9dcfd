// The render effects dialog driven by its messages: the preview's passes
// counted per effect (what a change of the selected effect re-applies),
// interruptions, the source copy a renderer's frame replaces, the pixel
// copies, the list page's buttons with their undo, the stored place, and
// the abort check as scripts reach it.
#include "HelpTopic.h"
#include "SessionFixture.h"

#include <render/RenderEffects.h>
#include <render/RenderEffectsDialog.h>
#include <render/intern/EffectsDialogIds.h>
#include <render/intern/EffectsDialogState.h>
#include <render/testing/EnvironmentFakes.h>

#include <services/neutral/NeutralRenderServices.h>

#include <orvane/FunctionPublishing.h>
#include <orvane/Hold.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <pixmor/BitmapManager.h>
#include <pravel/ConfigManager.h>
#include <quenta/MacroRecorder.h>
#include <quenta/Quenta.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace effectsdlg;
using rendertest::AddRedEffect;
using rendertest::CapturedStep;

// The preview renders through the render services: here the fixture's
// session with the test renderer.
class PreviewRenders : public NeutralRenderServices {
  public:
    // The object is the installed render service from its construction to its destruction, so a
    // preview that the dialog asks for arrives in RenderScene below. The fixture pointer is just
    // stored here, because the fixture itself is still being constructed.
    explicit PreviewRenders(sessiontest::SessionTest* test) : m_test(test) { InstallRenderServices(this); }
    ~PreviewRenders() override { InstallRenderServices(nullptr); }
    int RenderScene(HWND, int preview, int channels) override;
    std::vector<int> channelsAsked;

  private:
    sessiontest::SessionTest* m_test;
};

// The four effects add 10, 20, 30 and 40 to red, so a pass over all of them adds 100. Each one
// also logs its id, 0 to 3, in m_runs. The log is needed beside the sum, since effects 0 and 1
// together add the same 30 as effect 2 alone.
class EffectsDialogTest : public sessiontest::SessionTest {
  protected:
    EffectsDialogTest() : m_renders(this), m_list(new RenderEffects())
    {
        InitCustomControls(GetModuleHandleA(nullptr));
        for (int i = 0; i < 4; ++i) {
            m_effects.push_back(new AddRedEffect(10 * (i + 1), &m_runs, i));
            m_list->AppendEffect(m_effects.back());
        }
    }
    // The dialog is closed first because it shows m_list, which the next lines take apart. The
    // render services are still installed at that point, as m_renders is destroyed after this body
    // has run.
    ~EffectsDialogTest() override
    {
        CloseRenderEffectsDialog();
        m_list->DeleteAllRefsFromMe();
        m_list->DeleteThis();
        DrainInput();
    }

  public:
    // Public so that PreviewRenders can reach it through its cast. The count tells a pass that
    // rendered a new source from one that worked on the kept copy.
    int RenderPreview()
    {
        ++renders;
        return Run(nullptr, TRUE);
    }
    int renders = 0;

  protected:
    HWND Open()
    {
        ShowRenderEffectsDialog(m_list, nullptr);
        return GetRenderEffectsDialogPage();
    }
    // The message is sent, not posted, so the page has finished handling the command, a whole
    // preview pass included, when this returns.
    void Command(int id, int code = 0)
    {
        SendMessageA(GetRenderEffectsDialogPage(), WM_COMMAND, MAKEWPARAM(id, code), 0);
    }
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the notification is sent by hand; without it the
    // page would not learn of the new selection. An index of -1 clears the selection.
    void Select(int index)
    {
        SendDlgItemMessageA(GetRenderEffectsDialogPage(), kEffectList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        Command(kEffectList, LBN_SELCHANGE);
    }
    // Swapping leaves m_runs empty, so each expectation sees just the effects run since the
    // previous call. The effects keep a pointer to m_runs itself, which therefore has to stay the
    // same object.
    std::vector<int> TakeRuns()
    {
        std::vector<int> runs;
        runs.swap(m_runs);
        return runs;
    }
    static int Red(Bitmap* bitmap)
    {
        BMM_Color_64 pixel{};
        bitmap->GetPixels(0, 0, 1, &pixel);
        return pixel.r;
    }
    // A null window takes the messages of every window on this thread, and removing them without
    // dispatch means no window procedure reacts. A timer that is still set can produce a new
    // WM_TIMER later.
    static void DrainInput()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_MOUSELAST, PM_REMOVE)) {
        }
        while (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        }
    }
    std::vector<std::string> Entries()
    {
        std::vector<std::string> lines;
        HWND box = GetDlgItem(GetRenderEffectsDialogPage(), kEffectList);
        const int count = static_cast<int>(SendMessageA(box, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // LB_GETTEXT is given no buffer size, so the names used in these tests must fit in 63
            // characters and a terminator.
            char text[64] = {};
            SendMessageA(box, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            lines.push_back(text);
        }
        return lines;
    }

    // Declared first and so destroyed last, which keeps the services installed while the other
    // members go.
    PreviewRenders m_renders;
    RenderEffects* m_list;
    // Indexed by the original position, so a test can still name an effect after the list has been
    // reordered or has lost an entry.
    std::vector<AddRedEffect*> m_effects;
    std::vector<int> m_runs;
};

// Defined down here because the cast needs the complete fixture type. The cast holds because
// EffectsDialogTest passes itself to the constructor. A call that is not for a preview renders
// nothing and answers 0.
int PreviewRenders::RenderScene(HWND, int preview, int channels)
{
    channelsAsked.push_back(channels);
    return preview ? static_cast<EffectsDialogTest*>(m_test)->RenderPreview() : 0;
}

TEST_F(EffectsDialogTest, ChangingTheSelectedEffectReappliesOnlyItAndTheEffectsAfterIt)
{
    ASSERT_TRUE(Open() != nullptr);
    // The selection is the third effect, yet the first pass runs all four: there is no
    // intermediate yet that holds the output of effects 0 and 1.
    Select(2);
    Command(kUpdateEffect);
    EXPECT_EQ(1, renders) << "the first pass renders the source";
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), TakeRuns());
    Bitmap* frame = GetRenderSession().GetFrameBuffer();
    ASSERT_TRUE(frame != nullptr);
    const int source = Red(GetEffectsDialogState().source);
    EXPECT_EQ(source + 100, Red(frame));

    // The intermediate now holds source + 30 from effects 0 and 1. Running 2 and 3 on it adds 30
    // and 40, so the frame again ends at source + 100.
    Command(kUpdateEffect);
    EXPECT_EQ((std::vector<int>{2, 3}), TakeRuns()) << "the effects before the selected one are kept";
    EXPECT_EQ(source + 100, Red(frame));
    EXPECT_EQ(1, renders);

    // The kept intermediate already contains effect 1's output, so it cannot serve as that
    // effect's input.
    Select(1);
    Command(kUpdateEffect);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), TakeRuns()) << "the intermediate is made again from the source";

    Command(kPreviewSelected);
    Command(kUpdateEffect);
    EXPECT_EQ((std::vector<int>{1}), TakeRuns()) << "the selected effect alone";
    EXPECT_EQ(source + 20, Red(frame));

    // With effect 3 off, the pass adds 10 + 20 + 30 = 60.
    m_effects[3]->SetAFlag(kEffectDisabledFlag);
    Command(kPreviewAll);
    Select(-1);
    Command(kUpdateEffect);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), TakeRuns()) << "without a selection every effect that is on";
    EXPECT_EQ(source + 60, Red(frame));
    // Effect 0 ran in the first, third and fifth pass. The second started from the intermediate
    // and the fourth applied effect 1 alone, so neither of them began it.
    EXPECT_EQ(3, m_effects[0]->begins) << "told once per pass that applied it";
    EXPECT_EQ(m_effects[0]->begins, m_effects[0]->ends);

    Command(kToggleSource);
    EXPECT_EQ(source, Red(frame)) << "the toggle shows the frame as rendered";
    Command(kToggleSource);
    EXPECT_EQ(source + 60, Red(frame));
}

TEST_F(EffectsDialogTest, AnInterruptedPassShowsTheFrameAsRenderedAndRestartsUnlessEscapeStoppedIt)
{
    const struct {
        const char* what;
        UINT message;
        WPARAM key;
        bool restarts;
    } cases[] = {
        {"Escape", WM_KEYDOWN, VK_ESCAPE, false},
        {"a click", WM_LBUTTONDOWN, 0, true},
    };
    HWND page = Open();
    ASSERT_TRUE(page != nullptr);
    // Effect 0 alone polls for an abort, so it has run by the time the interruption is noticed and
    // the log reads {0}.
    m_effects[0]->pollAbort = true;
    // BM_SETCHECK changes the box without notifying the page, so the click's command follows by
    // hand. TakeRuns then drops whatever that command caused to run.
    SendDlgItemMessageA(page, kInteractive, BM_SETCHECK, BST_CHECKED, 0);
    Command(kInteractive);
    TakeRuns();
    Bitmap* frame = GetRenderSession().GetFrameBuffer();
    ASSERT_TRUE(frame != nullptr);
    const int source = Red(GetEffectsDialogState().source);
    for (const auto& c : cases) {
        DrainInput();
        // Posted so that it waits in the queue where the abort poll looks. The update command is
        // sent, which goes straight to the page and leaves the posted message waiting.
        PostMessageA(page, c.message, c.key, 0);
        Command(kUpdateEffect);
        EXPECT_EQ((std::vector<int>{0}), TakeRuns()) << c.what << ": the pass stops after the first effect";
        EXPECT_EQ(source, Red(frame)) << c.what;
        EXPECT_EQ(0, GetEffectsDialogState().upToDate) << c.what;
        // The interrupting input is cleared, and the wait gives a restart timer time to elapse.
        // WM_TIMER is produced when the queue is examined, so the peek below finds it without a
        // message loop.
        DrainInput();
        Sleep(120);
        MSG msg;
        EXPECT_EQ(c.restarts, PeekMessageA(&msg, GetRenderEffectsDialogWindow(), WM_TIMER, WM_TIMER, PM_REMOVE) != 0)
            << c.what;
    }
}

TEST_F(EffectsDialogTest, ARenderersFrameReplacesTheSourceCopyButNotTheDialogsOwnRender)
{
    ASSERT_TRUE(Open() != nullptr);
    Command(kUpdateEffect);
    Bitmap* source = GetEffectsDialogState().source;
    ASSERT_TRUE(source != nullptr);
    BitmapInfo info;
    info.SetWidth(sessiontest::kWidth);
    info.SetHeight(sessiontest::kHeight);
    Bitmap* produced = TheManager->Create(&info);
    const BMM_Color_64 grey{1234, 0, 0, 65535};
    for (int y = 0; y < sessiontest::kHeight; ++y) {
        for (int x = 0; x < sessiontest::kWidth; ++x)
            produced->PutPixels(x, y, 1, &grey);
    }
    // The call comes from outside the dialog, as from a renderer that has finished a frame. The
    // dialog must copy the frame before the effects change it: the copy keeps 1234 while the frame
    // goes on to 1334.
    m_list->ApplyEffects(0, produced, 0.0f, nullptr);
    EXPECT_EQ(1234, Red(GetEffectsDialogState().source)) << "the frame as rendered, before the effects";
    EXPECT_EQ(1234 + 100, Red(produced));
    // The intermediate was built from the old source, so no effect's output in it counts as valid
    // any more.
    EXPECT_EQ(-1, GetEffectsDialogState().validTo);
    produced->DeleteThis();
}

TEST(EffectsPreviewCopyTest, PixelsCopyOnlyBetweenDeepBitmapsOfOneSize)
{
    const auto make = [](int width, int type) {
        BitmapInfo info;
        info.SetWidth(width);
        info.SetHeight(1);
        info.SetType(type);
        return TheManager->Create(&info);
    };
    Bitmap* from = make(2, kBitmapTypeRGBA64);
    const BMM_Color_64 pixel{100, 200, 300, 400};
    // Pixel 1 exists at every width in the table, and the state 77 shows whether the storage state
    // travels with the pixels. A refused copy must leave both at 0.
    from->PutPixels(1, 0, 1, &pixel);
    from->Storage()->SetState(77);
    const struct {
        const char* what;
        int width;
        int type;
        bool copies;
    } cases[] = {
        {"same size and planes", 2, kBitmapTypeRGBA64, true},
        {"another width", 3, kBitmapTypeRGBA64, false},
        {"8-bit planes", 2, kBitmapTypeRGBA32, false},
    };
    for (const auto& c : cases) {
        Bitmap* to = make(c.width, c.type);
        ASSERT_TRUE(to != nullptr) << c.what;
        EXPECT_EQ(c.copies, EffectsPreviewCopyPixels(from, to)) << c.what;
        BMM_Color_64 got{};
        to->GetPixels(1, 0, 1, &got);
        EXPECT_EQ(c.copies ? 100 : 0, got.r) << c.what;
        EXPECT_EQ(c.copies ? 77u : 0u, to->Storage()->State()) << c.what;
        to->DeleteThis();
    }
    EXPECT_FALSE(EffectsPreviewCopyPixels(from, nullptr));
    from->DeleteThis();
}

TEST_F(EffectsDialogTest, TheListPageDeletesUndoablyMovesRenamesAndSwitchesEffects)
{
    HWND page = Open();
    ASSERT_TRUE(page != nullptr);
    // The name is set behind the dialog's back, so the list has to be refilled by hand.
    m_effects[1]->name = "Glow";
    RefillRenderEffectsDialogList();
    EXPECT_EQ((std::vector<std::string>{"Add Red", "Glow", "Add Red", "Add Red"}), Entries());

    CapturedStep captured;
    // The sink hands the finished undo step to the test, which then undoes and redoes it directly
    // and has to delete it. The sink is removed before that, since it points at a local object.
    theHold.SetStepSink(&CapturedStep::Take, &captured);
    Select(0);
    Command(kDelete);
    ASSERT_EQ(3, m_list->NumEffects());
    EXPECT_EQ(3u, Entries().size());
    ASSERT_TRUE(captured.step != nullptr);
    captured.step->Undo();
    ASSERT_EQ(4, m_list->NumEffects());
    EXPECT_EQ(m_effects[0], m_list->GetEffect(0));
    EXPECT_EQ(4u, Entries().size()) << "the undo refills the open list";
    captured.step->Redo();
    EXPECT_EQ(m_effects[1], m_list->GetEffect(0));
    theHold.SetStepSink(nullptr, nullptr);
    delete captured.step;

    // After the redo the list holds effects 1, 2, 3. Moving the first down gives 2, 1, 3, and
    // GetReference must follow the same order as GetEffect.
    Select(0);
    Command(kMoveDown);
    EXPECT_EQ(m_effects[2], m_list->GetEffect(0));
    EXPECT_EQ(m_effects[1], m_list->GetEffect(1));
    EXPECT_EQ(m_effects[1], m_list->GetReference(1));
    EXPECT_EQ(1, GetEffectsDialogState().selected) << "the moved entry stays selected";
    Command(kMoveUp);
    EXPECT_EQ(m_effects[1], m_list->GetEffect(0));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, kMoveUp))) << "the first entry cannot move up";

    InitMacroRecorder();
    macroRecorder->SetEnabled(TRUE);
    // Drops the lines recorded so far, so that the search below sees just the rename.
    macroRecorder->TakeLines();
    ICustEdit* edit = GetICustEdit(GetDlgItem(page, kNameEdit));
    ASSERT_TRUE(edit != nullptr);
    edit->SetText("Bloom");
    ReleaseICustEdit(edit);
    // Setting the text from code does not count as pressing Enter, so the message that commits the
    // name is sent by hand. Scripts count from 1: list index 0 is recorded as getEffect(1).
    SendMessageA(page, CC_EDIT_ENTER, kNameEdit, 0);
    EXPECT_STREQ("Bloom", m_effects[1]->name.data());
    EXPECT_EQ("Bloom", Entries()[0]);
    EXPECT_NE(std::string::npos, macroRecorder->TakeLines().find("getEffect(1).name = \"Bloom\""));
    macroRecorder->SetEnabled(FALSE);

    CheckDlgButton(page, kActive, BST_UNCHECKED);
    Command(kActive);
    EXPECT_TRUE(m_effects[1]->TestAFlag(kEffectDisabledFlag));
    // Entry 1 is effect 2, still on; entry 0 is effect 1, just switched off.
    Select(1);
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(page, kActive));
    Select(0);
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(page, kActive)) << "Active shows the selected effect's state";
}

// The place goes to an ini file of the test's own: other test programs
// rewrite the build folder's between the close and the reading back.
class EffectsDialogOwnIni {
  public:
    // The old path is saved before the body switches files, and the destructor puts it back.
    // Copying is deleted because a copy would restore the path a second time, at its own end.
    explicit EffectsDialogOwnIni(const std::string& file) : m_saved(getCfgMgr()->getIniFile())
    {
        getCfgMgr()->setIniFile(file.c_str());
    }
    ~EffectsDialogOwnIni() { getCfgMgr()->setIniFile(m_saved.c_str()); }
    EffectsDialogOwnIni(const EffectsDialogOwnIni&) = delete;
    EffectsDialogOwnIni& operator=(const EffectsDialogOwnIni&) = delete;

  private:
    std::string m_saved;
};

TEST_F(EffectsDialogTest, OneWindowWhosePlaceIsKeptOnePixelNarrower)
{
    EffectsDialogOwnIni ownIni(File("effects.ini"));
    HWND page = Open();
    ASSERT_TRUE(page != nullptr);
    HWND dialog = GetRenderEffectsDialogWindow();
    ShowRenderEffectsDialog(m_list, nullptr);
    EXPECT_EQ(dialog, GetRenderEffectsDialogWindow()) << "a second open raises the first";
    EXPECT_EQ(11230, HelpTopicAsked(dialog));
    EXPECT_EQ(11230, HelpTopicAsked(page));
    RECT before{};
    GetWindowRect(dialog, &before);
    // Asks for 50 pixels more width as well as a new height; the dialog must refuse the width and
    // accept the rest.
    SetWindowPos(dialog, nullptr, 30, 40, before.right - before.left + 50, 400, SWP_NOZORDER);
    RECT after{};
    GetWindowRect(dialog, &after);
    EXPECT_EQ(before.right - before.left, after.right - after.left) << "only the height changes";
    // Closing writes the place, so it has to happen while ownIni is still in force.
    CloseRenderEffectsDialog();
    EXPECT_FALSE(IsRenderEffectsDialogOpen());

    ConfigManager* ini = getCfgMgr();
    ASSERT_TRUE(ini != nullptr);
    ini->setSection("EffectDialogPosition");
    int values[4] = {};
    int count = 0;
    ASSERT_TRUE(ini->getIntArray("Dimension", values, &count, 4));
    // Left, top, width and height, with the width stored one less than it was: a window 300 wide
    // is kept as 299.
    EXPECT_EQ(30, values[0]);
    EXPECT_EQ(40, values[1]);
    EXPECT_EQ(after.right - after.left - 1, values[2]);
    EXPECT_EQ(after.bottom - after.top, values[3]);
}

TEST(CheckAbortCallbackTest, ScriptsReachTheChecksFunctionsByIdAndNoOthers)
{
    RegisterCheckAbortInterface();
    char out[256] = {};
    for (const char* line :
         {"assert(CheckAbortCallback.check() == false)", "assert(CheckAbortCallback.progress(1, 4) == false)",
          "CheckAbortCallback.setTitle(\"Glow\")"})
        EXPECT_EQ(0, QuentaTestRun(line, out, sizeof out)) << line << ": " << out;
    FPInterface* published = GetCOREInterface(Interface_ID(0x00666534, 0x00050101));
    ASSERT_TRUE(published != nullptr);
    FPValue result;
    // Dispatching directly skips the lookup by name that scripts go through, so ids without a
    // function reach the interface itself.
    for (FunctionID id : {3, -1, 100})
        EXPECT_EQ(FPS_NO_SUCH_FUNCTION, published->DispatchFunction(id, 0, result, nullptr)) << id;
}

} // namespace
