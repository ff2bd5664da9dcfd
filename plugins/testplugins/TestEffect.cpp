/*
 * A render effect that brightens red in place, one bitmap row at a time, and keeps counters of the
 * calls it receives. CreateParamDialog makes a dialog object that adds its rollup page on
 * construction and removes it in DeleteThis, so the IRendParams it was given must still be valid
 * then.
 */
#include "TestEffect.h"

#include "TestClasses.h"
#include "TestModule.h"

#include <pixmor/Bitmap.h>

#include <algorithm>
#include <vector>

namespace {

class TestEffectParams final : public EffectParamDlg {
  public:
    TestEffectParams(IRendParams* ip, TestEffect* effect) : m_ip(ip), m_effect(effect)
    {
        m_page = ip->AddRollupPage(TestPluginsModule(), MAKEINTRESOURCEA(kTestEffectPage), StaticTestPageProc,
                                   kTestEffectName);
    }
    Class_ID ClassID() override { return TEST_EFFECT_CLASS; }
    void SetThing(ReferenceTarget* effect) override { m_effect = static_cast<TestEffect*>(effect); }
    ReferenceTarget* GetThing() override { return m_effect; }
    void DeleteThis() override
    {
        if (m_page)
            m_ip->DeleteRollupPage(m_page);
        delete this;
    }

  private:
    // Private, so that outside code has to go through DeleteThis, which removes the page first.
    ~TestEffectParams() = default;
    IRendParams* m_ip;
    TestEffect* m_effect;
    HWND m_page = nullptr;
};

} // namespace

Class_ID TestEffect::ClassID()
{
    return TEST_EFFECT_CLASS;
}

RefTargetHandle TestEffect::Clone(RemapDir& remap)
{
    // Only the settings are copied; the counters and lastCheck start afresh.
    auto* copy = new TestEffect;
    copy->redStep = redStep;
    copy->needsZ = needsZ;
    copy->name = name;
    BaseClone(this, copy, remap);
    return copy;
}

int TestEffect::RenderBegin(TimeValue, ULONG)
{
    ++begins;
    return 1;
}

int TestEffect::RenderEnd(TimeValue)
{
    ++ends;
    return 1;
}

DWORD TestEffect::GBufferChannelsRequired(TimeValue)
{
    return needsZ ? static_cast<DWORD>(kGChannelZ) : 0;
}

void TestEffect::Apply(TimeValue, Bitmap* bitmap, float, CheckAbortCallback* check)
{
    ++applies;
    if (bitmap) {
        // The clamp keeps a negative width from becoming a huge unsigned size.
        std::vector<BMM_Color_64> line(static_cast<size_t>(std::max(0, bitmap->Width())));
        for (int y = 0; y < bitmap->Height(); ++y) {
            bitmap->GetPixels(0, y, bitmap->Width(), line.data());
            // The sum is made as an int before clamping: 60000 + 8192 gives 65535, where 16-bit
            // arithmetic would wrap to 2656.
            for (BMM_Color_64& pixel : line)
                pixel.r = static_cast<WORD>(std::min(65535, pixel.r + redStep));
            bitmap->PutPixels(0, y, bitmap->Width(), line.data());
        }
    }
    // Polled after the last row, so an abort is recorded but does not cut this run short.
    lastCheck = check ? check->Check() : FALSE;
}

EffectParamDlg* TestEffect::CreateParamDialog(IRendParams* ip)
{
    return ip ? new TestEffectParams(ip, this) : nullptr;
}
