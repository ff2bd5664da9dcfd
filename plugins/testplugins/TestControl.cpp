/*
 * Three test controllers: one keeps a translation and applies it as a matrix, one holds a single
 * float whatever the time, and one builds a position from three float sub-controllers. SetValue
 * stores the state that GetValue later returns or combines with the incoming value, and Clone
 * copies that state before handing over to BaseClone. The matrix controller also turns sub-object
 * calls into a line of text, which outlives its page and is shown again when the page next opens.
 */
#include "TestControl.h"

#include "TestClasses.h"

#include <orvane/AnimTrack.h>
#include <orvane/TimeUnits.h>

#include <algorithm>

Class_ID TestMotionControl::ClassID()
{
    return TEST_CONTROL_CLASS;
}

RefTargetHandle TestMotionControl::Clone(RemapDir& remap)
{
    auto* copy = new TestMotionControl;
    copy->m_position = m_position;
    BaseClone(this, copy, remap);
    return copy;
}

void TestMotionControl::GetValue(TimeValue, void* val, Interval&, int method)
{
    Matrix3* tm = static_cast<Matrix3*>(val);
    // For CTRL_RELATIVE, val comes in holding the parent's matrix. Multiplying on its left applies
    // the offset in the parent's axes; otherwise val is only written.
    if (method == CTRL_RELATIVE)
        *tm = TransMatrix(m_position) * *tm;
    else
        *tm = TransMatrix(m_position);
}

void TestMotionControl::SetValue(TimeValue, void* val, int, int method)
{
    // Rotation and scale of the matrix are dropped, and a null value leaves the position
    // unchanged.
    if (method == CTRL_ABSOLUTE && val)
        m_position = static_cast<Matrix3*>(val)->GetTrans();
}

void TestMotionControl::BeginEditParams(Interface* ip, ULONG flags, Animatable*)
{
    if (!(flags & BEGIN_EDIT_MOTION))
        return;
    m_record.Begin(ip, flags, kTestControlPage, "Test Control");
    if (m_record.page)
        SetDlgItemTextA(m_record.page, kTestControlLabel, m_last.c_str());
    // The level registration of the application interface (one level, the
    // first shown); it passes no names.
    if (ip)
        ip->CheckObsoleteCall(nullptr, 1, 0);
}

void TestMotionControl::EndEditParams(Interface* ip, ULONG flags, Animatable*)
{
    // End clears the page, so a second call, or one after a begin that made no page, is not
    // counted.
    if (m_record.page)
        m_record.End(ip, flags);
}

void TestMotionControl::ActivateSubobjSel(int level, TransformModeRecord&)
{
    m_record.subObjectLevel = level;
    Show("level", level);
}

void TestMotionControl::Show(const char* operation, int level)
{
    m_last = std::string(operation) + " " + std::to_string(level);
    if (m_record.page)
        SetDlgItemTextA(m_record.page, kTestControlLabel, m_last.c_str());
}

Class_ID TestAskingFloat::ClassID()
{
    return m_asksClient ? TEST_CLIENT_FLOAT_CLASS : TEST_RANGE_FLOAT_CLASS;
}

RefTargetHandle TestAskingFloat::Clone(RemapDir& remap)
{
    // The flag also decides the class id, so the copy has to be constructed with it.
    auto* copy = new TestAskingFloat(m_asksClient);
    copy->m_value = m_value;
    BaseClone(this, copy, remap);
    return copy;
}

void TestAskingFloat::GetValue(TimeValue, void* val, Interval&, int method)
{
    // A relative call adds to what val already holds: 2 coming in with a stored 5 gives 7.
    float* out = static_cast<float*>(val);
    *out = method == CTRL_RELATIVE ? *out + m_value : m_value;
}

void TestAskingFloat::SetValue(TimeValue, void* val, int, int)
{
    if (val)
        m_value = *static_cast<float*>(val);
}

Interval TestAskingFloat::GetTimeRange(DWORD)
{
    // Times are in ticks, so the frame count is scaled; at 160 ticks a frame the range ends at
    // 1600.
    return Interval(0, 10 * GetTicksPerFrame());
}

int TestAskingFloat::PaintTrack(ParamDimension*, HDC, RECT&, RECT&, float, int, DWORD)
{
    return m_asksClient ? TRACK_ASKCLIENT : TRACK_RANGEBAR;
}

int TestAskingFloat::HitTestFCurves(ParamDimension*, TrackHitTab&, RECT&, RECT&, float, int, float, int, DWORD)
{
    return TRACK_ASKCLIENT_CURVE;
}

int TestAskingFloat::GetFCurveExtents(ParamDimension*, float& low, float& high, DWORD)
{
    // Widens the caller's range and never narrows it: 0 to 3 with a value of 5 becomes 0 to 5.
    low = std::min(low, m_value);
    high = std::max(high, m_value);
    return TRACK_DONE;
}

TestAxisPosition::TestAxisPosition()
{
    for (int i = 0; i < 3; ++i)
        ReplaceReference(i, NewDefaultFloatController());
}

Class_ID TestAxisPosition::ClassID()
{
    return TEST_AXIS_POSITION_CLASS;
}

RefTargetHandle TestAxisPosition::Clone(RemapDir& remap)
{
    auto* copy = new TestAxisPosition;
    // Replaces the default tracks the constructor made; an empty axis stays empty in the copy.
    for (int i = 0; i < 3; ++i)
        copy->ReplaceReference(i, m_axes[i] ? remap.CloneRef(m_axes[i]) : nullptr);
    BaseClone(this, copy, remap);
    return copy;
}

void* TestAxisPosition::GetInterface(ULONG id)
{
    // The cast matters: with two base classes, the interface lies at another address than the
    // Control, and a void pointer cannot correct that later.
    return id == I_AXIS_SUB_CONTROLS ? static_cast<IAxisSubControls*>(this) : Control::GetInterface(id);
}

void TestAxisPosition::GetValue(TimeValue t, void* val, Interval& valid, int method)
{
    Point3 p(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        // Axes are read as absolute because the parent is applied once, below, to the whole point.
        // A missing axis counts as 0.
        if (m_axes[i])
            m_axes[i]->GetValue(t, &p[i], valid, CTRL_ABSOLUTE);
    }
    // The type behind val depends on the method: a Matrix3 when relative, a Point3 otherwise.
    if (method == CTRL_RELATIVE)
        static_cast<Matrix3*>(val)->PreTranslate(p);
    else
        *static_cast<Point3*>(val) = p;
}

void TestAxisPosition::SetValue(TimeValue t, void* val, int commit, int method)
{
    if (!val)
        return;
    const Point3 p = *static_cast<Point3*>(val);
    for (int i = 0; i < 3; ++i) {
        float v = p[i];
        if (m_axes[i])
            m_axes[i]->SetValue(t, &v, commit, method);
    }
}

RefTargetHandle TestAxisPosition::GetReference(int i)
{
    return i >= 0 && i < 3 ? m_axes[i] : nullptr;
}

void TestAxisPosition::SetReference(int i, RefTargetHandle target)
{
    if (i >= 0 && i < 3)
        m_axes[i] = static_cast<Control*>(target);
}

CStr TestAxisPosition::SubAnimName(int i)
{
    static const char* const names[3] = {"X Position", "Y Position", "Z Position"};
    return i >= 0 && i < 3 ? CStr(names[i]) : CStr();
}

Control* TestAxisPosition::GetAxisController(int axis)
{
    return axis >= 0 && axis < 3 ? m_axes[axis] : nullptr;
}
