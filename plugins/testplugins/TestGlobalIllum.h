// The test plug-ins' radiosity and exposure control.  Both are on while bit
// 0x20 of their flag word is clear, as the render environment keeps it.
// The radiosity has a one-page parameter rollup and counts the pages it
// made and freed, so a test sees whether a selector kept or remade it.
#pragma once

#include <orvane/services/Render.h>

constexpr const char* kTestRadiosityName = "Test Radiosity";
constexpr const char* kTestExposureName = "Test Exposure";
// The radiosity's parameter rollup in the library's resources, and a
// control on it that tests find it by.
constexpr int kTestRadiosityPage = 2002;
constexpr int kTestRadiosityPageLabel = 2003;

class TestRadiosity : public RadiosityEffect {
  public:
    Class_ID ClassID() override;
    void GetClassName(CStr& name) override { name = CStr(kTestRadiosityName); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override { delete this; }
    RefTargetHandle Clone(RemapDir& remap) override;
    CStr GetName() override { return CStr(kTestRadiosityName); }
    BOOL ActiveAt(TimeValue) override;
    RendParamDlg* CreateParamDialog(IRendParams* ip) override;

    // Over every instance of the library's run.
    static int pagesMade;
    static int pagesFreed;
};

class TestExposure : public ExposureControl {
  public:
    Class_ID ClassID() override;
    void GetClassName(CStr& name) override { name = CStr(kTestExposureName); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override { delete this; }
    RefTargetHandle Clone(RemapDir& remap) override;
    CStr GetName() override { return CStr(kTestExposureName); }
    BOOL ActiveAt(TimeValue) override;
};
