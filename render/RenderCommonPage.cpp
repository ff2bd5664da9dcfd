// The render dialog's common parameters page.  The page keeps its size,
// aspects, aperture, format, locks and the working output and device
// records in the RenderDialog state; everything else goes straight from the
// controls into the current settings at each commit.
#include <render/intern/RenderCommonPage.h>

#include <modal/CallbackBoundary.h>
#include <render/OutputFormats.h>
#include <render/RenderDialog.h>
#include <render/RenderDialogWindow.h>
#include <render/RenderElementMgr.h>
#include <render/RenderParamsInterface.h>
#include <render/RenderSettings.h>
#include <render/intern/RenderDialogIds.h>

#include <scene/BaseNode.h>
#include <scene/Redraw.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <services/BitmapFileChooser.h>
#include <services/ModeServices.h>
#include <services/PathEllipsis.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <baskel/CStr.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/INode.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/CameraLight.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>
#include <orvane/ids.h>
#include <orvane/services/SceneState.h>
#include <pixmor/BitmapManager.h>
#include <pravel/ConfigManager.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>

using namespace renderdlg;

namespace {

// Size of the commit's buffer including the terminator: GetDlgItemTextA cuts a longer frame list
// to 499 characters.
constexpr int kMaxFrameListText = 500;
// Works out to 447392 frames. The commit multiplies the spinner's frame by Ticks(), and up to 4800
// ticks per frame that product still fits an int: 447392 * 4800 = 2147481600.
constexpr int kTimeSpinnerLimit = 0x7FFFFFFF / 4800;
constexpr int kNthMax = 99999;
constexpr int kBaseLimit = 99999;
constexpr int kSizeMin = 1;
constexpr int kSizeMax = 32768;
// These limits serve the aperture spinner as well as both aspects. The minimum is above 0 because
// HeightForWidth and WidthForHeight divide by an aspect.
constexpr float kAspectMin = 0.001f;
constexpr float kAspectMax = 1000.0f;
constexpr float kPixelAspectScale = 0.001f;
constexpr float kAspectScale = 0.01f;
constexpr const char* kFrameListCharacters = "- 0123456789,";
// RenderPageFill and the commit pair this list by index with their own arrays of nine settings, so
// the three must keep the same order and length. A box added here alone would read past the end of
// those arrays. Options F and G stay out because their fields are stored as BYTE, not int.
constexpr int kCheckBoxes[] = {kFields,  kOptionA,      kOptionB, kOptionC,     kOptionD,
                               kOptionE, kAtmospherics, kEffects, kSkipExisting};
// The controls a LiveShade render has no use for.
constexpr int kTimeAndOutputControls[] = {
    kTimeSingle,   kTimeSegment,  kTimeRange, kTimeFrames,   kSegmentText, kRangeStartSpin, kRangeStartEdit,
    kRangeEndSpin, kRangeEndEdit, kNthSpin,   kNthEdit,      kBaseSpin,    kBaseEdit,       kFrameList,
    kFiles,        kOutputName,   kSaveFile,  kDevices,      kDeviceName,  kUseDevice,      kShowFrame,
    kFields,       kOptionA,      kOptionB,   kAtmospherics, kEffects,     kSkipExisting};

const char* Res(int id)
{
    return getResMgr()->getString(id);
}

// Adds a half and truncates toward zero, so 479.6 gives 480 and 2.5 gives 3. It rounds to the
// nearest number only for values from 0 up, which fits the sizes it is used on.
int RoundHalfUp(float value)
{
    return static_cast<int>(value + 0.5f);
}

// Callers test the result for null before using it.
ISpinnerControl* Spinner(HWND page, int id)
{
    return GetISpinner(GetDlgItem(page, id));
}

ICustButton* Button(HWND page, int id)
{
    return GetICustButton(GetDlgItem(page, id));
}

void SetCheck(HWND page, int id, int on)
{
    CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// Turns the button state into a plain 1 or 0; a box in the indeterminate state counts as not
// checked.
int IsChecked(HWND page, int id)
{
    return IsDlgButtonChecked(page, id) == BST_CHECKED ? 1 : 0;
}

// FALSE is the notify argument: showing a value must not come back as a CC_SPINNER_CHANGE, or
// handlers that adjust a second spinner would set each other off.
void SetSpinnerInt(HWND page, int id, int value)
{
    if (ISpinnerControl* spinner = Spinner(page, id))
        spinner->SetValue(value, FALSE);
}

void SetSpinnerFloat(HWND page, int id, float value)
{
    if (ISpinnerControl* spinner = Spinner(page, id))
        spinner->SetValue(value, FALSE);
}

// The fallback answers for a spinner that is not there, so a caller that passes the present value
// keeps it instead of storing 0.
int SpinnerInt(HWND page, int id, int fallback)
{
    ISpinnerControl* spinner = Spinner(page, id);
    return spinner ? spinner->GetIVal() : fallback;
}

float SpinnerFloat(HWND page, int id, float fallback)
{
    ISpinnerControl* spinner = Spinner(page, id);
    return spinner ? spinner->GetFVal() : fallback;
}

void SetFloatText(HWND page, int id, const char* format, float value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    SetDlgItemTextA(page, id, text);
}

void ShowControl(HWND page, int id, bool show)
{
    if (HWND control = GetDlgItem(page, id))
        ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

// Never answers less than 1, because the page divides by it to turn ticks into frames.
int Ticks()
{
    const int ticks = GetTicksPerFrame();
    return ticks > 0 ? ticks : 1;
}

// In this variant the page holds the option boxes alone, so init, fill and commit each stop before
// they reach the time, size and output controls.
bool IsViewportVariant()
{
    return GetRenderDialog().m_viewportRenderVariant != 0;
}

// ---- frame list edit ----

WNDPROC s_frameListProc = nullptr;

// Subclass procedure of the frame list edit. It filters WM_CHAR alone, so text put in by WM_PASTE
// or WM_SETTEXT is not checked here; the commit parses the list again before it accepts it. What
// is not dropped goes on to the edit's former procedure.
LRESULT CALLBACK FrameListProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR) {
        const bool control = wParam == VK_BACK || wParam == VK_TAB || wParam == VK_ESCAPE;
        // Character 0 needs its own test, since strchr finds the terminator of the list and would
        // let it through.
        if (!control && (wParam == 0 || !std::strchr(kFrameListCharacters, static_cast<int>(wParam))))
            return 0;
    }
    // Accelerators are off while the edit has the focus, so that typed keys reach the edit instead
    // of starting commands. The focus message is still passed on below, which the edit needs to
    // show and hide its caret.
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
        if (message == WM_SETFOCUS)
            DisableAccelerators();
        else
            EnableAccelerators();
    }
    return CallWindowProcA(s_frameListProc, edit, message, wParam, lParam);
}

// ---- displays ----

void UpdateAspectDisplays(HWND page)
{
    RenderDialog& state = GetRenderDialog();
    // With the lock on, the stored image aspect is the master and is shown as it is. With the lock
    // off it follows from the size: 640 x 480 at pixel aspect 1.0 gives 1.33333. A height of 0,
    // which HeightForWidth can give (width 1 at image aspect 1000), is divided as 1.
    const float aspect = state.m_imageAspectLock
                             ? state.m_workImageAspect
                             : static_cast<float>(state.m_workWidth) * state.m_workPixelAspect /
                                   static_cast<float>(state.m_workHeight > 0 ? state.m_workHeight : 1);
    // Keeping the derived aspect means that turning the lock on later pins the value the page is
    // showing.
    if (!state.m_imageAspectLock)
        state.m_workImageAspect = aspect;
    SetFloatText(page, kImageAspectText, "%.5f", aspect);
    SetSpinnerFloat(page, kImageAspectSpin, aspect);
    SetFloatText(page, kPixelAspectText, "%.5f", state.m_workPixelAspect);
    SetSpinnerFloat(page, kPixelAspectSpin, state.m_workPixelAspect);
}

// A locked aspect shows as plain text in place of its spinner and edit. The lock buttons and the
// editable aperture appear for the Custom format alone, because any other format brings its own
// pixel aspect and aperture.
void ShowLocked(HWND page)
{
    const RenderDialog& state = GetRenderDialog();
    const bool custom = state.m_workOutputFormat == kCustomOutputFormat;
    ShowControl(page, kPixelAspectText, state.m_pixelAspectLock != 0);
    ShowControl(page, kPixelAspectSpin, !state.m_pixelAspectLock);
    ShowControl(page, kPixelAspectEdit, !state.m_pixelAspectLock);
    ShowControl(page, kImageAspectText, state.m_imageAspectLock != 0);
    ShowControl(page, kImageAspectSpin, !state.m_imageAspectLock);
    ShowControl(page, kImageAspectEdit, !state.m_imageAspectLock);
    ShowControl(page, kPixelAspectLock, custom);
    ShowControl(page, kImageAspectLock, custom);
    ShowControl(page, kApertureSpin, custom);
    ShowControl(page, kApertureEdit, custom);
    ShowControl(page, kApertureText, !custom);
}

void ShowLockButtons(HWND page)
{
    const RenderDialog& state = GetRenderDialog();
    if (ICustButton* button = Button(page, kPixelAspectLock))
        button->SetCheck(state.m_pixelAspectLock);
    if (ICustButton* button = Button(page, kImageAspectLock))
        button->SetCheck(state.m_imageAspectLock);
}

// Reads the work output format, so it has to run after a format change has been stored.
void LabelPresetButtons(HWND page)
{
    RenderDialog& state = GetRenderDialog();
    const OutputFormat* format = GetOutputFormat(state.m_workOutputFormat);
    for (int i = 0; i < kPresetsPerFormat; ++i) {
        ICustButton* button = Button(page, kFirstPreset + i);
        if (!button)
            continue;
        // Without this the button would not send the BN_RIGHTCLICK with which OnCommand opens the
        // preset editor.
        button->SetRightClickNotify(TRUE);
        // A format index without an entry falls back to the Custom presets; this test also keeps
        // the null format from being read on the next line.
        const bool custom = !format || state.m_workOutputFormat == kCustomOutputFormat;
        const CustomPreset& own = state.GetCustomPresets()[i];
        LabelPresetButton(GetDlgItem(page, kFirstPreset + i), custom ? own.width : format->presets[i].width,
                          custom ? own.height : format->presets[i].height);
    }
}

// Fills both the aperture's spinner and its text, as ShowLocked decides which of the two is
// visible. The spinners must be current before a commit, which reads width and height back from
// them.
void ShowSize(HWND page)
{
    const RenderDialog& state = GetRenderDialog();
    SetSpinnerInt(page, kWidthSpin, state.m_workWidth);
    SetSpinnerInt(page, kHeightSpin, state.m_workHeight);
    SetSpinnerFloat(page, kApertureSpin, state.m_workAperture);
    SetFloatText(page, kApertureText, "%.3f", state.m_workAperture);
}

// Makes the format at index the current one and redraws what depends on it. With apply set the
// work values are replaced by those of the format; without it they stay, which RenderPageFill
// needs because it has just loaded them from the settings.
void SelectOutputFormat(HWND page, int index, bool apply)
{
    RenderDialog& state = GetRenderDialog();
    // Leaving Custom keeps its values aside before they are overwritten: from a Custom 800 x 600,
    // choosing another format and then Custom again brings 800 x 600 back. Choosing Custom while
    // in Custom saves and reloads the same values.
    if (state.m_workOutputFormat == kCustomOutputFormat) {
        state.m_customWidth = state.m_workWidth;
        state.m_customHeight = state.m_workHeight;
        state.m_customPixelAspect = state.m_workPixelAspect;
        state.m_customAperture = state.m_workAperture;
        state.m_customImageAspectLock = state.m_imageAspectLock;
        state.m_customPixelAspectLock = state.m_pixelAspectLock;
    }
    const OutputFormat* format = GetOutputFormat(index);
    // For an unknown index the previous format and the work values stay.
    if (!format)
        return;
    if (apply) {
        if (index != kCustomOutputFormat) {
            // A fixed format locks both aspects and starts at the size of its first preset.
            state.m_imageAspectLock = state.m_pixelAspectLock = 1;
            state.m_workPixelAspect = format->pixelAspect;
            state.m_workAperture = format->apertureWidth;
            state.m_workImageAspect = format->imageAspect;
            state.m_workWidth = format->presets[0].width;
            state.m_workHeight = format->presets[0].height;
        } else {
            state.m_workWidth = state.m_customWidth;
            state.m_workHeight = state.m_customHeight;
            state.m_workPixelAspect = state.m_customPixelAspect;
            state.m_workAperture = state.m_customAperture;
            state.m_imageAspectLock = state.m_customImageAspectLock;
            state.m_pixelAspectLock = state.m_customPixelAspectLock;
            // No image aspect is kept for Custom, so it is worked out from the restored size: 800
            // x 600 at pixel aspect 1.0 gives 1.33333.
            state.m_workImageAspect = state.m_workPixelAspect * static_cast<float>(state.m_workWidth) /
                                      static_cast<float>(state.m_workHeight > 0 ? state.m_workHeight : 1);
        }
    }
    // Must be stored before the calls below, since ShowLocked chooses the visible controls by it.
    state.m_workOutputFormat = index;
    ShowLockButtons(page);
    ShowSize(page);
    ShowLocked(page);
    UpdateAspectDisplays(page);
}

// Save File and Use Device can be operated only while there is a name to write to. This sets
// whether they are enabled and leaves their check marks alone.
void ShowOutputNames(HWND page)
{
    RenderDialog& state = GetRenderDialog();
    SetDlgItemPathEllipsis(page, kOutputName, state.m_workOutput.Name(), nullptr);
    SetDlgItemTextA(page, kDeviceName, state.m_workDevice.Device());
    EnableWindow(GetDlgItem(page, kSaveFile), *state.m_workOutput.Name() != '\0');
    EnableWindow(GetDlgItem(page, kUseDevice), *state.m_workDevice.Device() != '\0');
}

void EnableTimeControls(HWND page, bool on)
{
    for (int id : kTimeAndOutputControls)
        EnableWindow(GetDlgItem(page, id), on);
}

// Every Nth and the file number base apply to the active segment and the range. The time type is
// the id of its radio button, so OnCommand can pass a control id here and the commit can store
// one.
void EnableStepControls(HWND page, int timeType)
{
    const bool on = timeType == kTimeTypeActiveSegment || timeType == kTimeTypeRange;
    for (int id : {kNthSpin, kNthEdit, kBaseSpin, kBaseEdit})
        EnableWindow(GetDlgItem(page, id), on);
}

void SetTimeType(HWND page, int timeType)
{
    // CheckRadioButton clears the buttons from the first id to the last, so the four time ids must
    // stay a run that starts with kTimeSingle and ends with kTimeFrames.
    CheckRadioButton(page, kTimeSingle, kTimeFrames, timeType);
    EnableStepControls(page, timeType);
}

// ---- edits ----

void OnSizeChanged(HWND page, int id)
{
    RenderDialog& state = GetRenderDialog();
    switch (id) {
    case kWidthSpin:
        state.m_workWidth = SpinnerInt(page, kWidthSpin, state.m_workWidth);
        // Under the lock the other dimension follows: width 1280 at pixel aspect 1.0 and image
        // aspect 1.33333 sets the height to 960. Without the lock both dimensions are free and the
        // image aspect is shown anew.
        if (state.m_imageAspectLock) {
            state.m_workHeight = HeightForWidth(state.m_workWidth, state.m_workPixelAspect, state.m_workImageAspect);
            SetSpinnerInt(page, kHeightSpin, state.m_workHeight);
        } else {
            UpdateAspectDisplays(page);
        }
        break;
    case kHeightSpin:
        state.m_workHeight = SpinnerInt(page, kHeightSpin, state.m_workHeight);
        if (state.m_imageAspectLock) {
            state.m_workWidth = WidthForHeight(state.m_workHeight, state.m_workPixelAspect, state.m_workImageAspect);
            SetSpinnerInt(page, kWidthSpin, state.m_workWidth);
        } else {
            UpdateAspectDisplays(page);
        }
        break;
    case kPixelAspectSpin:
        state.m_workPixelAspect = SpinnerFloat(page, kPixelAspectSpin, state.m_workPixelAspect);
        // A new pixel aspect under a locked image aspect has to change the height: width 720 at
        // 0.9 and 1.33333 gives 486.
        if (state.m_imageAspectLock) {
            state.m_workHeight = HeightForWidth(state.m_workWidth, state.m_workPixelAspect, state.m_workImageAspect);
            SetSpinnerInt(page, kHeightSpin, state.m_workHeight);
        }
        UpdateAspectDisplays(page);
        break;
    case kImageAspectSpin:
        state.m_workImageAspect = SpinnerFloat(page, kImageAspectSpin, state.m_workImageAspect);
        // Heights are whole pixels, so with the lock off UpdateAspectDisplays replaces the entered
        // aspect by the one really reached: 1.5 at width 640 gives height 427, and the page then
        // shows 1.49883.
        state.m_workHeight = HeightForWidth(state.m_workWidth, state.m_workPixelAspect, state.m_workImageAspect);
        SetSpinnerInt(page, kHeightSpin, state.m_workHeight);
        UpdateAspectDisplays(page);
        break;
    // Spinners such as Every Nth and the number base keep no work value; they return here without
    // a commit and are read from the control at the next one.
    default:
        return;
    }
    // With the image aspect locked the size reaches the settings at the
    // next commit, so a half-typed size does not resize the views.
    if (!state.m_imageAspectLock)
        CommitRenderPage(page);
}

// Keeps start at or before end by moving the spinner the user did not touch: a start of 50 with an
// end of 20 sets the end to 50 as well. Changing either one also selects the range as the time
// type.
void OnRangeChanged(HWND page, int id)
{
    int start = SpinnerInt(page, kRangeStartSpin, 0);
    int end = SpinnerInt(page, kRangeEndSpin, 0);
    if (id == kRangeStartSpin && start > end)
        SetSpinnerInt(page, kRangeEndSpin, end = start);
    else if (id == kRangeEndSpin && end < start)
        SetSpinnerInt(page, kRangeStartSpin, start = end);
    SetTimeType(page, kTimeTypeRange);
}

void OnSpinnerChange(HWND page, int id)
{
    RenderDialog& state = GetRenderDialog();
    switch (id) {
    case kRangeStartSpin:
    case kRangeEndSpin:
        OnRangeChanged(page, id);
        break;
    case kApertureSpin:
        // The aperture waits in the dialog state. The settings and the scene's cameras get it at
        // the next commit.
        state.m_workAperture = SpinnerFloat(page, kApertureSpin, state.m_workAperture);
        break;
    default:
        OnSizeChanged(page, id);
        break;
    }
}

// The caller guarantees an index from 0 to kPresetsPerFormat - 1. A format's preset carries a size
// alone, while a Custom preset also brings its pixel aspect.
void ApplyRenderPreset(HWND page, int index)
{
    RenderDialog& state = GetRenderDialog();
    const OutputFormat* format = GetOutputFormat(state.m_workOutputFormat);
    if (format && state.m_workOutputFormat != kCustomOutputFormat) {
        state.m_workWidth = format->presets[index].width;
        state.m_workHeight = format->presets[index].height;
    } else {
        const CustomPreset& preset = state.GetCustomPresets()[index];
        state.m_workWidth = preset.width;
        state.m_workHeight = preset.height;
        state.m_workPixelAspect = preset.pixelAspect;
    }
    // Recomputed even under the lock, so that a later edit of width or height keeps the shape of
    // the preset rather than that of the former size.
    state.m_workImageAspect = static_cast<float>(state.m_workWidth) * state.m_workPixelAspect /
                              static_cast<float>(state.m_workHeight > 0 ? state.m_workHeight : 1);
    // The spinners have to be updated before the commit: it takes width and height from them, and
    // would otherwise put the old size back into the work state and the settings.
    ShowSize(page);
    UpdateAspectDisplays(page);
    CommitRenderPage(page);
}

// A format's preset is edited through a copy carrying the page's pixel
// aspect and image-aspect lock, and marked for the next ini save only when
// the dialog is accepted; a Custom preset is edited in place.
void EditPreset(HWND page, int index)
{
    RenderDialog& state = GetRenderDialog();
    HWND button = GetDlgItem(page, kFirstPreset + index);
    const int formatIndex = state.m_workOutputFormat;
    const OutputFormat* format = GetOutputFormat(formatIndex);
    if (!format || formatIndex == kCustomOutputFormat) {
        if (EditRenderPreset(state.GetCustomPresets()[index], page, button))
            LabelPresetButtons(page);
        return;
    }
    const OutputFormatPreset size = format->presets[index];
    CustomPreset preset{size.width, size.height, state.m_workPixelAspect,
                        static_cast<float>(size.width) * state.m_workPixelAspect /
                            static_cast<float>(size.height > 0 ? size.height : 1),
                        state.m_imageAspectLock};
    // Only width and height go back to the format. The aspects and the lock in the copy serve the
    // editor and are dropped with it.
    if (EditRenderPreset(preset, page, button))
        SetOutputFormatPreset(formatIndex, index, preset.width, preset.height);
}

// A missing button counts as unlocked. Locking commits at once, while unlocking changes the dialog
// state alone and reaches the settings with the next commit.
void OnLockButton(HWND page, int id)
{
    RenderDialog& state = GetRenderDialog();
    ICustButton* button = Button(page, id);
    const int on = button && button->IsChecked() ? 1 : 0;
    (id == kPixelAspectLock ? state.m_pixelAspectLock : state.m_imageAspectLock) = on;
    ShowLocked(page);
    UpdateAspectDisplays(page);
    if (on)
        CommitRenderPage(page);
}

// The chooser works on the dialog's output record; the settings receive it at the next commit.
// Cancelling leaves the page as it was.
void OnFiles(HWND page)
{
    RenderDialog& state = GetRenderDialog();
    if (!ChooseBitmapOutputFile(page, state.m_workOutput, Res(kFilesTitle)))
        return;
    ShowOutputNames(page);
    // Picking a file turns saving on, so the user need not check the box as well.
    if (*state.m_workOutput.Name())
        SetCheck(page, kSaveFile, 1);
    // The render elements name their files after the main output, so they are told at once and do
    // not wait for the commit.
    if (RenderElementMgr* elements = state.GetSettings(state.GetMode()).GetElementManager())
        elements->SetMainOutput(state.m_workOutput);
}

void OnDevices(HWND page)
{
    RenderDialog& state = GetRenderDialog();
    if (!TheManager->SelectDeviceOutput(&state.m_workDevice, page))
        return;
    ShowOutputNames(page);
    if (*state.m_workDevice.Device())
        SetCheck(page, kUseDevice, 1);
}

void OnCommand(HWND page, int id, int code)
{
    // The preset buttons have consecutive ids, so the distance from the first is the preset index.
    // A right click edits the preset and a left click applies it.
    if (id >= kFirstPreset && id < kFirstPreset + kPresetsPerFormat) {
        if (code == BN_RIGHTCLICK)
            EditPreset(page, id - kFirstPreset);
        else if (code == BN_CLICKED)
            ApplyRenderPreset(page, id - kFirstPreset);
        return;
    }
    switch (id) {
    case kPixelAspectLock:
    case kImageAspectLock:
        OnLockButton(page, id);
        break;
    case kTimeSingle:
    case kTimeSegment:
    case kTimeRange:
    case kTimeFrames:
        EnableStepControls(page, id);
        break;
    case kFiles:
        OnFiles(page);
        break;
    case kDevices:
        OnDevices(page);
        break;
    case kHandOff:
        EnableWindow(GetDlgItem(page, kShowFrame), !IsChecked(page, kHandOff));
        break;
    case kFormatList:
        if (code == CBN_SELCHANGE) {
            // The list position is the format index, because RenderPageFill adds the names in
            // index order. CB_GETCURSEL answers -1 when nothing is selected, which is skipped.
            const LRESULT index = SendDlgItemMessageA(page, kFormatList, CB_GETCURSEL, 0, 0);
            if (index >= 0) {
                // The order matters: the labels read the format stored by the first call, and the
                // commit reads the spinners that call has filled.
                SelectOutputFormat(page, static_cast<int>(index), true);
                LabelPresetButtons(page);
                CommitRenderPage(page);
            }
        }
        break;
    default:
        break;
    }
}

void InitSpinners(HWND page, const RenderSettings& settings)
{
    const RenderDialog& state = GetRenderDialog();
    // The settings hold times in ticks and the spinners show frames: at 160 ticks per frame, 16000
    // ticks appear as frame 100.
    SetupIntSpinner(page, kRangeStartSpin, kRangeStartEdit, -kTimeSpinnerLimit, kTimeSpinnerLimit,
                    settings.m_rangeStart / Ticks());
    SetupIntSpinner(page, kRangeEndSpin, kRangeEndEdit, -kTimeSpinnerLimit, kTimeSpinnerLimit,
                    settings.m_rangeEnd / Ticks());
    SetupIntSpinner(page, kNthSpin, kNthEdit, 1, kNthMax, settings.GetEveryNth());
    SetupIntSpinner(page, kBaseSpin, kBaseEdit, -kBaseLimit, kBaseLimit, settings.m_fileNumberBase);
    SetupIntSpinner(page, kWidthSpin, kWidthEdit, kSizeMin, kSizeMax, settings.m_width);
    SetupIntSpinner(page, kHeightSpin, kHeightEdit, kSizeMin, kSizeMax, settings.m_height);
    SetupFloatSpinner(page, kPixelAspectSpin, kPixelAspectEdit, kAspectMin, kAspectMax, settings.m_pixelAspect,
                      kPixelAspectScale);
    // This runs before RenderPageFill has worked out the image aspect, so the state may still hold
    // 0. The spinner then starts at 1.0 and gets its real value from the fill.
    SetupFloatSpinner(page, kImageAspectSpin, kImageAspectEdit, kAspectMin, kAspectMax,
                      state.m_workImageAspect > 0.0f ? state.m_workImageAspect : 1.0f, kAspectScale);
    SetupFloatSpinner(page, kApertureSpin, kApertureEdit, kAspectMin, kAspectMax, settings.m_apertureWidth,
                      kAspectScale);
    for (int id : {kPixelAspectLock, kImageAspectLock}) {
        if (ICustButton* button = Button(page, id))
            button->SetType(CBT_CHECK);
        SetLockButtonImage(GetDlgItem(page, id), kLockImageLock);
    }
}

// The spinners get their ranges here, once per page; RenderPageFill can run again later and only
// sets values.
void RenderPageInit(HWND page)
{
    RenderSettings& settings = GetRenderDialog().GetCurrentRenderSettings();
    if (!IsViewportVariant()) {
        if (HWND list = GetDlgItem(page, kFrameList)) {
            // The former procedure is kept for FrameListProc to pass messages on to.
            s_frameListProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<FrameListProc>)));
            SetWindowTextA(list, settings.m_frameList.data());
        }
        InitSpinners(page, settings);
    }
    RenderPageFill(page);
}

// Cameras draw their cone from the render aperture and the output size:
// the old cone's place is damaged before the camera hears of the change.
void TellCamerasApertureChanged(INode* node, TimeValue t)
{
    // Ends the recursion, and also covers the commit's call with a null root when there is no
    // scene.
    if (!node)
        return;
    Object* object = node->EvalWorldStateAt(t).obj;
    if (object && object->SuperClassID() == CAMERA_CLASS_ID) {
        if (BaseNode* base = AsBaseNode(node))
            base->InvalidateNodeRect(t, FALSE, kAllViewports);
        static_cast<CameraObject*>(object)->RenderApertureChanged(t);
    }
    // Children are visited whatever the node itself is, as a camera can hang below any object.
    for (int i = 0; i < node->CountChildren(); ++i)
        TellCamerasApertureChanged(node->ChildAt(i), t);
}

// The safe frame and a background matched to the output take their shape
// from the output size.
void RefreshOutputShapedViews()
{
    // Runs at the end of each full commit, whether or not the size changed. It collects the need
    // to redraw so that several views with a safe frame cause one redraw.
    bool any = false;
    for (int i = 0; i < GetNumViewports(); ++i) {
        Viewport* vp = GetLayoutViewport(i);
        if (!vp)
            continue;
        if (vp->safeFrameOn) {
            InvalidateViewport(vp, 0);
            ResetNodeDisplayCaches();
            any = true;
        }
        // Marking is all that happens here: a background alone does not set the redraw flag.
        if (ViewportGetBkgDisplay(vp))
            MarkBackgroundDirty(vp);
    }
    if (any)
        RedrawViews(CmdGetTime(), kRedrawKindInteractive);
}

// Everything a commit may write into the settings, to tell whether it
// changed anything: closing the dialog commits, and that alone must not
// make the next New or Open ask to save the scene.
auto CommittedValues(const RenderSettings& s)
{
    // The tuple holds copies, so the state before a commit can be compared with the settings after
    // it. The frame list becomes a std::string because comparing its data pointers would compare
    // addresses, not text. A field newly written by the commit must be added here too, or changing
    // it will not ask for a save.
    return std::make_tuple(s.m_renderToFields, s.m_optionA, s.m_optionB, s.m_optionC, s.m_optionD, s.m_optionE,
                           s.m_atmospherics, s.m_effects, s.m_skipExistingFiles, s.m_optionF, s.m_optionG,
                           s.m_rangeStart, s.m_rangeEnd, s.m_everyNth, s.m_fileNumberBase, s.m_width, s.m_height,
                           s.m_pixelAspect, s.m_apertureWidth, s.m_outputFormat, s.m_imageAspectLocked,
                           s.m_pixelAspectLocked, s.m_customWidth, s.m_customHeight, s.m_customPixelAspect,
                           s.m_customAperture, s.m_customImageAspectLock, s.m_customPixelAspectLock, s.m_timeType,
                           std::string(s.m_frameList.data()), s.m_showRenderedFrame, s.m_saveFile, s.m_useDevice,
                           s.m_handOff, s.m_output.WriteRecord(), s.m_device.WriteRecord());
}

int CommitRenderPageValues(HWND page, RenderSettings& settings);

} // namespace

// Builds the image list at the first call and shares that one handle from then on, so callers must
// not destroy it. If loading or creating fails, the handle stays null and the next call tries
// again.
HIMAGELIST RenderLockImages()
{
    static HIMAGELIST s_images = nullptr;
    if (s_images)
        return s_images;
    HINSTANCE module = getResMgr()->getHInst(kResourceModule);
    HBITMAP images = LoadBitmapA(module, MAKEINTRESOURCEA(kLockImagesBitmap));
    HBITMAP mask = LoadBitmapA(module, MAKEINTRESOURCEA(kLockImagesMaskBitmap));
    if (images && mask) {
        s_images = ImageList_Create(kLockImageWidth, kLockImageHeight, ILC_COLOR24 | ILC_MASK, 2, 0);
        if (s_images)
            ImageList_Add(s_images, images, mask);
    }
    // ImageList_Add copies the pixels, so both bitmaps can go whether or not the list was made.
    if (images)
        DeleteObject(images);
    if (mask)
        DeleteObject(mask);
    return s_images;
}

void SetLockButtonImage(HWND button, int index)
{
    ICustButton* custom = GetICustButton(button);
    HIMAGELIST images = RenderLockImages();
    if (custom && images)
        custom->SetImage(images, index, index, index, index, kLockImageWidth, kLockImageHeight);
}

// Solves image aspect = width * pixel aspect / height for the height: 720 * 0.9 / 1.33333 gives
// 486. An image aspect of 0 or less answers the width. The result is not held to the spinner's
// limits.
int HeightForWidth(int width, float pixelAspect, float imageAspect)
{
    return imageAspect > 0.0f ? RoundHalfUp(static_cast<float>(width) * pixelAspect / imageAspect) : width;
}

// The inverse of HeightForWidth: 486 * 1.33333 / 0.9 gives 720. Because both round to whole
// pixels, going there and back can be off from the starting size. A pixel aspect of 0 or less
// answers the height.
int WidthForHeight(int height, float pixelAspect, float imageAspect)
{
    return pixelAspect > 0.0f ? RoundHalfUp(static_cast<float>(height) * imageAspect / pixelAspect) : height;
}

// A null page is accepted, so it may be called while the page does not exist.
void UpdateActiveSegmentText(HWND page)
{
    if (!page)
        return;
    CStr start, end;
    TimeToString(CmdGetAnimStart(), start);
    TimeToString(CmdGetAnimEnd(), end);
    const std::string text = std::string(start.data()) + Res(kSegmentSeparator) + end.data();
    SetDlgItemTextA(page, kSegmentText, text.c_str());
}

// Loads the current settings into the dialog state and the controls, the reverse of
// CommitRenderPageValues. It overwrites edits that have not been committed, and it can run
// repeatedly on the same page.
void RenderPageFill(HWND page)
{
    RenderDialog& state = GetRenderDialog();
    RenderSettings& settings = state.GetCurrentRenderSettings();
    const int mode = state.GetMode();
    // Before the output names, which enable Save File and Use Device only
    // with a name to use.
    if (mode != kRenderModeLiveShade)
        EnableTimeControls(page, true);
    const int values[] = {settings.m_renderToFields, settings.m_optionA, settings.m_optionB,
                          settings.m_optionC,        settings.m_optionD, settings.m_optionE,
                          settings.m_atmospherics,   settings.m_effects, settings.m_skipExistingFiles};
    for (size_t i = 0; i < sizeof kCheckBoxes / sizeof kCheckBoxes[0]; ++i)
        SetCheck(page, kCheckBoxes[i], values[i]);
    SetCheck(page, kOptionF, settings.m_optionF);
    SetCheck(page, kOptionG, settings.m_optionG);
    // The work values are loaded before the return for the viewport variant, so the dialog state
    // matches the settings there too.
    state.m_workPixelAspect = settings.m_pixelAspect;
    state.m_workWidth = settings.m_width;
    state.m_workHeight = settings.m_height;
    state.m_workImageAspect = static_cast<float>(settings.m_width) * settings.m_pixelAspect /
                              static_cast<float>(settings.m_height > 0 ? settings.m_height : 1);
    state.m_workOutputFormat = settings.m_outputFormat;
    state.m_workAperture = settings.m_apertureWidth;
    state.m_imageAspectLock = settings.m_imageAspectLocked;
    state.m_pixelAspectLock = settings.m_pixelAspectLocked;
    // The viewport-render page holds the option boxes alone.
    if (IsViewportVariant())
        return;
    SetSpinnerInt(page, kRangeStartSpin, settings.m_rangeStart / Ticks());
    SetSpinnerInt(page, kRangeEndSpin, settings.m_rangeEnd / Ticks());
    SetSpinnerInt(page, kNthSpin, settings.GetEveryNth());
    SetSpinnerInt(page, kBaseSpin, settings.m_fileNumberBase);
    ShowSize(page);
    ShowLockButtons(page);
    UpdateAspectDisplays(page);

    SetTimeType(page, settings.m_timeType);
    SetCheck(page, kShowFrame, settings.m_showRenderedFrame);
    SetCheck(page, kSaveFile, settings.m_saveFile);
    SetCheck(page, kUseDevice, settings.m_useDevice);
    SetCheck(page, kHandOff, settings.m_handOff);
    EnableWindow(GetDlgItem(page, kHandOff), FALSE);
    EnableWindow(GetDlgItem(page, kShowFrame), TRUE);
    SetDlgItemTextA(page, kFrameList, settings.m_frameList.data());

    // The Files and Devices buttons change these work records; the settings get them back at the
    // commit.
    state.m_workOutput = settings.m_output;
    state.m_workDevice = settings.m_device;
    ShowOutputNames(page);
    // Element files are named after the output; LiveShade writes none.
    if (mode != kRenderModeLiveShade) {
        if (RenderElementMgr* elements = settings.GetElementManager())
            elements->SetMainOutput(state.m_workOutput);
    }
    UpdateActiveSegmentText(page);

    // Emptied first, since a second fill would otherwise append the names again.
    SendDlgItemMessageA(page, kFormatList, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < kOutputFormatCount; ++i)
        SendDlgItemMessageA(page, kFormatList, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(Res(GetOutputFormat(i)->nameId)));
    SendDlgItemMessageA(page, kFormatList, CB_SETCURSEL, state.m_workOutputFormat, 0);
    // Passing false keeps the size, aspects and locks just loaded; true would replace them with
    // the first preset of the format.
    SelectOutputFormat(page, state.m_workOutputFormat, false);
    ShowControl(page, kHiddenLabel, false);
    LabelPresetButtons(page);
    // Comes late because ShowOutputNames and SetTimeType above may have enabled some of these
    // controls.
    if (mode == kRenderModeLiveShade)
        EnableTimeControls(page, false);
    EnableStepControls(page, settings.m_timeType);
}

// Answers 0 when the frame list is chosen but cannot be read, else 1. The comparison runs in both
// cases, because a refused commit has already written the fields that come before the frame list.
int CommitRenderPage(HWND page)
{
    RenderSettings& settings = GetRenderDialog().GetCurrentRenderSettings();
    const auto before = CommittedValues(settings);
    const int result = CommitRenderPageValues(page, settings);
    if (CommittedValues(settings) != before)
        SetSaveRequiredFlag(1);
    return result;
}

namespace {

int CommitRenderPageValues(HWND page, RenderSettings& settings)
{
    RenderDialog& state = GetRenderDialog();
    // Without a page there is nothing to read, which counts as success so that callers can go on.
    if (!page)
        return 1;
    int* const values[] = {&settings.m_renderToFields, &settings.m_optionA, &settings.m_optionB,
                           &settings.m_optionC,        &settings.m_optionD, &settings.m_optionE,
                           &settings.m_atmospherics,   &settings.m_effects, &settings.m_skipExistingFiles};
    for (size_t i = 0; i < sizeof kCheckBoxes / sizeof kCheckBoxes[0]; ++i)
        *values[i] = IsChecked(page, kCheckBoxes[i]);
    settings.m_optionF = static_cast<BYTE>(IsChecked(page, kOptionF));
    settings.m_optionG = static_cast<BYTE>(IsChecked(page, kOptionG));
    // The presets live in the configuration, not in the scene's settings, and are saved on each
    // commit, also from the viewport variant.
    if (ConfigManager* ini = getCfgMgr())
        SaveFormatPresets(*ini, state.GetCustomPresets());
    if (IsViewportVariant())
        return 1;

    // Back from frames to ticks: frame 100 at 160 ticks per frame is stored as 16000.
    settings.m_rangeStart = SpinnerInt(page, kRangeStartSpin, settings.m_rangeStart / Ticks()) * Ticks();
    settings.m_rangeEnd = SpinnerInt(page, kRangeEndSpin, settings.m_rangeEnd / Ticks()) * Ticks();
    settings.SetEveryNth(SpinnerInt(page, kNthSpin, settings.GetEveryNth()));
    settings.m_fileNumberBase = SpinnerInt(page, kBaseSpin, settings.m_fileNumberBase);
    const int width = SpinnerInt(page, kWidthSpin, state.m_workWidth);
    const int height = SpinnerInt(page, kHeightSpin, state.m_workHeight);
    // While locked, the aspect comes from the state, since its spinner is hidden and the format or
    // the last edit has set the exact value.
    const float pixelAspect = state.m_pixelAspectLock ? state.m_workPixelAspect
                                                      : SpinnerFloat(page, kPixelAspectSpin, state.m_workPixelAspect);
    const float aperture = state.m_workAperture;
    // Has to be worked out before the assignments below, which make both sides equal.
    const bool sizeChanged = width != settings.m_width || height != settings.m_height ||
                             pixelAspect != settings.m_pixelAspect || aperture != settings.m_apertureWidth;
    state.m_workWidth = width;
    state.m_workHeight = height;
    state.m_workPixelAspect = pixelAspect;
    settings.m_pixelAspect = pixelAspect;
    settings.m_width = width;
    settings.m_height = height;
    settings.m_outputFormat = state.m_workOutputFormat;
    settings.m_apertureWidth = aperture;
    settings.m_imageAspectLocked = state.m_imageAspectLock;
    settings.m_pixelAspectLocked = state.m_pixelAspectLock;
    // The Custom values are also kept on their own in the settings, so they outlast a later change
    // to another format.
    if (state.m_workOutputFormat == kCustomOutputFormat) {
        settings.m_customWidth = width;
        settings.m_customHeight = height;
        settings.m_customPixelAspect = pixelAspect;
        settings.m_customAperture = aperture;
        settings.m_customImageAspectLock = state.m_imageAspectLock;
        settings.m_customPixelAspectLock = state.m_pixelAspectLock;
    }
    // Runs after the new size and aperture are in the settings, as the cameras draw their cones
    // from them. Skipping it for an unchanged size saves a walk through the whole scene.
    if (sizeChanged) {
        Scene* scene = GetScene();
        TellCamerasApertureChanged(scene ? scene->GetRootNode() : nullptr, CmdGetTime());
    }

    // Single frame stands if no radio button is checked.
    int timeType = kTimeTypeSingleFrame;
    for (int id : {kTimeSingle, kTimeSegment, kTimeRange, kTimeFrames}) {
        if (IsChecked(page, id))
            timeType = id;
    }
    char list[kMaxFrameListText] = {};
    GetDlgItemTextA(page, kFrameList, list, sizeof list);
    // The text is parsed only when the frame list is the chosen time type; otherwise it is stored
    // as typed. On a bad list the time type, the list, the output choices and the records keep
    // their old values, while the size and options above have already been stored.
    if (timeType == kTimeTypeFrameList) {
        std::vector<int> frames;
        if (!ParseFrameList(list, frames)) {
            ModalMessageBoxA(page, Res(kBadFrameListText), Res(kBadFrameListCaption), MB_OK | MB_TASKMODAL);
            return 0;
        }
    }
    settings.m_timeType = timeType;
    settings.m_frameList = CStr(list);
    settings.m_showRenderedFrame = IsChecked(page, kShowFrame);
    settings.m_saveFile = IsChecked(page, kSaveFile);
    settings.m_useDevice = IsChecked(page, kUseDevice);
    settings.m_handOff = IsChecked(page, kHandOff);
    settings.m_output = state.m_workOutput;
    settings.m_device = state.m_workDevice;
    RefreshOutputShapedViews();
    return 1;
}

} // namespace

// TRUE marks a message as handled; FALSE leaves it to the dialog manager.
INT_PTR CALLBACK RenderPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        // A drag on the page's ground scrolls the dialog's rollup.
        GetRenderParamsInterface().RollupMouseMessage(page, message, wParam, lParam);
        return TRUE;
    case WM_INITDIALOG:
        RenderPageInit(page);
        return TRUE;
    case WM_COMMAND:
        OnCommand(page, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    // The low word of wParam is the id of the spinner that changed.
    case CC_SPINNER_CHANGE:
        OnSpinnerChange(page, LOWORD(wParam));
        return TRUE;
    case WM_NEXTDLGCTL:
        SetFocus(reinterpret_cast<HWND>(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}
