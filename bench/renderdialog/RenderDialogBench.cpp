// Cost of what the render dialog's settings add to a frame: 640 x 480
// frames of the test renderer through the render session with four render
// effects raising red, and frames seen through the test camera with an
// 8-pass multi-pass effect.  The baseline, measured in the same run, is the
// session rendering the same frames plainly.  Then Make Preview's frames at
// 320 x 240, read back from a viewport and written into an uncompressed
// AVI movie and into numbered BMP files.  Prints milliseconds per frame;
// asserts nothing.
//   render_dialog_bench [frames]    (default 20)
#include <bench/BenchFolder.h>
#include <bench/BenchTiming.h>
#include <render/PreviewMovie.h>
#include <render/PreviewSettings.h>
#include <render/RenderEffects.h>
#include <render/RenderSession.h>
#include <render/RenderSettings.h>

#include <plugins/testplugins/TestCamera.h>
#include <scene/Scene.h>
#include <services/neutral/NeutralAnimationServices.h>
#include <services/neutral/NeutralAppShellServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>
#include <services/testing/RecordingStatusServices.h>

#include <drawsy/GraphicsWindow.h>

#include <modal/ModalQuestion.h>
#include <orvane/INode.h>
#include <orvane/TimeUnits.h>
#include <pixmor/Bitmap.h>
#include <testrenderer/TestRenderer.h>

#include <windows.h>

#include <vfw.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kDefaultFrames = 20;
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kEffects = 4;
constexpr int kPasses = 8;
constexpr int kRedStep = 1024;
constexpr int kPreviewWidth = 320;
constexpr int kPreviewHeight = 240;
constexpr int kPreviewFps = 30;

class OneViewport : public NeutralViewportServices {
  public:
    int GetActiveViewportIndex() override { return 0; }
    int GetNumViewports() override { return 1; }
    Viewport* GetLayoutViewport(int index) override { return index == 0 ? &view : nullptr; }
    BOOL IsSlotHosted(int) override { return FALSE; }
    Viewport view;
};

// An effect of the kind the render effects list runs: a pass over every
// pixel, raising red.
class RaiseRedEffect : public Effect {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E5710B1, 1); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override { delete this; }
    void Apply(TimeValue, Bitmap* bitmap, float, CheckAbortCallback*) override
    {
        std::unique_ptr<BMM_Color_64[]> line(new BMM_Color_64[static_cast<size_t>(bitmap->Width())]);
        for (int y = 0; y < bitmap->Height(); ++y) {
            bitmap->GetPixels(0, y, bitmap->Width(), line.get());
            for (int x = 0; x < bitmap->Width(); ++x)
                line[static_cast<size_t>(x)].r = static_cast<WORD>(std::min(65535, line[x].r + kRedStep));
            bitmap->PutPixels(0, y, bitmap->Width(), line.get());
        }
    }
};

class CameraNode : public INode {
  public:
    explicit CameraNode(Object* camera) : m_state(camera) {}
    const ObjectState& EvalWorldStateAt(TimeValue, BOOL) override { return m_state; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

  private:
    ObjectState m_state;
};

// Milliseconds per frame of a session over frames 0 to frames-1, saved
// nowhere; negative on failure.
double SessionPerFrame(Renderer* renderer, int frames)
{
    RenderSettings settings(kRenderModeProduction);
    settings.m_width = kWidth;
    settings.m_height = kHeight;
    settings.m_timeType = kTimeTypeRange;
    settings.m_rangeStart = 0;
    settings.m_rangeEnd = (frames - 1) * GetTicksPerFrame();
    Modal::QueueAnswer(IDYES); // render an animation that is not saved
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    const int ok = RunRenderSession(nullptr, &settings, renderer, nullptr, RENDTYPE_NORMAL, nullptr, FALSE);
    QueryPerformanceCounter(&end);
    return ok ? Milliseconds(start, end) / frames : -1.0;
}

// What the preview writers ask of the shell: where they are, and a log.
class PreviewShell : public NeutralAppShellServices {
  public:
    const char* GetAppDir(int) override { return dir.c_str(); }
    void AppLogEntry(DWORD, BOOL, const char*, const char*) override {}
    const char* GetAppTitleText() override { return "lumo"; }
    int GetAutoPlayPreviewPref() override { return 0; }
    std::string dir;
};

// Each frame the preview sets the time of paints the viewport's image in a
// grey of its own, as a viewport drawing the scene would change it.
class FramePainter : public NeutralAnimationServices {
  public:
    void TimeSliderSetTime(TimeValue t, BOOL) override
    {
        int size = 0;
        gw->getBufferSize(kGWColorBuffer, &size);
        pixels.assign(static_cast<size_t>(size), static_cast<BYTE>(t / GetTicksPerFrame()));
        gw->setBuffer(kGWColorBuffer, size, pixels.data(), nullptr, 0);
    }
    GraphicsWindow* gw = nullptr;
    std::vector<BYTE> pixels;
};

// Milliseconds per preview frame of frames 0 to frames-1 into an
// uncompressed movie (`movie`) or numbered BMP files; negative on failure.
double PreviewPerFrame(Viewport* view, int frames, const std::string& folder, bool movie)
{
    LARGE_INTEGER start, end;
    bool ok = false;
    if (movie) {
        const std::string path = folder + "\\preview.avi";
        QueryPerformanceCounter(&start);
        ok = WritePreviewAvi(path.c_str(), view, 0, frames - 1, 1, kPreviewFps) == 1;
        QueryPerformanceCounter(&end);
    } else {
        GetPreviewRun().settings.outputType = kPreviewOutputFile;
        const std::string path = folder + "\\preview.bmp";
        Modal::QueueAnswer(ModalAnswer{TRUE, std::wstring(path.begin(), path.end()), nullptr});
        QueryPerformanceCounter(&start);
        ok = WritePreviewFrames(nullptr, view, 0, frames - 1, 1);
        QueryPerformanceCounter(&end);
    }
    return ok ? Milliseconds(start, end) / frames : -1.0;
}

// The preview frames' costs, printed beside the session's baseline.
bool RunPreviewFrames(int frames)
{
    const std::string folder = MakeBenchFolder("lumo-render-dialog-bench");
    PreviewShell shell;
    shell.dir = folder;
    InstallAppShellServices(&shell);
    RecordingStatusServices status;
    FramePainter painter;
    InstallAnimationServices(&painter);
    Viewport view;
    GWinSetup setup;
    setup.type = kGWDriverNull;
    setup.w = kPreviewWidth;
    setup.h = kPreviewHeight;
    view.SetViewportGraphicsWindow(createGW(nullptr, setup));
    painter.gw = view.gw;
    PreviewCodecConfig& config = GetPreviewCodecConfig();
    config = PreviewCodecConfig();
    config.loaded = true;
    config.chosen = true;
    config.streamType = streamtypeVIDEO;
    config.handler = mmioFOURCC('D', 'I', 'B', ' ');

    const double movie = PreviewPerFrame(&view, frames, folder, true);
    std::printf("  preview %d x %d into an AVI movie          %8.3f ms/frame\n", kPreviewWidth, kPreviewHeight, movie);
    const double files = PreviewPerFrame(&view, frames, folder, false);
    std::printf("  preview %d x %d into BMP files            %8.3f ms/frame\n", kPreviewWidth, kPreviewHeight, files);

    FreePreviewCodecConfig();
    InstallAnimationServices(nullptr);
    InstallAppShellServices(nullptr);
    RemoveBenchFolder(folder);
    return movie >= 0 && files >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    int frames = argc > 1 ? std::atoi(argv[1]) : kDefaultFrames;
    if (frames < 1)
        frames = kDefaultFrames;
    Modal::SetScripted(true);
    OneViewport viewports;
    InstallViewportServices(&viewports);
    Renderer* renderer = TestRendererCreate();
    Scene scene;
    SetCurrentScene(&scene);
    auto* effects = new RenderEffects();
    scene.ReplaceReference(SCENE_REF_RENDER_EFFECTS, effects);

    std::printf("%d frames of %d x %d through the render session\n", frames, kWidth, kHeight);
    int result = 0;
    const double baseline = SessionPerFrame(renderer, frames);
    std::printf("  baseline: one plain pass                   %8.3f ms/frame\n", baseline);

    for (int i = 0; i < kEffects; ++i)
        effects->AppendEffect(new RaiseRedEffect);
    TestRendererGetControl()->applyEffects = true;
    const double withEffects = SessionPerFrame(renderer, frames);
    std::printf("  %d render effects on each frame            %8.3f ms/frame\n", kEffects, withEffects);
    TestRendererGetControl()->applyEffects = false;
    effects->ResetEffects();

    TestCamera camera;
    camera.multiPass = std::make_unique<TestMultiPassEffect>();
    camera.multiPass->passes = kPasses;
    CameraNode node(&camera);
    viewports.view.viewNode = &node;
    const double multiPass = SessionPerFrame(renderer, frames);
    std::printf("  %d-pass multi-pass camera                   %8.3f ms/frame\n", kPasses, multiPass);
    viewports.view.viewNode = nullptr;
    if (baseline < 0 || withEffects < 0 || multiPass < 0) {
        std::puts("  a render failed");
        result = 1;
    }
    if (!RunPreviewFrames(frames)) {
        std::puts("  a preview failed");
        result = 1;
    }

    scene.DeleteReference(SCENE_REF_RENDER_EFFECTS);
    SetCurrentScene(nullptr);
    renderer->DeleteThis();
    GetRenderSession().FreeFrameBuffer();
    InstallViewportServices(nullptr);
    return result;
}
