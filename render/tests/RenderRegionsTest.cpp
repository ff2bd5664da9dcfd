// Render regions and the view parameters of viewports, cameras and lights.
#include <render/RenderRegions.h>

#include <render/RenderDialog.h>

#include <services/Viewport.h>

#include <orvane/INode.h>
#include <orvane/builtin/CameraLight.h>
#include <orvane/ids.h>

#include <modal/ModalQuestion.h>

#include <baskel/Assert.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The frame size behind the expected pixels in the region tests: a fraction of 0.1 is 64 across
// and 48 down.
constexpr int kRegionsWidth = 640;
constexpr int kRegionsHeight = 480;
// Indices of the region fractions (top, left, bottom, right).
constexpr int kLeftIndex = 1;
constexpr int kRightIndex = 3;

// Sets only the type and the frame size. Everything else keeps its default, so results depend on
// these and on the view, rectangle or box passed beside the record.
RendParams Record(int type)
{
    RendParams rend;
    rend.rendType = type;
    rend.width = kRegionsWidth;
    rend.height = kRegionsHeight;
    return rend;
}

// The order is xmin, xmax, ymin, ymax. It differs from both inputs: view fractions run top, left,
// bottom, right, and a RECT runs left, top, right, bottom. Take care when adding cases to the
// tables.
struct Region {
    int xmin, xmax, ymin, ymax;
};

Region RegionOf(const FrameRendParams& frame)
{
    return {frame.regxmin, frame.regxmax, frame.regymin, frame.regymax};
}

// A record whose region fields show whether anything was written.
FrameRendParams Untouched()
{
    FrameRendParams frame;
    frame.regxmin = frame.regxmax = frame.regymin = frame.regymax = -7;
    frame.blowupFactorX = frame.blowupFactorY = -7.0f;
    return frame;
}

// Kept at file level because the hook receives no pointer to the running test. A test clears it
// before it installs RecordAssert.
std::vector<std::string> s_assertSites;
void RecordAssert(int, const char* file)
{
    s_assertSites.push_back(file);
}

class RenderRegionsTest : public ::testing::Test {
  protected:
    // Google Test calls this even after a failed ASSERT has ended a test early, so the dialog is
    // freed in that case too.
    void TearDown() override { FreeRenderDialog(); }
};

// Fractions are multiplied by the frame size, then limited to 0 and the last pixel. For example
// 0.1 and 0.9 across give 64 and 576, 1.0 gives 640 and becomes 639, and -0.5 becomes 0.
TEST_F(RenderRegionsTest, RegionsAndCropsComeFromTheViewOrTheCallersRectangle)
{
    struct Case {
        const char* name;
        int type;
        float fractions[4]; // top, left, bottom, right
        bool rect;
        BOOL selected;
        Region expected;
    } cases[] = {
        {"view region", RENDTYPE_REGION, {0.1f, 0.1f, 0.9f, 0.9f}, false, FALSE, {64, 576, 48, 432}},
        {"right edge clamps to the last pixel",
         RENDTYPE_REGION,
         {0.0f, 0.5f, 1.0f, 1.0f},
         false,
         FALSE,
         {320, 639, 0, 479}},
        {"negative fractions become 0",
         RENDTYPE_REGIONCROP,
         {-0.2f, -0.5f, 0.5f, 0.5f},
         false,
         FALSE,
         {0, 320, 0, 240}},
        {"nothing selected is the whole frame",
         RENDTYPE_REGION,
         {0.4f, 0.4f, 0.6f, 0.6f},
         false,
         TRUE,
         {0, 639, 0, 479}},
        {"a given crop rectangle is not clamped",
         RENDTYPE_REGIONCROP,
         {0.1f, 0.1f, 0.9f, 0.9f},
         true,
         FALSE,
         {-5, 700, -3, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Viewport view;
        std::copy(c.fractions, c.fractions + 4, view.renderRegion);
        // Lies outside the frame on all four sides, so a clamp applied to it by mistake would
        // change every value.
        const RECT rect = {-5, -3, 700, 500};
        FrameRendParams frame = Untouched();
        // A null rectangle means the view's own fractions are used. With selected set the
        // fractions are ignored: 0.4 to 0.6 still yields the whole frame, as nothing is selected
        // here.
        ComputeRenderRegion(frame, Record(c.type), &view, c.rect ? &rect : nullptr, c.selected, RenderBoxValues());
        const Region got = RegionOf(frame);
        EXPECT_EQ(c.expected.xmin, got.xmin);
        EXPECT_EQ(c.expected.xmax, got.xmax);
        EXPECT_EQ(c.expected.ymin, got.ymin);
        EXPECT_EQ(c.expected.ymax, got.ymax);
    }
}

// Each case must return before it writes a single field. The -7 marks set by Untouched show a
// partly filled record as well as a full one.
TEST_F(RenderRegionsTest, ViewSelectedAndEmptyOrViewlessBlowupsFillNothing)
{
    Viewport view;
    Viewport flat; // a blow-up rectangle without width
    // Making the right fraction equal to the left leaves a width of 0, which the blow-up factor
    // would otherwise divide by.
    flat.blowupRegion[kRightIndex] = flat.blowupRegion[kLeftIndex];
    RenderBoxValues flatBox;
    // The box's width over height is compared with its aspect, so a height of 0 has to be refused
    // before that division.
    flatBox.height = 0;
    const RECT noWidth = {10, 10, 10, 50};
    struct Case {
        const char* name;
        int type;
        Viewport* view;
        // For a blow-up this chooses the source: TRUE takes the render box, FALSE the view's
        // fractions or the caller's rectangle.
        BOOL selected;
        const RenderBoxValues* box;
        const RECT* rect; // through the caller's form when given
    } cases[] = {
        {"view", RENDTYPE_NORMAL, &view, FALSE, nullptr, nullptr},
        {"selected", RENDTYPE_SELECT, &view, FALSE, nullptr, nullptr},
        {"blow-up without a view", RENDTYPE_BLOWUP, nullptr, FALSE, nullptr, nullptr},
        {"blow-up of an empty rectangle", RENDTYPE_BLOWUP, &flat, FALSE, nullptr, nullptr},
        {"render box without height", RENDTYPE_BLOWUP, &view, TRUE, &flatBox, nullptr},
        {"caller's rectangle without width", RENDTYPE_BLOWUP, &view, FALSE, nullptr, &noWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameRendParams frame = Untouched();
        // Only the caller's form is tested with a blow-up rectangle. The remaining cases go
        // straight to ComputeRenderRegion, with a default box where none is named.
        if (c.rect)
            RenderDlgComputeRegionEx(frame, Record(c.type), c.view, c.rect, c.selected);
        else
            ComputeRenderRegion(frame, Record(c.type), c.view, nullptr, c.selected, c.box ? *c.box : RenderBoxValues());
        EXPECT_EQ(-7, frame.regxmin);
        EXPECT_EQ(-7, frame.regymax);
        EXPECT_FLOAT_EQ(-7.0f, frame.blowupFactorX);
    }
}

TEST_F(RenderRegionsTest, BlowupOfTheViewsFractionsAndOfTheRenderBox)
{
    Viewport view;
    // A centred half of the frame: the factor is 1 / (0.75 - 0.25) = 2, the centre 0.5 * 640 = 320
    // by 0.5 * 480 = 240, and the region runs from 160 to 480 and 120 to 360.
    const float quarter[4] = {0.25f, 0.25f, 0.75f, 0.75f};
    std::copy(quarter, quarter + 4, view.blowupRegion);
    FrameRendParams frame;
    ComputeRenderRegion(frame, Record(RENDTYPE_BLOWUP), &view, nullptr, FALSE, RenderBoxValues());
    EXPECT_FLOAT_EQ(2.0f, frame.blowupFactorX);
    EXPECT_FLOAT_EQ(2.0f, frame.blowupFactorY);
    EXPECT_FLOAT_EQ(320.0f, frame.blowupCenterX);
    EXPECT_FLOAT_EQ(240.0f, frame.blowupCenterY);
    EXPECT_EQ(160, frame.regxmin);
    EXPECT_EQ(480, frame.regxmax);
    EXPECT_EQ(120, frame.regymin);
    EXPECT_EQ(360, frame.regymax);

    // The render box: a box wider than its aspect shrinks both factors by
    // aspect / (width / height); the region is not clamped.
    struct Case {
        // The 512 by 512 box is no wider than its aspect of 1, so only the 0.99 margin applies:
        // 0.99 / 0.5 = 1.98 across. The 800 by 400 box has a ratio of 2 against 1.5, which scales
        // by 0.75: 1.485 across and 2.97 down.
        int width, height;
        float aspect;
        float factorX, factorY;
    } cases[] = {
        {512, 512, 1.0f, 0.99f / 0.5f, 0.99f / 0.25f},
        {800, 400, 1.5f, 1.5f * 0.99f / 2.0f / 0.5f, 1.5f * 0.99f / 2.0f / 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        RenderBoxValues box;
        box.width = c.width;
        box.height = c.height;
        box.aspect = c.aspect;
        // Top, left, bottom, right: half a frame wide and a quarter high. The middle is at 0
        // across and 0.625 * 480 = 300 down.
        const float region[4] = {0.5f, -0.25f, 0.75f, 0.25f};
        std::copy(region, region + 4, box.region);
        FrameRendParams boxed;
        // The view still holds the centred half from above, so a factor of 2 here would mean that
        // the view was used in place of the box.
        ComputeRenderRegion(boxed, Record(RENDTYPE_BLOWUP), &view, nullptr, TRUE, box);
        EXPECT_FLOAT_EQ(c.factorX, boxed.blowupFactorX);
        EXPECT_FLOAT_EQ(c.factorY, boxed.blowupFactorY);
        EXPECT_FLOAT_EQ(0.0f, boxed.blowupCenterX);
        EXPECT_FLOAT_EQ(300.0f, boxed.blowupCenterY);
        EXPECT_EQ(-159, boxed.regxmin); // rounding adds 0.5 and truncates toward zero
        EXPECT_EQ(160, boxed.regxmax);
    }
}

TEST_F(RenderRegionsTest, TheCallersFormTakesABlowupRectangleAndRefusesASelectedBlowup)
{
    Viewport view;
    // 320 by 240 pixels, half the frame each way, so both factors are 2. The centre is (100 + 420)
    // / 2 = 260 and (50 + 290) / 2 = 170.
    const RECT rect = {100, 50, 420, 290};
    FrameRendParams frame;
    RenderDlgComputeRegionEx(frame, Record(RENDTYPE_BLOWUP), &view, &rect, FALSE);
    EXPECT_FLOAT_EQ(2.0f, frame.blowupFactorX);
    EXPECT_FLOAT_EQ(2.0f, frame.blowupFactorY);
    EXPECT_FLOAT_EQ(260.0f, frame.blowupCenterX);
    EXPECT_FLOAT_EQ(170.0f, frame.blowupCenterY);
    EXPECT_EQ(100, frame.regxmin);
    EXPECT_EQ(290, frame.regymax);

    s_assertSites.clear();
    // The hook is program-wide and replaced for one call only. The old one is put back before the
    // checks, so later asserts do not end up in the list.
    const AssertHook previous = SetAssertHook(RecordAssert);
    FrameRendParams refused = Untouched();
    RenderDlgComputeRegionEx(refused, Record(RENDTYPE_BLOWUP), &view, &rect, TRUE);
    SetAssertHook(previous);
    // Exactly one assert is raised, and the record stays as it was: a selected blow-up through
    // this form is refused and not turned into another kind of region.
    EXPECT_EQ(std::vector<std::string>{"renddlg"}, s_assertSites);
    EXPECT_EQ(-7, refused.regxmin);
    EXPECT_FLOAT_EQ(-7.0f, refused.blowupFactorX);

    // A selected region asks the selection, which is empty here.
    FrameRendParams region;
    RenderDlgComputeRegionEx(region, Record(RENDTYPE_REGION), &view, nullptr, TRUE);
    EXPECT_EQ(639, region.regxmax);
    EXPECT_EQ(479, region.regymax);
}

// ---- view parameters ----

class TestCamera : public CameraObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E572201, 0); }
    // Gives back the state the test has set, whatever the time, and leaves the validity interval
    // alone.
    RefResult EvalCameraState(TimeValue, Interval&, CameraState* cs) override
    {
        *cs = state;
        return REF_SUCCEED;
    }
    CameraState state;
};

// The light counterpart of TestCamera: cone sizes, aspect, type and shape all come from the public
// state, which a test may change between calls.
class TestLight : public LightObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E572202, 0); }
    RefResult EvalLightState(TimeValue, Interval&, LightState* ls) override
    {
        *ls = state;
        return REF_SUCCEED;
    }
    LightState state;
};

// Built on CameraObject but reports a geometry super class. Code that sorts objects by
// SuperClassID must therefore treat it as neither camera nor light.
class OtherObject : public CameraObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E572203, 0); }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
};

// A node at a position, scaled by 2, that notes the times its object
// transform was asked at.
class PlacedNode : public INode {
  public:
    PlacedNode(Object* object, Point3 position) : m_state(object), m_position(position) {}
    const ObjectState& EvalWorldStateAt(TimeValue, BOOL) override { return m_state; }
    // Unlike the object transform below, this does not note the time, so the times list holds only
    // requests for the object transform.
    Matrix3 GetNodeTransform(TimeValue, Interval*) override { return Placed(); }
    Matrix3 GetObjectTransform(TimeValue t, Interval*) override
    {
        times.push_back(t);
        return Placed();
    }
    INode* GetLookatTarget() override { return target; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    INode* target = nullptr;
    std::vector<TimeValue> times;

  private:
    // A uniform scale of 2 with the position as translation. The scale makes it visible whether a
    // caller removes it: the inverse has an x axis of 1 when it is removed and 0.5 when it is
    // kept.
    Matrix3 Placed() const
    {
        Matrix3 tm;
        tm.SetRow(0, Point3(2.0f, 0.0f, 0.0f));
        tm.SetRow(1, Point3(0.0f, 2.0f, 0.0f));
        tm.SetRow(2, Point3(0.0f, 0.0f, 2.0f));
        tm.SetTrans(m_position);
        return tm;
    }
    ObjectState m_state;
    Point3 m_position;
};

constexpr float kDegree = 0.017453292f;

TEST_F(RenderRegionsTest, CamerasGiveTheirProjectionClipsAndRanges)
{
    TestCamera camera;
    camera.state.isOrtho = TRUE;
    camera.state.fov = 45.0f * kDegree;
    camera.state.tdist = 30.0f;
    camera.state.nearRange = 3.0f;
    camera.state.farRange = 300.0f;
    PlacedNode node(&camera, Point3(0.0f, 0.0f, 0.0f));
    // Needs no object, as only its position counts: 60 and 80 off the camera make a distance of
    // 100.
    PlacedNode target(nullptr, Point3(0.0f, 60.0f, 80.0f));

    // Without a target the state's target distance; with one the distance
    // between the two nodes (100).
    for (INode* aim : {static_cast<INode*>(nullptr), static_cast<INode*>(&target)}) {
        node.target = aim;
        ViewParams record;
        GetViewParamsFromNode(&node, record, 160);
        const float distance = aim ? 100.0f : 30.0f;
        EXPECT_EQ(PROJ_PARALLEL, record.projType);
        // The parallel zoom is the distance times the tangent of half the field of view times
        // 0.005. That gives about 0.0621 at distance 30 and 0.2071 at 100.
        EXPECT_NEAR(distance * std::tan(22.5f * kDegree) * 0.005f, record.zoom, 1e-6f);
        // No manual clip is set yet, so the clip distances are fixed values and not the state's
        // own.
        EXPECT_FLOAT_EQ(0.1f, record.hither);
        EXPECT_FLOAT_EQ(-1.0e30f, record.yon);
        EXPECT_FLOAT_EQ(3.0f, record.nearRange);
        EXPECT_FLOAT_EQ(300.0f, record.farRange);
    }
    // Each call asks for the object transform twice, first 8 ticks before the requested time and
    // then at it: 152 and 160. The pair appears twice because the loop makes two calls.
    EXPECT_EQ((std::vector<TimeValue>{152, 160, 152, 160}), node.times);

    camera.state.isOrtho = FALSE;
    // Now the state's own clip distances must come through in place of the fixed ones. The fov is
    // passed on unchanged in perspective.
    camera.state.manualClip = 1;
    camera.state.hither = 5.0f;
    camera.state.yon = 50.0f;
    ViewParams record;
    GetViewParamsFromNode(&node, record, 0);
    EXPECT_EQ(PROJ_PERSPECTIVE, record.projType);
    EXPECT_FLOAT_EQ(45.0f * kDegree, record.fov);
    EXPECT_FLOAT_EQ(5.0f, record.hither);
    EXPECT_FLOAT_EQ(50.0f, record.yon);
    // Scale is removed from a camera's transform: a unit x axis.
    EXPECT_FLOAT_EQ(1.0f, record.affineTM.GetRow(0).x);
}

TEST_F(RenderRegionsTest, SpotAndDirectionalLightsProjectFromTheirCones)
{
    TestLight light;
    // Falloff and hotspot differ so that a mix-up shows: a spot takes its angle from the falloff,
    // a directional light its zoom from the hotspot, 70 * 0.005 = 0.35.
    light.state.fallsize = 60.0f;
    light.state.hotsize = 70.0f;
    light.state.aspect = 4.0f;
    PlacedNode node(&light, Point3(1.0f, 2.0f, 3.0f));
    struct Case {
        const char* name;
        int type;
        int shape;
        int projection;
        float fov;
        float zoom;
    } cases[] = {
        {"spot, rectangle uses the aspect", SPOT_LIGHT, 0, PROJ_PERSPECTIVE,
         2.0f * std::atan2(std::tan(30.0f * kDegree) * 2.0f, 1.0f), 1.0f},
        {"spot, shape switch set", SPOT_LIGHT, 1, PROJ_PERSPECTIVE, 60.0f * kDegree, 1.0f},
        {"directional", DIRECT_LIGHT, 0, PROJ_PARALLEL, 0.0f, 70.0f * 0.005f},
    };
    // In the first case half the falloff is widened by the square root of the aspect: tan 30
    // degrees times 2 gives a half angle of about 49.1, so a fov of about 98.2 degrees. With the
    // shape switch set the aspect has no part and the fov stays at 60.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        light.state.type = c.type;
        light.state.shape = c.shape;
        ViewParams record;
        GetViewParamsFromNode(&node, record, 0);
        EXPECT_EQ(c.projection, record.projType);
        EXPECT_NEAR(c.fov, record.fov, 1e-5f);
        EXPECT_FLOAT_EQ(c.zoom, record.zoom);
        EXPECT_FLOAT_EQ(-1.0e30f, record.yon);
        EXPECT_FLOAT_EQ(10000.0f, record.farRange);
        // A light keeps its scale: the inverse halves the x axis.
        EXPECT_FLOAT_EQ(0.5f, record.affineTM.GetRow(0).x);
    }

    OtherObject other;
    PlacedNode otherNode(&other, Point3(0.0f, 0.0f, 0.0f));
    ViewParams record;
    // Both start at 9 to tell written fields from skipped ones. For an object that is neither
    // camera nor light the ranges are reset to 0 and 500, hither keeps its 9, and the object
    // transform is never asked for.
    record.nearRange = 9.0f;
    record.hither = 9.0f;
    GetViewParamsFromNode(&otherNode, record, 0);
    EXPECT_FLOAT_EQ(0.0f, record.nearRange);
    EXPECT_FLOAT_EQ(500.0f, record.farRange);
    EXPECT_FLOAT_EQ(9.0f, record.hither);
    EXPECT_TRUE(otherNode.times.empty());
}

// The return value tells the caller which way it went: null means the record was filled from the
// viewport, a node means the record was left alone and that node defines the view.
TEST_F(RenderRegionsTest, AViewportFillsTheRecordUnlessItLooksThroughANode)
{
    Viewport view;
    view.perspective = 0;
    view.zoom = 2.5f;
    view.focalDist = 42.0f;
    ViewParams record;
    EXPECT_EQ(nullptr, SetupViewParamsFromView(record, &view));
    EXPECT_EQ(PROJ_PARALLEL, record.projType);
    EXPECT_FLOAT_EQ(2.5f, record.zoom);
    EXPECT_FLOAT_EQ(0.1f, record.hither);
    // Positive here, while the node route gives -1.0e30 for the same field. Code that reads yon
    // has to expect both signs.
    EXPECT_FLOAT_EQ(1.0e30f, record.yon);
    EXPECT_FLOAT_EQ(42.0f, record.distance);
    EXPECT_FLOAT_EQ(500.0f, record.farRange);

    TestCamera camera;
    PlacedNode node(&camera, Point3(0.0f, 0.0f, 0.0f));
    view.viewNode = &node;
    ViewParams untouched;
    untouched.zoom = 7.0f;
    EXPECT_EQ(&node, SetupViewParamsFromView(untouched, &view));
    EXPECT_FLOAT_EQ(7.0f, untouched.zoom);
}

// ---- the render box dialog ----

int Side(HWND dialog, int edit)
{
    // Reads the edit field as an unsigned number. With no success flag passed, text that is not a
    // number simply comes back as 0.
    return static_cast<int>(GetDlgItemInt(dialog, edit, nullptr, FALSE));
}

// CheckDlgButton changes the mark but sends no notification. The BN_CLICKED command is therefore
// sent by hand, otherwise the dialog would not react to the new lock state.
void SetLock(HWND dialog, bool on)
{
    CheckDlgButton(dialog, 1437, on ? BST_CHECKED : BST_UNCHECKED);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1437, BN_CLICKED), 0);
}

TEST_F(RenderRegionsTest, TheBoxDialogKeepsTheAspectWhileLockedAndStoresOnOK)
{
    // The dialog's fields are 1431 for the width, 1433 for the height, 1435 for the aspect and
    // 1437 for the lock. The values start out in agreement: 300 / 200 = 1.5.
    RenderBoxValues box;
    box.aspect = 1.5f;
    box.width = 300;
    box.height = 200;
    box.aspectLock = 1;
    // Collects what the fields show after each step. It is captured by reference, so it has to
    // live until the dialog has returned.
    std::vector<std::string> seen;
    ModalAnswer answer;
    // Runs while the modal dialog is open and must end it with IDOK or IDCANCEL. Setting an edit
    // field's text makes Windows send a change notification, which is what sets off the
    // recalculation of the other side.
    answer.drive = [&seen](HWND dialog) {
        char aspect[32] = {};
        GetDlgItemTextA(dialog, 1435, aspect, sizeof(aspect));
        seen.push_back(aspect);
        SetDlgItemInt(dialog, 1431, 600, FALSE); // width: height follows
        seen.push_back(std::to_string(Side(dialog, 1433)));
        // 101 * 1.5 = 151.5, which is rounded up to 152.
        SetDlgItemInt(dialog, 1433, 101, FALSE); // height: width follows, rounded
        seen.push_back(std::to_string(Side(dialog, 1431)));
        SetLock(dialog, false);
        SetDlgItemInt(dialog, 1431, 500, FALSE); // unlocked: height stays
        seen.push_back(std::to_string(Side(dialog, 1433)));
        // The height is the side that counts here: the typed 500 is replaced by 152, again from
        // 101 * 1.5.
        SetLock(dialog, true); // locking recomputes the width
        seen.push_back(std::to_string(Side(dialog, 1431)));
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    Modal::QueueAnswer(answer);
    // Empties the transcript so that the count checked later covers this dialog alone.
    Modal::TakeTranscript();
    EXPECT_TRUE(RunRenderBoxDialog(nullptr, box));
    // In order: the aspect with four decimals, 600 / 1.5 = 400, the rounded width, the height left
    // alone while unlocked, and the width after locking again.
    EXPECT_EQ((std::vector<std::string>{"1.5000", "400", "152", "101", "152"}), seen);
    EXPECT_EQ(152, box.width);
    EXPECT_EQ(101, box.height);
    EXPECT_EQ(1, box.aspectLock);
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(ModalKind::Dialog, asked[0].kind);

    // Cancel keeps every value.
    ModalAnswer cancel;
    // Changes both the lock and the width before cancelling, so the checks below fail if the
    // dialog writes to the box before OK is pressed.
    cancel.drive = [](HWND dialog) {
        SetLock(dialog, false);
        SetDlgItemInt(dialog, 1431, 77, FALSE);
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    Modal::QueueAnswer(cancel);
    EXPECT_FALSE(RunRenderBoxDialog(nullptr, box));
    EXPECT_EQ(152, box.width);
    EXPECT_EQ(1, box.aspectLock);
}

} // namespace
