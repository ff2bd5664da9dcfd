// The test plug-ins' transform controller: it holds its node where it was
// put (the translation of the last absolute matrix it was given; moves are
// ignored), shows a motion page of its own and offers one sub-object level.
// The page shows the last sub-object operation the Motion task passed on
// ("level 1", "all 1", "none 1", "invert 1"), so a real run can read it.
// Its class has defaults the user may edit; the library exports, by name,
// how often their editor opened and how often they were reset.
#pragma once

#include "TestEditPages.h"

#include <orvane/Control.h>
#include <orvane/ToolInterfaces.h>

#include <string>

using TestControlDefaultsCount = int(__cdecl*)();
constexpr const char* kTestControlDefaultsEdits = "test_control_defaults_edits";
constexpr const char* kTestControlDefaultsResets = "test_control_defaults_resets";

class TestMotionControl : public Control {
  public:
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    Class_ID ClassID() override;
    RefTargetHandle Clone(RemapDir& remap) override;
    void GetValue(TimeValue t, void* val, Interval& valid, int method) override;
    void SetValue(TimeValue t, void* val, int commit, int method) override;

    void BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(Interface* ip, ULONG flags, Animatable* next) override;
    void ActivateSubobjSel(int level, TransformModeRecord& modes) override;
    void SelectAll(int level) override { Show("all", level); }
    void ClearSelection(int level) override { Show("none", level); }
    void InvertSelection(int level) override { Show("invert", level); }

  private:
    void Show(const char* operation, int level);

    Point3 m_position{0, 0, 0};
    TestEditRecord m_record;
    std::string m_last = "none yet";
};

// Float tracks that leave part of their track view painting to others, as
// procedural controllers do: the range float has the view draw its range
// bar, the client float has the animatable holding it paint its track, and
// both have the holder hit-test their curve.  Each holds one value over
// frames 0 to 10, 5 until set.
class TestAskingFloat : public Control {
  public:
    explicit TestAskingFloat(bool asksClient) : m_asksClient(asksClient) {}
    SClass_ID SuperClassID() override { return CTRL_FLOAT_CLASS_ID; }
    Class_ID ClassID() override;
    RefTargetHandle Clone(RemapDir& remap) override;
    void GetValue(TimeValue t, void* val, Interval& valid, int method) override;
    void SetValue(TimeValue t, void* val, int commit, int method) override;

    Interval GetTimeRange(DWORD flags) override;
    int PaintTrack(ParamDimension* dim, HDC hdc, RECT& track, RECT& paint, float zoom, int scroll,
                   DWORD flags) override;
    int HitTestFCurves(ParamDimension* dim, TrackHitTab& hits, RECT& hit, RECT& graph, float tzoom, int tscroll,
                       float vzoom, int vscroll, DWORD flags) override;
    int GetFCurveExtents(ParamDimension* dim, float& low, float& high, DWORD flags) override;

  private:
    bool m_asksClient;
    float m_value = 5.0f;
};

// A position kept as three float tracks, one per axis, that tells the track
// view which track drives which axis; each starts at 0.
class TestAxisPosition : public Control, public IAxisSubControls {
  public:
    TestAxisPosition();
    SClass_ID SuperClassID() override { return CTRL_POSITION_CLASS_ID; }
    Class_ID ClassID() override;
    RefTargetHandle Clone(RemapDir& remap) override;
    void* GetInterface(ULONG id) override;
    using Control::GetInterface;
    void GetValue(TimeValue t, void* val, Interval& valid, int method) override;
    void SetValue(TimeValue t, void* val, int commit, int method) override;

    int NumRefs() override { return 3; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    int NumSubs() override { return 3; }
    Animatable* SubAnim(int i) override { return GetReference(i); }
    CStr SubAnimName(int i) override;
    int SubNumToRefNum(int i) override { return i >= 0 && i < 3 ? i : -1; }

    Control* GetAxisController(int axis) override;

  private:
    Control* m_axes[3] = {nullptr, nullptr, nullptr};
};
