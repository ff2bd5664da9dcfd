/*
 * Renders a frame range through a viewport and writes the images either into an AVI movie or out
 * through the bitmap library. A frame goes through DrawPreviewFrame, which sets the time and
 * draws, and ReadFrame, which makes sure the pixels are in a ViewportImage and adds the number;
 * the movie path then converts it with MovieFrame before AVIStreamWrite. Both writers read one
 * image first, because its size is needed to open the output. The settings and the play-after flag
 * are shared through GetPreviewRun, and the preview command mode is pushed before the frames and
 * popped after them.
 */
#include <render/PreviewMovie.h>

#include <render/PreviewSettings.h>
#include <render/RenderSession.h>
#include <render/intern/MovieSound.h>
#include <render/intern/PreviewDialogIds.h>

#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <scene/SceneWalks.h>

#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/BitmapFileChooser.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <drawsy/GraphicsWindow.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/Log.h>
#include <orvane/TimeUnits.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapManager.h>

#include <vfw.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr DWORD kDibHandler = mmioFOURCC('D', 'I', 'B', ' ');
constexpr DWORD kDefaultHandler = mmioFOURCC('c', 'v', 'i', 'd');
constexpr DWORD kDefaultKeyFrameRate = 7;
constexpr DWORD kDefaultQuality = 6500;
// The standard command mode that holds the viewports still while frames
// are drawn.
constexpr int kPreviewCommandMode = 300;
constexpr int kRedrawEnd = 2;

// Strings of the default module.
constexpr int kRefusedFormatText = 20904;
constexpr int kRefusedFormatCaption = 20903;
constexpr int kFrameWriteFailedText = 21035;
constexpr int kCancelFramesText = 20091;
constexpr int kCancelFramesCaption = 20092;
constexpr int kOutputFileTitle = 20259;
const char kUncompressedFallbackLog[] =
    "The compressor refused the preview's format: the frames are written uncompressed.";

// The dialog manager sends IDCANCEL for the Escape key as well, so Escape lets the preview go on.
constexpr int kDontStop = IDCANCEL;
constexpr DWORD kStopHelpContext = 9190;

// The frame number drawn into each image, and the rectangle it covers.
constexpr int kFrameNumberX = 10;
constexpr int kFrameNumberBaseline = 20;
constexpr BYTE kFrameNumberGrey = 230; // 0.9 of full white
const char kFrameNumberFormat[] = "%4d";

const char* Res(int id)
{
    return getResMgr()->getString(id);
}

HWND Owner()
{
    return GetAppMainWindow();
}

// The image a viewport drew last: a packed DIB, grown only when a later
// frame needs more.
class ViewportImage {
  public:
    // Asks getDIB twice: without a buffer for the size, then for the pixels. A size no larger than
    // a header means there are no pixels. The buffer does not shrink, so it may be larger than the
    // image, whose dimensions come from the header.
    bool Read(Viewport* vp)
    {
        GraphicsWindow* gw = vp ? vp->gw : nullptr;
        if (!gw)
            return false;
        int size = 0;
        gw->getDIB(nullptr, &size);
        if (size <= static_cast<int>(sizeof(BITMAPINFOHEADER)))
            return false;
        if (m_bytes.size() < static_cast<size_t>(size))
            m_bytes.resize(static_cast<size_t>(size));
        return gw->getDIB(reinterpret_cast<BITMAPINFO*>(m_bytes.data()), &size) != 0;
    }
    void Reserve(int size)
    {
        if (size > 0 && m_bytes.size() < static_cast<size_t>(size))
            m_bytes.resize(static_cast<size_t>(size));
    }
    BITMAPINFOHEADER* Header() { return reinterpret_cast<BITMAPINFOHEADER*>(m_bytes.data()); }
    BYTE* Data() { return m_bytes.data(); }
    int Capacity() const { return static_cast<int>(m_bytes.size()); }
    int Width() { return Header()->biWidth; }
    // A negative biHeight marks a top-down image; callers get the row count here and look at the
    // sign for the order.
    int Height() { return Header()->biHeight < 0 ? -Header()->biHeight : Header()->biHeight; }

  private:
    std::vector<BYTE> m_bytes;
};

// The frame number, drawn over the image the way the viewport's own text
// is: light grey at the top left.
void DrawFrameNumber(ViewportImage& image, int frame)
{
    BITMAPINFOHEADER* header = image.Header();
    // Images of another depth pass through without a number, since the copying below assumes four
    // bytes a pixel.
    if (header->biBitCount != 32)
        return;
    const int width = image.Width();
    const int height = image.Height();
    BITMAPINFO info = {};
    info.bmiHeader = *header;
    // A negative height makes the section top-down, so row 0 is the top row and the text position
    // counts from there.
    info.bmiHeader.biHeight = -height;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section) {
        DeleteDC(dc);
        return;
    }
    BYTE* pixels = image.Data() + header->biSize;
    const bool topDown = header->biHeight < 0;
    const size_t row = static_cast<size_t>(width) * 4;
    // In a bottom-up image of 480 rows, section row 0 comes from row 479 of the image. The loop
    // after the text uses the same mapping to put the rows back.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<BYTE*>(bits) + y * row, pixels + (topDown ? y : height - 1 - y) * row, row);
    HGDIOBJ old = SelectObject(dc, section);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(kFrameNumberGrey, kFrameNumberGrey, kFrameNumberGrey));
    SetTextAlign(dc, TA_LEFT | TA_BASELINE);
    char text[16];
    std::snprintf(text, sizeof text, kFrameNumberFormat, frame);
    TextOutA(dc, kFrameNumberX, kFrameNumberBaseline, text, static_cast<int>(std::strlen(text)));
    // GDI may batch drawing calls; the text has to reach the section before its memory is read
    // directly.
    GdiFlush();
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels + (topDown ? y : height - 1 - y) * row, static_cast<BYTE*>(bits) + y * row, row);
    SelectObject(dc, old);
    DeleteObject(section);
    DeleteDC(dc);
}

// Sets and evaluates the time of a preview frame and has the viewport draw
// it, through the camera's multi-pass effect when the settings ask for it
// (which can fill `image` itself).  Answers whether the image is filled.
bool DrawPreviewFrame(Viewport* vp, int frame, ViewportImage* image)
{
    // Frame numbers become ticks here: with 160 ticks a frame, frame 10 is time 1600.
    const TimeValue t = frame * GetTicksPerFrame();
    TimeSliderSetTime(t, TRUE);
    if (Scene* scene = GetScene())
        EvaluateSceneTree(scene, t);
    bool filled = false;
    if (GetPreviewRun().settings.multiPass) {
        // Zero serves as a marker: the buffer counts as filled only if the effect has since
        // written a full header size there. The image must have been read once before, so that
        // there is a header to write to.
        if (image)
            image->Header()->biSize = 0;
        const int ran = image ? DisplayViewportMultiPassEffect(vp, image->Capacity(), image->Data())
                              : DisplayViewportMultiPassEffect(vp, 0, nullptr);
        filled = ran && image && image->Header()->biSize == sizeof(BITMAPINFOHEADER);
        if (!ran)
            RedrawViews(t, kRedrawEnd);
    } else {
        RedrawViews(t, kRedrawEnd);
    }
    return filled;
}

bool ReadFrame(Viewport* vp, int frame, ViewportImage& image, bool filled)
{
    // Pixels already delivered by the multi-pass effect are kept; reading the viewport would
    // overwrite them.
    if (!filled && !image.Read(vp))
        return false;
    if (GetPreviewRun().settings.frameNumbers)
        DrawFrameNumber(image, frame);
    return true;
}

void PushPreviewMode()
{
    if (Interface* ip = GetCOREInterface())
        ip->PushStdCommandMode(kPreviewCommandMode);
}

void PopPreviewMode()
{
    if (Interface* ip = GetCOREInterface())
        ip->PopCommandMode();
}

// The count done starts from 0, while first and last are frame numbers: for frames 10 to 30, a
// count of 5 gives 5 * 100 / 20 = 25. A single frame would divide by zero, so it reports 0. The
// product is formed in 64 bits so that long ranges do not overflow.
int Percent(int done, int first, int last)
{
    return last == first ? 0 : static_cast<int>(static_cast<long long>(done) * 100 / (last - first));
}

// The movie's frames: 24-bit bottom-up rows, the layout every reader of
// uncompressed movies takes.
class MovieFrame {
  public:
    bool From(ViewportImage& image)
    {
        BITMAPINFOHEADER* source = image.Header();
        if (source->biBitCount != 32)
            return false;
        const int width = image.Width();
        const int height = image.Height();
        // Rows are padded to a multiple of four bytes: width 5 gives (15 + 3) & ~3 = 16, and width
        // 640 gives 1920 with no padding.
        const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
        m_format = BITMAPINFOHEADER();
        m_format.biSize = sizeof m_format;
        m_format.biWidth = width;
        m_format.biHeight = height;
        m_format.biPlanes = 1;
        m_format.biBitCount = 24;
        m_format.biCompression = BI_RGB;
        m_format.biSizeImage = static_cast<DWORD>(stride * height);
        if (m_bits.size() < m_format.biSizeImage)
            m_bits.resize(m_format.biSizeImage);
        const BYTE* pixels = image.Data() + source->biSize;
        const bool topDown = source->biHeight < 0;
        for (int y = 0; y < height; ++y) {
            // Source rows hold four bytes a pixel and need no padding. A top-down source is read
            // from its last row up, so the result is bottom-up either way.
            const BYTE* from = pixels + static_cast<size_t>(topDown ? height - 1 - y : y) * width * 4;
            BYTE* to = m_bits.data() + y * stride;
            for (int x = 0; x < width; ++x) {
                to[3 * x] = from[4 * x];
                to[3 * x + 1] = from[4 * x + 1];
                to[3 * x + 2] = from[4 * x + 2];
            }
        }
        return true;
    }
    BITMAPINFOHEADER& Format() { return m_format; }
    void* Bits() { return m_bits.data(); }
    LONG Size() const { return static_cast<LONG>(m_format.biSizeImage); }

  private:
    BITMAPINFOHEADER m_format = {};
    std::vector<BYTE> m_bits;
};

// One movie being written: the file, its video stream and the compressed
// stream over it, released in reverse.
struct PreviewAviFile {
    PAVIFILE file = nullptr;
    PAVISTREAM stream = nullptr;
    PAVISTREAM compressed = nullptr;

    ~PreviewAviFile() { Release(); }
    // Can run more than once, as each handle is cleared: the writer calls it before AVIFileExit
    // and the destructor then finds nothing left.
    void Release()
    {
        if (compressed)
            AVIStreamRelease(compressed);
        compressed = nullptr;
        if (stream)
            AVIStreamRelease(stream);
        stream = nullptr;
        if (file)
            AVIFileRelease(file);
        file = nullptr;
    }
};

// kNoFile ends the write; the other two failures lead to one more try without compression, unless
// that was already the choice.
enum class AviOpen { kOpened, kNoFile, kNoCompressor, kRefusedFormat };

// The defaults are replaced as a set when the configuration names a handler; a rate or quality
// without a handler is ignored.
AVICOMPRESSOPTIONS CompressOptions()
{
    AVICOMPRESSOPTIONS options = {};
    options.fccType = streamtypeVIDEO;
    options.fccHandler = kDefaultHandler;
    options.dwKeyFrameEvery = kDefaultKeyFrameRate;
    options.dwQuality = kDefaultQuality;
    options.dwFlags = AVICOMPRESSF_KEYFRAMES | AVICOMPRESSF_VALID;
    if (LoadPreviewCodecConfig()) {
        PreviewCodecConfig& config = GetPreviewCodecConfig();
        if (config.handler) {
            options.fccHandler = config.handler;
            options.dwQuality = static_cast<DWORD>(config.quality);
            options.dwKeyFrameEvery = static_cast<DWORD>(config.keyFrameRate);
            if (!config.state.empty()) {
                // Points into the shared configuration, not to a copy: that state must not be
                // changed or freed while the options are in use.
                options.lpParms = config.state.data();
                options.cbParms = static_cast<DWORD>(config.state.size());
            }
        }
    }
    return options;
}

// Leaves in movie whatever was opened before a failure, and the caller releases it. The frame must
// already hold an image, whose size and format define the stream.
AviOpen OpenPreviewMovie(const char* path, AVICOMPRESSOPTIONS& options, int fps, int length, MovieFrame& frame,
                         PreviewAviFile& movie)
{
    // An old movie that cannot be removed (read-only, or still open in a
    // player) would be left behind as if it were the new one.
    if (!DeleteFileA(path) && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
        return AviOpen::kNoFile;
    if (AVIFileOpenA(&movie.file, path, OF_CREATE | OF_WRITE, nullptr) != AVIERR_OK) {
        movie.file = nullptr;
        return AviOpen::kNoFile;
    }
    AVISTREAMINFOA info = {};
    info.fccType = streamtypeVIDEO;
    info.fccHandler = options.fccHandler;
    info.dwScale = 1;
    info.dwRate = static_cast<DWORD>(fps);
    info.dwLength = static_cast<DWORD>(length);
    info.dwQuality = options.dwQuality;
    info.dwSuggestedBufferSize = 0;
    SetRect(&info.rcFrame, 0, 0, frame.Format().biWidth, frame.Format().biHeight);
    if (AVIFileCreateStreamA(movie.file, &movie.stream, &info) != AVIERR_OK) {
        movie.stream = nullptr;
        return AviOpen::kNoFile;
    }
    if (AVIMakeCompressedStream(&movie.compressed, movie.stream, &options, nullptr) != AVIERR_OK) {
        movie.compressed = nullptr;
        return AviOpen::kNoCompressor;
    }
    // A 24-bit image has no colour table, so the header alone is the whole format. A failure here
    // is reported apart from a missing compressor.
    if (AVIStreamSetFormat(movie.compressed, 0, &frame.Format(), sizeof(BITMAPINFOHEADER)) != AVIERR_OK)
        return AviOpen::kRefusedFormat;
    return AviOpen::kOpened;
}

// Writes the frames into an open movie.  False when the user stopped.
bool WriteMovieFrames(PAVISTREAM stream, Viewport* vp, int first, int last, int step, DWORD keyFrameRate,
                      ViewportImage& image, MovieFrame& frame)
{
    // With step 3 and frames 0 to 7 it draws 0, 3 and 6; image 0 is written as 0, 1, 2, image 3 as
    // 3, 4, 5, and image 6 as 6, 7. The movie keeps its length and speed while fewer frames are
    // drawn.
    for (int e = first; e <= last; e += step) {
        const bool filled = DrawPreviewFrame(vp, e, &image);
        // A frame that cannot be read or converted also ends the movie, without the stop question.
        if (!ReadFrame(vp, e, image, filled) || !frame.From(image))
            return false;
        bool failed = false;
        for (int i = 0; i < step && e + i <= last && !failed; ++i) {
            // Movie indexes start at 0 whatever the range: frame 12 of a range from 10 is index 2.
            const LONG index = e - first + i;
            const DWORD flags = IsPreviewKeyFrame(index, static_cast<LONG>(keyFrameRate)) ? AVIIF_KEYFRAME : 0;
            failed = AVIStreamWrite(stream, index, 1, frame.Bits(), frame.Size(), flags, nullptr, nullptr) != AVIERR_OK;
            StatusProgressUpdate(static_cast<float>(Percent(index, first, last)), TRUE, nullptr);
        }
        if (failed)
            ModalMessageBoxA(Owner(), Res(kFrameWriteFailedText), GetAppTitleText(), MB_OK | MB_ICONWARNING);
        // A failed write asks the same question as a cancel. When the user goes on, the flag is
        // cleared; otherwise the next frame would ask again.
        if (failed || StatusGetCancelFlag()) {
            if (AskStopPreview(Owner()) == IDOK)
                return false;
            StatusSetCancelFlag(FALSE);
        }
    }
    return true;
}

void ReportRefusedFormat()
{
    ModalMessageBoxA(Owner(), Res(kRefusedFormatText), Res(kRefusedFormatCaption), MB_OK | MB_ICONWARNING);
    GetPreviewRun().playAfter = 0;
}

struct StopDialogState {
    int playAfter;
};

INT_PTR CALLBACK StopPreviewDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        RECT owner = {};
        RECT own = {};
        GetWindowRect(GetParent(dialog) ? GetParent(dialog) : GetDesktopWindow(), &owner);
        GetWindowRect(dialog, &own);
        // Centres the dialog: an owner from 100 to 900 and a dialog 300 wide give (1000 - 300) / 2
        // = 350, leaving 250 on both sides.
        SetWindowPos(dialog, nullptr, (owner.left + owner.right - (own.right - own.left)) / 2,
                     (owner.top + owner.bottom - (own.bottom - own.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        EnableWindow(GetDlgItem(dialog, kStopPreviewAndPlay), GetAutoPlayPreviewPref() ? TRUE : FALSE);
        SetWindowContextHelpId(dialog, kStopHelpContext);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kStopPreviewAndPlay:
            GetPreviewRun().playAfter = 1;
            EndDialog(dialog, IDOK);
            return TRUE;
        case kStopPreviewNoPlay:
            GetPreviewRun().playAfter = 0;
            EndDialog(dialog, IDOK);
            return TRUE;
        case kDontStop:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            break;
        }
        break;
    default:
        break;
    }
    (void)lParam;
    return FALSE;
}

} // namespace

bool IsPreviewKeyFrame(LONG index, LONG keyFrameRate)
{
    // A rate of 7 gives key frames 0, 7, 14 and so on. Testing for 0 or less first also keeps the
    // remainder from dividing by zero.
    return keyFrameRate <= 0 || index % keyFrameRate == 0;
}

INT_PTR AskStopPreview(HWND owner)
{
    return ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kStopPreviewDialog), owner, StopPreviewDlgProc,
                           0);
}

int WritePreviewAvi(const char* path, Viewport* vp, int first, int last, int step, int fps)
{
    if (step < 1)
        step = 1;
    ViewportImage image;
    MovieFrame frame;
    // Comes before anything is opened or deleted, so a viewport that gives no usable image leaves
    // the old movie in place. It also supplies the format for the stream.
    if (!image.Read(vp) || !frame.From(image))
        return 0;
    CloseLastMediaProcess();
    // Needs an AVIFileExit on every way out, after the movie's handles are released; hence the
    // explicit Release calls instead of waiting for the destructor.
    AVIFileInit();
    AVICOMPRESSOPTIONS options = CompressOptions();
    PreviewAviFile movie;
    AviOpen opened = OpenPreviewMovie(path, options, fps, last - first + 1, frame, movie);
    if ((opened == AviOpen::kRefusedFormat || opened == AviOpen::kNoCompressor) && options.fccHandler != kDibHandler) {
        // Some systems list compressors that refuse every format: the movie
        // is written uncompressed rather than not at all.
        AppLogEntry(SYSLOG_WARN, FALSE, Res(kRefusedFormatCaption), kUncompressedFallbackLog);
        // Closes the first attempt's file, since the second attempt starts by deleting it. The
        // compressor's state is dropped as well, as it belongs to the refused handler.
        movie.Release();
        options.fccHandler = kDibHandler;
        options.lpParms = nullptr;
        options.cbParms = 0;
        opened = OpenPreviewMovie(path, options, fps, last - first + 1, frame, movie);
    }
    if (opened == AviOpen::kNoFile) {
        movie.Release();
        AVIFileExit();
        return 0;
    }
    if (opened == AviOpen::kOpened) {
        PushPreviewMode();
        // A movie stopped early keeps its frames but not the sound: the
        // sound would run on past the last frame.
        if (WriteMovieFrames(movie.compressed, vp, first, last, step, options.dwKeyFrameEvery, image, frame))
            AddSceneSoundToMovie(movie.file, first * GetTicksPerFrame(), last * GetTicksPerFrame());
        PopPreviewMode();
    } else {
        ReportRefusedFormat();
    }
    movie.Release();
    AVIFileExit();
    return 1;
}

// What the user can refuse up front is settled before the command mode is pushed; from there on
// the result is true, even for a run stopped early.
bool WritePreviewFrames(HWND owner, Viewport* vp, int first, int last, int step)
{
    if (step < 1)
        step = 1;
    PreviewRun& run = GetPreviewRun();
    const bool toDevice = run.settings.outputType == kPreviewOutputDevice;
    BitmapInfo fileInfo;
    if (toDevice) {
        // The device button left unused: ask for the device now.
        if (!run.device.Device()[0] && !TheManager->SelectDeviceOutput(&run.device, owner))
            return false;
    } else if (!ChooseBitmapOutputFile(owner, fileInfo, Res(kOutputFileTitle))) {
        return false;
    }
    BitmapInfo& output = toDevice ? run.device : fileInfo;
    if (!toDevice) {
        // Frames go out under their numbers, so the name put forward for confirmation is the first
        // frame's, not the one typed in the chooser.
        char firstName[MAX_PATH];
        BMMCreateNumberedFilename(fileInfo.Name(), first, firstName);
        if (!ConfirmOutputFile(firstName))
            return false;
    }
    CloseLastMediaProcess();
    ViewportImage image;
    if (!image.Read(vp))
        return false;
    output.SetWidth(image.Width());
    output.SetHeight(image.Height());
    output.SetFlag(kBitmapFlagAlpha);
    output.SetType(kBitmapTypeRGBA32);
    output.SetFirstFrame(first);
    output.SetLastFrame(last);
    std::unique_ptr<Bitmap, void (*)(Bitmap*)> bitmap(TheManager->Create(&output), [](Bitmap* b) {
        if (b)
            b->DeleteThis();
    });
    if (!bitmap || !bitmap->OpenOutput(&output))
        return false;
    PushPreviewMode();
    bool stopped = false;
    for (int d = first; d <= last && !stopped; d += step) {
        // No buffer is passed, so a multi-pass effect cannot fill the image directly and ReadFrame
        // fetches it from the viewport.
        DrawPreviewFrame(vp, d, nullptr);
        if (!ReadFrame(vp, d, image, false) || !bitmap->FromDib(image.Header()))
            break;
        for (int i = 0; i < step && d + i <= last; ++i) {
            bitmap->WriteAll(d + i);
            StatusProgressUpdate(static_cast<float>(Percent(d + i - first, first, last)), TRUE, nullptr);
        }
        if (StatusGetCancelFlag()) {
            if (ModalMessageBoxA(owner, Res(kCancelFramesText), Res(kCancelFramesCaption),
                                 MB_YESNO | MB_ICONQUESTION) == IDYES)
                stopped = true;
            else
                StatusSetCancelFlag(FALSE);
        }
    }
    // Reached from the normal end, a failed frame and a stop alike, so the output is closed and
    // the mode popped once.
    bitmap->CloseAll(0);
    PopPreviewMode();
    return true;
}
