// The track view's filter dialog through the modal seam: the controller
// class list, the header rows that cannot be chosen, hidden classes, the
// selected-tracks switch and the group buttons.
#include <animation/intern/TrackViewFilter.h>
#include <animation/intern/TrackViewWindow.h>
#include <animation/tests/TrackViewFixture.h>

#include <services/testing/RecordingModeServices.h>

#include <orvane/ClassDesc.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>
#include <orvane/services/TrackView.h>

#include <modal/ModalQuestion.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Sent to the view's window to open the filter dialog; the two ids after it are controls inside
// that dialog.
constexpr int kFilterCommand = 330;
constexpr int kClassList = 1570;
constexpr int kSelectedTracksBox = 1028;
const ULONG kAlphaClass = 0x7417A;
const ULONG kBetaClass = 0x7417B;

// A class description that exists only to be listed: Create returns null, so no controller can be
// made from it. It keeps the name pointer without copying the text, so the name has to outlive it,
// as a string literal does.
class FloatClass : public ClassDesc {
  public:
    FloatClass(const char* name, ULONG classA) : m_name(name), m_id(classA, 0) {}
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override { return CTRL_FLOAT_CLASS_ID; }
    Class_ID ClassID() override { return m_id; }
    const char* Category() override { return ""; }

  private:
    const char* m_name;
    Class_ID m_id;
};

// A core interface with a class directory of its own, so that the controller list holds just what
// the fixture registers and its rows can be checked by position.
class ClassCore : public Interface {
  public:
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    DllDir* GetDllDir() override { return &dir; }
    DllDir dir;

  private:
    alignas(8) char m_bitmapInfo[8] = {};
};

// A float track of one of the two classes.
class TypedTrack : public RangedTrack {
  public:
    // The track reports the same id as one of the registered classes, which is what lets the
    // filter match it to a row of the list.
    explicit TypedTrack(ULONG classA) : RangedTrack(NEVER, {}), m_id(classA, 0) {}
    Class_ID ClassID() override { return m_id; }

  private:
    Class_ID m_id;
};

class TrackViewFilterTest : public TrackViewWindowTest {
  protected:
    void SetUp() override
    {
        TrackViewWindowTest::SetUp();
        // Beta is registered before Alpha on purpose: the list is expected the other way round,
        // which shows that it is sorted by name and not by registration.
        core.dir.ClassDir().AddClass(&beta, BUILTIN_DLL_INDEX, 0);
        core.dir.ClassDir().AddClass(&alpha, BUILTIN_DLL_INDEX, 1);
        previous = GetCOREInterface();
        SetCOREInterface(&core);
        // The controller type list outlives a single dialog, so it is dropped after the core is
        // swapped and gets built from this fixture's directory.
        FreeControllerTypeList();
        OpenTreeEntry(&holder, 1, 0xFFFF);
        view = CreateEmbeddedTrackViewHandle(&holder, host.window, 0, 0, -2);
        if (view)
            handles.emplace_back(view);
        tv = view ? TrackViewFromWindow(view->GetHWnd()) : nullptr;
    }
    void TearDown() override
    {
        // The order matters: the view goes while the core and the tracks still exist, then the
        // list built from this core is freed, and only then are the previous core put back and the
        // classes taken out.
        handles.clear();
        FreeControllerTypeList();
        SetCOREInterface(previous);
        core.dir.ClassDir().DeleteClass(&alpha);
        core.dir.ClassDir().DeleteClass(&beta);
        TrackViewWindowTest::TearDown();
    }
    // Runs the dialog; `drive` sets it up before OK, and sees its list.
    void RunFilterDialog(const std::function<void(HWND)>& drive, INT_PTR button = IDOK)
    {
        ModalAnswer answer;
        // Capturing drive by reference is sound because the dialog runs and ends inside the
        // SendMessage below, before this method returns.
        answer.drive = [&drive, button](HWND dialog) {
            drive(dialog);
            SendMessageA(dialog, WM_COMMAND, button, 0);
        };
        // The answer has to be queued before the command, since the command does not return until
        // the dialog has been answered.
        Modal::QueueAnswer(answer);
        SendMessageA(tv->Window(), WM_COMMAND, kFilterCommand, 0);
    }
    std::vector<Animatable*> Rows()
    {
        std::vector<Animatable*> rows;
        for (int i = 0; i < view->GetNumTracks(); ++i)
            rows.push_back(view->GetTrack(i));
        return rows;
    }
    static std::vector<int> SelectedLines(HWND dialog)
    {
        HWND list = GetDlgItem(dialog, kClassList);
        std::vector<int> lines;
        for (int i = 0; i < static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); ++i) {
            // LB_GETSEL gives a positive number for a selected line, 0 for an unselected one and
            // -1 on error, so the comparison also leaves errors out.
            if (SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
                lines.push_back(i);
        }
        return lines;
    }
    static void SelectLine(HWND dialog, int line)
    {
        HWND list = GetDlgItem(dialog, kClassList);
        SendMessageA(list, LB_SETSEL, TRUE, line);
        // A list box sends no LBN_SELCHANGE when its selection is set by message, so it is sent by
        // hand; without it the dialog would not get to drop a chosen header.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kClassList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    }

    ClassCore core;
    FloatClass beta{"Beta Float", kBetaClass};
    FloatClass alpha{"Alpha Float", kAlphaClass};
    Interface* previous = nullptr;
    TypedTrack a1{kAlphaClass}, b1{kBetaClass}, a2{kAlphaClass};
    // Built from the addresses of the tracks declared above. With the holder as row 0, they become
    // rows 1, 2 and 3.
    TrackHolder holder{{&a1, &b1, &a2}};
    ITrackView* view = nullptr;
    TVWindow* tv = nullptr;
};

TEST_F(TrackViewFilterTest, TheListHasAHeaderPerKindAndItsClassesByName)
{
    const std::vector<ControllerTypeRow>& rows = GetControllerTypeList();
    // Row 0 is the float header, rows 1 and 2 are its classes, and rows 3 to 7 are the other five
    // headers, which have no classes beneath them here.
    ASSERT_EQ(rows.size(), 8u) << "six headers and the two float classes";
    std::vector<std::string> texts;
    for (const ControllerTypeRow& row : rows)
        texts.push_back(ControllerTypeItemText(row));
    EXPECT_EQ(texts[0], "Float Controllers");
    EXPECT_EQ(texts[1], "    Alpha Float");
    EXPECT_EQ(texts[2], "    Beta Float");
    EXPECT_EQ(texts[3], "Point3 Controllers");
    EXPECT_EQ(texts[7], "Transform Controllers");
}

TEST_F(TrackViewFilterTest, AHiddenClassLeavesTheListAndShowsSelectedWhenTheDialogReopens)
{
    ASSERT_NE(tv, nullptr);
    ASSERT_EQ(Rows(), (std::vector<Animatable*>{&holder, &a1, &b1, &a2}));
    RunFilterDialog([](HWND dialog) {
        SelectLine(dialog, 0); // a header: dropped again
        SelectLine(dialog, 1); // Alpha Float
    });
    EXPECT_EQ(Rows(), (std::vector<Animatable*>{&holder, &b1}));
    // Just one entry: the header line chosen along with Alpha must not be stored as a hidden
    // class.
    ASSERT_EQ(tv->hiddenControllerTypes.size(), 1u);
    EXPECT_EQ(tv->hiddenControllerTypes[0].superClass, CTRL_FLOAT_CLASS_ID);
    EXPECT_EQ(tv->hiddenControllerTypes[0].classA, kAlphaClass);

    std::vector<int> shown;
    // Cancel closes the dialog, so that looking at its selection does not change the filter.
    RunFilterDialog([&shown](HWND dialog) { shown = SelectedLines(dialog); }, IDCANCEL);
    EXPECT_EQ(shown, (std::vector<int>{1}));

    // The class buttons act on class rows only; Invert then OK shows
    // Alpha again and hides Beta.
    std::vector<int> all;
    RunFilterDialog([&all](HWND dialog) {
        SendMessageA(dialog, WM_COMMAND, 1282, 0);
        all = SelectedLines(dialog);
        SendMessageA(dialog, WM_COMMAND, 1283, 0);
        SelectLine(dialog, 2);
        SendMessageA(dialog, WM_COMMAND, 1284, 0);
        SendMessageA(dialog, WM_COMMAND, 1284, 0);
    });
    EXPECT_EQ(all, (std::vector<int>{1, 2}));
    EXPECT_EQ(Rows(), (std::vector<Animatable*>{&holder, &a1, &a2}));
}

TEST_F(TrackViewFilterTest, SelectedTracksListsExactlyTheTracksSelectedAtOk)
{
    ASSERT_NE(tv, nullptr);
    // Rows 1 and 3 are the two Alpha tracks; b1 at row 2 is left out and has to vanish.
    for (int row : {1, 3})
        tv->GetTrackList().SetTrackItemSelected(row, true);
    RunFilterDialog([](HWND dialog) { CheckDlgButton(dialog, kSelectedTracksBox, BST_CHECKED); });
    EXPECT_EQ(Rows(), (std::vector<Animatable*>{&holder, &a1, &a2})) << "the root, then the kept tracks";
    EXPECT_EQ(view->NumSelTracks(), 0) << "none stays selected";

    // Unchecking the box drops the kept tracks, so b1 returns even though no track is selected any
    // more.
    RunFilterDialog([](HWND dialog) { CheckDlgButton(dialog, kSelectedTracksBox, BST_UNCHECKED); });
    EXPECT_EQ(Rows(), (std::vector<Animatable*>{&holder, &a1, &b1, &a2}));
    EXPECT_TRUE(tv->SelectedTracks().empty());
}

TEST_F(TrackViewFilterTest, TheGroupButtonsActOnTheShowGroupAndCancelChangesNothing)
{
    ASSERT_NE(tv, nullptr);
    const DWORD before[2] = {tv->filter[0], tv->filter[1]};
    {
        // The recorder lives only in this block, so it sees the one dialog: false as it opens,
        // true once it has closed.
        RecordingModeServices modes;
        // The show group is cleared and the dialog then cancelled, so both filter words must come
        // out as they went in.
        RunFilterDialog([](HWND dialog) { SendMessageA(dialog, WM_COMMAND, 1280, 0); }, IDCANCEL);
        EXPECT_EQ(modes.uiEnabled, (std::vector<bool>{false, true})) << "the interface greyed and given back";
    }
    EXPECT_EQ(tv->filter[0], before[0]);
    EXPECT_EQ(tv->filter[1], before[1]);

    // None clears the show group, and only it: the selection, hide and
    // curve boxes outside it keep their bits.
    const DWORD group0 = TVF_SPACEWARP_BINDINGS | TVF_MODIFIED_OBJECTS | TVF_TRANSFORMS | TVF_BASE_OBJECTS |
                         TVF_CONTROLLER_TYPES | TVF_NOTE_TRACKS | TVF_SOUND | TVF_MATERIALS_MAPS |
                         TVF_MATERIAL_PARAMETERS | TVF_VISIBILITY_TRACKS;
    const DWORD group1 = TVF_POSITION | TVF_ROTATION | TVF_SCALE | TVF_CURVE_X | TVF_CURVE_Y | TVF_CURVE_Z |
                         TVF_STATIC_VALUES | TVF_HIERARCHY | TVF_OBJECTS;
    RunFilterDialog([](HWND dialog) { SendMessageA(dialog, WM_COMMAND, 1280, 0); });
    // Masking the saved word checks both directions at once: every group bit is cleared and every
    // other bit keeps its earlier value.
    EXPECT_EQ(tv->filter[0], before[0] & ~group0);
    EXPECT_EQ(tv->filter[1], before[1] & ~group1);

    // The OK of the previous dialog left the group empty, so inverting it sets each of its bits.
    RunFilterDialog([](HWND dialog) { SendMessageA(dialog, WM_COMMAND, 1281, 0); });
    EXPECT_EQ(tv->filter[0], before[0] | group0) << "Invert of an empty group checks it all";
    EXPECT_EQ(tv->filter[1], before[1] | group1);
    // The group is emptied and filled within one dialog, so the full result comes from command
    // 1279 and not from bits left over by the dialog before.
    RunFilterDialog([](HWND dialog) {
        SendMessageA(dialog, WM_COMMAND, 1280, 0);
        SendMessageA(dialog, WM_COMMAND, 1279, 0);
    });
    EXPECT_EQ(tv->filter[0], before[0] | group0);
}

} // namespace
