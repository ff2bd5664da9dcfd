// What the Trajectories page does to the selected nodes' motion: sample
// their paths into a spline shape, collapse their sampled transforms into
// keys of new default controllers, delete the selected keys, and add a
// position key at a trajectory sample.
#include <cmdpanel/intern/MotionTrajectoryTools.h>

#include <cmdpanel/intern/TaskHeader.h>

#include <scene/SceneServices.h>
#include <services/ModeServices.h>

#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/TimeUnits.h>
#include <orvane/Object.h>
#include <orvane/ids.h>
#include <orvane/builtin/Shape.h>
#include <tessal/Decomp.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kTrajectoryToolsRedraw = 2;
constexpr int kCreateKeyText = 30064;
constexpr int kDeleteKeysText = 30057;
constexpr DWORD kDeleteSelectedKeys = 1;
// The transform controller's component references: position, rotation,
// scale.
constexpr int kComponentCount = 3;
// Indexed by component number, in the same order as the page's collapse boxes.
constexpr DWORD kComponentChannels[kComponentCount] = {KEY_CHANNEL_POS, KEY_CHANNEL_ROT, KEY_CHANNEL_SCALE};

// The time of sample i of n over [start, start + length], in floating
// point so that samples spread evenly.
TimeValue SampleTime(TimeValue start, TimeValue length, int i, int n)
{
    // Sample 0 falls on the start and sample n - 1 on the end. With start 0, length 4800 and n 5,
    // sample 1 gives u = 0.25 and time 1200, and sample 4 gives 4800. The std::max keeps n = 1
    // from dividing by zero.
    const double u = static_cast<double>(i) / std::max(n - 1, 1);
    return start + static_cast<TimeValue>(u * length);
}

Control* NewComponentController(int component)
{
    switch (component) {
    case 0:
        return NewDefaultPositionController();
    case 1:
        return NewDefaultRotationController();
    default:
        return NewDefaultScaleController();
    }
}

// Puts `controller` in the transform controller's component slot; false
// (and the controller deleted) when the transform controller refuses it.
bool ReplaceComponent(Control* transform, int component, Control* controller)
{
    // The component is a sub-animatable number, which the controller has to translate into a
    // reference number; a negative one means there is no slot.
    const int ref = transform->SubNumToRefNum(component);
    if (controller && ref >= 0 && transform->ReplaceReference(ref, controller) &&
        transform->GetReference(ref) == controller)
        return true;
    if (controller)
        controller->DeleteThis();
    return false;
}

void KeyComponent(Control* controller, int component, TimeValue t, const AffineParts& parts)
{
    // The values are copied to locals because SetValue takes a pointer to changeable data and
    // parts is const.
    switch (component) {
    case 0: {
        Point3 position = parts.t;
        controller->SetValue(t, &position, 1, CTRL_ABSOLUTE);
        break;
    }
    case 1: {
        Quat rotation = parts.q;
        controller->SetValue(t, &rotation, 1, CTRL_ABSOLUTE);
        break;
    }
    default: {
        // f is the sign of the matrix's determinant. For a mirrored node it is -1, so stretch
        // factors of 1, 2, 1 become -1, -2, -1 and the mirroring is kept; u gives the axes of the
        // stretch.
        ScaleValue scale(parts.k * parts.f, parts.u);
        controller->SetValue(t, &scale, 1, CTRL_ABSOLUTE);
        break;
    }
    }
}

void CollapseNode(INode* node, const TrajectorySampling& range, const bool components[kComponentCount])
{
    Control* transform = node->GetTMController();
    if (!transform)
        return;
    const int n = std::max(range.samples, 2);
    // The whole range is sampled before any controller is replaced, because the replacement
    // changes what GetNodeTM returns.
    std::vector<Matrix3> local(n);
    std::vector<TimeValue> times(n);
    for (int i = 0; i < n; ++i) {
        times[i] = SampleTime(range.start, range.end - range.start, i, n);
        // Dividing out the parent's transform gives values relative to the parent, which is what
        // the node's own controllers hold.
        local[i] = node->GetNodeTM(times[i]) * Inverse(node->GetParentTransform(times[i]));
    }
    // An entry stays null when the component was not chosen or its controller was refused, and the
    // key loop skips it.
    Control* made[kComponentCount] = {};
    for (int c = 0; c < kComponentCount; ++c) {
        if (components[c]) {
            Control* controller = NewComponentController(c);
            made[c] = ReplaceComponent(transform, c, controller) ? controller : nullptr;
        }
    }
    // Values become keys only while animating is on. The earlier state is put back at the end, so
    // the user's Animate button is not changed.
    const BOOL wasAnimating = Animating();
    AnimateOn();
    for (int i = 0; i < n; ++i) {
        AffineParts parts;
        decomp_affine(local[i], &parts);
        for (int c = 0; c < kComponentCount; ++c) {
            if (!made[c])
                continue;
            // Makes the key at the start of the range before the first value is set there.
            if (i == 0)
                made[c]->CopyKeysFromTime(times[0], times[0], kComponentChannels[c]);
            KeyComponent(made[c], c, times[i], parts);
        }
    }
    if (!wasAnimating)
        AnimateOff();
}

} // namespace

TrajectorySampling TrajectorySampling::Swapped() const
{
    // Works on a copy, so the range on the page keeps its order. A range from 100 to 40 becomes 40
    // to 100; one already in order comes back unchanged.
    TrajectorySampling swapped = *this;
    if (swapped.end < swapped.start)
        std::swap(swapped.start, swapped.end);
    return swapped;
}

Spline3D* SampleNodeToSpline(INode* node, const TrajectorySampling& range)
{
    // An end before the start puts every sample at the end.
    const TimeValue start = std::min(range.start, range.end);
    const TimeValue length = range.end - start;
    const int n = std::max(range.samples, 2);
    // The caller owns the returned spline and has to delete it.
    auto* spline = new Spline3D(KTYPE_AUTO, KTYPE_BEZIER, PARAM_SIMPLE);
    for (int i = 0; i < n; ++i) {
        // The knots are world positions, which is why ConvertToSpline gives the new node an
        // identity transform.
        const Point3 p = node->GetNodeTM(SampleTime(start, length, i, n)).GetTrans();
        spline->AddKnot(SplineKnot(KTYPE_AUTO, LTYPE_CURVE, p, p, p));
    }
    // The knots were added with both handles on the point itself; this works out the real handles
    // once all neighbours are known.
    spline->ComputeBezPoints();
    return spline;
}

INode* ConvertToSpline(const TrajectorySampling& range)
{
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    Interface* core = GetCOREInterface();
    if (nodes.Count() == 0 || !core)
        return nullptr;
    // One shape takes a separate spline for each selected node.
    auto* shape = static_cast<SplineShape*>(GetSplineShapeDescriptor()->Create(FALSE));
    for (int i = 0; i < nodes.Count(); ++i) {
        Spline3D* spline = SampleNodeToSpline(nodes[i], range);
        shape->shape.AddSpline(spline);
        // SampleNodeToSpline handed this spline over, so it is deleted here once the shape has
        // been given it.
        delete spline;
    }
    shape->shape.InvalidateGeomCache();
    shape->shape.UpdateSels(0);
    INode* node = core->CreateObjectNode(shape);
    if (node) {
        // Animating is suspended so that placing the node sets no key. The identity matrix leaves
        // the knots at the world positions where they were sampled.
        SuspendAnimate();
        node->SetNodeTM(0, Matrix3());
        ResumeAnimate();
        node->EvalWorldState(CmdGetTime());
    }
    RedrawViews(CmdGetTime(), kTrajectoryToolsRedraw);
    return node;
}

void CollapseTransform(const TrajectorySampling& range, const bool components[3])
{
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    if (nodes.Count() == 0)
        return;
    // An end before the start samples the swapped range, never outside it.
    const TrajectorySampling swapped = range.Swapped();
    for (int i = 0; i < nodes.Count(); ++i)
        CollapseNode(nodes[i], swapped, components);
    RedrawViews(CmdGetTime(), kTrajectoryToolsRedraw);
}

// The position keys of each selected node follow the shape's first curve
// over the sample range; keys after the range keep their times.
void ConvertFromSpline(INode* picked, const TrajectorySampling& range)
{
    const TimeValue now = CmdGetTime();
    // Must come before the static_cast below, which relies on the object being a shape. A null
    // pick ends here as well.
    if (!IsShapeNode(picked, now))
        return;
    auto* shape = static_cast<ShapeObject*>(picked->EvalWorldState(now).obj);
    const TrajectorySampling swapped = range.Swapped();
    const TimeValue length = swapped.end - swapped.start;
    const int n = std::max(swapped.samples, 2);
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        Control* transform = nodes[i] ? nodes[i]->GetTMController() : nullptr;
        Control* position = transform ? transform->GetPositionController() : nullptr;
        if (!position)
            continue;
        // Takes curve points from the shape's object space through world space into the node's
        // parent space. It is worked out once at the current time, so movement of the shape or the
        // parent during the range is not followed.
        const Matrix3 toParent = picked->GetObjectTM(now) * Inverse(nodes[i]->GetParentTransform(now));
        // Deleting the range pulls later keys forward and inserting the same length pushes them
        // back. For a range of 0 to 100, a key at 150 goes to 50 and returns to 150. The new keys
        // then fill the emptied stretch.
        position->DeleteTime(Interval(swapped.start, swapped.end), 0);
        position->InsertTime(swapped.start, length);
        const BOOL wasAnimating = Animating();
        AnimateOn();
        for (int k = 0; k < n; ++k) {
            // The same fraction places the key in time and on the curve. With n = 5 and length
            // 100, k = 2 gives u = 0.5, so the curve's middle is keyed 50 after the start.
            const float u = static_cast<float>(k) / static_cast<float>(std::max(n - 1, 1));
            Point3 p = shape->InterpCurve3D(now, 0, u, PARAM_SIMPLE) * toParent;
            position->SetValue(swapped.start + static_cast<TimeValue>(length * u), &p, 1, CTRL_ABSOLUTE);
        }
        if (!wasAnimating)
            AnimateOff();
    }
    RedrawViews(now, kTrajectoryToolsRedraw);
}

bool IsShapeNode(INode* node, TimeValue t)
{
    // False for a null node and for one that evaluates to no object.
    Object* object = node ? node->EvalWorldState(t).obj : nullptr;
    return object && object->SuperClassID() == SHAPE_CLASS_ID;
}

void DeleteTrajectoryKeys()
{
    // Brings its own hold, because the page's button and the main window's Delete both call it
    // directly.
    theHold.Begin();
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        Control* transform = nodes[i]->GetTMController();
        if (Control* position = transform ? transform->GetPositionController() : nullptr)
            position->DeleteKeys(kDeleteSelectedKeys);
    }
    theHold.Accept(kDeleteKeysText);
    RedrawViews(CmdGetTime(), kTrajectoryToolsRedraw);
}

void AddTrajectoryKeyAt(INode* node, int sample)
{
    Control* transform = node ? node->GetTMController() : nullptr;
    if (!transform)
        return;
    // Samples lie one frame apart from the start of the animation. With a start of 0 and 160 ticks
    // per frame, sample 12 is time 1920.
    const TimeValue t = CmdGetAnimStart() + sample * GetTicksPerFrame();
    theHold.Begin();
    // Source and target time are the same, so the new key takes the position the node already has
    // there.
    transform->CopyKeysFromTime(t, t, KEY_CHANNEL_POS);
    theHold.Accept(kCreateKeyText);
    RedrawViews(CmdGetTime(), kTrajectoryToolsRedraw);
}
