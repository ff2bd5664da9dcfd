// Test helpers for the render environment: an environment that frees
// itself as the scene would, and plug-in doubles that count what the
// environment asks of them.
#pragma once

#include <render/RenderElementMgr.h>
#include <render/RenderEnvironment.h>

#include <holdra/PBBitmap.h>
#include <orvane/Hold.h>
#include <orvane/builtin/Shade.h>
#include <orvane/ids.h>
#include <pixmor/Bitmap.h>

#include <memory>
#include <string>
#include <vector>

namespace rendertest {

// Drops the environment's references (its controllers and plug-ins go with
// them) and deletes it.
struct EnvironmentDeleter {
    void operator()(RenderEnvironment* env) const
    {
        env->DeleteAllRefsFromMe();
        env->DeleteThis();
    }
};
using EnvironmentPtr = std::unique_ptr<RenderEnvironment, EnvironmentDeleter>;

// Keeps the last accepted step (theHold.SetStepSink), so a test can undo
// and redo it.
struct CapturedStep {
    HoldStep* step = nullptr;
    static void Take(HoldStep* step, const char*, void* context)
    {
        CapturedStep* self = static_cast<CapturedStep*>(context);
        delete self->step;
        self->step = step;
    }
};

inline EnvironmentPtr NewEnvironment()
{
    return EnvironmentPtr(new RenderEnvironment());
}

constexpr SClass_ID kAtmosphericSuperClass = 0x1010;

class FakeRenderer : public Renderer {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E5710A2, 1); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override { delete this; }
};

// Scales the colour by its factor along every ray it shades.
class FakeAtmospheric : public Atmospheric {
  public:
    explicit FakeAtmospheric(float factor = 1.0f) : m_factor(factor) {}
    SClass_ID SuperClassID() override { return kAtmosphericSuperClass; }
    Class_ID ClassID() override { return Class_ID(0x7E5710A1, 1); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override { delete this; }
    void Shade(ShadeContext&, const Point3&, const Point3&, Color& color, Color&, BOOL) override
    {
        ++shades;
        color = color * m_factor;
    }
    void Update(TimeValue, Interval&) override { ++updates; }

    int shades = 0;
    int updates = 0;

  private:
    float m_factor;
};

class FakeExposure : public ExposureControl {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E5710A3, 1); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override { delete this; }
};

class FakeRadiosity : public RadiosityEffect {
  public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override { delete this; }
};

class PlainShadeContext : public ShadeContext {};

// Adds its constant to the red of every pixel and counts its runs and the
// render begin and end it is told of; its list of runs is shared, so a test
// sees the order effects ran in.
class AddRedEffect : public Effect {
  public:
    AddRedEffect(int add, std::vector<int>* runs = nullptr, int id = 0) : m_add(add), m_runs(runs), m_id(id) {}
    Class_ID ClassID() override { return Class_ID(0x7E5710A4, 1); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override { delete this; }
    CStr GetName() override { return CStr("Add Red"); }
    DWORD GBufferChannelsRequired(TimeValue) override { return channels; }
    int RenderBegin(TimeValue, ULONG) override
    {
        ++begins;
        return 1;
    }
    int RenderEnd(TimeValue) override
    {
        ++ends;
        return 1;
    }
    void Apply(TimeValue, Bitmap* bitmap, float, CheckAbortCallback* check) override
    {
        if (m_runs)
            m_runs->push_back(m_id);
        if (pollAbort && check)
            check->Check();
        for (int y = 0; bitmap && y < bitmap->Height(); ++y) {
            for (int x = 0; x < bitmap->Width(); ++x) {
                BMM_Color_64 c{};
                bitmap->GetPixels(x, y, 1, &c);
                c.r = static_cast<WORD>(c.r + m_add);
                bitmap->PutPixels(x, y, 1, &c);
            }
        }
    }
    DWORD channels = 0;
    // Asks the abort check once per run, before its pixels.
    bool pollAbort = false;
    int begins = 0;
    int ends = 0;

  private:
    int m_add;
    std::vector<int>* m_runs;
    int m_id;
};

// A render element with a name, the enabled switch, the accumulate knob and
// the output description it owns.
class FakeElement : public IRenderElement {
  public:
    explicit FakeElement(const char* name = "Specular", BOOL accumulates = TRUE) : accumulate(accumulates), m_name(name)
    {
    }
    Class_ID ClassID() override { return Class_ID(0x7E5710A5, 1); }
    void GetClassName(CStr& text) override { text = CStr("Fake Element"); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override { delete this; }
    RefTargetHandle Clone(RemapDir&) override
    {
        auto* copy = new FakeElement(m_name.c_str(), accumulate);
        copy->enabled = enabled;
        if (m_output)
            copy->m_output = m_output->Clone();
        return copy;
    }
    void SetElementName(const char* name) override { m_name = name; }
    const char* ElementName() override { return m_name.c_str(); }
    void SetEnabled(BOOL on) override { enabled = on; }
    BOOL IsEnabled() override { return enabled; }
    void SetFilterEnabled(BOOL on) override { filter = on; }
    BOOL IsFilterEnabled() override { return filter; }
    void SetPBBitmap(PBBitmap* output) override
    {
        if (m_output && m_output != output)
            m_output->DeleteThis();
        m_output = output;
    }
    void GetPBBitmap(PBBitmap*& output) override { output = m_output; }
    BOOL AccumulatesPasses() override { return accumulate; }
    std::string OutputName() const { return m_output ? m_output->bi.Name() : ""; }
    Bitmap* Image() const { return m_output ? m_output->bm : nullptr; }

    BOOL enabled = TRUE;
    BOOL filter = TRUE;
    BOOL accumulate;

  protected:
    ~FakeElement() override
    {
        if (m_output)
            m_output->DeleteThis();
    }

  private:
    std::string m_name;
    PBBitmap* m_output = nullptr;
};

// Managers made by tests: their elements are released with them.
struct ManagerDeleter {
    void operator()(RenderElementMgr* manager) const
    {
        manager->DeleteAllRefsFromMe();
        manager->DeleteThis();
    }
};
using ManagerPtr = std::unique_ptr<RenderElementMgr, ManagerDeleter>;

} // namespace rendertest
