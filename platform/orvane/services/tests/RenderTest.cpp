// Renderer plug-ins and the render session talk by position; the records a
// renderer is given start in the state the session relies on.
#include <orvane/RawTable.h>
#include <orvane/services/DefaultLight.h>
#include <orvane/services/Render.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using orvane::CallRaw;

namespace {

// A virtual member's pointer holds its table offset plus one in the first word. With 8-byte
// entries, entry 4 is stored as 33 and (33 - 1) / 8 gives 4 again.
template <typename Member> int RenderTableIndexOf(Member member)
{
    struct {
        uintptr_t ptr;
        ptrdiff_t adj;
    } raw;
    std::memcpy(&raw, &member, sizeof(raw));
    return static_cast<int>((raw.ptr - 1) / sizeof(void*));
}

struct RenderTargetProbe : ReferenceTarget {
    SClass_ID SuperClassID() override { return 0; }
    // The first virtual past ReferenceTarget's own, so its index is where Renderer's operations
    // begin.
    virtual int FirstAfterTarget() { return 0; }
};

class TestRenderer : public Renderer {
  public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    int Open(INode*, INode*, ViewParams*, RendParams& rp, HWND, DefaultLight*, int numLights) override
    {
        // The light count comes back only if the parameter record is usable through the reference;
        // otherwise -1. A result of 2 thus vouches for both the record and the last argument.
        return rp.Execute(RENDPARAMS_CMD_ELEMENTS) == 0 ? numLights : -1;
    }
    void Close(HWND) override { closed = true; }
    void ResetParams() override { reset = true; }
    BOOL GetDisplayElements() override { return 12; }
    virtual int NextFree() { return 12; }
    void DeleteThis() override { delete this; }
    bool closed = false;
    bool reset = false;
};

TEST(RenderInterfaces, RendererOperationsFollowReferenceTarget)
{
    const int base = RenderTableIndexOf(&RenderTargetProbe::FirstAfterTarget);
    TestRenderer* renderer = new TestRenderer;
    Renderer* r = renderer;
    RendParams params;
    // RendParams& is written as RendParams* in the type list, because the ABI passes a reference
    // as the object's address. Offsets count from 0 here, so base + 0 is Open.
    EXPECT_EQ((CallRaw<int, Renderer, INode*, INode*, ViewParams*, RendParams*, HWND, DefaultLight*, int>(
                  r, base + 0, nullptr, nullptr, nullptr, &params, nullptr, nullptr, 2)),
              2);
    CallRaw<void, Renderer, HWND>(r, base + 2, nullptr);
    EXPECT_TRUE(renderer->closed);
    CallRaw<void, Renderer>(r, base + 5);
    EXPECT_TRUE(renderer->reset);
    EXPECT_EQ((CallRaw<BOOL, Renderer>(r, base + 10)), 12);
    EXPECT_EQ((CallRaw<int, Renderer>(r, base + 11)), 12);
    // TestRenderer does not override SuperClassID, so this answer comes from Renderer itself.
    EXPECT_EQ(r->SuperClassID(), RENDERER_CLASS_ID);
    renderer->DeleteThis();
}

// A caller may fill in just the fields it cares about, so these defaults are part of the contract:
// Execute answers 0 for an unhandled command, and a light starts as an omni light of intensity 1
// with an identity matrix.
TEST(RenderInterfaces, RecordsAndLightsStartNeutral)
{
    RendParams rp;
    EXPECT_EQ(rp.Execute(RENDPARAMS_CMD_ELEMENTS), 0);
    EXPECT_EQ(rp.optionF, 1);
    EXPECT_EQ(rp.optionG, 1);
    EXPECT_EQ(rp.elementMgr, nullptr);
    EXPECT_EQ(rp.width, 0);

    ViewParams vp;
    EXPECT_EQ(vp.projType, PROJ_PERSPECTIVE);
    EXPECT_EQ(vp.farRange, 500.0f);

    // The second element is the one examined, which shows that the defaults apply throughout an
    // array and not just to a single record.
    DefaultLight lights[2];
    EXPECT_EQ(lights[1].ls.type, OMNI_LIGHT);
    EXPECT_EQ(lights[1].ls.intens, 1.0f);
    EXPECT_TRUE(lights[1].tm.IsIdentity());
}

TEST(RenderInterfaces, CallbackOrders)
{
    struct SessionProgress : RendProgressCallback {
        // Finishing is reported as an abort so that the raw call with 3 of 3 has an answer
        // distinct from RENDPROG_CONTINUE.
        int Progress(int done, int total) override { return done < total ? RENDPROG_CONTINUE : RENDPROG_ABORT; }
        // Keeps the last of five integers; with 99 there and zeros before it, a shifted argument
        // list would store 0.
        void SetSceneStats(int, int, int, int, int faces) override { lastFaces = faces; }
        virtual int NextFree() { return 4; }
        int lastFaces = 0;
    } progress;
    RendProgressCallback* p = &progress;
    EXPECT_EQ((CallRaw<int, RendProgressCallback, int, int>(p, 1, 3, 3)), RENDPROG_ABORT);
    CallRaw<void, RendProgressCallback, int, int, int, int, int>(p, 3, 0, 0, 0, 0, 99);
    EXPECT_EQ(progress.lastFaces, 99);
    EXPECT_EQ((CallRaw<int, RendProgressCallback>(p, 4)), 4);

    struct Interactive : InteractiveRenderInterface {
        // For 1 and 2 this gives 0x80000000 | 3 = 0x80000003, a value that fills the full 32 bits.
        ULONG GetNodeHandle(int x, int y) override { return 0x80000000u | static_cast<ULONG>(x + y); }
        BOOL IsRendering() override { return TRUE; }
        virtual int NextFree() { return 19; }
    } interactive;
    InteractiveRenderInterface* i = &interactive;
    EXPECT_EQ((CallRaw<ULONG, InteractiveRenderInterface, int, int>(i, 14, 1, 2)), 0x80000003u)
        << "the whole handle, high bit included";
    EXPECT_EQ((CallRaw<BOOL, InteractiveRenderInterface>(i, 18)), TRUE);
    EXPECT_EQ((CallRaw<int, InteractiveRenderInterface>(i, 19)), 19);
}

} // namespace
