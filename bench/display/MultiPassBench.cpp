// Cost of one pass of the multi-pass camera display: the frame copied out
// of the graphics window and added into the sums.  Beside it, measured in
// the same run: the frame copy alone.  Prints milliseconds per pass at
// 800 x 600 and 1920 x 1080; asserts nothing.
//   display_multipass_bench [passes]   (default 16)
#include <bench/BenchTiming.h>

#include <viewport/MultiPassDisplay.h>

#include <services/testing/FixedTimeModeServices.h>
#include <services/ViewportRefs.h>
#include <services/neutral/NeutralViewportServices.h>

#include <drawsy/testing/RecordingGW.h>
#include <orvane/builtin/CameraLight.h>
#include <orvane/testing/PipelineNode.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Runs the multi-pass camera display on minimal parts of its own, so the figure leaves scene
// drawing out. main installs the services and callbacks first, then for each size hangs a window
// with a ready-made frame and a camera reference on a viewport. It times that window's getDIB
// alone, then one whole display call divided by the pass count. The camera's effect must report
// the same count that is used as the divisor, or the per-pass figure is wrong.
constexpr int kDefaultPasses = 16;
constexpr int kSizes[][2] = {{800, 600}, {1920, 1080}};

// A window whose frame is a fixed picture of its size.
class SizedFrameGW : public drawsytest::RecordingGW {
  public:
    // The block is a 40-byte header and four bytes a pixel: 800 x 600 gives 1,920,040 bytes. Width
    // is widened to size_t before the product.
    SizedFrameGW(int width, int height)
        : m_frame(sizeof(BITMAPINFOHEADER) + static_cast<size_t>(width) * height * 4, 0x5A)
    {
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = width;
        // A negative height marks the rows as stored top down.
        header.biHeight = -height;
        header.biPlanes = 1;
        header.biBitCount = 32;
        std::memcpy(m_frame.data(), &header, sizeof header);
    }
    int getDIB(BITMAPINFO* bmi, int* size) override
    {
        const int need = static_cast<int>(m_frame.size());
        // A null buffer or too small a size gets the needed byte count and 0 back, with nothing
        // copied. The null test comes first, so *size need not be set then.
        if (!bmi || *size < need) {
            *size = need;
            return 0;
        }
        std::memcpy(bmi, m_frame.data(), m_frame.size());
        *size = need;
        return 1;
    }

  private:
    std::vector<BYTE> m_frame;
};

class BenchEffect : public IMultiPassCameraEffect {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E57B0D2, 0); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    int TotalPasses(TimeValue) override { return passes; }
    int passes = kDefaultPasses;
};

class BenchCamera : public CameraObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E57B0D3, 0); }
    IMultiPassCameraEffect* GetIMultiPassCameraEffect() override { return &effect; }
    BenchEffect effect;
};

class BenchCameraNode : public PipelineNode {
  public:
    explicit BenchCameraNode(Object* camera) : m_state(camera) {}
    const ObjectState& EvalWorldStateAt(TimeValue, BOOL) override { return m_state; }

  private:
    ObjectState m_state;
};

class BenchWorld : public NeutralViewportServices, public FixedTimeModeServices {
  public:
    // Registers itself for both services until destruction, so it must outlive the display calls;
    // main declares it first.
    BenchWorld()
    {
        InstallViewportServices(this);
        InstallModeServices(this);
    }
    ~BenchWorld() override
    {
        InstallModeServices(nullptr);
        InstallViewportServices(nullptr);
    }
    BOOL GetViewportBufferCaching() override { return FALSE; }
    void SetCameraView(Viewport*, INode*) override {}
    BOOL CmdIsAnimPlaying() override { return FALSE; }
};

} // namespace

int main(int argc, char** argv)
{
    // At least 1, since the run time is divided by it; text that is no number becomes 1.
    const int passes = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultPasses;
    BenchWorld world;
    MultiPassSystem system;
    system.redraw = [](Viewport*, TimeValue) {};
    system.interrupted = [] { return FALSE; };
    SetMultiPassSystem(system);
    BenchCamera camera;
    camera.effect.passes = passes;
    BenchCameraNode node(&camera);
    std::printf("multi-pass display, %d passes: ms per pass\n", passes);
    for (const auto& size : kSizes) {
        SizedFrameGW gw(size[0], size[1]);
        Viewport vp;
        vp.gw = &gw;
        vp.cameraRef = new CameraRef(&vp);
        vp.cameraRef->SetNode(&node);
        std::vector<BYTE> frame(sizeof(BITMAPINFOHEADER) + static_cast<size_t>(size[0]) * size[1] * 4);
        const double copy = TimeSteps(passes, [&](int) {
            // Set anew on each step because getDIB writes to it.
            int bytes = static_cast<int>(frame.size());
            gw.getDIB(reinterpret_cast<BITMAPINFO*>(frame.data()), &bytes);
        });
        // One step holds all the passes: 48 ms with 16 passes prints as 3 ms.
        const double run = TimeSteps(1, [&](int) { DisplayViewportMultiPassEffect(vp, 0, nullptr); }) / passes;
        std::printf("  %4d x %4d: frame copy (baseline) %7.3f ms, pass %7.3f ms (%.1f x)\n", size[0], size[1], copy,
                    run, copy > 0.0 ? run / copy : 0.0);
        // The node serves the next size too, so the reference lets go of it before being deleted.
        vp.cameraRef->SetNode(nullptr);
        delete vp.cameraRef;
        vp.cameraRef = nullptr;
        vp.gw = nullptr;
    }
    return 0;
}
