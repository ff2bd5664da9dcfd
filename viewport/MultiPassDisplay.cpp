#include <viewport/MultiPassDisplay.h>

#include <viewport/FrameCache.h>
#include <viewport/NodeViews.h>

#include <scene/LightRefs.h>
#include <scene/Redraw.h>

#include <services/AnimationServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>
#include <services/ViewportRefs.h>
#include <services/ViewportServices.h>

#include <drawsy/GraphicsWindow.h>
#include <orvane/INode.h>
#include <orvane/Object.h>
#include <orvane/builtin/CameraLight.h>
#include <orvane/services/Render.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kMultiPassRedrawKind = kRedrawKindInteractive;
constexpr int kDibHeaderSize = static_cast<int>(sizeof(BITMAPINFOHEADER));
constexpr int kDibBytesPerPixel = 4;

MultiPassSystem s_multiPass;

void RedrawForPass(Viewport* vp, TimeValue t)
{
    if (s_multiPass.redraw)
        s_multiPass.redraw(vp, t);
    else
        SceneRedrawViewport(vp, t, kMultiPassRedrawKind);
}

BOOL PassInterrupted()
{
    return s_multiPass.interrupted ? s_multiPass.interrupted() : CheckForInterrupt();
}

CameraObject* EvaluatedCamera(INode* node, TimeValue t)
{
    Object* object = node->EvalWorldState(t).obj;
    if (!object || object->SuperClassID() != CAMERA_CLASS_ID)
        return nullptr;
    return dynamic_cast<CameraObject*>(object);
}

// The pixel bytes of a packed DIB of `size` bytes, or 0 when its header
// does not describe a 32-bit frame that fits.
size_t FramePixelBytes(const std::vector<BYTE>& frame, int size)
{
    if (size < kDibHeaderSize || static_cast<size_t>(size) > frame.size())
        return 0;
    BITMAPINFOHEADER header;
    std::memcpy(&header, frame.data(), sizeof header);
    const int64_t width = header.biWidth;
    const int64_t height = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight) : header.biHeight;
    if (header.biBitCount != 32 || width <= 0 || height <= 0)
        return 0;
    const int64_t pixels = width * height * kDibBytesPerPixel;
    if (pixels > size - kDibHeaderSize)
        return 0;
    return static_cast<size_t>(pixels);
}

// Copies the window's frame into `frame`, growing it when the window grew
// since the last copy; the frame's size in `size`.  False when the window
// has no frame to give.
bool CopyPassFrame(GraphicsWindow& gw, std::vector<BYTE>& frame, int& size)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        size = static_cast<int>(frame.size());
        if (frame.empty())
            gw.getDIB(nullptr, &size);
        else if (gw.getDIB(reinterpret_cast<BITMAPINFO*>(frame.data()), &size))
            return true;
        if (size <= static_cast<int>(frame.size()))
            return false;
        frame.resize(static_cast<size_t>(size));
    }
    return false;
}

void ShowFrame(Viewport& vp, const std::vector<BYTE>& frame)
{
    HWND window = vp.gw ? vp.gw->getHWnd() : nullptr;
    if (!window)
        return;
    BITMAPINFOHEADER header;
    std::memcpy(&header, frame.data(), sizeof header);
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    HDC dc = GetDC(window);
    SetDIBitsToDevice(dc, 0, 0, header.biWidth, height, 0, 0, 0, height, frame.data() + kDibHeaderSize,
                      reinterpret_cast<const BITMAPINFO*>(frame.data()), DIB_RGB_COLORS);
    ReleaseDC(window, dc);
}

// The passes' frames summed, with the header of the frames summed and how
// many were: the average is over the passes actually in the sum, so a
// pass whose copy failed does not darken the picture.  A frame of another
// size than the ones before (the window was resized between passes)
// starts the sum again from it, as the picture is shown in the window as
// it is now.  32-bit sums keep the average exact for any pass count a
// frame's bytes can reach.
class PassSum {
  public:
    void Add(const std::vector<BYTE>& frame, size_t pixelBytes)
    {
        if (m_sums.size() != pixelBytes) {
            m_sums.assign(pixelBytes, 0);
            m_count = 0;
        }
        std::memcpy(&m_header, frame.data(), sizeof m_header);
        const BYTE* pixels = frame.data() + kDibHeaderSize;
        uint32_t* sum = m_sums.data();
        for (size_t i = 0; i < pixelBytes; ++i)
            sum[i] += pixels[i];
        ++m_count;
    }
    // The packed DIB of the average: header and pixels.
    std::vector<BYTE> Average() const
    {
        std::vector<BYTE> average(kDibHeaderSize + m_sums.size());
        std::memcpy(average.data(), &m_header, sizeof m_header);
        BYTE* pixels = average.data() + kDibHeaderSize;
        for (size_t i = 0; i < m_sums.size(); ++i)
            pixels[i] = static_cast<BYTE>(m_sums[i] / m_count);
        return average;
    }
    bool Empty() const { return m_count == 0; }

  private:
    BITMAPINFOHEADER m_header{};
    std::vector<uint32_t> m_sums;
    uint32_t m_count = 0;
};

} // namespace

MultiPassSystem SetMultiPassSystem(const MultiPassSystem& system)
{
    const MultiPassSystem previous = s_multiPass;
    s_multiPass = system;
    return previous;
}

int DisplayViewportMultiPassEffect(Viewport& vp, int bufferSize, void* buffer)
{
    INode* node = vp.cameraRef ? vp.cameraRef->GetNode() : nullptr;
    if (!node)
        return 0;
    const TimeValue t0 = CmdGetTime();
    CameraObject* camera = EvaluatedCamera(node, t0);
    IMultiPassCameraEffect* effect = camera ? camera->GetIMultiPassCameraEffect() : nullptr;
    if (!effect)
        return 0;
    const int passes = effect->TotalPasses(t0);
    if (CmdIsAnimPlaying())
        CmdStopAnimPlayback();
    const BOOL caching = GetViewportBufferCaching();
    if (caching)
        SetViewportBufferCaching(FALSE);

    const Matrix3 savedTM = vp.worldToView;
    std::vector<BYTE> frame;
    BuildViewportLights(t0);

    PassSum sum;
    bool interrupted = false;
    for (int pass = 0; pass < passes && !interrupted; ++pass) {
        TimeValue t = t0;
        ViewParams* view = effect->Apply(node, camera, pass, t);
        if (t != t0)
            TimeSliderGoToTime(t, 0);
        if (view) {
            vp.projWords[2] = view->fov;
            vp.SetViewportTM(view->affineTM);
        } else {
            SetCameraView(&vp, node);
        }
        vp.ViewChanged();
        InvalidateViewport(vp, 0);
        AddViewportDamageRect(vp, vp.foregroundRect);
        RedrawForPass(&vp, t);

        int size = 0;
        if (!vp.gw || !CopyPassFrame(*vp.gw, frame, size))
            continue;
        const size_t pixelBytes = FramePixelBytes(frame, size);
        if (PassInterrupted())
            interrupted = true;
        else if (pixelBytes)
            sum.Add(frame, pixelBytes);
    }

    if (!interrupted && !sum.Empty() && !PassInterrupted()) {
        const std::vector<BYTE> average = sum.Average();
        if (buffer && bufferSize >= 0 && static_cast<size_t>(bufferSize) >= average.size())
            std::memcpy(buffer, average.data(), average.size());
        ShowFrame(vp, average);
    }

    if (CmdGetTime() != t0)
        CmdSetTime(t0, 1, 0);
    if (caching)
        SetViewportBufferCaching(TRUE);
    vp.SetViewportTM(savedTM);
    vp.ViewChanged();
    InvalidateViewport(vp, 0);
    return 1;
}
