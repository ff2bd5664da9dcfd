// Renders frames 0-3 of the test renderer through the render session into
// frame.bmp, frame.png and frame.tga (numbered frame0000 ... frame0003) and
// into movie.avi, then frames 0-1 with a render effect raising red and a
// render element into shot.png (shot0000.png, shot_TestElement0000.png
// ...), all in the folder given, for the host-side readback
// (check_rendered_files.py).  Prints "ok" or the first failure.
#include <render/RenderEffects.h>
#include <render/RenderElementMgr.h>
#include <render/RenderSession.h>
#include <render/RenderSettings.h>
#include <render/testing/EnvironmentFakes.h>

#include <scene/Scene.h>

#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/TimeUnits.h>
#include <testrenderer/TestRenderer.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kLastFrame = 3;
constexpr int kEffectLastFrame = 1;
// What the effect adds to each pixel's 16-bit red, clamped at full.
constexpr int kRedStep = 8192;

class RaiseRed : public Effect {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E5710A6, 1); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override { delete this; }
    void Apply(TimeValue, Bitmap* bitmap, float, CheckAbortCallback*) override
    {
        for (int y = 0; y < bitmap->Height(); ++y) {
            for (int x = 0; x < bitmap->Width(); ++x) {
                BMM_Color_64 c{};
                bitmap->GetPixels(x, y, 1, &c);
                c.r = static_cast<WORD>(std::min(65535, c.r + kRedStep));
                bitmap->PutPixels(x, y, 1, &c);
            }
        }
    }
};

// The one viewport the render looks through.
class OneViewport : public NeutralViewportServices {
  public:
    int GetActiveViewportIndex() override { return 0; }
    int GetNumViewports() override { return 1; }
    Viewport* GetLayoutViewport(int index) override { return index == 0 ? &view : nullptr; }
    BOOL IsSlotHosted(int) override { return FALSE; }
    Viewport view;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::puts("usage: render_files_writer FOLDER");
        return 2;
    }
    // Any question would mean a file was there already: fail rather than wait.
    Modal::SetScripted(true);
    OneViewport viewports;
    InstallViewportServices(&viewports);
    Renderer* renderer = TestRendererCreate();
    const std::string folder = argv[1];
    int failures = 0;
    for (const char* name : {"frame.bmp", "frame.png", "frame.tga", "movie.avi"}) {
        RenderSettings settings(kRenderModeProduction);
        settings.m_width = kWidth;
        settings.m_height = kHeight;
        settings.m_timeType = kTimeTypeRange;
        settings.m_rangeStart = 0;
        settings.m_rangeEnd = kLastFrame * GetTicksPerFrame();
        settings.m_saveFile = 1;
        settings.m_output.SetName((folder + "\\" + name).c_str());
        if (!RunRenderSession(nullptr, &settings, renderer, nullptr, RENDTYPE_NORMAL, nullptr, FALSE)) {
            std::printf("rendering %s failed\n", name);
            ++failures;
        }
    }
    // The scene's effect through the renderer, and an element beside the
    // main output.
    Scene scene;
    SetCurrentScene(&scene);
    auto* effects = new RenderEffects();
    scene.ReplaceReference(SCENE_REF_RENDER_EFFECTS, effects);
    effects->AppendEffect(new RaiseRed);
    TestRendererGetControl()->applyEffects = true;
    TestRendererGetControl()->answerElementsInterface = true;
    rendertest::ManagerPtr elements(new RenderElementMgr(kRenderModeProduction));
    elements->SetDisplayElements(FALSE);
    elements->AddRenderElement(new rendertest::FakeElement("TestElement"));
    RenderSettings settings(kRenderModeProduction);
    settings.SetElementManager(elements.get());
    settings.m_width = kWidth;
    settings.m_height = kHeight;
    settings.m_timeType = kTimeTypeRange;
    settings.m_rangeStart = 0;
    settings.m_rangeEnd = kEffectLastFrame * GetTicksPerFrame();
    settings.m_saveFile = 1;
    settings.m_output.SetName((folder + "\\shot.png").c_str());
    if (!RunRenderSession(nullptr, &settings, renderer, nullptr, RENDTYPE_NORMAL, nullptr, FALSE)) {
        std::puts("rendering shot.png with the effect and the element failed");
        ++failures;
    }
    settings.SetElementManager(nullptr);
    elements.reset();
    scene.DeleteReference(SCENE_REF_RENDER_EFFECTS);
    SetCurrentScene(nullptr);

    renderer->DeleteThis();
    GetRenderSession().FreeFrameBuffer();
    InstallViewportServices(nullptr);
    if (failures)
        return 1;
    std::puts("ok");
    return 0;
}
