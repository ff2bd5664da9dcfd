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
