/*
 * Renders the active slot's map, over one or more frames, into a display picture and, if asked,
 * into an output file. ZirodRenderMap runs the settings dialog, gets a display bitmap, opens the
 * output, shows and hooks the window, then RenderFrames draws, pumps messages and writes frame by
 * frame. Dialog and run share one settings object, which also holds the display bitmap between
 * runs. Because messages are handled during the run, s_rendering and the abort request decide what
 * closing the window does.
 */
#include <zirod/RenderMap.h>

#include <modal/CallbackBoundary.h>
#include <zirod/MapRender.h>
#include <zirod/MtlEditor.h>

#include <services/AppShellServices.h>
#include <services/BitmapFileChooser.h>
#include <services/ModeServices.h>
#include <services/PathEllipsis.h>
#include <services/RenderServices.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapDevice.h>
#include <pixmor/BitmapManager.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kRenderMapModule = 1;
constexpr int kRenderMapDialog = 207;
constexpr int kWidthEdit = 1190;
constexpr int kWidthSpin = 1191;
constexpr int kHeightEdit = 1192;
constexpr int kHeightSpin = 1193;
constexpr int kFirstTimeRadio = 1281;
constexpr int kLastTimeRadio = 1283;
constexpr int kFromEdit = 1367;
constexpr int kFromSpin = 1285;
constexpr int kToEdit = 1286;
constexpr int kToSpin = 1287;
constexpr int kNthEdit = 1288;
constexpr int kNthSpin = 1289;
constexpr int kFilesButton = 1318;
constexpr int kFileNameText = 1342;
constexpr int kSaveFileCheck = 1420;
constexpr int kMaxSide = 10000;
constexpr int kMaxFrame = 10000;
constexpr int kMaxNth = 1000;
constexpr int kOutputTitle = 30290;
constexpr int kFrameWord = 10317;
constexpr int kTimeSingle = 0;
constexpr int kTimeSegment = 1;
// The display picture: 16 bits a channel with alpha.
constexpr int kDisplayBitmapType = 6;
constexpr const char* kDisplayName = "oink";

bool s_closeRequested = false;
bool s_rendering = false;
HWND s_display = nullptr;
WNDPROC s_frameProc = nullptr;

// The display window while the editor holds its picture: closing it during
// a render stops the render (the window goes when the run ends); closing it
// otherwise lets the picture go, which takes the window with it.
LRESULT CALLBACK MapRenderWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC frameProc = s_frameProc;
    if (message == WM_CLOSE && window == s_display) {
        if (s_rendering) {
            ZirodRequestMapRenderAbort();
            // ZirodRenderMap posts the close again once s_rendering is false, and that second
            // WM_CLOSE takes the other branch and lets the picture go.
            s_closeRequested = true;
        } else {
            ZirodMtlEditorStopRender();
        }
        return 0;
    }
    return CallWindowProcA(frameProc, window, message, wParam, lParam);
}

void HookDisplayWindow(HWND window)
{
    // A window kept from the last run is hooked already. Hooking it again would store our own
    // procedure as s_frameProc, which would then call itself without end.
    if (!window || window == s_display)
        return;
    s_display = window;
    s_frameProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<&MapRenderWndProc>)));
}

void ForgetDisplay()
{
    ZirodRenderMapSettings& s = ZirodGetRenderMapSettings();
    // The frame's own procedure goes back before the picture is deleted, since the window's last
    // messages would otherwise reach our procedure after s_frameProc was cleared.
    if (s_display && IsWindow(s_display) && s_frameProc)
        SetWindowLongPtrA(s_display, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_frameProc));
    s_display = nullptr;
    s_frameProc = nullptr;
    if (s.display) {
        // The setting is emptied before DeleteThis, so code reached while the window goes down
        // finds no half-deleted picture.
        Bitmap* display = s.display;
        s.display = nullptr;
        display->DeleteThis();
    }
}

void ShowOutputName(HWND dialog)
{
    const ZirodRenderMapSettings& s = ZirodGetRenderMapSettings();
    const bool named = s.output.Name()[0] != '\0';
    SetDlgItemPathEllipsis(dialog, kFileNameText, s.output.Name(), nullptr);
    EnableWindow(GetDlgItem(dialog, kSaveFileCheck), named ? TRUE : FALSE);
}

void InitRenderMapDialog(HWND dialog)
{
    const ZirodRenderMapSettings& s = ZirodGetRenderMapSettings();
    CenterWindow(dialog, GetParent(dialog));
    const struct {
        int spin, edit, min, max, value;
    } spinners[] = {
        {kWidthSpin, kWidthEdit, 1, kMaxSide, s.width},
        {kHeightSpin, kHeightEdit, 1, kMaxSide, s.height},
        {kFromSpin, kFromEdit, -kMaxFrame, kMaxFrame, s.fromFrame},
        {kToSpin, kToEdit, -kMaxFrame, kMaxFrame, s.toFrame},
        {kNthSpin, kNthEdit, 1, kMaxNth, s.everyNth},
    };
    for (const auto& spinner : spinners) {
        if (ISpinnerControl* control =
                SetupIntSpinner(dialog, spinner.spin, spinner.edit, spinner.min, spinner.max, spinner.value))
            ReleaseISpinner(control);
    }
    // The radio buttons have consecutive ids in the order of timeOutput, so 1 selects 1281 + 1 =
    // 1282; OnRenderMapCommand turns the id back the same way.
    CheckRadioButton(dialog, kFirstTimeRadio, kLastTimeRadio, kFirstTimeRadio + s.timeOutput);
    CheckDlgButton(dialog, kSaveFileCheck, s.saveFile ? BST_CHECKED : BST_UNCHECKED);
    ShowOutputName(dialog);
}

void OnSpinnerChange(HWND dialog, int id)
{
    ZirodRenderMapSettings& s = ZirodGetRenderMapSettings();
    const int value = ZirodGetSpinnerInt(dialog, id);
    if (id == kWidthSpin) {
        s.width = value;
    } else if (id == kHeightSpin) {
        s.height = value;
    } else if (id == kFromSpin && value > ZirodGetSpinnerInt(dialog, kToSpin)) {
        // From may not pass To: with 0 to 20, setting From to 30 moves To to 30 as well. The next
        // branch pulls From down in the same way when To is lowered.
        ZirodSetSpinnerInt(dialog, kToSpin, value);
    } else if (id == kToSpin && value < ZirodGetSpinnerInt(dialog, kFromSpin)) {
        ZirodSetSpinnerInt(dialog, kFromSpin, value);
    }
}

void OnRenderMapCommand(HWND dialog, int id)
{
    ZirodRenderMapSettings& s = ZirodGetRenderMapSettings();
    switch (id) {
    case kFilesButton:
        ChooseBitmapOutputFile(dialog, s.output, getResMgr()->getString(kOutputTitle));
        ShowOutputName(dialog);
        if (s.output.Name()[0] != '\0')
            CheckDlgButton(dialog, kSaveFileCheck, BST_CHECKED);
        break;
    case IDOK:
        s.width = ZirodGetSpinnerInt(dialog, kWidthSpin);
        s.height = ZirodGetSpinnerInt(dialog, kHeightSpin);
        s.fromFrame = ZirodGetSpinnerInt(dialog, kFromSpin);
        s.toFrame = ZirodGetSpinnerInt(dialog, kToSpin);
        s.everyNth = ZirodGetSpinnerInt(dialog, kNthSpin);
        s.saveFile = IsDlgButtonChecked(dialog, kSaveFileCheck) == BST_CHECKED ? TRUE : FALSE;
        EndDialog(dialog, IDOK);
        break;
    case IDCANCEL:
        EndDialog(dialog, 0);
        break;
    default:
        if (id >= kFirstTimeRadio && id <= kLastTimeRadio)
            s.timeOutput = id - kFirstTimeRadio;
        break;
    }
}

// A display picture of the output's size, kept from the last run when it fits.
Bitmap* DisplayFor(const BitmapInfo& output)
{
    ZirodRenderMapSettings& s = ZirodGetRenderMapSettings();
    if (s.display && (s.display->Width() != output.Width() || s.display->Height() != output.Height()))
        ForgetDisplay();
    if (!s.display && TheManager) {
        BitmapInfo info;
        info.SetName(kDisplayName);
        info.SetWidth(output.Width());
        info.SetHeight(output.Height());
        info.SetType(kDisplayBitmapType);
        info.SetFlag(kBitmapFlagAlpha);
        s.display = TheManager->Create(&info);
    }
    return s.display;
}

struct FrameRange {
    TimeValue start;
    TimeValue end;
};

FrameRange RangeFor(const ZirodRenderMapSettings& s)
{
    const int ticks = GetTicksPerFrame();
    if (s.timeOutput == kTimeSingle) {
        const TimeValue now = GetCOREInterface() ? GetCOREInterface()->GetTime() : 0;
        return {now, now};
    }
    if (s.timeOutput == kTimeSegment && GetCOREInterface()) {
        const Interval range = GetCOREInterface()->GetAnimRange();
        return {range.Start(), range.End()};
    }
    // Frames become ticks, the unit of the frame loop: at 160 ticks a frame, 10 to 20 becomes 1600
    // to 3200. The segment choice also ends here when there is no core interface.
    return {s.fromFrame * ticks, s.toFrame * ticks};
}

// Opens the output for the frames; false when declined or it cannot open.
bool OpenOutput(ZirodRenderMapSettings& s, Bitmap* display, const FrameRange& range)
{
    const int ticks = GetTicksPerFrame();
    char first[MAX_PATH] = {};
    // A single picture or a multi-frame file keeps its plain name; otherwise frames go to numbered
    // files, and the number of the first has to match the index RenderFrames writes: from frame 20
    // with every 5th, 20 / 5 = 4.
    if (s.timeOutput == kTimeSingle || ZirodIsMultiFrameOutput(s.output))
        lstrcpynA(first, s.output.Name(), MAX_PATH);
    else
        BMMCreateNumberedFilename(s.output.Name(), range.start / ticks / s.everyNth, first);
    if (!GetRenderServices().ConfirmOutputFile(first))
        return false;
    s.output.SetFirstFrame(range.start / ticks);
    s.output.SetLastFrame(range.end / ticks);
    return display->OpenOutput(&s.output) != FALSE;
}

void RenderFrames(ZirodRenderMapSettings& s, Texmap* map, Bitmap* display, const FrameRange& range, bool writing)
{
    MtlEditor* editor = GetTheMtlEditor();
    HWND editorWindow = editor->MtlEditorGetWindow();
    HWND window = display->GetWindow();
    const int ticks = GetTicksPerFrame();
    const CStr& name = map->GetName();
    const std::string frameWord = getResMgr()->getString(kFrameWord);
    // The end frame is included, and a start after the end renders nothing. everyNth has to be at
    // least 1 here, as a step of 0 would never leave the loop; the caller sees to that.
    for (TimeValue t = range.start; t <= range.end; t += s.everyNth * ticks) {
        const int frame = t / ticks;
        // Written files are numbered without gaps: frames 20, 25 and 30 with every 5th give 4, 5
        // and 6.
        const int index = s.timeOutput == kTimeSingle ? kBmmNoFrameNumber : frame / s.everyNth;
        s.output.SetCurrentFrame(frame);
        char title[MAX_PATH + 64];
        std::snprintf(title, sizeof title, "%s, %s %d", name.data(), frameWord.c_str(), frame);
        SetWindowTextA(window, title);
        // The abort request is tested besides the result, so that a frame cut short is not written
        // to the output.
        if (!ZirodRenderTexmapToBitmap(editorWindow, map, display, 2.0f * editor->Options().mapScale3D, TRUE, TRUE, t,
                                       title, 0.0f, FALSE) ||
            ZirodMapRenderAbortRequested())
            break;
        // Pumping lets a close or abort arrive between frames, and comes before the write so that
        // a stop here skips it.
        if (ZirodPumpWhileRendering(editorWindow, window))
            break;
        if (writing && !display->Write(&s.output, index))
            break;
    }
}

} // namespace

ZirodRenderMapSettings& ZirodGetRenderMapSettings()
{
    static ZirodRenderMapSettings* s_settings = new ZirodRenderMapSettings;
    return *s_settings;
}

int ZirodGetSpinnerInt(HWND dialog, int id)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, id));
    if (!spinner)
        return 0;
    const int value = spinner->GetIVal();
    ReleaseISpinner(spinner);
    return value;
}

void ZirodSetSpinnerInt(HWND dialog, int id, int value)
{
    if (ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, id))) {
        spinner->SetValue(value, FALSE);
        ReleaseISpinner(spinner);
    }
}

bool ZirodIsMultiFrameOutput(const BitmapInfo& output)
{
    // Without a manager or a device for the name the output counts as single-frame, which leads
    // OpenOutput to numbered names.
    const BMMDevice* device = TheManager ? TheManager->DeviceFor(output) : nullptr;
    return device && (device->capability & kBmmDevMultiFrame) != 0;
}

void ZirodMtlEditorStopRender()
{
    // With no run under way the request has no effect on the next one, because ZirodRenderMap
    // clears it before it starts drawing.
    ZirodRequestMapRenderAbort();
    ForgetDisplay();
}

INT_PTR CALLBACK ZirodRenderMapDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        InitRenderMapDialog(dialog);
        return TRUE;
    case CC_SPINNER_CHANGE:
        OnSpinnerChange(dialog, LOWORD(wParam));
        return TRUE;
    case WM_COMMAND:
        OnRenderMapCommand(dialog, LOWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

void ZirodRenderMap()
{
    MtlEditor* editor = GetTheMtlEditor();
    MtlBase* level = editor->ZirodCurrentSlotMtl(editor->ActiveSlot());
    // s_rendering keeps a second run from starting out of the messages the first one pumps.
    if (!level || level->SuperClassID() != TEXMAP_CLASS_ID || s_rendering)
        return;
    auto* map = static_cast<Texmap*>(level);
    ZirodRenderMapSettings& s = ZirodGetRenderMapSettings();
    // The dialog writes these two into the settings while it is open, so a cancel needs copies to
    // put back.
    const int keptTimeOutput = s.timeOutput;
    const BitmapInfo keptOutput = s.output;
    s_closeRequested = false;
    const INT_PTR answer = ModalDialogBox(getResMgr()->getHInst(kRenderMapModule), MAKEINTRESOURCEW(kRenderMapDialog),
                                          editor->MtlEditorGetWindow(), ZirodRenderMapDlgProc, 0);
    if (answer != IDOK) {
        s.timeOutput = keptTimeOutput;
        s.output = keptOutput;
        return;
    }
    s.output.SetWidth(s.width);
    s.output.SetHeight(s.height);
    s.output.SetType(kDisplayBitmapType);
    s.output.SetFlag(kBitmapFlagAlpha);
    // Guards the divisions and the step of the frame loop, since a missing spinner reads as 0.
    s.everyNth = std::max(1, s.everyNth);
    Bitmap* display = DisplayFor(s.output);
    if (!display)
        return;
    const FrameRange range = RangeFor(s);
    if (CmdIsAnimPlaying())
        CmdStopAnimPlayback();
    DisableSceneRedraw();
    bool writing = false;
    if (s.output.Name()[0] != '\0' && s.saveFile) {
        if (!OpenOutput(s, display, range)) {
            // Redraw is already disabled by now, so this early way out has to turn it on again
            // too.
            EnableSceneRedraw();
            return;
        }
        writing = true;
    }
    display->Display("", 0);
    HWND window = display->GetWindow();
    if (window) {
        ShowWindow(window, SW_SHOWNORMAL);
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        HookDisplayWindow(window);
    }
    // A request left from an earlier stop would end this run at its first frame.
    ZirodClearMapRenderAbort();
    s_rendering = true;
    ZirodSetMouseStopsPumping(false);
    RenderFrames(s, map, display, range, writing);
    ZirodSetMouseStopsPumping(true);
    // Has to be false before the posted close below is handled, or that close would be taken for
    // another request to stop.
    s_rendering = false;
    if (writing)
        display->Close(&s.output);
    if (s_closeRequested && window)
        PostMessageA(window, WM_CLOSE, 0, 0);
    // A stop that did not come from the window lets the picture go here; after a close the posted
    // WM_CLOSE does it. A run that ends by itself keeps the display for the next one.
    if (ZirodMapRenderAbortRequested() && !s_closeRequested)
        ForgetDisplay();
    EnableSceneRedraw();
}
