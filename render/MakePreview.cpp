// Make Preview: the settings dialog (182 of resource module 2) and the job
// that lays the active viewport out alone at the preview size, sets its
// display as the settings ask, writes the movie or the frames and puts
// everything back.
#include <render/MakePreview.h>

#include <render/PreviewMovie.h>
#include <render/PreviewSettings.h>
#include <render/intern/PreviewDialogIds.h>

#include <scene/Scene.h>
#include <scene/SceneServices.h>

#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/RenderServices.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/INodeTab.h>
#include <orvane/Log.h>
#include <orvane/Interface.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>
#include <pixmor/BitmapManager.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kJobTitle = 20541;
// First of kPreviewShadingCount consecutive strings. Their order must follow the shading index,
// since the list position is stored as that index.
constexpr int kFirstShadingName = 20132;
constexpr int kNoDeviceText = 20802;
constexpr int kMovieNotWrittenText = 20618;
constexpr int kMakePreviewCaption = 20903;
constexpr DWORD kSettingsHelpContext = 8100;
constexpr int kRedrawEnd = 2;
// WM_COMMAND's word for View Preview (command 40170 sent as from an
// accelerator), which plays the movie just written.
constexpr WPARAM kViewPreviewCommand = 105706;
constexpr int kPreviewFileMode = 0;
constexpr int kLargestFps = 120;
constexpr int kLargestNth = 100;

// The category check boxes and the hide bit each stands for (checked:
// shown, the bit clear).
struct CategoryBox {
    int id;
    int bit;
};
// Filling and reading the dialog both walk this table, so a new row serves both. Unchecking
// geometry and cameras gives 0x1 | 0x8 = 0x9.
const CategoryBox kCategoryBoxes[] = {
    {kPreviewGeometry, 0x1}, {kPreviewShapes, 0x2},      {kPreviewLights, 0x4},     {kPreviewCameras, 0x8},
    {kPreviewHelpers, 0x10}, {kPreviewSpaceWarps, 0x20}, {kPreviewParticles, 0x80},
};

const char* Res(int id)
{
    return getResMgr()->getString(id);
}

// Animation times are in ticks and the dialog works in frames. At 160 ticks a frame, tick 800 is
// frame 5; a part of a frame is dropped.
int AnimStartFrame()
{
    return CmdGetAnimStart() / GetTicksPerFrame();
}

int AnimEndFrame()
{
    return CmdGetAnimEnd() / GetTicksPerFrame();
}

// Puts a range inside the animation range; an end before its start (or an
// unset end) takes the whole range.  True when it changed.
bool ClampToAnimation(int& first, int& last)
{
    // With an animation of 0 to 100, the range 20 to 150 becomes 20 to 100, 120 to 150 becomes 100
    // to 100, and the unset 0 to -1 becomes 0 to 100.
    const int start = AnimStartFrame();
    const int end = AnimEndFrame();
    const int oldFirst = first;
    const int oldLast = last;
    // Reversed ends are replaced before the clamping below, which would otherwise work on each end
    // alone and could leave them reversed.
    if (last < first) {
        first = start;
        last = end;
    }
    first = first < start ? start : (first > end ? end : first);
    last = last < start ? start : (last > end ? end : last);
    return first != oldFirst || last != oldLast;
}

// A missing spinner reads as 0. The interface is released before returning, so callers hold
// nothing.
int SpinnerValue(HWND dialog, int id)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, id));
    const int value = spinner ? spinner->GetIVal() : 0;
    ReleaseISpinner(spinner);
    return value;
}

void SetSpinnerValue(HWND dialog, int id, int value)
{
    if (ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, id))) {
        spinner->SetValue(value, FALSE);
        ReleaseISpinner(spinner);
    }
}

bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void Check(HWND dialog, int id, bool on)
{
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// The movie is the answer when neither of the other two buttons is checked, so there is always a
// valid output type.
int CheckedOutput(HWND dialog)
{
    if (Checked(dialog, kPreviewOutputDeviceRadio))
        return kPreviewOutputDevice;
    return Checked(dialog, kPreviewOutputFileRadio) ? kPreviewOutputFile : kPreviewOutputAvi;
}

// Without a view panel the rectangle stays zeroed and the size is 0 by 0.
SIZE PanelSize()
{
    RECT client = {};
    if (HWND panel = GetViewPanelWindow())
        GetClientRect(panel, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

// Works from the controls, not the stored settings, so it follows choices not yet confirmed. The
// job sizes its layout with the same two functions, which keeps the shown size and the written
// size equal.
void ShowPixelSize(HWND dialog)
{
    const SIZE base = PreviewBaseSize(GetCurrentRenderSettings(), CheckedOutput(dialog));
    const int percent = SpinnerValue(dialog, kPreviewPercentSpin);
    SetDlgItemInt(dialog, kPreviewWidthText, static_cast<UINT>(PreviewSide(percent, base.cx)), TRUE);
    SetDlgItemInt(dialog, kPreviewHeightText, static_cast<UINT>(PreviewSide(percent, base.cy)), TRUE);
}

void EnableOutputButtons(HWND dialog)
{
    const int output = CheckedOutput(dialog);
    EnableWindow(GetDlgItem(dialog, kPreviewCompressorButton), output == kPreviewOutputAvi);
    EnableWindow(GetDlgItem(dialog, kPreviewDeviceButton), output == kPreviewOutputDevice);
}

void ShowCompressor(HWND dialog)
{
    LoadPreviewCodecConfig();
    const std::string description = PreviewCompressorDescription();
    // With no description the button keeps the text it already has.
    if (!description.empty())
        SetDlgItemTextA(dialog, kPreviewCompressorButton, description.c_str());
}

void ShowDevice(HWND dialog)
{
    const char* device = GetPreviewRun().device.Device();
    SetDlgItemTextA(dialog, kPreviewDeviceButton, device[0] ? device : Res(kNoDeviceText));
}

// A row's position is the viewport's layout index, which the selection handler passes straight to
// SetActiveViewportIndex. A viewport without a name still gets an empty row, and the combo box
// must not sort, or the two would drift apart.
void FillViewportList(HWND dialog)
{
    HWND list = GetDlgItem(dialog, kPreviewViewportList);
    for (int i = 0; i < GetNumViewports(); ++i) {
        const char* name = GetViewportName(GetLayoutViewport(i));
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name ? name : ""));
    }
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(GetActiveViewportIndex()), 0);
}

// Stored values are brought into range before the spinners receive them. The radio buttons and the
// percent spinner must be set before EnableOutputButtons and ShowPixelSize at the end, which read
// them back.
void InitSettingsDialog(HWND dialog)
{
    PreviewRun& run = GetPreviewRun();
    PreviewSettings& settings = run.settings;
    run.playAfter = 1;
    FillViewportList(dialog);
    CenterWindow(dialog, GetParent(dialog));
    SetWindowContextHelpId(dialog, kSettingsHelpContext);
    ClampToAnimation(run.firstFrame, run.lastFrame);
    // Remembers that the stored custom range was altered merely by opening the dialog, so that
    // Cancel can mark it unset again.
    run.customRangeClamped = ClampToAnimation(settings.customStart, settings.customEnd);
    CheckRadioButton(dialog, kPreviewRangeActive, kPreviewRangeCustom,
                     settings.rangeType ? kPreviewRangeCustom : kPreviewRangeActive);
    const int start = AnimStartFrame();
    const int end = AnimEndFrame();
    // The start stops one frame short of the animation's end, and the end begins one frame after
    // its start: for 0 to 100 they run 0 to 99 and 1 to 100. In a one-frame animation both limits
    // fall back to that frame.
    SetupIntSpinner(dialog, kPreviewStartSpin, kPreviewStartEdit, start, end - 1 > start ? end - 1 : start,
                    settings.customStart);
    SetupIntSpinner(dialog, kPreviewEndSpin, kPreviewEndEdit, start + 1 < end ? start + 1 : end, end,
                    settings.customEnd);
    SetupIntSpinner(dialog, kPreviewNthSpin, kPreviewNthEdit, 1, kLargestNth, settings.everyNth);
    // Zero stands for a rate not chosen yet and takes the current frame rate.
    if (settings.framesPerSecond == 0)
        settings.framesPerSecond = GetFrameRate();
    SetupIntSpinner(dialog, kPreviewFpsSpin, kPreviewFpsEdit, 1, kLargestFps, settings.framesPerSecond);
    const SIZE base = PreviewBaseSize(GetCurrentRenderSettings(), settings.outputType);
    const SIZE panel = PanelSize();
    // The limit depends on the panel's present size, so a percent stored under a larger panel may
    // have to come down.
    const int largest = LargestPreviewPercent(panel.cx, panel.cy, base.cx, base.cy);
    if (settings.percent > largest)
        settings.percent = largest;
    // The upper limit is held at 1 or more so that the spinner's range never turns upside down.
    SetupIntSpinner(dialog, kPreviewPercentSpin, kPreviewPercentEdit, 1, largest > 1 ? largest : 1, settings.percent);
    for (const CategoryBox& box : kCategoryBoxes)
        Check(dialog, box.id, (settings.hideCategories & box.bit) == 0);
    // Disabling the particles box leaves its check mark alone, and ReadSettingsDialog still reads
    // it.
    EnableWindow(GetDlgItem(dialog, kPreviewParticles), Checked(dialog, kPreviewGeometry));
    Check(dialog, kPreviewGrid, settings.showGrid != 0);
    Check(dialog, kPreviewOption1014, settings.option1014 != 0);
    Check(dialog, kPreviewFrameNumbers, settings.frameNumbers != 0);
    Check(dialog, kPreviewBackground, settings.showBackground != 0);
    Check(dialog, kPreviewMultiPass, settings.multiPass != 0);
    HWND shading = GetDlgItem(dialog, kPreviewShading);
    for (int i = 0; i < kPreviewShadingCount; ++i)
        SendMessageA(shading, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Res(kFirstShadingName + i)));
    SendMessageA(shading, CB_SETCURSEL, static_cast<WPARAM>(settings.shadingIndex), 0);
    // Adding the output type to the first id needs the three radio ids to be consecutive and in
    // output type order.
    CheckRadioButton(dialog, kPreviewOutputAviRadio, kPreviewOutputDeviceRadio,
                     kPreviewOutputAviRadio + settings.outputType);
    EnableOutputButtons(dialog);
    ShowPixelSize(dialog);
    ShowCompressor(dialog);
    ShowDevice(dialog);
}

// A change of one end of the custom range selects it and keeps the other
// end after the start.
void OnRangeSpinner(HWND dialog, int id)
{
    CheckRadioButton(dialog, kPreviewRangeActive, kPreviewRangeCustom, kPreviewRangeCustom);
    const int start = SpinnerValue(dialog, kPreviewStartSpin);
    const int end = SpinnerValue(dialog, kPreviewEndSpin);
    if (end >= start)
        return;
    // The end just moved stays and the other gives way: a start of 40 against an end of 30 makes
    // the end 41, while an end of 30 against a start of 40 makes the start 29. The spinner limits
    // leave room for that one frame. Equal ends are accepted above as a single frame.
    if (id == kPreviewStartSpin)
        SetSpinnerValue(dialog, kPreviewEndSpin, start + 1);
    else
        SetSpinnerValue(dialog, kPreviewStartSpin, end - 1);
}

// Fills both the settings and the run's own first and last frame, which is what the job reads.
// With the active range chosen, the stored custom range is left as it was for the next time.
void ReadSettingsDialog(HWND dialog)
{
    PreviewRun& run = GetPreviewRun();
    PreviewSettings& settings = run.settings;
    settings.rangeType = Checked(dialog, kPreviewRangeCustom) ? 1 : 0;
    if (settings.rangeType) {
        settings.customStart = SpinnerValue(dialog, kPreviewStartSpin);
        settings.customEnd = SpinnerValue(dialog, kPreviewEndSpin);
        run.firstFrame = settings.customStart;
        run.lastFrame = settings.customEnd;
    } else {
        run.firstFrame = AnimStartFrame();
        run.lastFrame = AnimEndFrame();
    }
    settings.everyNth = SpinnerValue(dialog, kPreviewNthSpin);
    settings.framesPerSecond = SpinnerValue(dialog, kPreviewFpsSpin);
    settings.percent = SpinnerValue(dialog, kPreviewPercentSpin);
    // Built up from zero, so bits without a check box come out clear.
    int hidden = 0;
    for (const CategoryBox& box : kCategoryBoxes) {
        if (!Checked(dialog, box.id))
            hidden |= box.bit;
    }
    settings.hideCategories = hidden;
    settings.showGrid = Checked(dialog, kPreviewGrid);
    settings.option1014 = Checked(dialog, kPreviewOption1014);
    settings.frameNumbers = Checked(dialog, kPreviewFrameNumbers);
    settings.showBackground = Checked(dialog, kPreviewBackground);
    settings.multiPass = Checked(dialog, kPreviewMultiPass);
    const LRESULT shading = SendDlgItemMessageA(dialog, kPreviewShading, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL answers -1 when nothing is selected; that becomes the first shading.
    settings.shadingIndex = shading >= 0 && shading < kPreviewShadingCount ? static_cast<int>(shading) : 0;
    settings.outputType = CheckedOutput(dialog);
    settings.deviceOutput = settings.outputType == kPreviewOutputDevice ? 1 : 0;
}

void OnSettingsCommand(HWND dialog, int id, int code)
{
    switch (id) {
    case kPreviewViewportList:
        if (code == CBN_SELCHANGE) {
            const LRESULT index = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
            // The viewport becomes active at once, without waiting for OK. The job later takes
            // whichever viewport is active.
            if (index >= 0)
                SetActiveViewportIndex(static_cast<int>(index));
            SetFocus(dialog);
        }
        break;
    case kPreviewOutputAviRadio:
    case kPreviewOutputFileRadio:
    case kPreviewOutputDeviceRadio:
        EnableOutputButtons(dialog);
        ShowPixelSize(dialog);
        break;
    case kPreviewGeometry:
        EnableWindow(GetDlgItem(dialog, kPreviewParticles), Checked(dialog, kPreviewGeometry));
        break;
    case kPreviewDeviceButton:
        TheManager->SelectDeviceOutput(&GetPreviewRun().device, dialog);
        ShowDevice(dialog);
        break;
    case kPreviewCompressorButton:
        if (ChoosePreviewCompressor(dialog))
            ShowCompressor(dialog);
        break;
    case IDOK:
        // Only a movie needs a compressor. The configuration is loaded before its chosen flag is
        // tested, and the chooser opens only when that flag is not set.
        if (CheckedOutput(dialog) == kPreviewOutputAvi) {
            LoadPreviewCodecConfig();
            if (!GetPreviewCodecConfig().chosen)
                ChoosePreviewCompressor(dialog);
        }
        // The controls must be read while the dialog still exists; after the modal call returns,
        // only PreviewRun carries the choices.
        ReadSettingsDialog(dialog);
        EndDialog(dialog, IDOK);
        break;
    case IDCANCEL: {
        PreviewRun& run = GetPreviewRun();
        // An end of -1 before a start of 0 is the unset range, so the next opening takes the whole
        // animation again. A range that needed no clamping is kept.
        if (run.customRangeClamped) {
            run.settings.customStart = 0;
            run.settings.customEnd = -1;
        }
        EndDialog(dialog, 0);
        break;
    }
    default:
        break;
    }
}

INT_PTR CALLBACK PreviewSettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        InitSettingsDialog(dialog);
        return TRUE;
    // The low word holds the spinner's id. The step and rate spinners affect nothing else in the
    // dialog, so they are read only on OK.
    case CC_SPINNER_CHANGE:
        if (LOWORD(wParam) == kPreviewStartSpin || LOWORD(wParam) == kPreviewEndSpin)
            OnRangeSpinner(dialog, LOWORD(wParam));
        else if (LOWORD(wParam) == kPreviewPercentSpin)
            ShowPixelSize(dialog);
        return TRUE;
    case WM_COMMAND:
        OnSettingsCommand(dialog, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

// What the job changes on the viewport and the program, put back in
// reverse whatever the writers did.
struct PreviewDisplayState {
    // Null when there was no active viewport. The viewport values below are then never filled, and
    // restoring skips them.
    Viewport* vp = nullptr;
    int showWorldAxis = 0;
    INodeTab selection;
    int grid = 0;
    BOOL adaptive = FALSE;
    BOOL background = FALSE;
    // Saved separately because the setup sets both levels to the same value, though they may
    // differ before it.
    int displayLevel = 0;
    int currentLevel = 0;
    int showSelection = 0;
    int hideCategories = 0;
};

void RedrawAllAtCurrentTime()
{
    RedrawViews(CmdGetTime(), kRedrawEnd);
}

// Axis and selection are saved and switched off first, then the preview layout starts, and only
// then is the viewport fetched, so the values saved and changed belong to the viewport that will
// be drawn. Each value is read before it is overwritten. A new change here needs its counterpart
// in RestorePreviewDisplay.
void SetUpPreviewDisplay(PreviewDisplayState& state, const PreviewSettings& settings, SIZE size)
{
    state.showWorldAxis = GetShowWorldAxisPref();
    SetShowWorldAxisPref(0);
    if (Interface* ip = GetCOREInterface()) {
        for (int i = 0; i < ip->GetSelNodeCount(); ++i) {
            // The nodes are copied out before the selection is cleared, since clearing empties the
            // list being walked.
            INode* node = ip->GetSelNode(i);
            state.selection.Append(1, &node);
        }
        ip->ClearNodeSelection(FALSE);
    }
    BeginPreviewLayout(size.cx, size.cy);
    state.vp = GetActiveViewport();
    // Not undone by RestorePreviewDisplay; the job clears it itself as one of its last steps.
    SetModeStackBusy(GetBkgUpdateOnPlay());
    Viewport* vp = state.vp;
    // Axis, selection and layout have already changed here, so the restore must run even without a
    // viewport.
    if (!vp)
        return;
    state.grid = vp->showGrid;
    vp->showGrid = settings.showGrid;
    state.adaptive = GetAdaptiveDegradation();
    SetAdaptiveDegradation(FALSE);
    state.background = ViewportGetBkgDisplay(vp);
    ViewportSetBkgDisplay(vp, settings.showBackground);
    state.displayLevel = vp->displayLevel;
    state.currentLevel = vp->currentLevel;
    vp->displayLevel = vp->currentLevel = PreviewShadingLevel(settings.shadingIndex);
    ResetDegradeTimes(vp);
    state.showSelection = vp->showSelection;
    vp->showSelection = 0;
    Scene* scene = GetScene();
    state.hideCategories = scene ? scene->GetHideByCategoryFlags() : 0;
    // When the categories already match, SetHideByCategory is not called, so the new grid,
    // background and shading need this explicit invalidation and redraw. Without a scene the other
    // branch is taken.
    if (scene && state.hideCategories == settings.hideCategories) {
        InvalidateViewport(vp, 0);
        RedrawAllAtCurrentTime();
    } else {
        SetHideByCategory(settings.hideCategories, TRUE, FALSE, FALSE);
    }
}

// Viewport values go back while the preview layout is still up, then the layout ends, and
// selection and axis follow. Only the first group depends on a viewport. The redraw comes last so
// that it shows everything restored.
void RestorePreviewDisplay(PreviewDisplayState& state)
{
    if (Viewport* vp = state.vp) {
        vp->showGrid = state.grid;
        SetAdaptiveDegradation(state.adaptive);
        ViewportSetBkgDisplay(vp, state.background);
        vp->displayLevel = state.displayLevel;
        vp->currentLevel = state.currentLevel;
        ResetDegradeTimes(vp);
        vp->showSelection = state.showSelection;
        Scene* scene = GetScene();
        // The flags are compared with the scene's present ones, so the call is skipped when the
        // preview hid the same categories.
        if (scene && scene->GetHideByCategoryFlags() != state.hideCategories)
            SetHideByCategory(state.hideCategories, FALSE, FALSE, FALSE);
    }
    EndPreviewLayout();
    Interface* ip = GetCOREInterface();
    // The setup left nothing selected, so an empty saved selection needs no call.
    if (ip && state.selection.Count())
        ip->SelectNodeTab(state.selection, TRUE, FALSE);
    SetShowWorldAxisPref(state.showWorldAxis);
    if (state.vp)
        InvalidateViewport(state.vp, 0);
    ResetNodeDisplayCaches();
    RedrawAllAtCurrentTime();
}

// The preview folder is not among the folders made at start-up: the first
// preview makes it.
void MakePreviewFolder(const char* path)
{
    std::string folder = path;
    // Either kind of slash counts: previews\scene.avi gives previews. A bare file name, or one
    // whose only slash is the first character, names no folder to make.
    const size_t slash = folder.find_last_of("\\/");
    if (slash == std::string::npos || slash == 0)
        return;
    folder.resize(slash);
    // Makes the last folder of the path only; its parent must exist. The call fails when the
    // folder is already there, which changes nothing, so the result is not used.
    CreateDirectoryA(folder.c_str(), nullptr);
}

// The movie could not be made at all: whatever the folder holds is not
// this preview, so it is not played either.
void ReportMovieNotWritten(const char* path)
{
    char text[MAX_PATH + 512];
    // The resource string is itself the format, so it must hold a single %s for the path. An
    // overlong text is cut to fit the buffer.
    std::snprintf(text, sizeof text, Res(kMovieNotWrittenText), path);
    AppLogEntry(SYSLOG_ERROR, FALSE, Res(kMakePreviewCaption), text);
    // The box is modal and the job restores the display only after this function returns, so the
    // preview layout stays up until the user answers.
    ModalMessageBoxA(GetAppMainWindow(), text, Res(kMakePreviewCaption), MB_OK | MB_ICONWARNING);
    GetPreviewRun().playAfter = 0;
}

// Runs under the progress display that RunMakePreview starts and takes its input from PreviewRun,
// not from the parameter. The restore and the two busy resets are reached on each path, with or
// without a viewport or a written movie, so an early return added here would leave the program in
// its preview state.
DWORD WINAPI RunPreviewJob(LPVOID)
{
    PreviewRun& run = GetPreviewRun();
    // A copy, so setup, size and output all follow one set of values. The frame range and
    // playAfter are still read from the shared run.
    const PreviewSettings settings = run.settings;
    SetAutoBackupBusy(1);
    const SIZE base = PreviewBaseSize(GetCurrentRenderSettings(), settings.outputType);
    // Each side is scaled on its own from the base size, which depends on the output type.
    const SIZE size{PreviewSide(settings.percent, base.cx), PreviewSide(settings.percent, base.cy)};
    PreviewDisplayState state;
    SetUpPreviewDisplay(state, settings, size);
    if (state.vp) {
        if (settings.outputType == kPreviewOutputAvi) {
            // Starts out empty so that a missing name is noticed below and reported like a failed
            // write.
            char path[MAX_PATH] = "";
            GetPreviewFileName(kPreviewFileMode, path, sizeof path);
            MakePreviewFolder(path);
            if (!path[0] || !WritePreviewAvi(path, state.vp, run.firstFrame, run.lastFrame, settings.everyNth,
                                             settings.framesPerSecond > 0 ? settings.framesPerSecond : GetFrameRate()))
                ReportMovieNotWritten(path);
        } else {
            WritePreviewFrames(GetAppMainWindow(), state.vp, run.firstFrame, run.lastFrame, settings.everyNth);
        }
    }
    RestorePreviewDisplay(state);
    StatusProgressEnd();
    // The movie plays only after the user's own layout is back and the progress display has ended.
    // The message is sent, not posted, so its handler returns before the busy flags are cleared.
    if (settings.outputType == kPreviewOutputAvi && GetAutoPlayPreviewPref() && run.playAfter) {
        if (HWND main = GetAppMainWindow())
            SendMessageA(main, WM_COMMAND, kViewPreviewCommand, 0);
    }
    SetModeStackBusy(0);
    SetAutoBackupBusy(0);
    return 0;
}

} // namespace

// Answers 1 when the dialog was confirmed and the job handed over, and 0 when it was cancelled or
// could not open. A movie that fails later does not show in this result; the job reports it.
int RunMakePreview(HWND owner)
{
    const INT_PTR chosen = ModalDialogBoxA(getResMgr()->getHInst(kPreviewResourceModule),
                                           MAKEINTRESOURCEA(kPreviewSettingsDialog), owner, PreviewSettingsDlgProc, 0);
    if (chosen != IDOK)
        return 0;
    // The job needs no argument because OK has already stored the choices in PreviewRun.
    StatusProgressStart(Res(kJobTitle), TRUE, RunPreviewJob, nullptr);
    return 1;
}
