// The track views' scripting interfaces run through the scripting engine:
// `trackviews` over saved views open, closed and unknown, and the
// `TrackView` interface of a view's handle.  Each table runs in order: a
// line's state is the one the lines before it left.
#include <animation/intern/TrackViewScript.h>
#include <animation/intern/TrackViewWindow.h>
#include <animation/tests/TrackViewFixture.h>

#include <scene/Scene.h>

#include <orvane/FPStatus.h>
#include <orvane/services/TrackView.h>

#include <modal/ModalQuestion.h>
#include <quenta/Quenta.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Feeds script text to the engine and compares the status and the text that come back with what a
// table line expects. RunLines walks a table and hands each script to RunScript, which calls
// QuentaTestRun. The fixture puts one open and one saved but closed view in place before a test.
// Script variables such as v also live on from line to line, so a table can't be reordered or cut
// freely. Where the text doesn't show enough, the tests read the view's own fields through
// `first`.
struct ScriptLine {
    const char* script;
    int status; // 0 ran, else the error below
    const char* text;
};

// The text holds what the script printed, or the error message when it failed, which is why one
// expected string per table line is enough. The buffer starts zeroed, so a script that writes
// nothing gives an empty string.
std::string RunScript(const char* script, int& status)
{
    char out[4096] = {};
    status = QuentaTestRun(script, out, static_cast<int>(sizeof out));
    return out;
}

// A wrong line doesn't stop the run. Later lines build on its state, so look at the first failure
// before the others.
void RunLines(const ScriptLine* lines, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        int status = 0;
        const std::string text = RunScript(lines[i].script, status);
        EXPECT_EQ(status, lines[i].status) << lines[i].script << ": " << text;
        EXPECT_EQ(text, lines[i].text) << lines[i].script;
    }
}

class TrackViewScriptTest : public TrackViewWindowTest {
  protected:
    void SetUp() override
    {
        TrackViewWindowTest::SetUp();
        // The scene is made current before the frame is opened, because the frame is opened on
        // what GetScene() returns.
        SetCurrentScene(scene.get());
        scene->Construct();
        // "Track View 1" open, "Track View 2" saved closed.
        HWND frame = OpenTrackViewFrame(GetScene(), host.window, 0, 0, 0);
        first = frame ? TrackViewFromWindow(frame) : nullptr;
        // The returned record isn't used: the call is made for the saved view it leaves behind,
        // and the first table counts on it by expecting two views.
        GetTrackViewLayoutRecord(0);
    }
    void TearDown() override
    {
        // The views go while their scene is still there, and the base fixture is taken down last,
        // in the reverse order of SetUp.
        DestroyAllTrackViewPopUps();
        scene->Destroy();
        SetCurrentScene(nullptr);
        TrackViewWindowTest::TearDown();
    }
    TVWindow* Named(const char* name)
    {
        return FindOpenTrackView(GetTrackViewLayoutAt(FindSavedTrackViewByName(name) + 1));
    }

    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    // Stays null when the frame could not be opened, so each test asserts on it before reading its
    // fields.
    TVWindow* first = nullptr;
};

TEST_F(TrackViewScriptTest, TrackViewsByNameAndIndexWithTheirExactErrors)
{
    ASSERT_NE(first, nullptr);
    const char* const noIndex = "No trackview was found with that index";
    // Expected from isOpen and delete. The isCurrent line further down gets a differently worded
    // text, so it can't share this constant.
    const char* const noName = "No trackview was found with by that name";
    // Indices count from 1 over the saved views, open or not. After close(1) the first view is
    // still saved, yet setCurrent(1) fails because it is no longer open. The count goes from 2 to
    // 3 when "Curves Here" is made and stays 3 when it is asked for in small letters. Deleting
    // view 1 then moves the others down, so "Track View 2" answers to index 1.
    const ScriptLine lines[] = {
        {"print(trackviews.numTrackViews())", 0, "2\n"},
        {"print(trackviews.getTrackViewName(2))", 0, "Track View 2\n"},
        {"trackviews.getTrackViewName(3)", 1, noIndex},
        {"print(trackviews.isOpen(\"TRACK VIEW 1\"))\nprint(trackviews.isOpen(2))", 0, "true\nfalse\n"},
        {"trackviews.isOpen(3)", 1, noIndex},
        {"trackviews.isOpen(\"Nothing\")", 1, noName},
        {"print(trackviews.isOpen(#other))", 0, "false\n"},
        {"trackviews.open(0)", 1, noIndex},
        {"print(trackviews.getTrackView(0))", 0, "undefined\n"},
        {"print(trackviews.getTrackView(1).getName())", 0, "Track View 1\n"},
        {"trackviews.delete(\"Track View 1\")", 1, "Open trackviews cannot be deleted"},
        {"trackviews.delete(\"Nothing\")", 1, noName},
        {"trackviews.delete(3)", 1, noIndex},
        {"trackviews.close(3)", 1, noIndex},
        {"print(trackviews.close(1))\nprint(trackviews.isOpen(1))", 0, "true\nfalse\n"},
        {"print(trackviews.close(\"Track View 1\"))", 0, "false\n"},
        {"trackviews.isCurrent(\"Track View 1\")", 1, "No trackview was found by that name"},
        {"trackviews.setCurrent(1)", 1, noIndex},
        {"print(trackviews.open(\"Track View 2\"))\nprint(trackviews.isOpen(2))", 0, "true\ntrue\n"},
        {"print(trackviews.setCurrent(\"track view 2\"))\nprint(trackviews.isCurrent(2))", 0, "true\ntrue\n"},
        {"print(trackviews.currentTrackView.getName())", 0, "Track View 2\n"},
        // An unknown name opens a new view with exactly that name.
        {"print(trackviews.getTrackView(\"Curves Here\").getName())\nprint(trackviews.numTrackViews())", 0,
         "Curves Here\n3\n"},
        {"print(trackviews.getTrackView(\"curves here\").getName())\nprint(trackviews.numTrackViews())", 0,
         "Curves Here\n3\n"},
        {"v = trackviews.getAllOpenTrackViews()\nprint(v[1].getName())\nprint(v[2].getName())", 0,
         "Track View 2\nCurves Here\n"},
        {"print(trackviews.zoomSelected(\"Curves Here\"))\nprint(trackviews.zoomSelected(\"Track View 1\"))", 0,
         "true\nfalse\n"},
        {"trackviews.delete(1)\nprint(trackviews.numTrackViews())\nprint(trackviews.getTrackViewName(1))", 0,
         "2\nTrack View 2\n"},
        {"trackviews.pickTrackDlg(#single)", 1, "unknown argument"},
        {"trackviews.pickTrackDlg(\"multiple\")", 1, "unknown argument"},
    };
    RunLines(lines, std::size(lines));
    EXPECT_EQ(Modal::TakeTranscript().size(), 0u) << "no dialog was asked";
}

TEST_F(TrackViewScriptTest, FilterNamesChangeOnlyTheirWordsAndABadNameChangesNothing)
{
    ASSERT_NE(first, nullptr);
    // Copied by value, because the view's own two words are what the scripts below may change.
    const DWORD before[2] = {first->filter[0], first->filter[1]};
    // The third line puts a good name before the bad one: #hideLights must leave no trace when
    // #noSuchFilter is refused. The first line is no error, since a call without arguments just
    // answers false.
    const ScriptLine refused[] = {
        {"print(trackviews.setFilter())", 0, "false\n"},
        {"trackviews.setFilter(#hideLights)", 1, "the first argument must be the trackview name"},
        {"trackviews.setFilter(\"Track View 1\", #hideLights, #noSuchFilter)", 1, "Invalid TrackView filter name"},
        {"v = trackviews.getTrackView(1)\nv.clearFilter(#all, #bogus)", 1, "Invalid TrackView filter name"},
    };
    RunLines(refused, std::size(refused));
    EXPECT_EQ(first->filter[0], before[0]);
    EXPECT_EQ(first->filter[1], before[1]);

    // #noRedraw is accepted as a name but changes neither word, so the one difference expected is
    // the hide-lights bit in the second word. The call on the closed view answers false and still
    // sets the bit in its saved record.
    const ScriptLine lines[] = {
        {"print(trackviews.setFilter(\"track view 1\", #noRedraw, #HIDELIGHTS))", 0, "true\n"},
        {"print(trackviews.setFilter(\"Track View 2\", #sound))", 0, "false\n"},
    };
    RunLines(lines, std::size(lines));
    EXPECT_EQ(first->filter[0], before[0]);
    EXPECT_EQ(first->filter[1], before[1] | TVF_HIDE_LIGHTS);
    EXPECT_TRUE(GetTrackViewLayoutAt(2)->filter[0] & TVF_SOUND) << "a closed view's record takes the bit";

    int status = 0;
    // Clearing both words first means the values checked after #default come from #default alone.
    RunScript("trackviews.clearFilter(\"Track View 1\", #all)", status);
    EXPECT_EQ(first->filter[0], 0u);
    EXPECT_EQ(first->filter[1], 0u);
    RunScript("v = trackviews.getTrackView(1)\nv.setFilter(#default)", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(first->filter[0], 0x1F7FFF8u);
    EXPECT_EQ(first->filter[1], 0xFFC0u);
    // One call clears bits in both words, red in the first and scale in the second. The
    // setFilter() without names that follows must not disturb them.
    RunScript("v = trackviews.getTrackView(1)\nprint(v.clearFilter(#scale, #red))\nprint(v.setFilter())", status);
    EXPECT_EQ(first->filter[0], 0x1F7FFF8u & ~TVF_RED);
    EXPECT_EQ(first->filter[1], 0xFFC0u & ~TVF_SCALE);
}

TEST_F(TrackViewScriptTest, TheHandlesInterfaceReachesTheViewsRowsAndModes)
{
    ASSERT_NE(first, nullptr);
    // Scripts count rows from 1 and the interface from 0, so getTrack(30000) complains about index
    // 29999. The false given to selectTrack keeps the earlier selection, which makes the count 2
    // instead of 1.
    const ScriptLine lines[] = {
        {"v = trackviews.getTrackView(1)\nv.editMode = #editTime\nprint(v.getEditMode())", 0, "#editTime\n"},
        {"v.setEditMode(#editFCurves)\nprint(v.editMode)", 0, "#editFCurves\n"},
        {"v.setEditMode(#noSuchMode)", 1, "setEditMode: cannot convert argument 1"},
        {"v.setName(\"Renamed\")\nprint(v.getName())\nprint(trackviews.getTrackViewName(1))", 0, "Renamed\nRenamed\n"},
        {"print(v.selectTrackByIndex(2, true))\nprint(v.numSelTracks())\nprint(v.getSelectedSubNum(1))", 0,
         "true\n1\n1\n"},
        {"print(v.getIndex(v.getSelected(1)))\nprint(v.getParentOfSelected(1) == v.getTrack(1))", 0, "2\ntrue\n"},
        {"print(v.selectTrack(v.getTrack(1), false))\nprint(v.numSelTracks())", 0, "true\n2\n"},
        {"v.getTrack(30000)", 1, "track index 29999 is outside the track view's rows"},
        {"w = "
         "trackviews.getTrackView(\"Other\")\nw.setCurrent()\nprint(v.isCurrent())\nv.setCurrent()\nprint(v.isCurrent()"
         ")",
         0, "false\ntrue\n"},
    };
    RunLines(lines, std::size(lines));
    // The refused #noSuchMode came after #editFCurves, so this also shows that a bad name leaves
    // the mode alone.
    EXPECT_EQ(first->editMode, kEditCurvesMode);

    // Id 2 closes the view without being published; ids the interface does
    // not have answer -1.
    ITrackView* handle = first->CachedHandle();
    FPValue result;
    EXPECT_EQ(handle->Invoke(5, 0, result, nullptr), FPS_NO_SUCH_FUNCTION);
    EXPECT_EQ(handle->Invoke(27, 0, result, nullptr), FPS_NO_SUCH_FUNCTION);
    EXPECT_EQ(TrackViewMixinDescriptor()->GetFnDef(2), nullptr);
    // Must stay the last call: it closes the view, so neither `first` nor the handle may be used
    // after it.
    EXPECT_EQ(TrackViewMixinDispatch(*handle, 2, result, nullptr), FPS_OK);
}

} // namespace
