// The test plug-ins' render effect: it adds a constant to the red of every
// pixel, may ask for the Z channel, counts its runs and the render begin
// and end it is told of, and polls the abort check it is given after each
// run.  Its parameter rollup holds one line of text.
#pragma once

#include <orvane/services/Render.h>

constexpr const char* kTestEffectName = "Test Effect";
// Added to each pixel's 16-bit red, clamped at full.
constexpr int kTestEffectRedStep = 8192;
// The parameter rollup's template in the library's resources.
constexpr int kTestEffectPage = 2001;

class TestEffect : public Effect {
  public:
    Class_ID ClassID() override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override { delete this; }
    RefTargetHandle Clone(RemapDir& remap) override;
    CStr GetName() override { return CStr(kTestEffectName); }
    int RenderBegin(TimeValue t, ULONG flags) override;
    int RenderEnd(TimeValue t) override;
    DWORD GBufferChannelsRequired(TimeValue) override;
    void Apply(TimeValue t, Bitmap* bitmap, float value, CheckAbortCallback* check) override;
    EffectParamDlg* CreateParamDialog(IRendParams* ip) override;

    int redStep = kTestEffectRedStep;
    bool needsZ = false;
    int applies = 0;
    int begins = 0;
    int ends = 0;
    // What the check answered after the last run (0 without one).
    BOOL lastCheck = FALSE;
};
