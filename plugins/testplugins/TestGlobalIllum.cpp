/*
 * Implements activity, cloning and the parameter dialog of two render environment plug-ins.
 * CreateParamDialog hands out a dialog that adds its rollup page when constructed and removes it
 * in DeleteThis, raising one of the two static page counters at each end. Both plug-ins test the
 * same flag bit to tell whether they are active.
 */
#include "TestGlobalIllum.h"

#include "TestClasses.h"
#include "TestModule.h"

namespace {

constexpr DWORD kOffFlag = 0x20;

class TestRadiosityParams final : public RendParamDlg {
  public:
    explicit TestRadiosityParams(IRendParams* ip) : m_ip(ip)
    {
        m_page = ip->AddRollupPage(TestPluginsModule(), MAKEINTRESOURCEA(kTestRadiosityPage), StaticTestPageProc,
                                   kTestRadiosityName);
        ++TestRadiosity::pagesMade;
    }
    void AcceptParams() override {}
    void DeleteThis() override
    {
        // The page goes while m_ip can still be reached. The count rises even if no page was made,
        // to match the constructor's.
        if (m_page)
            m_ip->DeleteRollupPage(m_page);
        ++TestRadiosity::pagesFreed;
        delete this;
    }

  private:
    ~TestRadiosityParams() = default;
    IRendParams* m_ip;
    HWND m_page = nullptr;
};

} // namespace

int TestRadiosity::pagesMade = 0;
int TestRadiosity::pagesFreed = 0;

Class_ID TestRadiosity::ClassID()
{
    return TEST_RADIOSITY_CLASS;
}

RefTargetHandle TestRadiosity::Clone(RemapDir& remap)
{
    auto* copy = new TestRadiosity;
    BaseClone(this, copy, remap);
    return copy;
}

BOOL TestRadiosity::ActiveAt(TimeValue)
{
    return !TestAFlag(kOffFlag);
}

RendParamDlg* TestRadiosity::CreateParamDialog(IRendParams* ip)
{
    return ip ? new TestRadiosityParams(ip) : nullptr;
}

Class_ID TestExposure::ClassID()
{
    return TEST_EXPOSURE_CLASS;
}

RefTargetHandle TestExposure::Clone(RemapDir& remap)
{
    auto* copy = new TestExposure;
    BaseClone(this, copy, remap);
    return copy;
}

BOOL TestExposure::ActiveAt(TimeValue)
{
    return !TestAFlag(kOffFlag);
}
