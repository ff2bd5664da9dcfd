// Renders frames 0-3 of the test renderer through the render session into
// frame.bmp, frame.png and frame.tga (numbered frame0000 ... frame0003) and
// into movie.avi, all in the folder given, for the host-side readback
// (check_rendered_files.py).  Prints "ok" or the first failure.
#include <render/RenderSession.h>
#include <render/RenderSettings.h>

#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/TimeUnits.h>
#include <testrenderer/TestRenderer.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kLastFrame = 3;

// The one viewport the render looks through.
class OneViewport : public ViewportServices {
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
    renderer->DeleteThis();
    GetRenderSession().FreeFrameBuffer();
    InstallViewportServices(nullptr);
    if (failures)
        return 1;
    std::puts("ok");
    return 0;
}
