// Cost of a render through the render session: 640 x 480 frames of the test
// renderer rendered by the session into numbered BMP, PNG and TGA files.
// Beside each, the bitmap library's write of the same frames alone (the
// frame buffer written again, frame after frame), so the session's own
// share shows apart.  The baseline, measured in the same run, is the
// session rendering the same frames with no file at all.  Prints
// milliseconds per frame; asserts nothing.
//   render_session_bench [frames]    (default 50)
#include <bench/BenchTiming.h>
#include <bench/BenchFolder.h>
#include <render/RenderSession.h>
#include <render/RenderSettings.h>

#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/TimeUnits.h>
#include <pixmor/BitmapManager.h>
#include <testrenderer/TestRenderer.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kDefaultFrames = 50;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

class OneViewport : public NeutralViewportServices {
  public:
    int GetActiveViewportIndex() override { return 0; }
    int GetNumViewports() override { return 1; }
    Viewport* GetLayoutViewport(int index) override { return index == 0 ? &view : nullptr; }
    BOOL IsSlotHosted(int) override { return FALSE; }
    Viewport view;
};

// Milliseconds per frame of a session over frames 0 to frames-1 into
// `output` (no file when empty); negative on failure.
double SessionPerFrame(Renderer* renderer, const std::string& output, int frames)
{
    RenderSettings settings(kRenderModeProduction);
    settings.m_width = kWidth;
    settings.m_height = kHeight;
    settings.m_timeType = kTimeTypeRange;
    settings.m_rangeStart = 0;
    settings.m_rangeEnd = (frames - 1) * GetTicksPerFrame();
    if (!output.empty()) {
        settings.m_saveFile = 1;
        settings.m_output.SetName(output.c_str());
    } else {
        Modal::QueueAnswer(IDYES); // render an animation that is not saved
    }
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    const int ok = RunRenderSession(nullptr, &settings, renderer, nullptr, RENDTYPE_NORMAL, nullptr, FALSE);
    QueryPerformanceCounter(&end);
    return ok ? Milliseconds(start, end) / frames : -1.0;
}

// Milliseconds per frame of writing the frame buffer alone.
double WritePerFrame(Bitmap& bitmap, const std::string& name, int frames)
{
    BitmapInfo out;
    out.SetName(name.c_str());
    if (!bitmap.OpenOutput(&out))
        return -1.0;
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    bool ok = true;
    for (int i = 0; i < frames && ok; ++i)
        ok = bitmap.Write(&out, i) != FALSE;
    QueryPerformanceCounter(&end);
    bitmap.Close(&out);
    return ok ? Milliseconds(start, end) / frames : -1.0;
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
    const std::string folder = MakeBenchFolder("render-bench");

    std::printf("%d frames of %d x %d through the render session\n", frames, kWidth, kHeight);
    int result = 0;
    const double baseline = SessionPerFrame(renderer, "", frames);
    std::printf("  baseline: session, no file                %8.3f ms/frame\n", baseline);
    const char* formats[][2] = {{"BMP", "shot.bmp"}, {"PNG", "shot.png"}, {"TGA", "shot.tga"}};
    for (const auto& f : formats) {
        const double session = SessionPerFrame(renderer, folder + "\\" + f[1], frames);
        Bitmap* buffer = GetRenderSession().GetFrameBuffer();
        const double write = buffer ? WritePerFrame(*buffer, folder + "\\alone_" + f[1], frames) : -1.0;
        if (session < 0 || write < 0) {
            std::printf("  %s: the render or the write failed\n", f[0]);
            result = 1;
            continue;
        }
        std::printf("  %s: session with files %8.3f ms/frame, of which the write alone %8.3f\n", f[0], session, write);
    }
    renderer->DeleteThis();
    GetRenderSession().FreeFrameBuffer();
    InstallViewportServices(nullptr);
    RemoveBenchFolder(folder);
    return result;
}
