/*
 * Answers camera queries straight from public fields and runs an optional multi-pass effect that
 * the camera owns. Evaluation hands out the state and narrows the caller's validity, while the
 * lens setters first offer an undo record to the active hold. For each pass, Apply picks the time
 * and view, and AccumulateBitmap then folds the picture into a running mean, which only comes out
 * right when passes arrive in order from 0.
 */
#include "TestCamera.h"

#include "TestClasses.h"
#include "TestStateRestore.h"

#include <orvane/Hold.h>
#include <orvane/TimeUnits.h>
#include <pixmor/Bitmap.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The field of view and target distance.
struct Lens {
    float fov;
    float tdist;
};

Lens ReadLens(const TestCamera& camera)
{
    return {camera.state.fov, camera.state.tdist};
}

// Writes the fields directly, since going through SetFOV or SetTDist could put further records
// into the hold.
void WriteLens(TestCamera& camera, const Lens& lens)
{
    camera.state.fov = lens.fov;
    camera.state.tdist = lens.tdist;
    camera.NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

// Both setters call this before they assign, so the camera still has its old lens when the record
// is made.
void HoldLens(TestCamera* camera)
{
    if (theHold.Holding())
        theHold.Put(new TestStateRestore<TestCamera, Lens>(camera, ReadLens, WriteLens));
}

} // namespace

TestCamera::TestCamera()
{
    char value[8] = {};
    const DWORD length = GetEnvironmentVariableA("LUMO_TESTCAMERA_PASSES", value, sizeof value);
    // An unset variable gives length 0 and one too long for the buffer gives the size it needs, so
    // both count as no passes; so does text that atoi reads as 0.
    const int passes = length > 0 && length < sizeof value ? std::atoi(value) : 0;
    if (passes <= 0)
        return;
    multiPass = std::make_unique<TestMultiPassEffect>();
    multiPass->passes = passes;
    for (int p = 0; p < passes; ++p)
        multiPass->times.push_back(p * GetTicksPerFrame());
}

Class_ID TestCamera::ClassID()
{
    return TEST_CAMERA_CLASS;
}

RefTargetHandle TestCamera::Clone(RemapDir& remap)
{
    TestCamera* copy = static_cast<TestCamera*>(CopyForPipeline());
    BaseClone(this, copy, remap);
    return copy;
}

// The copy gets its own effect with the same passes, views and times, but its counters start
// afresh. The aperture counter is a shared pointer, so notices to copies add to the same total.
Object* TestCamera::CopyForPipeline()
{
    TestCamera* copy = new TestCamera;
    copy->state = state;
    copy->validity = validity;
    copy->apertureNotices = apertureNotices;
    if (multiPass) {
        copy->multiPass = std::make_unique<TestMultiPassEffect>();
        copy->multiPass->passes = multiPass->passes;
        copy->multiPass->views = multiPass->views;
        copy->multiPass->times = multiPass->times;
    }
    copy->multiPassEnabled = multiPassEnabled;
    copy->perPassEffects = perPassEffects;
    return copy;
}

void TestCamera::SetFOV(TimeValue, float fov)
{
    HoldLens(this);
    state.fov = fov;
}

void TestCamera::SetTDist(TimeValue, float distance)
{
    HoldLens(this);
    state.tdist = distance;
}

RefResult TestCamera::EvalCameraState(TimeValue, Interval& valid, CameraState* cs)
{
    ++evaluations;
    valid &= validity;
    if (cs)
        *cs = state;
    return REF_SUCCEED;
}

Class_ID TestMultiPassEffect::ClassID()
{
    return TEST_MULTIPASS_EFFECT_CLASS;
}

void TestMultiPassEffect::AccumulateBitmap(Bitmap* destination, Bitmap* source, int pass, TimeValue)
{
    ++accumulated;
    if (!destination || !source || pass < 0)
        return;
    const int width = std::min(destination->Width(), source->Width());
    const int height = std::min(destination->Height(), source->Height());
    std::vector<BMM_Color_64> sum(static_cast<size_t>(std::max(width, 0)));
    std::vector<BMM_Color_64> added(sum.size());
    // The old mean weighs as much as the passes before it: at pass 2, 100 and a new 400 give (100
    // * 2 + 400) / 3 = 200. At pass 0 the old content drops out.
    const auto mean = [pass](WORD sofar, WORD next) {
        return static_cast<WORD>((static_cast<long long>(sofar) * pass + next) / (pass + 1));
    };
    for (int y = 0; y < height; ++y) {
        destination->GetPixels(0, y, width, sum.data());
        source->GetPixels(0, y, width, added.data());
        for (size_t x = 0; x < sum.size(); ++x) {
            sum[x].r = mean(sum[x].r, added[x].r);
            sum[x].g = mean(sum[x].g, added[x].g);
            sum[x].b = mean(sum[x].b, added[x].b);
            sum[x].a = mean(sum[x].a, added[x].a);
        }
        destination->PutPixels(0, y, width, sum.data());
    }
}

// With LUMO_TESTCAMERA_LOG naming a file, each prepared pass adds a line
// "pass <p> frame <f>" there, f the frame it was asked at: a real run
// shows which passes the program asked for, and when.
void LogPass(int pass, TimeValue t)
{
    char path[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("LUMO_TESTCAMERA_LOG", path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return;
    if (FILE* log = std::fopen(path, "ab")) {
        std::fprintf(log, "pass %d frame %d\n", pass, static_cast<int>(t / GetTicksPerFrame()));
        std::fclose(log);
    }
}

ViewParams* TestMultiPassEffect::Apply(INode*, CameraObject*, int pass, TimeValue& t)
{
    // Logged before t is moved below, so the line shows the requested frame.
    LogPass(pass, t);
    applied.push_back(pass);
    const size_t index = static_cast<size_t>(pass);
    if (pass >= 0 && index < times.size())
        t = times[index];
    if (pass < 0 || index >= views.size())
        return nullptr;
    // Kept in a member so the returned pointer outlives the call; the next pass that has a view
    // overwrites it.
    m_view = views[index];
    return &m_view;
}
