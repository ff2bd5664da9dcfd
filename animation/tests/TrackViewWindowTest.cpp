// Track view windows under Xvfb: tree-entry slots, activation, the saved
// layout table, the ITrackView handle, the by-name operations and the
// label pane's rows painted into a memory bitmap.
#include <animation/AnimationSubsystem.h>
#include <animation/intern/TrackPick.h>
#include <animation/intern/TrackViewImages.h>
#include <animation/intern/TrackViewWindow.h>
#include <animation/intern/ZIrodTrackViewHost.h>
#include <animation/tests/TrackViewFixture.h>

#include <scene/Node.h>
#include <scene/Scene.h>
#include <services/AnimationServices.h>
#include <services/ModeServices.h>
#include <services/testing/NamingMtlEditorServices.h>
#include <services/testing/RecordingStatusServices.h>

#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/Notify.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/TreeEntries.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/UIServices.h>
#include <orvane/interact/ActionTable.h>
#include <orvane/interact/KeyRouters.h>
#include <orvane/services/TrackView.h>
#include <orvane/testing/MemoryChunks.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/interact/ActionManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// A view's tree-entry slot is a one-bit mask. The fifteen ordinary views take 0x2 up to 0x8000,
// one bit each, and 0x1 is left for secondary views. An ordinary view that finds no free bit is
// refused with a null handle instead of sharing one.
TEST_F(TrackViewWindowTest, FifteenViewsTakeTheSlotsAndSecondaryViewsShareOne)
{
    std::vector<DWORD> slots;
    for (int i = 0; i < 15; ++i) {
        ITrackView* view = Embed();
        // Stops the test at the first refused view, since the next line reads through the pointer;
        // the printed index tells which view failed.
        ASSERT_NE(view, nullptr) << i;
        slots.push_back(view->GetTreeEntryIndex());
    }
    EXPECT_EQ(slots.front(), 0x2u);
    EXPECT_EQ(slots.back(), 0x8000u);
    EXPECT_EQ(Embed(), nullptr) << "the sixteenth finds no slot";
    // Framed views draw on the same fifteen slots as embedded ones, so this open is refused too.
    // The count of 15 below shows that neither refused view was left half registered.
    EXPECT_EQ(OpenTrackViewFrame(world, host.window, 0, 0, 0), nullptr);
    EXPECT_EQ(GetOpenTrackViewCount(), 15);

    // With the fifteen slots taken, secondary views still open, because both share the mask 0x1
    // and need no slot of their own.
    ITrackView* secondary = Embed(kTrackViewSecondary);
    ITrackView* another = Embed(kTrackViewSecondary);
    ASSERT_TRUE(secondary && another);
    EXPECT_EQ(secondary->GetTreeEntryIndex(), 0x1u);
    EXPECT_EQ(another->GetTreeEntryIndex(), 0x1u);

    // The views were opened in slot order, so the one at index i holds 0x2 << i; index 3 gives
    // 0x10. The two secondary handles were added behind these and do not shift the index.
    handles.erase(handles.begin() + 3); // closes the view on 0x10
    // A closed view frees its bit, and the next ordinary view takes the gap: 0x10 comes back
    // although the views around it are still open.
    ITrackView* reused = Embed();
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(reused->GetTreeEntryIndex(), 0x10u);
}

// The host hears of an activation when the view's state really changes. Opening the view already
// made it active, which is why one entry is there before the first SetActive call.
TEST_F(TrackViewWindowTest, ActivationIsSentOnlyOnAChange)
{
    ITrackView* view = Embed(kTrackViewNoFrame);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(host.activations, (std::vector<int>{7}));
    // The view is already active, so a second TRUE must leave the host's list at one entry.
    view->SetActive(TRUE);
    EXPECT_EQ(host.activations.size(), 1u);
    // The step down to inactive and up again adds one entry in all, taking the list from one to
    // two.
    view->SetActive(FALSE);
    view->SetActive(TRUE);
    EXPECT_EQ(host.activations.size(), 2u);
    EXPECT_TRUE(view->IsCurrent());
}

// Follows one record through the life of its floating view: marked open while the frame exists,
// then, once the window is destroyed, holding the filter and window rectangle the view had last.
TEST_F(TrackViewWindowTest, ClosingAViewGivesItsSettingsBackToItsRecord)
{
    HWND frame = OpenTrackViewFrame(world, host.window, 0, 0, 0);
    ASSERT_NE(frame, nullptr);
    // Index 0 of the layout table is the reserved entry, so the first saved view sits at table
    // index 1. TrackViewHandleOfLayout below counts saved views without the reserved entry, and
    // its index 0 means this same record.
    TrackViewLayout* record = GetTrackViewLayoutAt(1);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isOpen);
    EXPECT_STREQ(record->name.data(), "Track View 1");
    EXPECT_EQ(TrackViewHandleOfLayout(0), TrackViewHandleOfLayout(0)) << "the same cached handle";
    TrackViewHandleOfLayout(0)->SetFilterBits(TVF_CONTROLLER_TYPES, 0, TRUE);
    // Gives the frame a width that can be recognised afterwards: left 10 and right 510 make the
    // 500 checked below.
    MoveWindow(frame, 10, 20, 500, 250, FALSE);
    // The record must outlive the window: the pointer fetched before is read again on the next
    // lines, after the frame is gone.
    DestroyWindow(frame);
    EXPECT_FALSE(record->isOpen);
    EXPECT_TRUE(record->filter[0] & TVF_CONTROLLER_TYPES);
    EXPECT_EQ(record->windowRect.right - record->windowRect.left, 500);
    EXPECT_EQ(TrackViewHandleOfLayout(0), nullptr) << "closed";
    EXPECT_EQ(GetOpenTrackViewCount(), 0);
}

// Each call of GetTrackViewLayoutRecord(0) adds a record with the next free default name until
// thirteen saved views exist; after that it answers null. The rest of the test covers deleting,
// renumbering and lookups at the edges.
TEST_F(TrackViewWindowTest, SavedViewsAreNamedAndNumberedUpToTheTableSize)
{
    for (int i = 1; i <= 13; ++i) {
        TrackViewLayout* record = GetTrackViewLayoutRecord(0);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(std::string(record->name.data()), "Track View " + std::to_string(i));
    }
    EXPECT_EQ(GetTrackViewLayoutRecord(0), nullptr);
    AnimationServices& services = GetAnimationServices();
    EXPECT_EQ(services.GetNumSavedTrackViews(), 13);
    EXPECT_FALSE(services.CanAddSavedTrackView());

    // Table index 2 and saved index 1 are the same record, as the reserved entry takes table index
    // 0. The record made current here is therefore the one deleted two lines down.
    SetCurrentTrackViewName(GetTrackViewLayoutAt(2));
    EXPECT_STREQ(GetCurrentTrackViewName(), "Track View 2");
    DeleteSavedTrackView(1);
    EXPECT_STREQ(GetCurrentTrackViewName(), "") << "never the freed record's name";
    // The new record takes the lowest number not in use, so the gap left by the deletion is filled
    // with 2 rather than the count going on to 14.
    EXPECT_STREQ(GetTrackViewLayoutRecord(0)->name.data(), "Track View 2");
    // The lookup ignores case and answers the place in the list, not the number in the name. After
    // the deletion the list runs 1, 3, 4, 5 and so on, with the new Track View 2 at its end, so
    // Track View 5 is at index 3.
    EXPECT_EQ(FindSavedTrackViewByName("track view 5"), 3);
    EXPECT_EQ(FindSavedTrackViewByName("none"), -1);
    // Thirteen saved views have the indices 0 to 12. Both 13, one past the end, and -1 answer an
    // empty string, so a caller can print the result without a null check.
    EXPECT_STREQ(services.GetSavedTrackViewName(13), "");
    EXPECT_STREQ(services.GetSavedTrackViewName(-1), "");
}

// Fixes how the ITrackView handle answers bad input, which differs by method: some throw
// KivException, others answer -1. The second half shows that an assignment to several rows works
// through them in order and keeps what it has done when a later row refuses.
TEST_F(TrackViewWindowTest, TheHandleRefusesRowsOutsideTheListAndAssignsInOrder)
{
    // The entry is opened in all sixteen slot bits at once, because the view does not exist yet
    // and its own bit is not known.
    OpenTreeEntry(a, 1, 0xFFFF);
    ITrackView* view = Embed();
    ASSERT_NE(view, nullptr);
    const int rows = view->GetNumTracks();
    ASSERT_GE(rows, 3); // world, a, a's transform
    EXPECT_EQ(view->GetTrack(0), world);
    // The row equal to the count is the first invalid one, so this checks the exact upper bound.
    EXPECT_THROW(view->GetTrack(rows), KivException);
    EXPECT_THROW(view->GetParent(-1), KivException);
    EXPECT_THROW(view->SelectTrackByIndex(rows, TRUE), KivException);
    // GetParentRow takes -1 and hands it back, unlike GetParent just above, which throws for it.
    // Code that climbs from parent to parent can thus pass its last answer in again, while a row
    // past the end still throws.
    EXPECT_EQ(view->GetParentRow(-1), -1);
    EXPECT_THROW(view->GetParentRow(rows), KivException);
    EXPECT_EQ(view->GetParentRow(1), 0);

    Node* stranger = NewNode("stranger");
    // Caught by hand instead of with EXPECT_THROW, because the message and the error code are part
    // of what callers see. ADD_FAILURE covers the case in which nothing is thrown.
    try {
        view->GetIndex(stranger);
        ADD_FAILURE() << "no error";
    } catch (const KivException& e) {
        EXPECT_STREQ(e.message.data(), "no object was found");
        EXPECT_EQ(e.errorCode, 0);
    }
    // SelectTrack reports an object that has no row with -1, where GetIndex throws for the same
    // object.
    EXPECT_EQ(view->SelectTrack(stranger, TRUE), -1);
    stranger->DeleteThis();

    // The transform track then its position track: the first takes the
    // controller, the second refuses it.
    Control* tm = a->GetTMController();
    // The position controller has a row only while the transform's entry is open. The row list was
    // built before that, so it must be rebuilt before GetIndex can find the position track.
    OpenTreeEntry(tm, 1, 0xFFFF);
    view->Rebuild();
    Control* pos = tm->GetPositionController();
    view->SelectTrackByIndex(view->GetIndex(tm), TRUE);
    // FALSE keeps the earlier selection, so the transform and its position track are now both
    // selected, in row order.
    view->SelectTrackByIndex(view->GetIndex(pos), FALSE);
    Control* replacement = NewDefaultMatrix3Controller();
    // One refusal makes the whole call answer FALSE, yet the transform has already been replaced,
    // as the next line shows. A caller must not read FALSE as a sign that nothing changed.
    EXPECT_FALSE(view->AssignController(replacement));
    EXPECT_EQ(a->GetTMController(), replacement);
}

// Runs the same by-name calls against an open view, a saved but closed one and a name that does
// not exist. The columns of the table are the answers expected from each call.
TEST_F(TrackViewWindowTest, ByNameOperationsOverKnownClosedAndUnknownNames)
{
    AnimationServices& services = GetAnimationServices();
    ASSERT_NE(OpenTrackViewFrame(world, host.window, 0, 0, 0), nullptr); // Track View 1, open
    ASSERT_NE(GetTrackViewLayoutRecord(0), nullptr);                     // Track View 2, closed
    const struct {
        const char* name;
        bool known, show, zoom, set, test, close;
    } cases[] = {
        {"TRACK VIEW 1", true, true, true, true, true, true},
        // Showing a closed saved view opens it (and answers false).
        {"Track View 2", true, false, false, true, true, true},
        {"unknown", false, false, false, false, false, false},
    };
    // The order of the calls matters. Zoom runs while Track View 2 is still closed and so fails;
    // the filter calls work on the closed record; showing then opens the view, which is why the
    // close at the end answers TRUE for it.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // BOOL is an int and may hold any nonzero value, so it is compared with FALSE first to
        // give a bool that can be matched with the table.
        EXPECT_EQ(services.ZoomSelectedTrackView(k.name) != FALSE, k.zoom);
        EXPECT_EQ(services.SetTrackViewFilter(k.name, TVF_SOUND, FALSE, TRUE) != FALSE, k.set);
        EXPECT_EQ(services.TestTrackViewFilter(k.name, TVF_SOUND, FALSE) != FALSE, k.test);
        // Clearing succeeds for the same names as setting, so both share one column. The test
        // after it must be FALSE in all three cases, for the unknown name because there is nothing
        // to read.
        EXPECT_EQ(services.ClearTrackViewFilter(k.name, TVF_SOUND, FALSE, FALSE) != FALSE, k.set);
        EXPECT_FALSE(services.TestTrackViewFilter(k.name, TVF_SOUND, FALSE));
        EXPECT_EQ(services.ShowTrackViewByName(k.name) != FALSE, k.show);
        EXPECT_EQ(services.CloseTrackViewByName(k.name) != FALSE, k.close);
    }
    EXPECT_EQ(services.GetNumSavedTrackViews(), 2) << "the unknown name made nothing";
    // In contrast to the other calls, opening by name creates the view when the name is unknown.
    // Two views were saved before, so the new one lands at index 2.
    EXPECT_TRUE(services.OpenTrackViewByName("unknown"));
    EXPECT_EQ(FindSavedTrackViewByName("unknown"), 2);
}

// Drives the label pane with mouse messages and then paints it into a memory bitmap, so the row
// height used for hit testing and the one used for drawing are checked against each other.
TEST_F(TrackViewWindowTest, LabelRowsAreSixteenPixelsAndClicksSelect)
{
    ITrackView* view = Embed();
    ASSERT_NE(view, nullptr);
    view->MoveWindow(0, 0, 500, 300);
    TVWindow* tv = TrackViewFromWindow(view->GetHWnd());
    ASSERT_NE(tv, nullptr);
    // world, a
    ASSERT_EQ(view->GetNumTracks(), 2);
    // Aims at the middle of row 1. With rows of 16 pixels this is 16 + 8 = 24, well away from both
    // row borders.
    const int y = kTrackRowHeight + kTrackRowHeight / 2;
    SendMessageA(tv->LabelPane(), WM_LBUTTONDOWN, 0, MAKELPARAM(60, y));
    EXPECT_EQ(view->NumSelTracks(), 1);
    EXPECT_EQ(view->GetSelected(0), a);
    // The plain click before set the anchor at row 1; Shift with row 0 selects from there upwards,
    // so the range also works against the row order.
    SendMessageA(tv->LabelPane(), WM_LBUTTONDOWN, MK_SHIFT, MAKELPARAM(60, kTrackRowHeight / 2));
    EXPECT_EQ(view->NumSelTracks(), 2) << "a range from the anchor";
    // Ctrl toggles the clicked row. Row 1 was part of the range, so it drops out and world stays
    // selected alone, which the painting check below relies on.
    SendMessageA(tv->LabelPane(), WM_LBUTTONDOWN, MK_CONTROL, MAKELPARAM(60, y));
    EXPECT_EQ(view->NumSelTracks(), 1) << "Ctrl takes a selected row out";

    // Painted: the selected row's text sits on the highlight colour, one
    // row height down the next row starts.
    RECT rc;
    GetClientRect(tv->LabelPane(), &rc);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made compatible with the screen and not with the memory DC: a new memory DC holds a
    // monochrome one-pixel bitmap, and a bitmap modelled on it would have no colours to compare.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    tv->PaintLabels(dc, rc);
    const COLORREF highlight = GetColorManager()->GetColor(ColorId(13));
    int highlighted[2] = {0, 0};
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < rc.right; ++x) {
            // Samples one pixel line near the top of each row, at y = 2 for row 0 and y = 18 for
            // row 1 with 16-pixel rows. If the rows were drawn at another height, the highlight
            // would show up in the wrong counter.
            if (GetPixel(dc, x, row * kTrackRowHeight + 2) == highlight)
                ++highlighted[row];
        }
    }
    // The bitmap has to leave the DC before it can be deleted, and the DC goes last.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    // Asks for some highlighted pixels rather than a full line, since the highlight lies behind
    // the text and not across the whole pane.
    EXPECT_GT(highlighted[0], 0) << "world is selected";
    EXPECT_EQ(highlighted[1], 0) << "a is not";
}

// Builds the body of a chunk from 32-bit values, low byte first, four bytes each. The value 100000
// (0x186A0) becomes A0 86 01 00.
std::vector<BYTE> U32s(std::initializer_list<DWORD> values)
{
    std::vector<BYTE> out;
    for (DWORD v : values)
        AppendU32LE(out, v);
    return out;
}

// Fills a record with values that differ from the defaults, saves the table, resets it and loads
// it back. A field that is not written or read would therefore come back visibly different.
TEST_F(TrackViewWindowTest, LayoutsRoundTripThroughTheirChunks)
{
    TrackViewLayout* saved = GetTrackViewLayoutRecord(0);
    saved->name = "Keys";
    saved->labelWidth = 220;
    saved->timeScale = 0.5f;
    saved->filter[1] = 0x1234;
    saved->editMode = 3;
    saved->timeRange[0] = 160;
    saved->timeRange[1] = 4800;
    saved->windowRect = {1, 2, 300, 400};
    // The three numbers are distinct so that a swap of fields is noticed; the 8 is read back below
    // as classB.
    saved->hiddenControllerTypes.push_back({0x900b, 7, 8});
    saved->rememberedSelection.push_back({a, world, 0});
    saved->selectedTracks.push_back({a, world, 0});
    saved->selectedTracks.push_back({a, nullptr, 5}); // a null client saves as -1 and is dropped

    // References are saved as numbers. The save side is given the number for each object, and the
    // load side below must map the same numbers to the same objects, or the triples would come
    // back pointing elsewhere.
    MemorySave out;
    out.ids[world] = 1;
    out.ids[a] = 2;
    ASSERT_EQ(SaveTrackViewLayoutTable(&out), IO_OK);
    // Emptied before loading, so that whatever is found afterwards can have come from the chunks
    // alone.
    ResetTrackViewLayoutTable();

    MemoryLoad in(out.bytes);
    in.objects[1] = world;
    in.objects[2] = a;
    ASSERT_EQ(LoadTrackViewLayoutTable(&in), IO_OK);
    // Run before the checks, since object references in a loaded record count as settled only when
    // the work put off to the end of a load is done.
    in.RunPostLoad();
    // The reserved entry plus the one saved record.
    ASSERT_EQ(GetTrackViewLayoutCount(), 2);
    const TrackViewLayout* r = GetTrackViewLayoutAt(1);
    EXPECT_STREQ(r->name.data(), "Keys");
    EXPECT_EQ(r->labelWidth, 220);
    // An exact comparison is fine here because 0.5 has an exact binary form and is stored bit for
    // bit.
    EXPECT_EQ(r->timeScale, 0.5f);
    // Word 0 of the filter was not touched before the save, so it must return with its default
    // bits, while word 1 carries the value set above.
    EXPECT_EQ(r->filter[0], 0x01F7FFF8u);
    EXPECT_EQ(r->filter[1], 0x1234u);
    EXPECT_EQ(r->editMode, 3);
    EXPECT_EQ(r->timeRange[1], 4800);
    EXPECT_EQ(r->windowRect.bottom, 400);
    ASSERT_EQ(r->hiddenControllerTypes.size(), 1u);
    EXPECT_EQ(r->hiddenControllerTypes[0].classB, 8u);
    EXPECT_EQ(r->rememberedSelection, (TripleList{{a, world, 0}}));
    EXPECT_EQ(r->selectedTracks, (TripleList{{a, world, 0}}));
    EXPECT_EQ(r->isOpen, 0);
}

// Counts in a file are not to be believed: the loader must take what is really there, stop at the
// table's limit and leave out references it cannot resolve. The second half replaces the table
// while a view is still open on one of its records.
TEST_F(TrackViewWindowTest, DamagedAndOldLayoutTablesLoadWithinTheirLimits)
{
    // A count of 100,000 entries and of 100,000 hidden types, one of each
    // actually there, and an open entry whose object is unknown.
    Chunks hidden = {{0x100, U32s({100000})}, {0x110, U32s({0x900b, 1, 2})}};
    // The record names two open entries. The first refers to object 2, which the load below knows
    // as a; the second has 0xFFFFFFFF in the object's place and must be dropped.
    Chunks record = {
        {0x290, {'A', 0}}, {0x300, ChunkBytes(hidden)}, {0x360, U32s({2, 1, 0})}, {0x360, U32s({0xFFFFFFFF, 1, 1})}};
    Chunks table = {{0x100, U32s({100000})}};
    // Twenty records are more than the table holds, so the load has to stop at
    // kMaxTrackViewLayouts, however many more the count or the chunks offer.
    for (int i = 0; i < 20; ++i)
        table.push_back({0x110, ChunkBytes(record)});
    MemoryLoad in(table);
    in.objects[2] = a;
    ASSERT_EQ(LoadTrackViewLayoutTable(&in), IO_OK);
    in.RunPostLoad();
    EXPECT_EQ(GetTrackViewLayoutCount(), kMaxTrackViewLayouts);
    TrackViewLayout* r = GetTrackViewLayoutAt(3);
    EXPECT_EQ(r->hiddenControllerTypes.size(), 1u);
    // The unresolved entry is gone altogether and does not stay behind as a null, so the list
    // equals just {a}.
    EXPECT_EQ(r->openEntryAnims, (std::vector<Animatable*>{a}));

    // A view on that record opens a's child entry for its own slot.
    ITrackView* view = CreateEmbeddedTrackViewHandle(world, host.window, 0, 0, 3);
    ASSERT_NE(view, nullptr);
    // The handle was not made through Embed, so the test puts it into the fixture's list itself;
    // clearing that list at the end is what closes the view.
    handles.emplace_back(view);
    EXPECT_TRUE(IsTreeEntryOpen(a, 0, view->GetTreeEntryIndex()));
    // The list holds work for the next view that opens. Once the entries are open in that view's
    // slot it is emptied, so they are not opened a second time.
    EXPECT_TRUE(r->openEntryAnims.empty());

    // An old file: only the reserved entry.  The open view loses its freed
    // record and closes without writing to it.
    MemoryLoad old(Chunks{});
    ASSERT_EQ(LoadTrackViewLayoutTable(&old), IO_OK);
    EXPECT_EQ(GetTrackViewLayoutCount(), 1);
    // The load freed the record under the open view. The view must have let go of its pointer, and
    // with no record it has no name either, so GetName answers null.
    EXPECT_EQ(view->GetName(), nullptr);
    // Closes the view after its record has gone. An ordinary close writes the settings back to the
    // record, so this is the moment at which a stale pointer would be used.
    handles.clear();
}

// Gives the bit pattern of a float for a chunk; 0.5f becomes 0x3F000000. memcpy is used because
// reading a float through a DWORD pointer breaks the aliasing rules, and because it carries NaN
// and infinity unchanged.
DWORD FloatBits(float value)
{
    DWORD bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Loads one damaged setting at a time and checks it twice, in the record after the load and in a
// view opened on that record. A last part damages a record in memory, where the loader has no
// chance to mend it.
TEST_F(TrackViewWindowTest, ARecordOfDamagedSettingsOpensWithEachSettingInItsRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each damaged record is opened in a view; the view and the record it
    // gives back hold what a view can show.
    const struct {
        const char* what;
        // The chunks that replace the defaults. By the cases below, 0x320 carries the edit mode,
        // 0x230 the time zoom, 0x220 the value zoom, 0x100 the label width, 0x110 the split
        // position and 0x280 whether the split is on.
        Chunks fields;
        int editMode;
        // Two kinds of repair show up in this column. NaN, infinity and zero fall back to the
        // default 0.138, while a finite positive zoom that is too small, such as 1e-12, is raised
        // to kMinTimeScale.
        float timeScale;
        float valueScale;
        // A label width out of range is replaced by 300 and not cut to the nearest limit:
        // 0x7FFFFFFF and the negative 0xFFFFF000 both give 300.
        int labelWidth;
        // The split survives only with a position that fits. At 120 it stays on; 0x80000000 is
        // negative as an int and switches the split off.
        int splitOn;
    } cases[] = {
        {"an edit mode past the tool table", {{0x320, U32s({0x20000000})}}, 0, 0.138f, 0.003f, 300, 0},
        {"a negative edit mode", {{0x320, U32s({0xFFFFFFFF})}}, 0, 0.138f, 0.003f, 300, 0},
        {"NaN zooms in the curve mode",
         {{0x320, U32s({4})}, {0x230, U32s({FloatBits(nan)})}, {0x220, U32s({FloatBits(nan)})}},
         4,
         0.138f,
         0.003f,
         300,
         0},
        {"infinite and negative zooms",
         {{0x230, U32s({FloatBits(inf)})}, {0x220, U32s({FloatBits(-2.0f)})}},
         0,
         0.138f,
         0.003f,
         300,
         0},
        {"a zero time zoom", {{0x230, U32s({0})}}, 0, 0.138f, 0.003f, 300, 0},
        {"a tiny time zoom stays at the floor", {{0x230, U32s({FloatBits(1e-12f)})}}, 0, kMinTimeScale, 0.003f, 300, 0},
        {"label panes wider than any screen", {{0x100, U32s({0x7FFFFFFF})}}, 0, 0.138f, 0.003f, 300, 0},
        {"negative label panes", {{0x100, U32s({0xFFFFF000})}}, 0, 0.138f, 0.003f, 300, 0},
        {"a split above the panes", {{0x110, U32s({0x80000000})}, {0x280, U32s({1})}}, 0, 0.138f, 0.003f, 300, 0},
        {"a split that fits", {{0x110, U32s({120})}, {0x280, U32s({1})}}, 0, 0.138f, 0.003f, 300, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Chunks record = c.fields;
        record.push_back({0x290, {'D', 0}});
        // The table needs its reserved entry first, here an empty chunk, so the damaged record
        // lands at index 1. Chunk numbers count within their parent: 0x100 and 0x110 are the count
        // and an entry here, but other settings inside a record.
        MemoryLoad in(Chunks{{0x100, U32s({2})}, {0x110, ChunkBytes(Chunks{})}, {0x110, ChunkBytes(record)}});
        ASSERT_EQ(LoadTrackViewLayoutTable(&in), IO_OK);
        in.RunPostLoad();
        TrackViewLayout* r = GetTrackViewLayoutAt(1);
        // Checked before any view exists, which shows that the load itself mends the record.
        EXPECT_EQ(r->editMode, c.editMode);
        EXPECT_EQ(r->timeScale, c.timeScale);
        EXPECT_EQ(r->valueScale, c.valueScale);
        EXPECT_EQ(r->labelWidth, c.labelWidth);
        EXPECT_EQ(r->splitOn, c.splitOn);
        ITrackView* view = CreateEmbeddedTrackViewHandle(world, host.window, 0, 0, 1);
        ASSERT_NE(view, nullptr);
        TVWindow* tv = TrackViewFromWindow(view->GetHWnd());
        EXPECT_EQ(tv->editMode, c.editMode);
        // The current tool is looked up in rememberedTool by the edit mode. This is why the mode
        // must be in range: 0x20000000 as an index would read far outside the array.
        EXPECT_EQ(tv->CurrentKeyTool(), tv->rememberedTool[c.editMode]);
        // The view's time zoom is held to its valid range and not to the exact value in the table;
        // the record's value was compared exactly above.
        EXPECT_TRUE(std::isfinite(tv->timeScale) && tv->timeScale >= kMinTimeScale) << tv->timeScale;
        EXPECT_EQ(tv->valueScale, c.valueScale);
        EXPECT_EQ(tv->labelWidth, c.labelWidth);
        EXPECT_EQ(tv->splitOn, c.splitOn);
        // This handle is not in the fixture's list, so it is deleted here. The next turn loads a
        // new table and should not find a view still open on the old one.
        delete view;
    }

    // A record damaged in memory is mended as a view opens on it.
    TrackViewLayout* r = GetTrackViewLayoutRecord(0);
    // Written straight into the record, past the loader's checks, so that opening the view is the
    // only step left that can put the values right.
    r->editMode = 0x20000000;
    r->timeScale = nan;
    r->labelWidth = -1;
    // The record just made is the last in the table, so its index is the count less one.
    ITrackView* view = CreateEmbeddedTrackViewHandle(world, host.window, 0, 0, GetTrackViewLayoutCount() - 1);
    ASSERT_NE(view, nullptr);
    TVWindow* tv = TrackViewFromWindow(view->GetHWnd());
    EXPECT_EQ(tv->editMode, kEditKeysMode);
    EXPECT_TRUE(std::isfinite(tv->timeScale));
    EXPECT_EQ(tv->labelWidth, 300);
    delete view;
}

// The count chunk holds two bytes instead of four. The load reports the error, but the table must
// stay usable afterwards.
TEST_F(TrackViewWindowTest, ATableWhoseCountIsCutShortKeepsItsReservedEntry)
{
    MemoryLoad in(Chunks{{0x100, {2, 0}}, {0x110, ChunkBytes(Chunks{})}});
    EXPECT_EQ(LoadTrackViewLayoutTable(&in), IO_ERROR);
    // One entry, the reserved one, has to exist even after a failed load, because the embedded
    // view opened next relies on it.
    ASSERT_EQ(GetTrackViewLayoutCount(), 1);
    ASSERT_NE(Embed(), nullptr) << "an embedded view takes the reserved entry";
    // New saved views can still be added after the failure.
    EXPECT_NE(GetTrackViewLayoutRecord(0), nullptr);
}

// Records refer to objects they do not own. When such an object is deleted, the references in the
// saved record and in the open view's own record turn to null, and a later save leaves out the
// triples whose track is gone.
TEST_F(TrackViewWindowTest, RecordsForgetTheAnimatablesThatGoAndSaveWithoutThem)
{
    Node* gone = NewNode("gone");
    auto* track = new RangedTrack(Interval(0, 100), {});
    TrackViewLayout* saved = GetTrackViewLayoutRecord(0);
    saved->rememberedSelection = {{gone, world, 0}, {a, world, 1}};
    saved->selectedTracks = {{track, a, 2}};
    saved->openEntryAnims = {gone, a};
    // An open view keeps its triples in a record of its own.
    TVWindow* open = TrackViewFromWindow(Embed()->GetHWnd());
    ASSERT_NE(open->layout, nullptr);
    // This triple names two objects that are both about to go, so both of its pointers must be
    // cleared while the sub-number 3 stays.
    open->RememberedSelection().push_back({track, gone, 3});

    gone->DeleteThis();
    track->DeleteThis();
    // The triple stays in place with only the lost pointer cleared; its client and sub-number are
    // kept. Both deletions are seen here without any load or save in between.
    EXPECT_EQ(saved->rememberedSelection, (TripleList{{nullptr, world, 0}, {a, world, 1}}));
    EXPECT_EQ(saved->selectedTracks, (TripleList{{nullptr, a, 2}})) << "a replaced track is found by its place";
    EXPECT_EQ(saved->openEntryAnims, (std::vector<Animatable*>{nullptr, a}));
    EXPECT_EQ(open->RememberedSelection().back(), (TrackTriple{nullptr, nullptr, 3}));

    // The save writes only what is still there.
    MemorySave out;
    out.ids[world] = 1;
    out.ids[a] = 2;
    ASSERT_EQ(SaveTrackViewLayoutTable(&out), IO_OK);
    // The view is closed before the load, as loading replaces the records it could be using.
    handles.clear();
    MemoryLoad in(out.bytes);
    in.objects[1] = world;
    in.objects[2] = a;
    ASSERT_EQ(LoadTrackViewLayoutTable(&in), IO_OK);
    in.RunPostLoad();
    // The open view's record was not saved as an entry of its own: the reserved entry and the one
    // saved view make two.
    ASSERT_EQ(GetTrackViewLayoutCount(), 2);
    // Of the two triples saved, {null, world, 0} had no track left and was not written; {a, world,
    // 1} came through whole.
    EXPECT_EQ(GetTrackViewLayoutAt(1)->rememberedSelection, (TripleList{{a, world, 1}}));
    EXPECT_TRUE(GetTrackViewLayoutAt(1)->selectedTracks.empty());
}

// Reads a window's text, used for the edit field as well as for a frame's caption. The buffer
// starts as zeros, so a failed read gives an empty string; text past 127 characters would be cut.
std::string FieldText(HWND field)
{
    char text[128] = {};
    GetWindowTextA(field, text, sizeof text);
    return text;
}

// The name field of a floating view follows every rename; Enter in it
// renames the view unless the name is empty or another view's.  The frame
// stays minimised while a progress runs, and its help is the frame's.
TEST_F(TrackViewWindowTest, AFloatingViewsNameFieldFollowsRenamesAndRefusesTakenNames)
{
    // A second saved view, so that there is a name to collide with when "OTHER" is typed below.
    GetTrackViewLayoutRecord(0)->name = "Other";
    HWND frame = OpenTrackViewFrame(world, host.window, 0, 0, 0);
    ASSERT_NE(frame, nullptr);
    TVWindow* tv = TrackViewFromWindow(frame);
    HWND field = GetDlgItem(tv->MainToolbar(), 660);
    ASSERT_NE(field, nullptr);
    ITrackView* handle = tv->CachedHandle();
    // A rename through the handle has to reach both places that show the name, the toolbar field
    // and the frame's caption.
    handle->SetName("Renamed");
    EXPECT_EQ(FieldText(field), "Renamed");
    EXPECT_EQ(FieldText(frame), "Renamed");

    const struct {
        const char* typed;
        const char* name;
    } cases[] = {{"", "Renamed"}, {"OTHER", "Renamed"}, {"renamed", "renamed"}, {"Keys", "Keys"}};
    // The cases build on each other, each starting from the name the last one left. "OTHER" is
    // refused because it matches "Other" without regard to case; "renamed" differs from the view's
    // own name in case alone and is accepted.
    for (const auto& c : cases) {
        SetWindowTextA(field, c.typed);
        // Stands for Enter in the field: the command carries the field's id, 660.
        SendMessageA(tv->Window(), WM_COMMAND, 660, 0);
        EXPECT_STREQ(handle->GetName(), c.name) << c.typed;
        // After a refusal the typed text must be gone from the field again, replaced by the name
        // still in force.
        EXPECT_EQ(FieldText(field), c.name) << c.typed;
        EXPECT_EQ(FieldText(frame), c.name) << c.typed;
    }

    RecordingStatusServices status;
    status.depth = 1;
    // Windows asks with WM_QUERYOPEN before it restores a minimised window, and FALSE keeps it
    // minimised. A progress depth of 1 therefore blocks the restore, and a depth of 0 allows it
    // again.
    EXPECT_EQ(SendMessageA(frame, WM_QUERYOPEN, 0, 0), FALSE);
    status.depth = 0;
    EXPECT_EQ(SendMessageA(frame, WM_QUERYOPEN, 0, 0), TRUE);
    // Drops help calls recorded earlier, so the single call counted below is the one made by this
    // WM_HELP.
    getHelpSys()->clearRecordedCalls();
    HELPINFO info = {};
    info.cbSize = sizeof info;
    info.dwContextId = 3459;
    EXPECT_EQ(SendMessageA(frame, WM_HELP, 0, reinterpret_cast<LPARAM>(&info)), TRUE);
    const std::vector<HelpCall> asked = getHelpSys()->getRecordedCalls();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].data, 3459u);
    DestroyWindow(frame);
}

// C++ callers set and clear filters by the names scripts use.
TEST_F(TrackViewWindowTest, TheHandleSetsAndClearsFiltersByName)
{
    ITrackView* view = Embed();
    ASSERT_NE(view, nullptr);
    // Both bits are cleared first, so that finding them set later can only be the work of
    // SetFilter.
    view->ClearFilterBits(TVF_NOTE_TRACKS, 0, FALSE);
    view->ClearFilterBits(TVF_HIDE_LIGHTS, 1, FALSE);
    // One string may name filters of both words, parted by commas or spaces: noteTracks is in word
    // 0, hideLights in word 1. noRedraw is accepted among them without counting as an unknown
    // name.
    view->SetFilter("noteTracks, hideLights noRedraw");
    EXPECT_TRUE(view->TestFilterBits(TVF_NOTE_TRACKS, 0));
    EXPECT_TRUE(view->TestFilterBits(TVF_HIDE_LIGHTS, 1));
    view->ClearFilter("#noteTracks");
    EXPECT_FALSE(view->TestFilterBits(TVF_NOTE_TRACKS, 0));
    // The string is taken as a whole. hideLights is a known name, but the unknown one beside it
    // keeps the entire call from having an effect.
    view->ClearFilter("hideLights notAFilter");
    EXPECT_TRUE(view->TestFilterBits(TVF_HIDE_LIGHTS, 1)) << "an unknown name changes nothing";
    // The name "default" sets both words back to fixed values, whatever bits were set before.
    view->SetFilter("default");
    EXPECT_EQ(TrackViewFromWindow(view->GetHWnd())->filter[0], 0x01F7FFF8u);
    EXPECT_EQ(TrackViewFromWindow(view->GetHWnd())->filter[1], 0x0000FFC0u);
}

// The rows under the scene take their names from the default module (the
// scene model's built-in English answers only a module that lacks them).
TEST(TrackViewSceneRows, TheDefaultModuleNamesTheScenesTracks)
{
    // Checks that there is some text and not its wording; the id is printed when one comes back
    // empty.
    for (int id : {30170, 30291, 10368, 10050, 10056, 30171})
        EXPECT_STRNE(getResMgr()->getString(id), "") << id;
}

TEST_F(TrackViewWindowTest, TheActionTableHoldsTheSeventyActionsWithTheirKeys)
{
    // The caller owns the table it asks for, hence the unique_ptr.
    std::unique_ptr<ActionTable> table(GetAnimationServices().CreateTrackViewActionTable());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Count(), 70);
    ASSERT_NE(table->GetAction(330), nullptr);
    CStr text;
    EXPECT_TRUE(table->GetDescriptionText(330, text));
    EXPECT_STREQ(text.data(), "Filters");
    EXPECT_EQ(table->GetAction(50020), nullptr) << "a main-window key has no action of its own";
}

// List positions in the dialog are not saved-view indices, since open views are left out. Track
// View 1 is open, so list item 0 is Track View 2, at saved index 1.
TEST_F(TrackViewWindowTest, TheDeleteDialogListsClosedViewsAndDeletesTheChosenOnes)
{
    ASSERT_NE(OpenTrackViewFrame(world, host.window, 0, 0, 0), nullptr); // Track View 1, open
    GetTrackViewLayoutRecord(0);                                         // Track View 2
    GetTrackViewLayoutRecord(0);                                         // Track View 3
    GetTrackViewLayoutRecord(0);                                         // Track View 4
    std::vector<std::string> listed;
    ModalAnswer answer;
    // Runs while the dialog is up and plays the user: reads the list, selects two items and
    // presses OK. It fills a local by reference, which works because the dialog call returns
    // before that local goes.
    answer.drive = [&listed](HWND dialog) {
        HWND list = GetDlgItem(dialog, 1572);
        const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[64] = {};
            SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            listed.push_back(text);
        }
        SendMessageA(list, LB_SETSEL, TRUE, 0);
        // Items 0 and 2 are Track View 2 and Track View 4. Leaving the one between them out shows
        // that deleting the first does not shift the second choice onto Track View 3.
        SendMessageA(list, LB_SETSEL, TRUE, 2);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    // The answer must be queued first, because the call that shows the dialog returns only when
    // the dialog has ended.
    Modal::QueueAnswer(answer);
    GetAnimationServices().ShowDeleteTrackViewDialog(host.window);
    EXPECT_EQ(listed, (std::vector<std::string>{"Track View 2", "Track View 3", "Track View 4"}));
    ASSERT_EQ(GetAnimationServices().GetNumSavedTrackViews(), 2);
    EXPECT_STREQ(GetAnimationServices().GetSavedTrackViewName(0), "Track View 1");
    EXPECT_STREQ(GetAnimationServices().GetSavedTrackViewName(1), "Track View 3");
}

} // namespace

namespace {

// A missing list counts as -1, so it fails the comparisons below instead of passing for an empty
// list.
int ImageCount(HIMAGELIST list)
{
    return list ? ImageList_GetImageCount(list) : -1;
}

// Looks a command up by its id and not by its position. The mask is left at zero since just the
// success of the lookup matters; cbSize must be filled in or the call fails in any case.
bool MenuHolds(HMENU menu, UINT command)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    return GetMenuItemInfoA(menu, command, FALSE, &info) != FALSE;
}

// The shared pictures of the track views: drawn when the scheme has no icon
// files, read again on a colour change, the menu without 40004.
TEST_F(TrackViewWindowTest, SharedPicturesMenuAndCursorsAreLoadedOnceAndRenewedOnAColourChange)
{
    ASSERT_NE(Embed(), nullptr);
    HIMAGELIST tools = GetTrackViewToolImageList();
    // At least this many, as images are picked by index: a shorter list would leave some index
    // without a picture, while extra images do no harm.
    EXPECT_GE(ImageCount(GetTrackViewTrackIcons()), kTrackIconCount);
    EXPECT_GE(ImageCount(tools), kToolImageCount);
    EXPECT_GE(ImageCount(GetTrackViewStatusImages()), kStatusImageCount);
    EXPECT_EQ(ImageCount(GetTrackViewOutOfRangeImages()), 10);
    EXPECT_EQ(ImageCount(GetTrackViewOutOfRangeButtons()), 2);
    int width = 0, height = 0;
    ImageList_GetIconSize(GetTrackViewOutOfRangeImages(), &width, &height);
    EXPECT_EQ(width, 48);
    EXPECT_EQ(height, 32);

    HMENU menu = GetTrackViewMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 5);
    EXPECT_TRUE(MenuHolds(menu, 40001));
    EXPECT_FALSE(MenuHolds(menu, 40004)) << "removed at load";
    for (TrackViewCursor cursor :
         {TrackViewCursor::KeyMove, TrackViewCursor::RangeStart, TrackViewCursor::RangeEnd, TrackViewCursor::Pan,
          TrackViewCursor::Zoom, TrackViewCursor::ZoomRegion, TrackViewCursor::CopyKeys})
        EXPECT_NE(GetTrackViewCursor(cursor), nullptr) << static_cast<int>(cursor);
    EXPECT_STREQ(GetUnnamedTrackText(), "Unnamed Track");

    // The pane classes take brushes of the new colours.
    IColorManager* colours = GetColorManager();
    const COLORREF window = RGB(250, 240, 200), keys = RGB(10, 120, 40);
    colours->SetSysColor(COLOR_WINDOW, window);
    colours->SetColor(ColorId(39), keys);
    // Setting colours in the manager is not enough by itself; the shared pictures and brushes are
    // renewed on this notification.
    BroadcastNotification(NOTIFY_COLOR_CHANGE);
    // The handle has to stay the same, since windows that were given the list earlier go on using
    // it.
    EXPECT_EQ(GetTrackViewToolImageList(), tools) << "the same list, filled again";
    EXPECT_GE(ImageCount(tools), kToolImageCount);
    EXPECT_GE(ImageCount(GetTrackViewTrackIcons()), kTrackIconCount);
    // Reads back the colour of a pane class's brush. A missing brush or a failed read gives
    // CLR_INVALID, which matches none of the expected colours.
    auto brushColour = [](const char* paneClass) {
        LOGBRUSH brush{};
        HBRUSH handle = GetTrackViewClassBrush(paneClass);
        return handle && GetObject(handle, sizeof brush, &brush) ? brush.lbColor : CLR_INVALID;
    };
    EXPECT_EQ(brushColour("TVLabelWindow"), window);
    EXPECT_EQ(brushColour("TVTrackWindow"), keys);
    EXPECT_EQ(brushColour("TVTimeWindow"), keys);
    // The splitter takes the button face colour, so the two colours changed above must not show up
    // in it.
    EXPECT_EQ(brushColour("TVSplitWindow"), colours->GetSysColor(COLOR_BTNFACE));
    // Puts the default colours back and broadcasts again, so that the shared brushes do not carry
    // the test's colours into later tests.
    colours->ResetDefaultColors();
    BroadcastNotification(NOTIFY_COLOR_CHANGE);
    EXPECT_EQ(brushColour("TVLabelWindow"), colours->GetSysColor(COLOR_WINDOW));

    // A client point of the label pane maps into the view's window.
    HWND labels = TrackViewFromWindow(handles.back()->GetHWnd())->LabelPane();
    RECT paneRect;
    GetWindowRect(labels, &paneRect);
    // A null source window means screen coordinates, and the count of 2 converts both corners of
    // the rectangle to the parent's client area.
    MapWindowPoints(nullptr, GetParent(labels), reinterpret_cast<POINT*>(&paneRect), 2);
    int x = 3, y = 4;
    // The point is changed in place. A client point (3, 4) of the pane becomes the pane's left + 3
    // and top + 4 in the parent, which also means that the pane has no border around its client
    // area.
    MapPanePointToParent(labels, x, y);
    EXPECT_EQ(x, paneRect.left + 3);
    EXPECT_EQ(y, paneRect.top + 4);
}

} // namespace

namespace {

// The Delete command of a view with a node row chosen asks about the
// node's animation through the modal seam.
TEST_F(TrackViewWindowTest, DeleteWithANodeRowChosenAsks)
{
    ITrackView* view = Embed();
    ASSERT_NE(view, nullptr);
    view->MoveWindow(0, 0, 500, 300);
    TVWindow* tv = TrackViewFromWindow(view->GetHWnd());
    ASSERT_NE(tv, nullptr);
    SendMessageA(tv->LabelPane(), WM_LBUTTONDOWN, 0, MAKELPARAM(60, kTrackRowHeight + kTrackRowHeight / 2));
    ASSERT_EQ(view->NumSelTracks(), 1);
    // The answer is No, so the test sees the question being asked without any animation being
    // deleted.
    Modal::QueueAnswer(IDNO);
    SendMessageA(tv->Window(), WM_COMMAND, 40327, 0);
    // Exactly one question was put; none would mean the command went ahead without asking.
    EXPECT_EQ(Modal::TakeTranscript().size(), 1u);
}

// The main window's Delete goes through the delete router: the active
// track view deletes its keys (here it asks first, a node row being
// chosen) instead of the objects going.
TEST_F(TrackViewWindowTest, TheActiveViewTakesTheMainWindowsDelete)
{
    // True only if the router was served and exactly one question came up. The transcript is
    // emptied first, so that a question from an earlier step is not counted.
    auto deleteAsks = [] {
        Modal::TakeTranscript();
        Modal::QueueAnswer(IDNO);
        const bool taken = deleteRouter.Process();
        return taken && Modal::TakeTranscript().size() == 1u;
    };
    // A view without a frame of its own takes the key as it is activated.
    ITrackView* embedded = Embed(kTrackViewNoFrame);
    ASSERT_NE(embedded, nullptr);
    embedded->MoveWindow(0, 0, 500, 300);
    TVWindow* tv = TrackViewFromWindow(embedded->GetHWnd());
    EXPECT_EQ(GetTrackViewDeleteKeyWindow(), tv->Window());
    SendMessageA(tv->LabelPane(), WM_LBUTTONDOWN, 0, MAKELPARAM(60, kTrackRowHeight + kTrackRowHeight / 2));
    ASSERT_EQ(embedded->NumSelTracks(), 1);
    EXPECT_TRUE(deleteAsks());
    embedded->SetActive(FALSE);
    // No answer is queued here because no question is expected: the router must report that nobody
    // took the key.
    EXPECT_FALSE(deleteRouter.Process()) << "an inactive view leaves Delete to the objects";
    embedded->SetActive(TRUE);
    EXPECT_EQ(GetTrackViewDeleteKeyWindow(), tv->Window());

    // A floating view takes it with its frame's activation, from the
    // embedded one; a secondary view never does.
    HWND frame = OpenTrackViewFrame(world, host.window, 0, 0, 0);
    ASSERT_NE(frame, nullptr);
    TVWindow* floating = TrackViewFromWindow(frame);
    // The activation message is sent by hand, so the result does not depend on which window has
    // the real focus.
    SendMessageA(frame, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetTrackViewDeleteKeyWindow(), floating->Window());
    ITrackView* secondary = Embed(kTrackViewSecondary);
    ASSERT_NE(secondary, nullptr);
    // Opening a secondary view leaves the key where it was, with the floating view.
    EXPECT_EQ(GetTrackViewDeleteKeyWindow(), floating->Window());
    SendMessageA(frame, WM_ACTIVATE, WA_INACTIVE, 0);
    // The key does not fall back to the embedded view when the frame is deactivated; nobody holds
    // it until some view is activated again.
    EXPECT_EQ(GetTrackViewDeleteKeyWindow(), nullptr);
    // The frame takes the key once more, so that it is destroyed while holding it.
    SendMessageA(frame, WM_ACTIVATE, WA_ACTIVE, 0);
    DestroyWindow(frame);
    EXPECT_EQ(GetTrackViewDeleteKeyWindow(), nullptr) << "a view that goes gives the key up";
    EXPECT_FALSE(deleteRouter.Process());
}

} // namespace

namespace {

// A restore record that does nothing, for a clone to leave in the hold.
class EmptyRecord : public RestoreObj {
  public:
    void Restore(int) override {}
    void Redo() override {}
};

// A track whose one selected key a clone copies in the hold.
class CloneTrack : public RangedTrack {
  public:
    CloneTrack() : RangedTrack(NEVER, {160}) {}
    // Reports one selected key so that the view finds something to clone in this track.
    int NumSelKeys() override { return 1; }
    // Counts the call and leaves a record in the hold, which then owns it. With a record there, an
    // accepted clone has something to keep as an undo step.
    void CloneSelectedKeys(BOOL) override
    {
        ++clones;
        theHold.Put(new EmptyRecord);
    }
    int clones = 0;
};

// Twenty nodes in a view only 200 pixels high put the last node well below the visible rows, so
// zooming has to open its entry, select the row and scroll.
TEST_F(TrackViewWindowTest, ZoomOnTrackOpensTheTreeSelectsTheTrackAndScrollsItThreeLinesDown)
{
    std::vector<Node*> nodes;
    for (int i = 0; i < 20; ++i) {
        nodes.push_back(NewNode(("n" + std::to_string(i)).c_str()));
        world->LinkChild(nodes.back());
    }
    ITrackView* view = Embed();
    ASSERT_NE(view, nullptr);
    view->MoveWindow(0, 0, 500, 200);
    TVWindow* tv = TrackViewFromWindow(view->GetHWnd());
    EXPECT_EQ(tv->GetParentRow(0), -1) << "a top-level row";
    EXPECT_EQ(tv->GetParentRow(1), 0);
    const int before = view->GetNumTracks();

    int sub = 0;
    // Finds the first sub-number under which the node has a track. The loop has no bound of its
    // own and relies on the node having at least one.
    while (!nodes.back()->SubAnim(sub))
        ++sub;
    tv->ZoomOnTrack(nodes.back(), sub);
    ASSERT_GT(view->GetNumTracks(), before) << "the last node's tracks were opened";
    ASSERT_EQ(view->NumSelTracks(), 1);
    Animatable *anim = nullptr, *client = nullptr;
    int subNum = -1;
    ASSERT_TRUE(tv->GetSelectedTrack(0, anim, client, subNum));
    EXPECT_EQ(client, nodes.back());
    EXPECT_EQ(subNum, sub);
    int row = -1;
    // The row cannot be worked out beforehand, since opening the node added rows. It is found by
    // looking for the one selected row.
    for (int i = 0; i < view->GetNumTracks(); ++i) {
        if (tv->IsSelected(i))
            row = i;
    }
    EXPECT_EQ(tv->TopRow(), row - 3);
    // With one track selected, index 1 is past the end: the call answers false and clears the
    // pointer it was given, so no old value stays in it.
    EXPECT_FALSE(tv->GetSelectedTrack(1, anim, client, subNum));
    EXPECT_EQ(anim, nullptr);

    // A track no row reaches selects nothing and does not scroll.
    RangedTrack stray(NEVER, {});
    tv->ZoomOnTrack(&stray, 0);
    // The earlier selection and scroll position stay as they were, so a failed zoom does not lose
    // the user's place.
    EXPECT_EQ(view->NumSelTracks(), 1);
    EXPECT_EQ(tv->TopRow(), row - 3);
    // The view goes first, as its rows still refer to the nodes deleted next.
    handles.clear();
    for (Node* node : nodes)
        node->DeleteThis();
}

// The icon of a material's row hands the row to the material editor; a
// click on its name selects it as any row.
TEST_F(TrackViewWindowTest, AMaterialRowsIconHasTheMaterialEditorShowIt)
{
    NamingMtlEditorServices editor;
    Mtl* mtl = NewDefaultStdMat();
    a->ReplaceReference(NODE_REF_MATERIAL, mtl);
    ITrackView* view = Embed();
    ASSERT_NE(view, nullptr);
    view->MoveWindow(0, 0, 500, 300);
    // Materials have rows only while this filter bit is on; without it there would be no icon to
    // click.
    view->SetFilterBits(TVF_MATERIALS_MAPS, 0, TRUE);
    TVWindow* tv = TrackViewFromWindow(view->GetHWnd());
    int sub = 0;
    // Looks for the sub-number under which the node holds the material. Reaching NumSubs means
    // that it was not found, which the assertion below reports.
    while (sub < a->NumSubs() && a->SubAnim(sub) != mtl)
        ++sub;
    ASSERT_LT(sub, a->NumSubs()) << "the node holds the material";
    tv->ZoomOnTrack(a, sub);
    const int row = view->GetIndex(mtl);
    ASSERT_GE(row, 0);
    // Rows are placed from the first visible one. If the material were at row 5 with row 2 on top,
    // its middle would be 3 rows and a half down.
    const int y = (row - tv->TopRow()) * kTrackRowHeight + kTrackRowHeight / 2;
    // After the open box (9 pixels and a gap of 2), the 16-pixel icon.
    const int depth = view->TestFilterBits(TVF_HIERARCHY, 1) ? tv->GetTrackList().GetTrackItem(row).depth : 0;
    // Adds up the parts left of the icon: the indent, 4, the box of 9 and its gap of 2, then 8 to
    // reach the middle of the icon. At depth 0 this is x = 23.
    const int iconX = depth * kTrackIndent + 4 + 9 + 2 + 8;
    // ZoomOnTrack has just selected this row. It is cleared so that the count of zero below says
    // something about the icon click.
    tv->GetTrackList().DeselectAllTracks();
    SendMessageA(tv->LabelPane(), WM_LBUTTONDOWN, 0, MAKELPARAM(iconX, y));
    ASSERT_EQ(1u, editor.shownTracks.size());
    EXPECT_EQ(mtl, editor.shownTracks[0]);
    EXPECT_EQ(0, view->NumSelTracks()) << "the icon selects nothing";
    // Sixty pixels further right the click is past the icon and on the name, so it selects the row
    // and the editor's list does not grow.
    SendMessageA(tv->LabelPane(), WM_LBUTTONDOWN, 0, MAKELPARAM(iconX + 60, y));
    EXPECT_EQ(1u, editor.shownTracks.size());
    EXPECT_EQ(mtl, view->GetSelected(0));
    // The view is closed before the material is taken off the node, while its rows still refer to
    // both.
    handles.clear();
    a->ReplaceReference(NODE_REF_MATERIAL, nullptr);
}

// One track has a range from 1600 to 3200 and keys outside it at 800 and 4000; the other has no
// range at all. The cases show how the flags and the row choose among them.
TEST_F(TrackViewWindowTest, TrackTimeRangesStartFromTheAnimationRangeWhenAsked)
{
    RangedTrack inside(Interval(1600, 3200), {800, 4000});
    RangedTrack none(NEVER, {});
    TrackHolder holder({&inside, &none});
    OpenTreeEntry(&holder, 1, 0xFFFF);
    ITrackView* view = CreateEmbeddedTrackViewHandle(&holder, host.window, 0, 7, -2);
    ASSERT_NE(view, nullptr);
    handles.emplace_back(view);
    TVWindow* tv = TrackViewFromWindow(view->GetHWnd());
    const Interval animation(CmdGetAnimStart(), CmdGetAnimEnd());
    // Row -1 stands for the whole list. With keys, 1600 to 3200 grows to 800 to 4000. Asking for
    // selected tracks while none is selected falls back to the animation range, whereas row 2,
    // whose track has no range, answers NEVER.
    struct Case {
        int row;
        DWORD flags;
        Interval expected;
    } const cases[] = {
        {-1, 0, Interval(1600, 3200)},
        {-1, kTrackRangeFromAnimation, animation},
        {-1, kTrackRangeWithKeys, Interval(800, 4000)},
        {-1, kTrackRangeSelectedOnly, animation},
        {1, 0, Interval(1600, 3200)},
        {1, kTrackRangeWithKeys, Interval(800, 4000)},
        {2, 0, NEVER},
    };
    for (const Case& c : cases) {
        const Interval range = tv->GetTrackTimeRange(c.row, c.flags);
        EXPECT_EQ(range.Start(), c.expected.Start()) << c.row << " " << c.flags;
        EXPECT_EQ(range.End(), c.expected.End()) << c.row << " " << c.flags;
    }
    // The holder and its tracks live on the stack, so the view on them has to be closed before
    // they go.
    handles.clear();
}

// Two clone gestures are run, one finished and one cancelled. Both copy the keys, but just the
// finished one may leave an undo step.
TEST_F(TrackViewWindowTest, AKeyCloneIsOneSuperHoldAndACancelLeavesNone)
{
    CloneTrack track;
    TrackHolder holder({&track});
    OpenTreeEntry(&holder, 1, 0xFFFF);
    ITrackView* view = CreateEmbeddedTrackViewHandle(&holder, host.window, 0, 7, -2);
    ASSERT_NE(view, nullptr);
    handles.emplace_back(view);
    TVWindow* tv = TrackViewFromWindow(view->GetHWnd());
    std::vector<std::string> labels;
    // Finished steps go to this function instead of an undo list. It keeps the label through the
    // context pointer and deletes the step, as nobody else will.
    theHold.SetStepSink(
        [](HoldStep* step, const char* label, void* context) {
            static_cast<std::vector<std::string>*>(context)->push_back(label ? label : "");
            delete step;
        },
        &labels);
    tv->BeginKeyClone();
    tv->EndKeyClone();
    tv->BeginKeyClone();
    tv->CancelKeyClone();
    // The sink points at a local vector, so it is taken out before that vector goes.
    theHold.SetStepSink(nullptr, nullptr);
    EXPECT_EQ(labels, (std::vector<std::string>{"Copy Keys"}));
    // The cancelled gesture copied its keys as well, which makes two calls in all; the cancel then
    // threw its records away, so one label was seen.
    EXPECT_EQ(track.clones, 2);
    EXPECT_FALSE(theHold.Holding());
    handles.clear();
}

// The command that RecordMenu answers as the user's choice; 0 means the menu was dismissed.
UINT s_chosenMenuCommand = 0;
std::vector<std::vector<UINT>> s_offeredMenus;

// Takes the place of the real popup: notes which commands could be chosen and answers at once, so
// no menu waits for input.
UINT RecordMenu(HMENU menu, HWND, POINT)
{
    std::vector<UINT> enabled;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        const UINT id = GetMenuItemID(menu, i);
        // Leaves out separators, whose id is 0, submenus, which report -1, and greyed entries.
        // Commands inside a submenu are thus not listed.
        if (id != 0 && id != static_cast<UINT>(-1) && !(GetMenuState(menu, i, MF_BYPOSITION) & MF_GRAYED))
            enabled.push_back(id);
    }
    s_offeredMenus.push_back(enabled);
    return s_chosenMenuCommand;
}

bool Holds(const std::vector<UINT>& menu, UINT id)
{
    return std::find(menu.begin(), menu.end(), id) != menu.end();
}

// A node with children offers its expand entries; a node without children
// only the track ones; a chosen entry comes back as the view's command.
TEST_F(TrackViewWindowTest, TheLabelPaneRightClickOffersTheRowsMenu)
{
    ITrackView* view = Embed();
    ASSERT_NE(view, nullptr);
    view->MoveWindow(0, 0, 500, 300);
    TVWindow* tv = TrackViewFromWindow(view->GetHWnd());
    // Both variables are shared by the tests that use RecordMenu, so each test sets them before it
    // starts.
    s_offeredMenus.clear();
    s_chosenMenuCommand = 0;
    // The former chooser is kept and put back after the clicks, so later tests do not get the
    // recording one.
    PopupMenuChooser old = SetPopupMenuChooser(RecordMenu);
    // Three clicks: on world, on a, and ten rows down where the two-row list has nothing. The last
    // must not open a menu.
    SendMessageA(tv->LabelPane(), WM_RBUTTONDOWN, 0, MAKELPARAM(60, kTrackRowHeight / 2));
    SendMessageA(tv->LabelPane(), WM_RBUTTONDOWN, 0, MAKELPARAM(60, kTrackRowHeight + kTrackRowHeight / 2));
    SendMessageA(tv->LabelPane(), WM_RBUTTONDOWN, 0, MAKELPARAM(60, 10 * kTrackRowHeight));
    SetPopupMenuChooser(old);
    ASSERT_EQ(s_offeredMenus.size(), 2u) << "nothing below the last row";
    EXPECT_TRUE(Holds(s_offeredMenus[0], 40008)) << "world has a child node";
    EXPECT_TRUE(Holds(s_offeredMenus[0], 40014));
    EXPECT_FALSE(Holds(s_offeredMenus[0], 40024)) << "no chosen track has properties";
    // The row remembered for the menu is still that of a; the click on empty space did not change
    // it.
    EXPECT_EQ(tv->MenuRow(), 1);
    EXPECT_FALSE(Holds(s_offeredMenus[1], 40008)) << "a has none";
    EXPECT_TRUE(Holds(s_offeredMenus[1], 40009));
}

// A track with properties of its own.
class PropertiesTrack : public RangedTrack {
  public:
    PropertiesTrack() : RangedTrack(Interval(0, 100), {}) {}
    int TrackParamsType() override { return TRACKPARAMS_WHOLE; }
    // Counts calls instead of opening an editor, so the test can tell that the menu entry led
    // here.
    void EditTrackParams(TimeValue, ParamDimension*, const char*, HWND, Interface*, DWORD) override { ++edits; }
    int edits = 0;
};

// Properties is offered while the chosen track can show its own, and runs
// its editor.
TEST_F(TrackViewWindowTest, TheLabelMenusPropertiesFollowTheChosenTrack)
{
    PropertiesTrack track;
    TrackHolder holder({&track});
    TVWindow* tv = ShowAllOf(&holder);
    ASSERT_NE(tv, nullptr);
    MoveWindow(tv->Window(), 0, 0, 500, 300, TRUE);
    const int row = tv->GetTrackList().FindTrackRow(&track, 0);
    ASSERT_GT(row, 0);
    const LPARAM onTrack = MAKELPARAM(60, row * kTrackRowHeight + kTrackRowHeight / 2);
    s_offeredMenus.clear();
    s_chosenMenuCommand = 0;
    PopupMenuChooser old = SetPopupMenuChooser(RecordMenu);
    // The first click comes with nothing selected. A right click does not select the row under it,
    // so Properties must be missing even though the pointer is on the track.
    tv->GetTrackList().DeselectAllTracks();
    SendMessageA(tv->LabelPane(), WM_RBUTTONDOWN, 0, onTrack);
    SelectRows(tv, {&track});
    // From here the menu answers with Properties as if the user had chosen it, so the second click
    // also runs the command.
    s_chosenMenuCommand = 40024;
    SendMessageA(tv->LabelPane(), WM_RBUTTONDOWN, 0, onTrack);
    SetPopupMenuChooser(old);
    ASSERT_EQ(s_offeredMenus.size(), 2u);
    EXPECT_FALSE(Holds(s_offeredMenus[0], 40024)) << "nothing chosen";
    EXPECT_TRUE(Holds(s_offeredMenus[1], 40024));
    EXPECT_EQ(track.edits, 1) << "the chosen entry ran the editor";
    // The view must be closed while the track and its holder on the stack still exist.
    handles.clear();
}

} // namespace

namespace {

// The pick dialog embeds a one-row-at-a-time view in its place holder; OK
// with nothing picked answers 0, and the view goes with the dialog.
TEST_F(TrackViewWindowTest, ThePickDialogHoldsASingleSelectionViewAndAnswersZeroWithoutAPick)
{
    bool single = false;
    ModalAnswer answer;
    // Looks at the embedded view while the dialog is up, as the view no longer exists when the
    // call returns. OK is sent even if no view was found, so the dialog ends in either case.
    answer.drive = [&single](HWND dialog) {
        HWND place = GetDlgItem(dialog, 1160);
        TVWindow* tv = TrackViewFromWindow(FindWindowExA(place, nullptr, "TVWindow", nullptr));
        single = tv && !tv->multiSelect && tv->TestTrackFilterFlag(TVF_CONTROLLER_TYPES, 0);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    Modal::QueueAnswer(answer);
    EXPECT_EQ(GetAnimationServices().ShowTrackPickDialog(host.window, nullptr, "Pick"), 0);
    EXPECT_TRUE(single);
    EXPECT_EQ(GetOpenTrackViewCount(), 0) << "the view went with the dialog";
}

// Refuses one track.
class RefuseOne : public TrackViewFilter {
  public:
    // Compares by pointer. Until refused is set it is null, so real tracks pass.
    BOOL SelectTrack(Animatable* anim, Animatable*, int) override { return anim != refused; }
    Animatable* refused = nullptr;
};

TEST_F(TrackViewWindowTest, TheMultiplePickTakesSeveralRowsUnderItsOptionsAndTheCallersFilter)
{
    auto scene = std::make_unique<Scene>();
    SetCurrentScene(scene.get());
    scene->Construct();
    RefuseOne filter;
    // Bit 0 of the options limits the view to animated tracks, so 1 and 3 expect it and 0 and 2 do
    // not. Option 2 also chooses no rows, which is why its answer is 0.
    const struct {
        DWORD options;
        bool animatedOnly;
        bool choose;
        int answer;
    } cases[] = {{0, false, true, 1}, {1, true, true, 1}, {2, false, false, 0}, {3, true, true, 1}};
    for (const auto& c : cases) {
        // The first values are those that fail: strayBit starts as true so that the test also
        // fails if the dialog's function never ran.
        bool multiple = false, animatedOnly = false, visibility = false, strayBit = true;
        int chosen = -1, rows = 0;
        ModalAnswer answer;
        answer.drive = [&](HWND dialog) {
            TVWindow* tv = TrackViewFromWindow(FindWindowExA(GetDlgItem(dialog, 1160), nullptr, "TVWindow", nullptr));
            if (!tv)
                return;
            multiple = tv->multiSelect != 0;
            animatedOnly = tv->TestTrackFilterFlag(TVF_ANIMATED_TRACKS, 0);
            // Option 2 asks for visibility tracks: word 0's bit, never a
            // bit of word 1 the filter does not have.
            visibility = tv->TestTrackFilterFlag(TVF_VISIBILITY_TRACKS, 0);
            strayBit = tv->TestTrackFilterFlag(TVF_VISIBILITY_TRACKS, 1);
            // The animated-only filter could hide the rows this test needs. It is noted above,
            // then cleared, and the list is rebuilt before the rows are counted.
            tv->ClearTrackFilterFlag(TVF_ANIMATED_TRACKS, 0);
            tv->GetTrackList().RebuildTrackList();
            rows = tv->NumTracks();
            // Set while the dialog is open, so the filter must be asked at the time of each
            // selection. Row 0 is then the one that stays unselected.
            filter.refused = tv->GetAnim(0);
            if (c.choose) {
                for (int i = 0; i < rows; ++i)
                    tv->SetSelect(i, TRUE);
            }
            chosen = tv->GetTrackList().CountSelectedTracks();
            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        };
        Modal::QueueAnswer(answer);
        EXPECT_EQ(GetAnimationServices().ShowTrackPickMultiDialog(host.window, &filter, "Pick", c.options), c.answer)
            << c.options;
        EXPECT_TRUE(multiple) << c.options;
        EXPECT_EQ(animatedOnly, c.animatedOnly) << c.options;
        EXPECT_TRUE(visibility) << c.options;
        EXPECT_FALSE(strayBit) << c.options;
        EXPECT_GE(rows, 3) << "the scene's rows";
        EXPECT_EQ(chosen, c.choose ? rows - 1 : 0) << "several rows, the refused one left out";
    }
    // The scene is torn down while it is still the current one, and the global pointer is cleared
    // before the unique_ptr frees the object.
    scene->Destroy();
    SetCurrentScene(nullptr);
}

// The picks reach the caller: the single variant fills its entry on OK or
// on the view's double click and leaves it alone without a pick; the
// multiple one replaces its table.
TEST_F(TrackViewWindowTest, PicksReachTheCallerAndADoubleClickActsAsOk)
{
    auto scene = std::make_unique<Scene>();
    SetCurrentScene(scene.get());
    scene->Construct();
    struct Seen {
        Animatable* anim = nullptr;
        Animatable* client = nullptr;
        int subNum = -1;
        int chosen = -1;
    };
    // Chooses rows 1 and 2 (one stays in the single variant) and ends the
    // dialog by `how`: IDOK, IDCANCEL, or 0 for the view's double click.
    auto drive = [](int how, bool choose, Seen& seen) {
        ModalAnswer answer;
        // how and choose are copied because this function runs later, when the outer lambda has
        // returned. seen is a reference and must live until the dialog has ended.
        answer.drive = [how, choose, &seen](HWND dialog) {
            HWND place = GetDlgItem(dialog, 1160);
            TVWindow* tv = TrackViewFromWindow(FindWindowExA(place, nullptr, "TVWindow", nullptr));
            if (!tv)
                return;
            // Ctrl adds a row where the view allows several.
            for (int row = 1; choose && row <= 2; ++row)
                SendMessageA(tv->LabelPane(), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL,
                             MAKELPARAM(60, row * kTrackRowHeight + kTrackRowHeight / 2));
            seen.chosen = tv->GetTrackList().CountSelectedTracks();
            tv->GetSelectedTrack(0, seen.anim, seen.client, seen.subNum);
            if (how == 0) {
                // Sends the place holder the message that stands for the view's double click, then
                // handles what is waiting in the queue, so that a posted answer takes effect
                // before this function returns.
                SendMessageA(place, 36546, 0, 0);
                MSG msg;
                while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                    DispatchMessageA(&msg);
            } else {
                SendMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(how), 0);
            }
        };
        Modal::QueueAnswer(answer);
    };
    Seen seen;
    const FPTrackPick untouched{world, a, 7};
    FPTrackPick entry = untouched;
    drive(IDOK, false, seen);
    // The entry starts with recognisable values, so a dialog that cleared or overwrote it without
    // a pick would be noticed.
    EXPECT_EQ(RunTrackPickDialog(host.window, nullptr, "Pick", &entry), 0);
    EXPECT_EQ(entry.anim, untouched.anim) << "nothing picked: the entry stays";
    EXPECT_EQ(entry.subNum, untouched.subNum);

    // Rows are chosen this time, so it is the Cancel alone that keeps the pick from the caller.
    drive(IDCANCEL, true, seen);
    EXPECT_EQ(RunTrackPickDialog(host.window, nullptr, "Pick", &entry), 0);
    EXPECT_EQ(entry.anim, untouched.anim) << "Cancel: the entry stays";

    drive(0, true, seen);
    EXPECT_EQ(RunTrackPickDialog(host.window, nullptr, "Pick", &entry), 1);
    // Two rows were clicked with Ctrl held, but the single variant keeps one selected, and that
    // one must be the entry filled in.
    EXPECT_EQ(seen.chosen, 1) << "one track at a time";
    EXPECT_EQ(entry.anim, seen.anim);
    EXPECT_EQ(entry.client, seen.client);
    EXPECT_EQ(entry.subNum, seen.subNum);

    // The table starts with one old entry, to show that OK without a pick empties it and that
    // later picks do not simply add to it.
    std::vector<FPTrackPick> several{untouched};
    drive(IDOK, false, seen);
    EXPECT_EQ(RunTrackPickMultiDialog(host.window, nullptr, "Pick", 0, &several), 0);
    EXPECT_TRUE(several.empty()) << "nothing picked: an empty table";
    drive(IDOK, true, seen);
    // The answer is 1 for success and not the number of picks; the two tracks are counted in the
    // table.
    EXPECT_EQ(RunTrackPickMultiDialog(host.window, nullptr, "Pick", 0, &several), 1);
    ASSERT_EQ(seen.chosen, 2);
    ASSERT_EQ(several.size(), 2u);
    EXPECT_EQ(several[0].anim, seen.anim);
    EXPECT_NE(several[1].anim, nullptr);
    EXPECT_EQ(GetOpenTrackViewCount(), 0);
    EXPECT_EQ(GetLastActiveTrackView(), nullptr);
    scene->Destroy();
    SetCurrentScene(nullptr);
}

// The manager the track view's keys are switched on and off with.
class KeysManager : public ActionManager {
  public:
    // Registers the object under ACTION_MANAGER_INTERFACE, so that code asking for the action
    // manager comes to this one and its calls can be watched.
    KeysManager() { InitFPInterfaceDescBase(this, ACTION_MANAGER_INTERFACE, "actionMan", 0, nullptr, FP_CORE); }
    // Table id 1 is the one the track views use here. Any other id clears the active callback and
    // answers FALSE.
    BOOL ActivateActionTable(ActionCallback* callback, ActionTableId id) override
    {
        active = id == 1 ? callback : nullptr;
        return active != nullptr;
    }
    // Clears the callback only if it is the one in force. A view that gives up its keys late thus
    // cannot switch off those of a view activated after it.
    BOOL DeactivateActionTable(ActionCallback* callback, ActionTableId id) override
    {
        if (id == 1 && callback == active)
            active = nullptr;
        return TRUE;
    }
    ActionCallback* active = nullptr;
};

// The view made active runs the track view's keys, a secondary view never
// takes them, a pick dialog's view takes them and leaves none when the
// dialog ends (F1 and the caption's help asking for its topic meanwhile),
// and a view activated again has them until it closes.
TEST_F(TrackViewWindowTest, TheActiveViewRunsTheKeysAndAPickDialogLeavesThemOff)
{
    // Has to exist before the view is opened, because opening the view already activates its keys.
    KeysManager manager;
    ITrackView* view = Embed(kTrackViewNoFrame);
    ASSERT_NE(view, nullptr);
    TVWindow* tv = TrackViewFromWindow(view->GetHWnd());
    ASSERT_NE(tv, nullptr);
    ASSERT_NE(manager.active, nullptr);
    EXPECT_EQ(GetTrackViewKeysWindow(), view->GetHWnd());
    EXPECT_TRUE(manager.active->ExecuteAction(40324));
    EXPECT_EQ(tv->editMode, kEditRangesMode) << "a key's command reaches the view";
    // The secondary view opens without taking the keys, so the first view must still be named as
    // their owner.
    ASSERT_NE(Embed(kTrackViewSecondary), nullptr);
    EXPECT_EQ(GetTrackViewKeysWindow(), view->GetHWnd());

    HWND pickView = nullptr;
    std::vector<HelpCall> asked;
    ModalAnswer answer;
    answer.drive = [&](HWND dialog) {
        // Read while the dialog is up, because the dialog's view and its hold on the keys are gone
        // afterwards.
        pickView = GetTrackViewKeysWindow();
        getHelpSys()->clearRecordedCalls();
        // The two ways to ask for help, F1 and the button in the caption, must lead to the same
        // topic. Both calls are collected and compared after the dialog.
        SendMessageA(dialog, WM_HELP, 0, 0);
        SendMessageA(dialog, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
        asked = getHelpSys()->getRecordedCalls();
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    Modal::QueueAnswer(answer);
    EXPECT_EQ(RunTrackPickDialog(host.window, nullptr, "Pick", nullptr), 0);
    EXPECT_NE(pickView, nullptr);
    EXPECT_NE(pickView, view->GetHWnd()) << "the dialog's own view had the keys";
    ASSERT_EQ(asked.size(), 2u);
    for (const HelpCall& call : asked)
        EXPECT_EQ(call.data, 11050u);
    // The keys do not go back to the view that had them before the dialog. That view has to be
    // activated again, which is what the next step does.
    EXPECT_EQ(manager.active, nullptr);
    EXPECT_EQ(GetTrackViewKeysWindow(), nullptr);
    EXPECT_EQ(GetLastActiveTrackView(), nullptr);

    view->SetActive(TRUE);
    ASSERT_NE(manager.active, nullptr);
    EXPECT_TRUE(manager.active->ExecuteAction(40322));
    EXPECT_EQ(tv->editMode, kEditKeysMode) << "the keys work again in the view activated";
    handles.clear();
    EXPECT_EQ(manager.active, nullptr) << "a closed view keeps no keys";
}

// What the material editor's host sends: commands reaching track view
// windows (not those of the views' own bars, which name their control) and
// the closing message to its parent, in order.
struct ZIrodSent {
    UINT msg;
    // For WM_COMMAND this is the command's id.
    WPARAM wp;
};
// Global because a hook procedure has no context pointer through which it could reach a local.
std::vector<ZIrodSent> s_zirodSent;

// Sees messages sent in this thread before their window handles them; posted ones do not pass
// here. The lParam check drops notifications from controls, which carry their window handle there.
LRESULT CALLBACK RecordZIrodSent(int code, WPARAM wp, LPARAM lp)
{
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lp);
    char name[32] = {};
    GetClassNameA(sent->hwnd, name, sizeof name);
    if ((sent->message == WM_COMMAND && !sent->lParam && lstrcmpA(name, "TVWindow") == 0) ||
        sent->message == kZIrodTrackViewClosed)
        s_zirodSent.push_back({sent->message, sent->wParam});
    return CallNextHookEx(nullptr, code, wp, lp);
}

// Registers the window classes first, since CreateWindowEx fails for an unknown class. The host
// object travels as the creation parameter, and a null result means that the window was refused.
HWND CreateZIrodHost(HWND parent, ZIrodTrackViewHost* host)
{
    RegisterTrackViewClasses();
    return CreateWindowExA(0, "ZIrodTrackView", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, parent, nullptr,
                           GetModuleHandleA(nullptr), host);
}

TEST_F(TrackViewWindowTest, TheMaterialEditorHostRootsItsViewAtTheEditorAndSendsItsRadiosAsCommands)
{
    // The chosen button is remembered across hosts, so it is reset to make the first host start on
    // its default.
    ResetZIrodTrackViewPreset();
    auto scene = std::make_unique<Scene>();
    SetCurrentScene(scene.get());
    scene->Construct();
    auto* editor = new TrackHolder({});
    scene->ReplaceReference(SCENE_REF_MTL_EDITOR, editor);
    s_zirodSent.clear();
    // Installed before the first host is made, so that anything sent during its creation would be
    // recorded too.
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, RecordZIrodSent, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    ZIrodTrackViewHost first;
    HWND window = CreateZIrodHost(host.window, &first);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(first.view && first.bar);
    EXPECT_EQ(first.window, window);
    EXPECT_GT(first.barHeight, 0);
    EXPECT_EQ(GetOpenTrackViewCount(), 1);
    EXPECT_TRUE(IsDlgButtonChecked(first.bar, kZIrodShowAll));
    EXPECT_TRUE(s_zirodSent.empty()) << "the first button applies nothing";

    TVWindow* tv = TrackViewFromWindow(first.view->GetHWnd());
    ASSERT_NE(tv, nullptr);
    EXPECT_EQ(tv->GetRootAnim(), editor);
    EXPECT_EQ(tv->rootClient, scene.get());
    EXPECT_EQ(tv->rootSubNum, 8) << "the editor's sub-number under the scene";
    EXPECT_TRUE(IsWindowVisible(tv->Window()));

    // The view fills the host below the bar with a margin of 2 pixels. In 500 by 320 that gives
    // left 2, right 498, bottom 318, and a top of the bar's height plus 2.
    MoveWindow(window, 0, 0, 500, 320, TRUE);
    RECT placed;
    GetWindowRect(tv->Window(), &placed);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 2);
    EXPECT_EQ(placed.top, first.barHeight + 2);
    EXPECT_EQ(placed.right, 498);
    EXPECT_EQ(placed.bottom, 318);

    const struct {
        int button;
        WPARAM command;
    } radios[] = {
        {kZIrodMapsOnly, 40029}, {kZIrodParamsOnly, 40030}, {kZIrodShowAll, 40031}, {kZIrodParamsOnly, 40030}};
    // Each click must send exactly one command and be remembered. The last case goes back to the
    // parameters button, so the remembered choice differs from the default when the second host
    // opens.
    for (const auto& radio : radios) {
        s_zirodSent.clear();
        SendMessageA(GetDlgItem(first.bar, radio.button), BM_CLICK, 0, 0);
        ASSERT_EQ(s_zirodSent.size(), 1u) << radio.button;
        EXPECT_EQ(s_zirodSent[0].wp, radio.command) << radio.button;
        EXPECT_EQ(GetZIrodTrackViewPreset(), radio.button);
    }

    // A new host starts on the button last chosen and applies it.
    s_zirodSent.clear();
    ZIrodTrackViewHost second;
    HWND secondWindow = CreateZIrodHost(host.window, &second);
    ASSERT_NE(secondWindow, nullptr);
    EXPECT_TRUE(IsDlgButtonChecked(second.bar, kZIrodParamsOnly));
    // Starting on a button other than the default sends its command once during creation; the
    // first host, on the default, sent none.
    ASSERT_EQ(s_zirodSent.size(), 1u);
    EXPECT_EQ(s_zirodSent[0].wp, 40030u);

    s_zirodSent.clear();
    // Both hosts are destroyed while the hook is still in place, so the closing message of each is
    // recorded, two in all.
    DestroyWindow(secondWindow);
    DestroyWindow(window);
    UnhookWindowsHookEx(hook);
    ASSERT_EQ(s_zirodSent.size(), 2u);
    EXPECT_EQ(s_zirodSent[0].msg, kZIrodTrackViewClosed);
    // The host object outlives its window, so its pointer to the deleted view has to be cleared.
    EXPECT_EQ(first.view, nullptr);
    EXPECT_EQ(GetOpenTrackViewCount(), 0) << "the host deletes its view";

    // Resetting the layouts also takes the remembered button back to its default.
    GetAnimationServices().ResetTrackViewLayouts();
    EXPECT_EQ(GetZIrodTrackViewPreset(), kZIrodShowAll);
    scene->Destroy();
    SetCurrentScene(nullptr);
}

// Creation fails cleanly in two ways: without a host object to work with, and when the fifteen
// tree-entry slots are taken. The host's view counts as an ordinary one and needs a slot.
TEST_F(TrackViewWindowTest, AMaterialEditorHostWithoutItsObjectOrAFreeSlotIsNotCreated)
{
    EXPECT_EQ(CreateZIrodHost(host.window, nullptr), nullptr);
    EXPECT_EQ(GetOpenTrackViewCount(), 0);

    for (int i = 0; i < 15; ++i)
        ASSERT_NE(Embed(), nullptr);
    ZIrodTrackViewHost full;
    EXPECT_EQ(CreateZIrodHost(host.window, &full), nullptr);
    // After the refusal the host object holds no view, and the count below is still 15, so nothing
    // was left behind.
    EXPECT_EQ(full.view, nullptr);
    EXPECT_EQ(GetOpenTrackViewCount(), 15);
}

} // namespace
