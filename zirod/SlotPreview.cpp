/*
 * Asks for a preview's range, rate and size, then renders the active slot at each chosen frame
 * into an AVI file. ZirodMakeSlotPreview runs the dialog and, on OK, starts ZirodSlotPreviewJob,
 * which reads the same settings object the dialog filled. WriteSlotPreviewAvi then moves the time
 * slider, renders a 24-bit picture, widens it to 32 bits and hands it to a ZirodPreviewMovie.
 * ZirodSetPreviewBaseSize has to be called first: while the base size is zero, no movie is
 * written.
 */
#include <zirod/SlotPreview.h>

#include <zirod/MtlEditor.h>
#include <zirod/RenderMap.h>
#include <zirod/SlotRender.h>

#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/Log.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>

#include <vfw.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kPreviewModule = 1;
constexpr int kPreviewDialog = 268;
constexpr int kActiveSegmentRadio = 1169;
constexpr int kCustomRangeRadio = 1170;
constexpr int kFromEdit = 1171;
constexpr int kFromSpin = 1172;
constexpr int kToSpin = 1173;
constexpr int kToEdit = 1174;
constexpr int kNthSpin = 1175;
constexpr int kNthEdit = 1176;
constexpr int kPercentEdit = 1177;
constexpr int kFpsSpin = 1178;
constexpr int kFpsEdit = 1179;
constexpr int kPercentSpin = 1181;
constexpr int kWidthText = 1012;
constexpr int kHeightText = 1013;
constexpr DWORD kPreviewHelpContext = 9140;
constexpr int kMaxNth = 100;
constexpr int kMaxFps = 120;
constexpr int kMinPercent = 100;
constexpr int kMaxPercent = 400;

// Strings of the default module.
constexpr int kJobTitle = 20608;
constexpr int kStopText = 20091;
constexpr int kStopCaption = 20092;
constexpr int kRefusedFormatText = 20904;
constexpr int kRefusedFormatCaption = 20903;
const char kUncompressedLog[] = "The compressor refused the material preview's format: its frames are written "
                                "uncompressed.";

constexpr int kMaterialPreviewMode = 1;
constexpr int kViewPreviewCommand = 105706;
// The standard command mode that holds the viewports still meanwhile.
constexpr int kPreviewCommandMode = 300;
constexpr DWORD kCompressedHandler = mmioFOURCC('c', 'v', 'i', 'd');
constexpr DWORD kUncompressedHandler = mmioFOURCC('D', 'I', 'B', ' ');
constexpr DWORD kKeyFrameEvery = 7;
// On the video library's scale of 0 to 10000, so 65 percent.
constexpr DWORD kCompressQuality = 6500;
// The size of a BITMAPINFOHEADER; in the 32-bit pictures made here the pixels follow it directly.
constexpr int kDibHeaderSize = 40;

// The preview's size at 100 percent, zero until ZirodSetPreviewBaseSize is called.
int s_baseWidth = 0;
int s_baseHeight = 0;

// The previews folder is not made at start-up: the first preview makes it.
void MakeFolderOf(const char* path)
{
    std::string folder = path;
    const size_t slash = folder.find_last_of("\\/");
    // Without a slash, or with the only one at the very start, there is no folder to make.
    if (slash == std::string::npos || slash == 0)
        return;
    // Only the last folder of the path is made, so "C:\a\b.avi" makes "C:\a". If it exists already
    // the call fails, which does no harm, and the result is ignored.
    folder.resize(slash);
    CreateDirectoryA(folder.c_str(), nullptr);
}

const char* PreviewText(int id)
{
    return getResMgr()->getString(id);
}

// The result counts frames, not ticks, although it is an Interval. At 160 ticks a frame, 0 to
// 16000 becomes 0 to 100, which is also the range used when there is no core interface.
Interval AnimFrames()
{
    const int ticks = GetTicksPerFrame();
    Interval range = GetCOREInterface() ? GetCOREInterface()->GetAnimRange() : Interval(0, 100 * ticks);
    return Interval(range.Start() / ticks, range.End() / ticks);
}

void ShowPreviewSize(HWND dialog, int percent)
{
    int width = 0;
    int height = 0;
    ZirodPreviewSize(percent, &width, &height);
    SetDlgItemInt(dialog, kWidthText, static_cast<UINT>(width), FALSE);
    SetDlgItemInt(dialog, kHeightText, static_cast<UINT>(height), FALSE);
}

// An unset custom range is the animation range; a set one is kept inside it.
void FitRange(int& from, int& to, const Interval& frames)
{
    // Equal ends stand for "unset", so a range of a single frame cannot be kept.
    if (from == to) {
        from = frames.Start();
        to = frames.End();
        return;
    }
    // In an animation of 0 to 100, a range of 20 to 200 becomes 20 to 100.
    from = std::max(from, static_cast<int>(frames.Start()));
    to = std::min(to, static_cast<int>(frames.End()));
}

void InitPreviewDialog(HWND dialog)
{
    ZirodPreviewSettings& s = ZirodGetPreviewSettings();
    CenterWindow(dialog, GetWindow(dialog, GW_OWNER));
    SetWindowContextHelpId(dialog, kPreviewHelpContext);
    CheckRadioButton(dialog, kActiveSegmentRadio, kCustomRangeRadio,
                     s.rangeChoice ? kCustomRangeRadio : kActiveSegmentRadio);
    const Interval frames = AnimFrames();
    FitRange(s.fromFrame, s.toFrame, frames);
    // The shown pair is what the range spinners start with; `fromFrame` and `toFrame` are what the
    // job renders.
    FitRange(s.shownFrom, s.shownTo, frames);
    // Zero means no rate was set yet, so the scene's frame rate is taken.
    if (s.fps == 0)
        s.fps = GetFrameRate();
    const int start = frames.Start();
    const int end = frames.End();
    // "From" stops one frame before the end and "to" starts one after the start, so that each
    // leaves room for the other: 0 to 100 gives 0 to 99 and 1 to 100. The max and min keep the
    // limits in order when the animation has a single frame.
    const struct {
        int spin, edit, min, max, value;
    } spinners[] = {
        {kFromSpin, kFromEdit, start, std::max(start, end - 1), s.shownFrom},
        {kToSpin, kToEdit, std::min(start + 1, end), end, s.shownTo},
        {kNthSpin, kNthEdit, 1, kMaxNth, s.everyNth},
        {kFpsSpin, kFpsEdit, 1, kMaxFps, s.fps},
        {kPercentSpin, kPercentEdit, kMinPercent, kMaxPercent, s.percent},
    };
    for (const auto& spinner : spinners) {
        // SetupIntSpinner hands out a control that has to be released, or nothing at all.
        if (ISpinnerControl* control =
                SetupIntSpinner(dialog, spinner.spin, spinner.edit, spinner.min, spinner.max, spinner.value))
            ReleaseISpinner(control);
    }
    ShowPreviewSize(dialog, s.percent);
}

void OnPreviewSpinner(HWND dialog, int id)
{
    ZirodPreviewSettings& s = ZirodGetPreviewSettings();
    if (id == kFromSpin || id == kToSpin) {
        // Touching either end of the range means the user wants the custom range, so its radio
        // button is chosen for them.
        s.rangeChoice = 1;
        CheckRadioButton(dialog, kActiveSegmentRadio, kCustomRangeRadio, kCustomRangeRadio);
        const int from = ZirodGetSpinnerInt(dialog, kFromSpin);
        const int to = ZirodGetSpinnerInt(dialog, kToSpin);
        // The end being moved wins and pushes the other one: moving "from" to 30 while "to" is 30
        // sets "to" to 31.
        if (from >= to) {
            if (id == kFromSpin)
                ZirodSetSpinnerInt(dialog, kToSpin, from + 1);
            else
                ZirodSetSpinnerInt(dialog, kFromSpin, to - 1);
        }
    } else if (id == kPercentSpin) {
        // Stored at once, not on OK, so the size text can follow the spinner; cancelling the
        // dialog does not put the old value back.
        s.percent = ZirodGetSpinnerInt(dialog, kPercentSpin);
        ShowPreviewSize(dialog, s.percent);
    }
}

void OnPreviewCommand(HWND dialog, int id)
{
    ZirodPreviewSettings& s = ZirodGetPreviewSettings();
    switch (id) {
    case kActiveSegmentRadio:
    case kCustomRangeRadio:
        s.rangeChoice = id == kCustomRangeRadio ? 1 : 0;
        break;
    case IDOK:
        // The custom range is also kept in the shown pair. The active segment leaves that pair
        // alone, so the user's own numbers are there when the dialog opens again.
        if (s.rangeChoice) {
            s.fromFrame = s.shownFrom = ZirodGetSpinnerInt(dialog, kFromSpin);
            s.toFrame = s.shownTo = ZirodGetSpinnerInt(dialog, kToSpin);
        } else {
            const Interval frames = AnimFrames();
            s.fromFrame = frames.Start();
            s.toFrame = frames.End();
        }
        s.everyNth = ZirodGetSpinnerInt(dialog, kNthSpin);
        s.fps = ZirodGetSpinnerInt(dialog, kFpsSpin);
        s.percent = ZirodGetSpinnerInt(dialog, kPercentSpin);
        EndDialog(dialog, IDOK);
        break;
    case IDCANCEL:
        EndDialog(dialog, 0);
        break;
    default:
        break;
    }
}

// The movie through the system's video library: a file, its video stream
// and the compressed stream over it, released in reverse.
class SystemPreviewMovie final : public ZirodPreviewMovie {
  public:
    // The video library is started and ended with the object, so no stream or file may outlive it;
    // the destructor therefore closes them before AVIFileExit.
    SystemPreviewMovie() { AVIFileInit(); }
    ~SystemPreviewMovie() override
    {
        Close();
        AVIFileExit();
    }
    Opened Open(const char* path, int fps, const BITMAPINFOHEADER& format, DWORD handler) override
    {
        // OpenPreviewMovie may call this a second time with another handler, so what the first try
        // left open is released before the file is deleted and made anew.
        Close();
        DeleteFileA(path);
        if (AVIFileOpenA(&m_file, path, OF_CREATE | OF_WRITE, nullptr) != AVIERR_OK) {
            // Each handle is set to null when its call fails, so that Close does not release
            // something that was never opened.
            m_file = nullptr;
            return Opened::kNoFile;
        }
        AVISTREAMINFOA info = {};
        info.fccType = streamtypeVIDEO;
        // Rate divided by scale gives frames per second, so a scale of 1 lets `fps` be used as it
        // is.
        info.dwScale = 1;
        info.dwRate = static_cast<DWORD>(fps);
        SetRect(&info.rcFrame, 0, 0, format.biWidth, format.biHeight);
        if (AVIFileCreateStreamA(m_file, &m_stream, &info) != AVIERR_OK) {
            m_stream = nullptr;
            return Opened::kNoFile;
        }
        AVICOMPRESSOPTIONS options = {};
        options.fccType = streamtypeVIDEO;
        options.fccHandler = handler;
        options.dwKeyFrameEvery = kKeyFrameEvery;
        options.dwQuality = kCompressQuality;
        options.dwFlags = AVICOMPRESSF_VALID;
        if (AVIMakeCompressedStream(&m_compressed, m_stream, &options, nullptr) != AVIERR_OK) {
            m_compressed = nullptr;
            return Opened::kNoCompressor;
        }
        // The library takes a pointer to non-const data, hence the copy. Dib32FromBgr24 leaves
        // `biClrUsed` at 0, which makes the format 40 bytes long.
        BITMAPINFOHEADER header = format;
        if (AVIStreamSetFormat(m_compressed, 0, &header, kDibHeaderSize + 4 * static_cast<LONG>(format.biClrUsed)) !=
            AVIERR_OK)
            return Opened::kRefusedFormat;
        return Opened::kOpened;
    }
    // Returns false when no compressed stream is open. `index` counts frames from the movie's
    // start, not from the animation's.
    bool WriteFrame(LONG index, const void* bits, LONG size) override
    {
        return m_compressed && AVIStreamWrite(m_compressed, index, 1, const_cast<void*>(bits), size, AVIIF_KEYFRAME,
                                              nullptr, nullptr) == AVIERR_OK;
    }
    // The compressed stream lies over the plain one, and that one belongs to the file, so they are
    // released in this order. Cleared pointers make a second call harmless.
    void Close() override
    {
        if (m_compressed)
            AVIStreamRelease(m_compressed);
        m_compressed = nullptr;
        if (m_stream)
            AVIStreamRelease(m_stream);
        m_stream = nullptr;
        if (m_file)
            AVIFileRelease(m_file);
        m_file = nullptr;
    }

  private:
    PAVIFILE m_file = nullptr;
    PAVISTREAM m_stream = nullptr;
    PAVISTREAM m_compressed = nullptr;
};

// When set, this movie is used in place of the system's; it is not owned here.
ZirodPreviewMovie* s_movieDouble = nullptr;

// The movie opened with the compressor, else uncompressed (logged); the
// user hears once when neither takes the format.
bool OpenPreviewMovie(ZirodPreviewMovie& movie, const char* path, int fps, const BITMAPINFOHEADER& format, HWND owner)
{
    using Opened = ZirodPreviewMovie::Opened;
    Opened opened = movie.Open(path, fps, format, kCompressedHandler);
    // Only trouble with the compressor or the format is worth a second try; a file that cannot be
    // created would fail again.
    if (opened == Opened::kNoCompressor || opened == Opened::kRefusedFormat) {
        AppLogEntry(SYSLOG_WARN, FALSE, PreviewText(kRefusedFormatCaption), kUncompressedLog);
        opened = movie.Open(path, fps, format, kUncompressedHandler);
    }
    if (opened == Opened::kOpened)
        return true;
    // No message for a file that could not be made, as the text speaks of the refused format.
    if (opened != Opened::kNoFile)
        ModalMessageBoxA(owner, PreviewText(kRefusedFormatText), PreviewText(kRefusedFormatCaption),
                         MB_OK | MB_ICONWARNING);
    // Open can fail halfway with the file and a stream already open, so they are released here.
    movie.Close();
    return false;
}

// `done` is counted from `first`: 25 frames into a range of 10 to 60 gives 50. A range of one
// frame gives 0 instead of dividing by zero, and the wide type keeps the product from overflowing.
int PreviewPercent(int done, int first, int last)
{
    return last == first ? 0 : static_cast<int>(static_cast<long long>(done) * 100 / (last - first));
}

// The active slot's shown material at the time, into a 24-bit picture.
int RenderActiveSlotImage(MtlEditor* editor, TimeValue t, BYTE* buffer, int width, int height)
{
    const int active = editor->ActiveSlot();
    MtlBase* top = editor->MtlEditorGetSlotMtl(active);
    MtlBase* shown = editor->ZirodShownMtl(active);
    // With nothing to show, the buffer is left untouched and 0 is returned.
    if (!top || !shown)
        return 0;
    return editor->MtlEditorRenderSample(shown, top, t, buffer, width, height, editor->Options().sampling, nullptr,
                                         editor->Options().mapDisplay2D);
}

} // namespace

// One object for the whole program, made on first use and never freed, so the reference stays
// valid for the job and the values last from one dialog to the next.
ZirodPreviewSettings& ZirodGetPreviewSettings()
{
    static ZirodPreviewSettings* s_settings = new ZirodPreviewSettings;
    return *s_settings;
}

// Negative sizes become 0, which WriteSlotPreviewAvi answers by writing nothing.
void ZirodSetPreviewBaseSize(int width, int height)
{
    s_baseWidth = std::max(width, 0);
    s_baseHeight = std::max(height, 0);
}

// Fractions are cut off: a base width of 15 at 150 percent gives 22, not 22.5.
void ZirodPreviewSize(int percent, int* width, int* height)
{
    *width = static_cast<int>(percent * s_baseWidth * 0.01);
    *height = static_cast<int>(percent * s_baseHeight * 0.01);
}

INT_PTR CALLBACK ZirodSlotPreviewDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        InitPreviewDialog(dialog);
        return TRUE;
    case CC_SPINNER_CHANGE:
        OnPreviewSpinner(dialog, LOWORD(wParam));
        return TRUE;
    case WM_COMMAND:
        OnPreviewCommand(dialog, LOWORD(wParam));
        return TRUE;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of `wParam` itself, so they are masked out before
        // comparing. Other system commands return FALSE and get their default handling.
        if ((wParam & 0xFFF0) != SC_CONTEXTHELP)
            return FALSE;
        getHelpSys()->help(HELP_TYPE_CONTEXT, kPreviewHelpContext);
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// TRUE means OK was pressed and the job was handed over; it does not tell whether a movie was
// written.
BOOL ZirodMakeSlotPreview()
{
    MtlEditor* editor = GetTheMtlEditor();
    const INT_PTR answer = ModalDialogBox(getResMgr()->getHInst(kPreviewModule), MAKEINTRESOURCEW(kPreviewDialog),
                                          editor->MtlEditorGetWindow(), ZirodSlotPreviewDlgProc, 0);
    if (answer != IDOK)
        return FALSE;
    StatusProgressStart(PreviewText(kJobTitle), TRUE, ZirodSlotPreviewJob, editor);
    return TRUE;
}

DWORD WINAPI ZirodSlotPreviewJob(LPVOID argument)
{
    auto* editor = static_cast<MtlEditor*>(argument);
    const ZirodPreviewSettings& s = ZirodGetPreviewSettings();
    // Paired with EnableSceneRedraw at the end, so nothing between them may return early.
    DisableSceneRedraw();
    char path[MAX_PATH] = {};
    GetPreviewFileName(kMaterialPreviewMode, path, MAX_PATH);
    if (path[0]) {
        MakeFolderOf(path);
        WriteSlotPreviewAvi(path, editor, s.fromFrame, s.toFrame, s.everyNth, s.fps, s.percent);
    }
    StatusProgressEnd();
    if (GetAutoPlayPreviewPref()) {
        // The mode is on only around the command. SendMessageA returns after the window has
        // handled it, so the mode can be switched back right away.
        SetMtlPreviewMode(1);
        if (HWND main = GetAppMainWindow())
            SendMessageA(main, WM_COMMAND, kViewPreviewCommand, 0);
        SetMtlPreviewMode(0);
    }
    EnableSceneRedraw();
    return 0;
}

// Returns 0 when nothing was started (no path or editor, an empty size, a movie that did not open)
// and 1 once the frame loop has run, also when the user stopped it.
int WriteSlotPreviewAvi(const char* path, MtlEditor* editor, int first, int last, int step, int fps, int percent)
{
    if (!path || !editor)
        return 0;
    // A step of 0 would keep the frame loop below from ever advancing.
    step = std::max(step, 1);
    fps = std::max(fps, 1);
    const TimeValue remembered = CmdGetTime();
    int width = 0;
    int height = 0;
    ZirodPreviewSize(percent, &width, &height);
    if (width <= 0 || height <= 0)
        return 0;
    // Only a movie made here is deleted; with a double set, `system` stays null and deleting it
    // does nothing.
    SystemPreviewMovie* system = s_movieDouble ? nullptr : new SystemPreviewMovie;
    ZirodPreviewMovie& movie = s_movieDouble ? *s_movieDouble : *system;
    HWND owner = editor->MtlEditorGetWindow() ? editor->MtlEditorGetWindow() : GetAppMainWindow();

    int dibSize = 0;
    // The first call only asks for the size, so the buffer can be allocated before anything is
    // written.
    Dib32FromBgr24(nullptr, width, height, nullptr, &dibSize);
    std::vector<BYTE> dib(static_cast<size_t>(dibSize));
    // Rows of the 24-bit picture are padded to 4 bytes: a width of 101 needs 303 bytes and takes
    // 304. Dib32FromBgr24 reckons with the same stride, so the two must change together.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    std::vector<BYTE> picture(stride * static_cast<size_t>(height));
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    // The header has to be filled before the movie is opened, because opening it passes on the
    // picture's format.
    Dib32FromBgr24(picture.data(), width, height, header, &dibSize);

    if (!OpenPreviewMovie(movie, path, fps, *header, owner)) {
        delete system;
        return 0;
    }
    Interface* ip = GetCOREInterface();
    if (ip)
        ip->PushStdCommandMode(kPreviewCommandMode);
    const int ticks = GetTicksPerFrame();
    // Renders each `step`-th frame. With 0 to 10 and a step of 3 these are 0, 3, 6 and 9.
    for (int o = first; o <= last; o += step) {
        TimeSliderSetTime(o * ticks, TRUE);
        RenderActiveSlotImage(editor, o * ticks, picture.data(), width, height);
        Dib32FromBgr24(picture.data(), width, height, header, &dibSize);
        bool failed = false;
        // The picture is written again for the frames that were skipped, so the movie keeps its
        // length and speed. With 0 to 10 and a step of 3, frame 9 fills 9 and 10, and the check
        // against `last` stops there.
        for (int i = 0; i < step && o + i <= last && !failed; ++i)
            failed = !movie.WriteFrame(o + i - first, dib.data() + kDibHeaderSize, dibSize - kDibHeaderSize);
        StatusProgressUpdate(static_cast<float>(PreviewPercent(o - first, first, last)), TRUE, nullptr);
        // A failed write and a cancel ask the same question. On "no" the cancel flag is cleared,
        // as it would otherwise ask again after the next picture, and the loop goes on.
        if (failed || StatusGetCancelFlag()) {
            if (ModalMessageBoxA(owner, PreviewText(kStopText), PreviewText(kStopCaption),
                                 MB_YESNO | MB_ICONQUESTION) == IDYES)
                break;
            StatusSetCancelFlag(FALSE);
        }
    }
    // Reached after a stop as well, since the loop is left with a break; the pushed command mode
    // is always taken off again.
    if (ip)
        ip->PopCommandMode();
    movie.Close();
    delete system;
    // The loop moved the time slider, so the time from before the preview is put back.
    CmdSetTime(remembered, TRUE, TRUE);
    return 1;
}

// Can be called in three ways: without `dib` it gives only the size, without `source` it fills
// only the header, and with both it converts the pixels as well. A picture of 100 by 80 takes 4 *
// 100 * 80 + 40 = 32040 bytes, and the caller must provide that many at `dib`.
void Dib32FromBgr24(const BYTE* source, int width, int height, BITMAPINFOHEADER* dib, int* size)
{
    const int image = 4 * width * height;
    if (size)
        *size = kDibHeaderSize + image;
    if (!dib)
        return;
    *dib = BITMAPINFOHEADER();
    dib->biSize = kDibHeaderSize;
    dib->biWidth = width;
    dib->biHeight = height;
    dib->biPlanes = 1;
    dib->biBitCount = 32;
    dib->biCompression = BI_RGB;
    dib->biSizeImage = static_cast<DWORD>(image);
    dib->biXPelsPerMeter = 1;
    dib->biYPelsPerMeter = 1;
    if (!source)
        return;
    BYTE* out = reinterpret_cast<BYTE*>(dib) + kDibHeaderSize;
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    // Rows keep their order, and a positive `biHeight` means the first row is the bottom one, so
    // `source` has to start with its bottom row too. The fourth byte of each pixel is filled with
    // 0.
    for (int y = 0; y < height; ++y) {
        const BYTE* row = source + stride * static_cast<size_t>(y);
        for (int x = 0; x < width; ++x) {
            *out++ = row[3 * x];
            *out++ = row[3 * x + 1];
            *out++ = row[3 * x + 2];
            *out++ = 0;
        }
    }
}

// The caller keeps ownership and must keep the movie alive while previews may use it; null goes
// back to the system's movie.
void ZirodSetPreviewMovie(ZirodPreviewMovie* movie)
{
    s_movieDouble = movie;
}
