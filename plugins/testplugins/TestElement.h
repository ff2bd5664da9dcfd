// The test plug-ins' render element: a name (its class name until the user
// gives one), the enabled and filter switches, the output description it
// owns, and a knob saying whether it sums the passes of a multi-pass
// camera.  The test renderer draws its image: the frame's picture with red
// and green exchanged.
#pragma once

#include <orvane/services/Render.h>

#include <string>

constexpr const char* kTestElementName = "TestElement";

class TestElement : public IRenderElement {
  public:
    Class_ID ClassID() override;
    void GetClassName(CStr& name) override { name = CStr(kTestElementName); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override { delete this; }
    RefTargetHandle Clone(RemapDir& remap) override;
    CStr GetName() override { return CStr(kTestElementName); }
    int Save(ISave* isave) override;
    int Load(ILoad* iload) override;

    void SetElementName(const char* text) override { m_name = text ? text : ""; }
    const char* ElementName() override { return m_name.c_str(); }
    void SetEnabled(BOOL on) override { m_enabled = on; }
    BOOL IsEnabled() override { return m_enabled; }
    void SetFilterEnabled(BOOL on) override { m_filter = on; }
    BOOL IsFilterEnabled() override { return m_filter; }
    // Takes ownership of `output`, freeing the one held before.
    void SetPBBitmap(PBBitmap* output) override;
    void GetPBBitmap(PBBitmap*& output) override { output = m_output; }
    BOOL AccumulatesPasses() override { return accumulate; }

    BOOL accumulate = TRUE;

  protected:
    ~TestElement() override;

  private:
    std::string m_name = kTestElementName;
    BOOL m_enabled = TRUE;
    BOOL m_filter = TRUE;
    PBBitmap* m_output = nullptr;
};
