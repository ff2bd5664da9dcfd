// The viewport record: its defaults, its graphics window and placement, the
// label and notification after a view change, the border colours, the view
// type names, the fallback tables and the adapter's answers from it.
#include <services/neutral/NeutralModeServices.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <baskel/Assert.h>
#include <drawsy/UIColors.h>
#include <drawsy/testing/RecordingGW.h>
#include <orvane/Notify.h>
#include <orvane/controls/ColorMan.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by the whole file, so a test sets it to zero before counting.
int g_asserts = 0;
// Stands in for the normal assert handling, so refused arguments are counted and the test runs on.
void CountAssert(int, const char*)
{
    ++g_asserts;
}

// The panel as far as a viewport asks it: the slot of a window and the
// labels it was given.
class LabelPanel : public NeutralViewportServices {
  public:
    // -1 means that the viewport is in no slot; a test changes it to place the viewport.
    int slot = -1;
    std::vector<std::string> labels;
    int FindViewportIndex(HWND) override { return slot; }
    // Slot and text are joined, so one comparison checks both, as in "2 Top".
    void SetViewportLabel(int s, const char* text) override { labels.push_back(std::to_string(s) + " " + text); }
};

class SetKeyModes : public NeutralModeServices {
  public:
    BOOL GetSetKeyMode() override { return TRUE; }
};

TEST(ViewportTest, ConstructorDefaultsAndSerials)
{
    Viewport a;
    Viewport b;
    // Serials are consecutive only because nothing else constructs a viewport between these two.
    EXPECT_EQ(b.GetViewportSerial(), a.GetViewportSerial() + 1);
    EXPECT_EQ(a.GetViewType(), kViewPerspective);
    EXPECT_TRUE(a.IsPerspective());
    EXPECT_FLOAT_EQ(a.hither, 0.1f);
    EXPECT_FLOAT_EQ(a.yon, 1000.0f);
    // In perspective this word holds the field of view, which the adapter's GetFOV also answers
    // with.
    EXPECT_FLOAT_EQ(a.projWords[2], 1.5707964f);
    EXPECT_EQ(a.displayLevel, kDisplayLevelWireframe);
    EXPECT_EQ(a.viewSubType, -1);
    EXPECT_TRUE(a.cameraRef && a.spotRef && a.gridViewRef && a.shapeViewRef && a.viewUndo);
    EXPECT_EQ(a.cameraRef->GetViewport(), &a);
    EXPECT_EQ(a.GetViewportPanelIndex(), -1);
}

// Each set bit of a mask permits the level of that number. An entry is the lowest permitted level
// strictly above its index, or the index itself when there is none. With 0x28, bits 3 and 5, level
// 2 goes to 3, level 3 to 5, and level 6 stays at 6.
TEST(ViewportTest, FallbackTablesFollowTheMasks)
{
    struct Case {
        int mask;
        int table[kDisplayLevelCount];
    };
    const Case cases[] = {
        {0x80, {7, 7, 7, 7, 7, 7, 7, 7}},
        {0x20, {5, 5, 5, 5, 5, 5, 6, 7}},
        {0x28, {3, 3, 3, 5, 5, 5, 6, 7}},
        {0x09, {3, 3, 3, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        Viewport vp;
        // State 0 is the inactive one, whose table a new viewport reads.
        vp.SetDegradeLevels(0, c.mask);
        for (int level = 0; level < kDisplayLevelCount; ++level)
            EXPECT_EQ(vp.NextDegradeLevel(level), c.table[level]) << "level " << level;
    }
    // The constructor's tables: inactive 0x80, active 0x20.
    Viewport vp;
    EXPECT_EQ(vp.NextDegradeLevel(2), 7);
    // The active flag alone selects the other table; nothing is rebuilt.
    vp.active = 1;
    EXPECT_EQ(vp.NextDegradeLevel(2), 5);
}

// A refused call asserts once and leaves both the mask and the table as they were.
TEST(ViewportTest, RefusesADegradationStateOrMaskOutOfRange)
{
    const AssertHook previous = SetAssertHook(CountAssert);
    Viewport vp;
    g_asserts = 0;
    vp.SetDegradeLevels(2, 0x20);
    vp.SetDegradeLevels(-1, 0x20);
    // Levels run from 0 to 7, so bit 8 of 0x1FF names a level that does not exist.
    vp.SetDegradeLevels(0, 0x1FF);
    EXPECT_EQ(g_asserts, 3);
    EXPECT_EQ(vp.degradeEnabled[0], kDegradeMaskInactive);
    EXPECT_EQ(vp.NextDegradeLevel(0), 7);
    // Level 8 is past the table: this is the fourth assert, and the answer falls back to the box
    // level.
    EXPECT_EQ(vp.NextDegradeLevel(8), kDisplayLevelBox);
    EXPECT_EQ(g_asserts, 4);
    // A zero mask switches the state's degradation off and keeps its table.
    vp.SetDegradeLevels(0, 0);
    EXPECT_EQ(vp.degradeEnabled[0], 0);
    EXPECT_EQ(vp.NextDegradeLevel(0), 7);
    // The hook is global, so leaving it installed would silence asserts in later tests.
    SetAssertHook(previous);
}

TEST(ViewportTest, PositionKeepsAtLeastFivePixelsButSizesTheWindowAsAsked)
{
    Viewport vp;
    drawsytest::RecordingGW gw;
    vp.gw = &gw;
    // A nonzero time is planted so that its clearing by the move can be seen.
    vp.redrawTimes[3] = 40;
    // The stored width is raised from 3 to 5, which keeps the aspect usable, here 5 / 200, while
    // the window still receives the 3.
    vp.SetViewportPosition(7, 8, 3, 200);
    EXPECT_EQ(vp.width, 5);
    EXPECT_EQ(vp.height, 200);
    const auto* setPos = gw.Last("setPos");
    ASSERT_NE(setPos, nullptr);
    EXPECT_EQ(setPos->values, (std::vector<float>{7, 8, 3, 200}));
    EXPECT_FLOAT_EQ(vp.projWords[1], 5.0f / 200.0f);
    EXPECT_EQ(vp.redrawTimes[3], 0);

    vp.perspective = 0;
    vp.SetViewportPosition(0, 0, 300, 100);
    // In orthographic views the same two words carry the view's width and height instead of an
    // aspect.
    EXPECT_FLOAT_EQ(vp.projWords[0], 300.0f);
    EXPECT_FLOAT_EQ(vp.projWords[1], 100.0f);
    vp.gw = nullptr;
}

// The viewport owns its window: setting another deletes the previous one, and the newcomer gets
// the camera matrix at once. The recorder only counts its deletion, which is why locals can be
// used here.
TEST(ViewportTest, NewGraphicsWindowReplacesAndDeletesTheOldOne)
{
    Viewport vp;
    drawsytest::RecordingGW first;
    drawsytest::RecordingGW second;
    vp.SetViewportGraphicsWindow(&first);
    EXPECT_EQ(first.Count("setCameraMatrix"), 1);
    vp.SetViewportGraphicsWindow(&second);
    EXPECT_EQ(first.deleted, 1);
    EXPECT_EQ(second.deleted, 0);
    EXPECT_EQ(second.Count("setCameraMatrix"), 1);
    // The second recorder is a local as well, so the viewport has to let go of it before both are
    // destroyed.
    vp.gw = nullptr;
}

void CountNotify(void* param, NotifyInfo*)
{
    ++*static_cast<int*>(param);
}

TEST(ViewportTest, ViewChangeRelabelsItsSlotAndTellsListeners)
{
    LabelPanel panel;
    InstallViewportServices(&panel);
    int notified = 0;
    RegisterNotification(CountNotify, &notified, kNotifyViewportChange);

    Viewport vp;
    drawsytest::RecordingGW gw;
    vp.gw = &gw;
    vp.viewType = kViewTop;
    // With no slot there is no label to set, yet listeners are told, which is why two
    // notifications stand against one label.
    vp.ViewChanged();
    EXPECT_TRUE(panel.labels.empty()); // not in a slot
    panel.slot = 2;
    vp.ViewChanged();
    EXPECT_EQ(panel.labels, (std::vector<std::string>{"2 Top"}));
    EXPECT_EQ(notified, 2);

    // The registration holds the address of a local counter and is removed by the same function
    // and parameter pair.
    UnRegisterNotification(CountNotify, &notified);
    InstallViewportServices(nullptr);
    vp.gw = nullptr;
}

TEST(ViewportTest, ViewTypeNames)
{
    struct Case {
        int type, subType;
        const char* name;
    };
    // Without a viewport the passed sub-type decides the grid's side. Sub-type 6 has no side and
    // gives plain "Grid", and a type without a name of its own gives "View".
    const Case cases[] = {
        {kViewLeft, -1, "Left"},          {kViewTop, -1, "Top"},           {kViewFront, -1, "Front"},
        {kViewBack, -1, "Back"},          {kViewUser, -1, "User"},         {kViewPerspective, -1, "Perspective"},
        {kViewCamera, -1, "Camera"},      {kViewSpot, -1, "Light"},        {kViewShape, -1, "Shape"},
        {kViewGrid, 0, "Grid (Top)"},     {kViewGrid, 3, "Grid (Bottom)"}, {kViewGrid, 6, "Grid"},
        {kViewTypeTrackView, -1, "View"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(Viewport::GetViewTypeName(nullptr, c.type, c.subType), c.name) << c.type << "/" << c.subType;

    // With a viewport, a grid name comes from its own sub-type, and only
    // when it is a grid view.
    Viewport vp;
    // The viewport is still a perspective view, so the passed sub-type 0 is ignored and no side is
    // named.
    EXPECT_STREQ(Viewport::GetViewTypeName(&vp, kViewGrid, 0), "Grid");
    vp.viewType = kViewGrid;
    vp.SetViewSubType(5);
    EXPECT_STREQ(Viewport::GetViewTypeName(&vp, kViewGrid, 0), "Grid (Back)");
}

// Draws the highlighted border into a small bitmap and reads the pixels
// one and two pixels outside the viewport.
COLORREF BorderColour(Viewport& vp, int animate)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // A new memory DC holds a one-pixel monochrome bitmap, so a 32-bit one is made explicitly to
    // keep the colours.
    HBITMAP bmp = CreateBitmap(40, 40, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    // A new bitmap's contents are undefined; the check of the inside needs it black first.
    PatBlt(dc, 0, 0, 40, 40, BLACKNESS);
    // The viewport covers pixels 10 to 29, so x = 9 and x = 8 are the two border columns on its
    // left.
    vp.x = vp.y = 10;
    vp.width = vp.height = 20;
    // A negative value picks the plain entry point, which takes no animate argument.
    if (animate < 0)
        vp.DrawViewportBorder(dc);
    else
        vp.DrawViewportBorderAt(dc, animate);
    const COLORREF inner = GetPixel(dc, 9, 15);
    const COLORREF outer = GetPixel(dc, 8, 15);
    const COLORREF inside = GetPixel(dc, 15, 15);
    // GDI will not delete a bitmap that is still selected into a DC.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    EXPECT_EQ(inner, outer);
    EXPECT_EQ(inside, RGB(0, 0, 0)); // the null brush leaves the inside alone
    return inner;
}

TEST(ViewportTest, BorderColours)
{
    Viewport vp;
    EXPECT_EQ(BorderColour(vp, -1), GetColorManager()->GetSysColor(27));
    EXPECT_EQ(BorderColour(vp, 0), GetColorManager()->GetSysColor(28));
    EXPECT_EQ(BorderColour(vp, 1), UIColorToRGB(GetUIColor(12)));
    SetKeyModes setKey;
    InstallModeServices(&setKey);
    // Set-key mode is looked up at drawing time: the same viewport and animate value now give
    // another colour.
    EXPECT_EQ(BorderColour(vp, 1), static_cast<COLORREF>(0x3F853B));
    InstallModeServices(nullptr);
}

TEST(ViewportTest, AdapterAnswersFromTheRecord)
{
    Viewport vp;
    vp.SetViewportPosition(0, 0, 200, 100);
    vp.showGrid = 0;
    vp.safeFrameOn = 1;
    vp.gridExtent[1] = 50.0f;
    // The adapter reads and writes the viewport itself, so its answers are compared with the
    // record's fields and methods.
    ViewExpAdapter view(&vp);
    EXPECT_EQ(view.GetViewType(), kViewPerspective);
    EXPECT_FLOAT_EQ(view.GetFOV(), vp.projWords[2]);
    EXPECT_FALSE(view.IsGridVisible());
    EXPECT_TRUE(view.GetSafeFrame());
    float x0, x1, y0, y1;
    view.GetGridExtent(x0, x1, y0, y1);
    EXPECT_FLOAT_EQ(x1, 50.0f);
    IPoint2 sp(30, 40);
    EXPECT_EQ(view.MapScreenToView(sp, -10.0f), vp.MapScreenToView(sp, -10.0f));

    Matrix3 tm;
    tm.SetTrans(Point3(0.0f, 0.0f, -5.0f));
    // The argument is world-to-view, so a translation of -5 places the eye at +5 in the world.
    EXPECT_TRUE(view.SetAffineTM(tm));
    EXPECT_EQ(vp.viewToWorld.GetTrans(), Point3(0.0f, 0.0f, 5.0f));
    Ray ray;
    // (100, 50) is the centre of the 200 x 100 viewport, so the ray leaves the eye straight along
    // negative z.
    view.MapScreenToWorldRay(100.0f, 50.0f, ray);
    EXPECT_EQ(ray.p, Point3(0.0f, 0.0f, 5.0f));
    EXPECT_NEAR(ray.dir.z, -1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(view.GetScreenScaleFactor(Point3(0.0f, 0.0f, -10.0f)),
                    vp.ViewportWorldSizeAtPoint(Point3(0.0f, 0.0f, -10.0f)));

    // A fixed view keeps the transform its type gives it.
    vp.viewType = kViewTop;
    // The refusal is reported as FALSE, and the eye stays where the earlier call put it.
    EXPECT_FALSE(view.SetAffineTM(Matrix3()));
    EXPECT_EQ(vp.viewToWorld.GetTrans(), Point3(0.0f, 0.0f, 5.0f));
}

} // namespace
