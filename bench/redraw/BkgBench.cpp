/*
 * Times the viewport background image in two stages, using gradient BMP files written to a
 * temporary folder. The first stage loads one large frame through the bitmap manager alone, then
 * through a stand-alone viewport made to reload it at every step. The second builds a scene with
 * the real panel and times one and the same forced redraw pass before and after each viewport is
 * given its own image. The order matters: the plain pass has to run while no viewport shows a
 * background, and the folder can be removed only once its files are deleted.
 */
#include "BkgBench.h"

#include <bench/BenchPanel.h>
#include <bench/BenchTiming.h>
#include <scene/Redraw.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/Viewport.h>
#include <services/ViewportBackground.h>
#include <services/testing/OrthoViewport.h>
#include <viewport/BkgImage.h>
#include <viewport/ViewportSubsystem.h>

#include <drawsy/testing/RecordingGW.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapInfo.h>
#include <pixmor/BitmapManager.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kFrameWidth = 1920;
constexpr int kFrameHeight = 1080;
constexpr int kBkgFrameSteps = 5;
constexpr int kBkgPanelWidth = 1280;
constexpr int kBkgPanelHeight = 960;
constexpr int kBkgPassSteps = 10;

// A 24-bit BMP of a colour gradient; false when it could not be written.
bool WriteFrame(const std::string& path, int width, int height)
{
    // BMP rows are padded to a multiple of four bytes: 1920 pixels take 5760 bytes and need no
    // padding, while 637 pixels take 1911 and are rounded up to 1912.
    const int stride = (width * 3 + 3) & ~3;
    // Both headers and all rows go into one zero-filled buffer, so the padding bytes are zero and
    // a single write stores the file.
    std::vector<BYTE> bytes(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + static_cast<size_t>(stride) * height);
    // The info header follows the 14-byte file header unaligned: both are
    // copied in whole.
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    file.bfType = 0x4D42;
    file.bfSize = static_cast<DWORD>(bytes.size());
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    info.biSize = sizeof(BITMAPINFOHEADER);
    info.biWidth = width;
    // A positive height means the rows are stored bottom-up, so y = 0 below is the lowest line of
    // the picture.
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    memcpy(bytes.data(), &file, sizeof file);
    memcpy(bytes.data() + sizeof file, &info, sizeof info);
    BYTE* rows = bytes.data() + file.bfOffBits;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            BYTE* p = rows + static_cast<size_t>(y) * stride + x * 3;
            // The channels are stored as blue, green, red. The casts keep the low byte, so the
            // gradient repeats every 256 pixels: x = 300 gives 44.
            p[0] = static_cast<BYTE>(x);
            p[1] = static_cast<BYTE>(y);
            p[2] = static_cast<BYTE>(x + y);
        }
    }
    HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(out);
    // A write that stores fewer bytes than asked, as on a full disk, counts as a failure too.
    return ok && written == bytes.size();
}

void TimeFrameLoad(const std::string& path)
{
    // The bitmap is released inside the timed step, so the baseline includes freeing it and no
    // step keeps a frame in memory for the next.
    const double read = TimeSteps(kBkgFrameSteps, [&](int) {
        BitmapInfo info;
        info.SetName(path.c_str());
        if (Bitmap* bitmap = TheManager->Load(&info))
            bitmap->DeleteThis();
    });
    drawsytest::RecordingGW gw;
    Viewport vp;
    SetTopOrthoView(vp, kFrameWidth, kFrameHeight);
    vp.gw = &gw;
    SetBkgFileName(vp, path.c_str());
    SetBkgDisplay(vp, TRUE);
    const double update = TimeSteps(kBkgFrameSteps, [&](int) {
        // The flag is raised again before each update so that every step covers the file read, not
        // just the first one.
        vp.background->reload = 1;
        UpdateBkgImage(vp, 0);
    });
    // The window is a local of this function, so the viewport's pointer to it is cleared before
    // the viewport is destroyed.
    vp.gw = nullptr;
    std::printf("background frame %d x %d (ms per frame)\n", kFrameWidth, kFrameHeight);
    std::printf("  baseline: the file read alone:                 %8.3f\n", read);
    std::printf("  read, resized, gamma-packed and handed over:   %8.3f  (%.2f x the read)\n", update,
                read > 0.0 ? update / read : 0.0);
}

void TimePanelPasses(const std::string& folder)
{
    BatchModeShellServices shell;
    Scene scene;
    scene.rootNode = new RootNode;
    SetCurrentScene(&scene);
    InstallViewportSubsystem();
    HWND parent = nullptr;
    ViewPanel* panel = MakeBenchViewPanel(shell, "BkgBenchParent", kBkgPanelWidth, kBkgPanelHeight, parent);
    if (!panel) {
        std::printf("background pass: no viewport panel\n");
        return;
    }
    // Both timings use this one lambda, so they differ only in the backgrounds. Every slot is
    // invalidated within the step, because the pass before it has already brought the panel up to
    // date.
    auto pass = [panel](int) {
        for (int i = 0; i < kViewportSlotCount; ++i)
            InvalidateViewport(panel->GetViewport(i), 0);
        RedrawSceneViews(0, kRedrawKindForced);
    };
    const double plain = TimeSteps(kBkgPassSteps, pass);
    for (int i = 0; i < kViewportSlotCount; ++i) {
        Viewport& vp = *panel->GetViewport(i);
        const std::string path = folder + "bkg" + std::to_string(i) + ".bmp";
        // Each image gets the size of its own viewport. If the file cannot be written, that
        // viewport stays without a background and the pass is timed all the same.
        if (WriteFrame(path, vp.width, vp.height)) {
            SetBkgFileName(vp, path.c_str());
            SetBkgDisplay(vp, TRUE);
        }
    }
    const double shown = TimeSteps(kBkgPassSteps, pass);
    std::printf("background pass: RedrawViews over the real panel, four headless viewports (ms per pass)\n");
    std::printf("  baseline: no background:                       %8.3f\n", plain);
    std::printf("  a background image in each viewport:           %8.3f  (%.2f x the baseline)\n", shown,
                plain > 0.0 ? shown / plain : 0.0);
    for (int i = 0; i < kViewportSlotCount; ++i)
        DeleteFileA((folder + "bkg" + std::to_string(i) + ".bmp").c_str());
    // The panel is destroyed before the window that parents it. The current scene is reset because
    // it points to a local that ends with this function.
    panel->DestroyViewPanel();
    DestroyWindow(parent);
    InstallViewportServices(nullptr);
    SetCurrentScene(nullptr);
}

} // namespace

void RunBkgBench()
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // The process id keeps runs at the same time in separate folders. The path ends in a
    // backslash, so file names are appended to it directly.
    const std::string folder = std::string(temp) + "lumo_bkg_bench_" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string frame = folder + "frame.bmp";
    if (WriteFrame(frame, kFrameWidth, kFrameHeight))
        TimeFrameLoad(frame);
    else
        std::printf("background frame: could not write %s\n", frame.c_str());
    // Deleted even after a failed write, which may leave a partial file; RemoveDirectoryA below
    // removes only an empty folder.
    DeleteFileA(frame.c_str());
    TimePanelPasses(folder);
    RemoveDirectoryA(folder.c_str());
}
