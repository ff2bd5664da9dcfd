/*
 * Takes a render from its settings to its written files, one session at a time. Run calls Open,
 * then RenderFrame for each index, then Close; an Open that fails gives back what it took through
 * UndoOpen, and Close is then not called. The session passes itself to the renderer as the
 * progress callback, so Progress and CheckAbort run in the middle of a frame and report a stop
 * through m_abort. m_settings points at the caller's settings from Open until Close or UndoOpen.
 * The frame buffer outlives the run, so that its picture can still be shown and the next session
 * can reuse it.
 */
#include <render/RenderSession.h>

#include <render/RenderCommands.h>
#include <render/RenderDialog.h>
#include <render/RenderGlobals.h>
#include <render/RenderSettings.h>
#include <render/intern/MovieSound.h>

#include <modal/ModalQuestion.h>
#include <scene/BaseNode.h>
#include <scene/Scene.h>
#include <services/AppShellServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/UIServices.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapManager.h>

#include <mmsystem.h>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// The numbers from here to kRenderingTitle are string ids, turned into text by RenderSessionRes.
// Those reported with an argument go through Format1 and need a place for one string in their
// text.
constexpr int kNoViewText = 10181;
constexpr int kNoViewCaption = 10182;
constexpr int kFrameBufferFailed = 10310;
constexpr int kOutputOpenFailed = 10311;
constexpr int kDeviceOpenFailed = 10312;
constexpr int kViewNotRenderable = 50176;
constexpr int kStoppedHandOff = 50154;
constexpr int kRenderFailedHandOff = 50155;
constexpr int kWriteFailed = 50156;
constexpr int kUnsavedAnimationCaption = 63114;
constexpr int kUnsavedAnimationText = 63115;
constexpr int kFileExistsText = 10133;
constexpr int kFileExistsCaption = 10134;
constexpr int kFolderErrorCaption = 10153;
constexpr int kFolderCannotCreate = 10170;
constexpr int kFrameWord = 10317;
constexpr int kLastFrameTimeText = 30365;
constexpr int kStepTooLong = 10390;
constexpr int kRenderingTitle = 30360;

// View types of panel slots that host windows a renderer cannot draw.
constexpr int kHostedSlotTypeA = 10;
constexpr int kHostedSlotTypeB = 11;
// The frame buffer window's position code and the save button.
constexpr int kFrameBufferWindowPosition = 10;
// Paint messages dispatched per abort check at most: a window that never
// validates would otherwise keep the check busy for ever.
constexpr int kMaxPaintsPerCheck = 64;
constexpr int kMillisecondsPerSecond = 1000;

const char* RenderSessionRes(int id)
{
    return getResMgr()->getString(id);
}

HWND RenderSessionMainWindow()
{
    Interface* core = GetCOREInterface();
    return core ? core->GetMainWindow() : nullptr;
}

// Formats in two passes: the first only measures, the second writes. With "%s!" and "abc" the size
// is 4, the buffer holds 5 for the terminator and the result is cut back to 4. A negative size
// from snprintf counts as zero and gives an empty text. The format must take exactly one string.
std::string Format1(const char* format, const char* argument)
{
    const int size = std::snprintf(nullptr, 0, format, argument);
    std::string text(static_cast<size_t>(std::max(size, 0)) + 1, '\0');
    std::snprintf(&text[0], text.size(), format, argument);
    text.resize(static_cast<size_t>(std::max(size, 0)));
    return text;
}

// Cuts at the last separator and keeps a drive colon, since the colon is part of the folder's
// name: "C:\a\b.png" gives "C:\a", "C:b.png" gives "C:", and a bare "b.png" gives "." for the
// current folder.
std::string FolderOf(const char* path)
{
    const std::string text(path);
    const size_t cut = text.find_last_of("\\/:");
    return cut == std::string::npos ? std::string(".") : text.substr(0, cut + (text[cut] == ':' ? 1 : 0));
}

// Looks the name up in its directory without opening it, so a file that another program holds
// locked still counts as existing.
bool FileExists(const char* path)
{
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(path, &found);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    return true;
}

// Without a bitmap manager, or without a device for the name, the answer is false and the output
// is treated as one numbered file per frame.
bool IsMultiFrameOutput(const BitmapInfo& info)
{
    const BMMDevice* device = TheManager ? TheManager->DeviceFor(info) : nullptr;
    return device && (device->capability & kBmmDevMultiFrame);
}

std::string NumberedName(const char* name, int number)
{
    char out[MAX_PATH * 2] = {};
    BMMCreateNumberedFilename(name, number, out);
    return out;
}

// Whether `value` ticks fit the 32-bit time the renderer is handed.
bool FitsTime(long long value)
{
    return value >= INT_MIN && value <= INT_MAX;
}

} // namespace

// ---- the session ----

RenderSession::~RenderSession()
{
    FreeFrameBuffer();
}

// The title is kept even while no progress is shown; the status panel is touched only between the
// start and the end of progress. Null counts as an empty title.
void RenderSession::SetTitle(const char* text)
{
    m_progressTitle = text ? text : "";
    if (m_progressShown)
        StatusSetProgressTitle(m_progressTitle.data());
}

// The status panel's progress bar moves without pumping the queue: the
// abort check takes the messages itself and lets through only those of the
// progress window (its Cancel button), the frame buffer and paints.
int RenderSession::Progress(int done, int total)
{
    // The product is taken in 64 bits: 30,000,000 done times 100 is 3,000,000,000, which a 32-bit
    // int cannot hold. A total of zero leaves the bar where it is and avoids the division.
    if (m_progressShown && total != 0)
        StatusSetProgressPercent(static_cast<int>(static_cast<long long>(done) * 100 / total), TRUE);
    // A stop stays in force: once m_abort is set, each later call answers abort without reading
    // more messages, until Open clears it.
    if (m_abort)
        return RENDPROG_ABORT;
    if (!CheckAbort(m_progressShown ? StatusGetProgressWindow() : nullptr))
        return RENDPROG_ABORT;
    // Read after CheckAbort, because a click on Cancel takes effect only when that call dispatches
    // it to the progress window.
    if (m_progressShown && StatusGetCancelFlag()) {
        m_abort = 1;
        return RENDPROG_ABORT;
    }
    return RENDPROG_CONTINUE;
}

// Adds the bare file name only once the main output is open: "C:\out\shot.png" adds " - shot.png".
// Before that, or when nothing is saved, the title is the rendering text alone.
std::string RenderSession::ProgressTitle(int fileNumber) const
{
    const char* rendering = RenderSessionRes(kRenderingTitle);
    if (!m_outputOpen || !m_settings)
        return rendering;
    const std::string path = OutputFileName(m_settings->m_output, fileNumber);
    const size_t cut = path.find_last_of("\\/:");
    return std::string(rendering) + " - " + (cut == std::string::npos ? path : path.substr(cut + 1));
}

// Without an argument the string is used as it stands, so a percent sign in it is not read as a
// format. With one, the string goes through Format1.
void RenderSession::ReportError(int stringId, BOOL showBox, const char* argument)
{
    const std::string text =
        argument ? Format1(RenderSessionRes(stringId), argument) : std::string(RenderSessionRes(stringId));
    AppLogEntry(kSessionLogError, showBox, RenderSessionRes(kNoViewCaption), text.c_str());
}

// A frame list numbers its files by the listed frames alone: with a base of 100, frame 5 becomes
// 105 in a range but stays 5 in a list.
int RenderSession::FileNumberBase() const
{
    return m_settings && m_settings->m_timeType != kTimeTypeFrameList ? m_settings->m_fileNumberBase : 0;
}

// A movie holds many frames under one name, so its name gets no number, just as when the caller
// passes kBmmNoFrameNumber.
std::string RenderSession::OutputFileName(const BitmapInfo& info, int fileNumber) const
{
    if (fileNumber == kBmmNoFrameNumber || IsMultiFrameOutput(info))
        return info.Name();
    return NumberedName(info.Name(), fileNumber);
}

// Returns 1 only if Open, each frame and Close succeed. m_busy refuses a nested call, which can
// arise because the abort check dispatches window messages while a frame is rendering; it is
// cleared on each way out after it was set.
int RenderSession::Run(HWND owner, RenderSettings* settings, Renderer* renderer, RenderEnvironmentAccess* environment,
                       int renderType, Viewport* view, BOOL preview)
{
    if (m_busy)
        return 0;
    m_busy = 1;
    if (!Open(owner, settings, renderer, environment, renderType, view, preview)) {
        m_busy = 0;
        return 0;
    }
    int success = 1;
    for (int index = 0; index < m_frameCount; ++index) {
        if (!RenderFrame(index, owner, preview)) {
            success = 0;
            break;
        }
    }
    // Close runs after a failed frame too, since the renderer, the outputs and the xref state are
    // still held. A failure in Close turns an otherwise good render into a failed one.
    if (!Close(owner, success))
        success = 0;
    m_busy = 0;
    return success;
}

// Sets m_startTime and m_endTime, and for a list m_frames as well. With 160 ticks per frame, the
// list 10, 3, 7 gives a start of 480 and an end of 1600, its lowest and highest frames; the frames
// themselves are rendered in the order of m_frames.
bool RenderSession::OpenTimes(const RenderSettings& settings, bool currentOnly)
{
    const long long ticks = std::max(1, GetTicksPerFrame());
    // A given view or a preview takes the current time, whatever time type the settings hold.
    int type = currentOnly ? kTimeTypeSingleFrame : settings.m_timeType;
    switch (type) {
    case kTimeTypeActiveSegment:
        m_startTime = CmdGetAnimStart();
        m_endTime = CmdGetAnimEnd();
        return true;
    case kTimeTypeRange:
        m_startTime = settings.m_rangeStart;
        m_endTime = settings.m_rangeEnd;
        return true;
    case kTimeTypeFrameList: {
        if (!ParseFrameList(settings.m_frameList.data(), m_frames))
            return false;
        // An empty list renders nothing: the open fails rather than report
        // success for no frames.
        if (m_frames.empty())
            return false;
        const auto [low, high] = std::minmax_element(m_frames.begin(), m_frames.end());
        for (int frame : m_frames) {
            // Each frame is checked here so that RenderFrame may multiply the frame number by the
            // ticks in plain int.
            if (!FitsTime(frame * ticks))
                return false;
        }
        m_startTime = static_cast<int>(*low * ticks);
        m_endTime = static_cast<int>(*high * ticks);
        m_frameList = true;
        return true;
    }
    default:
        // Serves the single frame and also a time type that none of the cases knows, as one from a
        // scene file might be.
        m_startTime = m_endTime = CmdGetTime();
        return true;
    }
}

// Every Nth frame comes from the user or a scene file; times its ticks it
// may pass the 32-bit time.  Only a session that steps through a range uses
// the step: the current frame and a frame list render whatever it is.
bool RenderSession::CheckStep(const RenderSettings& settings, bool currentOnly)
{
    // Stored even for sessions that do not step, because Open divides by it for the current frame
    // too, where 0 / m_step + 1 gives one frame. In 64 bits the product of two ints cannot
    // overflow: 160 ticks times 20,000,000 is 3,200,000,000, which FitsTime then refuses.
    m_step = static_cast<long long>(std::max(1, GetTicksPerFrame())) * settings.GetEveryNth();
    const bool steps =
        !currentOnly && settings.m_timeType != kTimeTypeSingleFrame && settings.m_timeType != kTimeTypeFrameList;
    if (!steps || FitsTime(m_step))
        return true;
    ReportError(kStepTooLong, TRUE, std::to_string(settings.GetEveryNth()).c_str());
    return false;
}

// Must follow OpenTimes, whose start time and frame list it reads. Only the first file is asked
// about, not each file of a sequence. No question is needed when nothing is saved or when existing
// files are to be skipped.
bool RenderSession::CheckOverwrite(const RenderSettings& settings)
{
    const BitmapInfo& output = settings.m_output;
    if (!settings.m_saveFile || !*output.Name() || settings.m_skipExistingFiles)
        return true;
    // The first file the session writes, numbered as the frames will be.
    const int ticks = std::max(1, GetTicksPerFrame());
    // Worked out from the argument and not by FileNumberBase, which reads m_settings; Open sets
    // that pointer only later, so the base would come out as 0 here.
    const int base = settings.m_timeType == kTimeTypeFrameList ? 0 : settings.m_fileNumberBase;
    const int frame = m_frameList && !m_frames.empty() ? m_frames.front() : m_startTime / ticks;
    // Must match the numbering in RenderFrame, or the question names the wrong file. For frame 10,
    // every 5th frame and a base of 100, numbering by rendered frame gives 10 / 5 + 100 = 102,
    // otherwise 110.
    const int number = settings.m_timeType == kTimeTypeSingleFrame
                           ? kBmmNoFrameNumber
                           : (m_numberByRenderedFrame ? frame / settings.GetEveryNth() : frame) + base;
    return ConfirmOutputFile(OutputFileName(output, number).c_str()) != 0;
}

// Keeps the existing buffer when size, pixel aspect and channels all match, and otherwise deletes
// it and creates a new one. Returns false when there is no bitmap manager or the creation fails,
// which Open reports.
bool RenderSession::MakeFrameBuffer(const RenderSettings& settings, int width, int height, BOOL preview)
{
    // Outputs need no G-buffer channels of their own; the effects the
    // renderer runs need theirs.
    Effect* effects = settings.m_effects && !preview ? GetSceneRenderEffects() : nullptr;
    const TimeValue now = CmdGetTime();
    // The effects are asked at the current time, not at the session's start time. Previews leave
    // effects out and so ask for no channels on their behalf.
    const DWORD needed = effects && effects->Active(now) ? effects->GBufferChannelsRequired(now) : 0;
    if (m_frameBuffer && m_frameBuffer->Width() == width && m_frameBuffer->Height() == height &&
        m_frameBuffer->Aspect() == settings.m_pixelAspect && m_frameBuffer->ChannelsPresent() == needed) {
        // m_viewIndex and m_view must be set before this call. A view outside the layout's slots
        // has the index -1 and leaves the title empty.
        m_title = m_viewIndex >= 0 ? GetViewportName(m_view) : "";
        if (HWND window = m_frameBuffer->GetWindow())
            SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return true;
    }
    if (m_frameBuffer) {
        if (!settings.m_handOff)
            m_frameBuffer->UnDisplay();
        m_frameBuffer->DeleteThis();
        m_frameBuffer = nullptr;
    }
    BitmapInfo info;
    info.SetWidth(width);
    info.SetHeight(height);
    info.SetType(kBitmapTypeRGBA64);
    info.SetFlags(kBitmapFlagAlpha);
    info.SetAspect(settings.m_pixelAspect);
    m_frameBuffer = TheManager ? TheManager->Create(&info) : nullptr;
    if (m_frameBuffer && needed)
        m_frameBuffer->CreateChannels(needed);
    return m_frameBuffer != nullptr;
}

// The settings' bitmap records tell the frame buffer which output to close, so this must run while
// m_settings is still set. Results of the closes are not looked at, since this path serves a
// session that has already failed.
void RenderSession::CloseOutputs()
{
    if (m_frameBuffer && m_settings) {
        if (m_outputOpen)
            m_frameBuffer->Close(&m_settings->m_output);
        if (m_deviceOpen)
            m_frameBuffer->Close(&m_settings->m_device);
    }
    m_outputOpen = m_deviceOpen = 0;
    CloseElementOutputs();
}

// Can be called from each failure point after the xrefs were switched, because each step is
// guarded by a flag that says whether its resource was taken. The frame buffer is kept for the
// next session. Progress needs no undoing: Open starts it after its last failure exit.
void RenderSession::UndoOpen()
{
    CloseOutputs();
    if (m_rendererOpen && m_renderer)
        m_renderer->Close(m_owner);
    m_rendererOpen = false;
    if (m_xrefsInRenderState)
        XRefsEndRender();
    m_xrefsInRenderState = false;
    m_settings = nullptr;
}

// Takes resources in stages and returns 1 only when the renderer is open and progress is showing.
// Checks that may ask the user or refuse the job come before the stage they protect, so a refusal
// leaves little to undo. Settings and renderer are required; a null view means the view chosen by
// GetRenderView.
int RenderSession::Open(HWND owner, RenderSettings* settings, Renderer* renderer, RenderEnvironmentAccess* environment,
                        int renderType, Viewport* view, BOOL preview)
{
    if (!settings || !renderer)
        return 0;
    if (!XRefsBeginRender())
        return 0;
    m_xrefsInRenderState = true;
    // The flags are cleared before the first check that can fail, so that UndoOpen does not act on
    // values left by an earlier session.
    m_rendererOpen = false;
    m_outputOpen = m_deviceOpen = 0;
    m_frames.clear();
    m_frameList = false;
    m_numberByRenderedFrame = GetRenderGlobals().numberFilesByRenderedFrame;
    m_environment = environment;
    m_renderer = renderer;
    // Recorded before a null view is replaced further down, so it keeps telling whether the caller
    // named a view. A named view means one frame and no main output or device.
    m_viewGiven = view != nullptr;
    m_renderType = renderType;

    if (!OpenTimes(*settings, m_viewGiven || preview) || !CheckStep(*settings, m_viewGiven || preview)) {
        UndoOpen();
        return 0;
    }
    if (!m_viewGiven && !preview && !CheckOverwrite(*settings)) {
        UndoOpen();
        return 0;
    }
    if (!view) {
        view = GetRenderView();
        if (!view) {
            AppLogEntry(kSessionLogError, FALSE, RenderSessionRes(kNoViewCaption), RenderSessionRes(kNoViewText));
            ModalMessageBoxA(RenderSessionMainWindow(), RenderSessionRes(kNoViewText), RenderSessionRes(kNoViewCaption),
                             MB_OK | MB_ICONEXCLAMATION);
            UndoOpen();
            return 0;
        }
    }
    if (view->GetViewType() == kHostedSlotTypeA || view->GetViewType() == kHostedSlotTypeB) {
        ReportError(kViewNotRenderable, FALSE);
        UndoOpen();
        return 0;
    }
    if (CmdIsAnimPlaying())
        CmdStopAnimPlayback();
    m_view = view;
    m_viewNode = view->viewNode;
    m_viewIndex = -1;
    for (int i = 0; i < kViewportSlotCount; ++i) {
        if (GetLayoutViewport(i) == view)
            m_viewIndex = i;
    }
    GetDefaultLights(m_lights, view);
    m_lightCount = view->oneDefaultLight ? 1 : 2;

    m_owner = owner;
    // From here on UndoOpen and the file name methods can see the settings. The pointer belongs to
    // the caller and must be cleared before Open or Close hands control back for good.
    m_settings = settings;
    int width = settings->m_width;
    int height = settings->m_height;
    if (renderType == RENDTYPE_REGIONCROP) {
        // With the selected-objects flag the rectangle is the selection's
        // screen extent, else the view's region.
        float selectedRegion[4];
        const float* region = view->renderRegion; // top, left, bottom, right
        if (GetRenderSelectedFlag()) {
            ComputeSelectedRegion(view, selectedRegion);
            region = selectedRegion;
        }
        // Rounds to the nearest pixel and keeps the result inside the picture: on a width of 640,
        // 0.25 gives 160, while 1.0 gives 640 and is held to 639.
        const auto clampTo = [](float value, int side) {
            return std::min(std::max(static_cast<int>(value + 0.5f), 0), side - 1);
        };
        const int x0 = clampTo(region[1] * width, width), x1 = clampTo(region[3] * width, width);
        const int y0 = clampTo(region[0] * height, height), y1 = clampTo(region[2] * height, height);
        // Both edges are part of the crop, hence the + 1: from 160 to 320 is 161 pixels. A
        // rectangle whose edges are swapped still gives one pixel.
        width = std::max(x1 - x0 + 1, 1);
        height = std::max(y1 - y0 + 1, 1);
    }
    if (!MakeFrameBuffer(*settings, width, height, preview)) {
        ReportError(kFrameBufferFailed, TRUE);
        UndoOpen();
        return 0;
    }
    // Both outputs take their size from the frame buffer and not from the settings, because a crop
    // makes the buffer smaller than the size the user set.
    for (BitmapInfo* info : {&settings->m_output, &settings->m_device}) {
        info->SetWidth(m_frameBuffer->Width());
        info->SetHeight(m_frameBuffer->Height());
        info->SetAspect(m_frameBuffer->Aspect());
        info->SetGamma(m_frameBuffer->Gamma());
        info->SetFlag(m_frameBuffer->Flags());
    }

    m_rendParams = RendParams();
    SetupRendParams(m_rendParams, view, renderType, *settings, preview, environment);
    // A view through a camera or light leaves the record to the renderer,
    // which projects from the node.
    m_viewParams = ViewParams();
    SetupViewParamsFromView(m_viewParams, view);

    bool elementOutputUsed = false;
    if (!OpenElementOutputs(*settings, elementOutputUsed)) {
        UndoOpen();
        return 0;
    }

    const bool saveOutput = settings->m_saveFile && *settings->m_output.Name();
    // Asks before a render of many frames whose pictures would be saved nowhere. An element output
    // counts as saving, which is why the element outputs are opened first.
    if (!m_viewGiven && !saveOutput && !elementOutputUsed && settings->m_timeType != kTimeTypeSingleFrame) {
        if (ModalMessageBoxA(RenderSessionMainWindow(), RenderSessionRes(kUnsavedAnimationText),
                             RenderSessionRes(kUnsavedAnimationCaption), MB_YESNO | MB_ICONQUESTION) != IDYES) {
            UndoOpen();
            return 0;
        }
    }
    const int ticks = std::max(1, GetTicksPerFrame());
    m_rendParams.firstFrame = m_startTime;
    // Clears a stop left by the previous session; without this Progress would abort the new one at
    // its first call.
    m_outputOpen = m_deviceOpen = m_elementsSupported = m_abort = 0;
    if (!m_viewGiven) {
        if (saveOutput && !preview) {
            BitmapInfo& output = settings->m_output;
            output.SetAspect(settings->m_pixelAspect);
            output.SetFirstFrame(m_startTime / ticks);
            output.SetLastFrame(m_endTime / ticks);
            if (!m_frameBuffer->OpenOutput(&output)) {
                ReportError(kOutputOpenFailed, TRUE, output.Name());
                UndoOpen();
                return 0;
            }
            m_outputOpen = 1;
        }
        m_elementsSupported = renderer->GetInterface(RENDER_ELEMENTS_INTERFACE_ID) != nullptr;
        BitmapInfo& device = settings->m_device;
        if (settings->m_useDevice && !preview && *device.Device()) {
            device.SetFirstFrame(m_startTime / ticks);
            device.SetLastFrame(m_endTime / ticks);
            // If the device fails, the main output may already be open. m_outputOpen was set right
            // after its own success, so UndoOpen closes it.
            if (!m_frameBuffer->OpenOutput(&device)) {
                ReportError(kDeviceOpenFailed, TRUE, device.Device());
                UndoOpen();
                return 0;
            }
            m_deviceOpen = 1;
        }
    }

    m_startTick = m_lastFrameTick = GetTickCount();
    m_currentField = -1;
    // The last step need not land on the end time: from 0 to 1600 with a step of 480 the count is
    // 1600 / 480 + 1 = 4, for the times 0, 480, 960 and 1440. The subtraction is done in 64 bits
    // because two distant times can differ by more than an int holds.
    if (m_frameList)
        m_frameCount = static_cast<int>(m_frames.size());
    else
        m_frameCount = static_cast<int>((static_cast<long long>(m_endTime) - m_startTime) / m_step + 1);
    // A range that ends a step or more before its start lands here: from 480 to 0 with a step of
    // 480 gives -1 + 1 = 0 frames.
    if (m_frameCount < 1) {
        UndoOpen();
        return 0;
    }
    if (*settings->m_output.Name())
        m_frameBuffer->PrepareGChannels(&settings->m_output);
    if (*settings->m_device.Device())
        m_frameBuffer->PrepareGChannels(&settings->m_device);
    // Adds the requested channels to those already present, then forgets the request so that it
    // holds for this session alone.
    if (m_extraChannels)
        m_frameBuffer->CreateChannels(m_frameBuffer->ChannelsPresent() | m_extraChannels);
    m_extraChannels = 0;
    // Taken after the extra channels were made, since RemoveExtraChannels later deletes whatever
    // is not in this set.
    m_channelsPresent = m_frameBuffer->ChannelsPresent();
    m_frameBuffer->UnDisplay();

    Scene* scene = GetScene();
    INode* root = scene ? scene->GetRootNode() : nullptr;
    if (!renderer->Open(root, m_viewNode, &m_viewParams, m_rendParams, owner, m_lights, m_lightCount)) {
        UndoOpen();
        return 0;
    }
    // Set only after the renderer's Open succeeded, so that a renderer that failed to open is not
    // closed by UndoOpen.
    m_rendererOpen = true;
    // The frame buffer's window is closed above, so progress, which hides
    // the main window's other owned windows, never hides it; one the
    // renderer shows during the render stays shown.
    StatusProgressStart(ProgressTitle(kBmmNoFrameNumber).c_str(), TRUE, nullptr, nullptr);
    m_progressShown = true;
    // Draws the bar at zero and makes a first abort check. The result can be ignored: a stop stays
    // in m_abort, and the renderer gets it from its next progress call.
    Progress(0, 100);
    return 1;
}

// Renders and writes one frame; index counts from 0 to m_frameCount - 1 and is not a frame number.
// Returns 0 on a stop or a failure, which ends the loop in Run.
int RenderSession::RenderFrame(int index, HWND owner, BOOL preview)
{
    if (!m_settings || index < 0 || index >= m_frameCount)
        return 0;
    RenderSettings& settings = *m_settings;
    const int ticks = std::max(1, GetTicksPerFrame());
    TimeValue time;
    if (m_frameList) {
        m_frameNumber = m_frames[static_cast<size_t>(index)];
        time = m_frameNumber * ticks; // checked to fit at the open
    } else {
        // With a start of 0, a step of 480 and 160 ticks per frame, index 2 gives time 960 and
        // frame 6.
        time = static_cast<TimeValue>(m_startTime + index * m_step);
        m_frameNumber = time / ticks;
    }
    m_frameIndex = index;
    // Single frames and given views keep the plain file name. Otherwise frame 6 of every 3rd frame
    // is file 2 when numbering by rendered frame, or file 6 when not, plus the base.
    int fileNumber = kBmmNoFrameNumber;
    if (settings.m_timeType != kTimeTypeSingleFrame && !m_viewGiven)
        fileNumber =
            (m_numberByRenderedFrame ? m_frameNumber / settings.GetEveryNth() : m_frameNumber) + FileNumberBase();

    char title[512];
    std::snprintf(title, sizeof title, "%s, %s %d", m_view ? GetViewportName(m_view) : "", RenderSessionRes(kFrameWord),
                  m_frameNumber);
    m_title = title;
    if (m_progressShown)
        StatusSetProgressTitle(ProgressTitle(fileNumber).c_str());

    // The file looked for is the one this frame would be written to.
    if (settings.m_skipExistingFiles && m_outputOpen && !IsMultiFrameOutput(settings.m_output) &&
        fileNumber != kBmmNoFrameNumber && FileExists(OutputFileName(settings.m_output, fileNumber).c_str())) {
        // A skipped frame counts as done, so Run goes on to the next. The clocks still move, so
        // the next frame's time does not include the search for this file.
        const DWORD now = GetTickCount();
        m_lastFrameTime = now - m_lastFrameTick;
        m_totalTime = now - m_startTick;
        m_lastFrameTick = now;
        return 1;
    }

    m_frameParams = FrameRendParams();
    m_frameParams.rendType = m_renderType;
    if (m_environment) {
        m_frameParams.ambient = m_environment->GetAmbient(time);
        m_frameParams.background = m_environment->GetBackground(time);
        m_frameParams.globalLightLevel = m_environment->GetGlobalLightLevel(time);
    }
    // The region's limits are inclusive, so a width of 640 runs from 0 to 639. This whole-buffer
    // rectangle is what a crop keeps.
    m_frameParams.regxmin = 0;
    m_frameParams.regymin = 0;
    m_frameParams.regxmax = m_frameBuffer->Width() - 1;
    m_frameParams.regymax = m_frameBuffer->Height() - 1;
    // A region or blow-up takes its rectangle from the view (or the render
    // box); a crop already made the frame buffer the region's size.
    if (m_renderType != RENDTYPE_REGIONCROP)
        ComputeRenderRegion(m_frameParams, m_rendParams, m_view, nullptr, GetRenderSelectedFlag(),
                            GetRenderBoxValues());

    // Shortcuts stay off while the renderer runs and come back only if they
    // were on before (an edit field with the focus keeps them off).
    const BOOL acceleratorsWereOn = AcceleratorsEnabled();
    DisableAccelerators();
    // A null camera means that the view needs only one pass, and the renderer is called directly
    // with this session as its progress callback.
    CameraObject* camera = MultiPassCamera(time);
    const int rendered = camera ? RenderMultiPassFrame(camera, time, owner, preview)
                                : m_renderer->Render(time, m_frameBuffer, m_frameParams, owner, this, nullptr);
    if (acceleratorsWereOn)
        EnableAccelerators();

    // Tested before the renderer's result, because a stopped renderer may also report failure, and
    // a stop has its own message. Nothing is written for such a frame.
    if (m_abort) {
        if (settings.m_handOff)
            ReportError(kStoppedHandOff, FALSE);
        if (settings.m_showRenderedFrame)
            m_frameBuffer->RefreshWindow();
        return 0;
    }
    if (!rendered) {
        if (settings.m_handOff)
            ReportError(kRenderFailedHandOff, FALSE);
        return 0;
    }
    if (RenderInfo* info = m_frameBuffer->Storage()->GetRenderInfo()) {
        // The buffer may be reused from an earlier region render, so the old rectangle is emptied
        // first and filled again only for a region render.
        SetRectEmpty(&info->region);
        if (m_renderType == RENDTYPE_REGION)
            SetRect(&info->region, m_frameParams.regxmin, m_frameParams.regymin, m_frameParams.regxmax,
                    m_frameParams.regymax);
    }
    if (m_outputOpen) {
        settings.m_output.SetCurrentFrame(m_frameNumber);
        if (!m_frameBuffer->Write(&settings.m_output, fileNumber)) {
            ReportError(kWriteFailed, TRUE, settings.m_output.Name());
            // A failed write also counts as a stop, so Close adds no sound and plays no end
            // signal.
            m_abort = 1;
            return 0;
        }
    }
    if (m_deviceOpen) {
        settings.m_device.SetCurrentFrame(m_frameNumber);
        if (!m_frameBuffer->Write(&settings.m_device, fileNumber)) {
            ReportError(kWriteFailed, TRUE, settings.m_device.Device());
            m_abort = 1;
            return 0;
        }
    }
    if (!WriteElementOutputs(fileNumber))
        return 0;
    const DWORD now = GetTickCount();
    // The tick counts are unsigned, so the difference stays right even when the system counter
    // wraps to zero between two frames.
    m_lastFrameTime = now - m_lastFrameTick;
    m_totalTime = now - m_startTick;
    m_lastFrameTick = now;
    return 1;
}

// Ends what Open started and returns 1 only if the main output and the device closed well. Called
// without an open session it returns 0 and does nothing, because m_settings is already null then.
int RenderSession::Close(HWND /*owner*/, int success)
{
    if (!m_settings)
        return 0;
    RenderSettings& settings = *m_settings;
    if (m_progressShown)
        StatusProgressEnd();
    m_progressShown = false;
    if (m_rendererOpen)
        m_renderer->Close(m_owner);
    m_rendererOpen = false;
    if (m_xrefsInRenderState)
        XRefsEndRender();
    m_xrefsInRenderState = false;
    if (GetViewportsNeedRedraw())
        GetAppShellServices().RedrawAllViewports();

    // A last frame of 3,725,000 ms is 3725 seconds: 3725 / 3600 is 1 hour, 3725 / 60 % 60 is 2
    // minutes and 3725 % 60 is 5 seconds, shown as 1:02:05.
    const DWORD seconds = m_lastFrameTime / kMillisecondsPerSecond;
    char prompt[256];
    std::snprintf(prompt, sizeof prompt, "%s %2d:%02d:%02d", RenderSessionRes(kLastFrameTimeText),
                  static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
    StatusReplacePrompt(prompt);

    // The sound must go in before the output is closed below, while the frame buffer can still
    // hand out the movie file. One single time has no length to put sound to.
    if (success && !m_abort && m_outputOpen && m_startTime != m_endTime)
        AddSceneSoundToMovie(static_cast<IAVIFile*>(m_frameBuffer->GetPaviFile(&settings.m_output)), m_startTime,
                             m_endTime);

    // A movie is finished at its close: one that cannot be finished is a
    // failed render, not a success.
    int closed = 1;
    if (m_outputOpen && !m_frameBuffer->Close(&settings.m_output)) {
        ReportError(kWriteFailed, TRUE, settings.m_output.Name());
        closed = 0;
    }
    // The device is closed even if the main output failed to close, so one failure does not leave
    // the other output open.
    if (m_deviceOpen && !m_frameBuffer->Close(&settings.m_device)) {
        ReportError(kWriteFailed, TRUE, settings.m_device.Device());
        closed = 0;
    }
    m_outputOpen = m_deviceOpen = 0;
    // The elements learn whether the whole render went well, including the two closes above, so
    // this call has to come after them.
    FinishElements(success && closed && !m_abort);

    if (success && closed && !m_abort && !settings.m_handOff) {
        if (GetRenderEndBeep())
            Beep(static_cast<DWORD>(GetRenderEndBeepFrequency()), static_cast<DWORD>(GetRenderEndBeepDuration()));
        if (GetRenderEndSound() && *GetRenderEndSoundFile())
            PlaySoundA(GetRenderEndSoundFile(), nullptr, SND_FILENAME | SND_ASYNC);
    }
    if (HWND focus = GetViewportWindow(GetActiveViewportIndex()))
        SetFocus(focus);
    // Cleared last, as the steps above still use the settings. It also makes a second call of
    // Close harmless to the outputs.
    m_settings = nullptr;
    return closed;
}

// A control inside one of the two windows counts as well: a Cancel button receives its own mouse
// messages, and IsChild finds it at whatever depth it lies.
bool RenderSession::IsOwnWindow(HWND window, HWND given) const
{
    if (!window)
        return false;
    const HWND frameWindow = m_frameBuffer ? m_frameBuffer->GetWindow() : nullptr;
    for (HWND own : {given, frameWindow}) {
        if (own && (window == own || IsChild(own, window)))
            return true;
    }
    return false;
}

// Returns 1 to go on and 0 to stop, with m_abort set on each stop. It takes input first, then
// whatever waits for the session's own windows, then a limited number of paints for the thread's
// windows.
int RenderSession::CheckAbort(HWND window)
{
    MSG msg;
    if (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        // The quit message was removed by the peek, so it is posted again; otherwise the main loop
        // would never see it and the program would stay open.
        PostQuitMessage(static_cast<int>(msg.wParam));
        m_abort = 1;
        return 0;
    }
    const auto dispatch = [](MSG& message) {
        if (!MainLoopPreTranslate(&message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    };
    // Input only: keys, mouse and menu.  Other posted messages stay queued
    // for the main loop.
    const UINT inputRanges[][2] = {{WM_KEYFIRST, WM_KEYLAST},
                                   {WM_MOUSEFIRST, WM_MOUSELAST},
                                   {WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK},
                                   {WM_ENTERMENULOOP, WM_ENTERMENULOOP}};
    for (const auto& range : inputRanges) {
        while (PeekMessageA(&msg, nullptr, range[0], range[1], PM_REMOVE)) {
            // Escape stops the render whichever window has the focus. The key is put back in the
            // queue, and the immediate return keeps this loop from reading it again.
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
                PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
                m_abort = 1;
                return 0;
            }
            // Input for other windows has already left the queue and is dropped here, so clicks
            // and keys made during a render do not act on the main window afterwards.
            if (msg.message != WM_ENTERMENULOOP && IsOwnWindow(msg.hwnd, window))
                dispatch(msg);
        }
    }
    const HWND frameWindow = m_frameBuffer ? m_frameBuffer->GetWindow() : nullptr;
    for (HWND own : {window, frameWindow}) {
        // IsWindow is asked again on each pass, since a dispatched message may have destroyed the
        // window.
        while (own && IsWindow(own) && PeekMessageA(&msg, own, 0, 0, PM_REMOVE)) {
            // PeekMessage returns a quit message even when it is asked for one window only, so the
            // case has to be handled here too.
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                m_abort = 1;
                return 0;
            }
            dispatch(msg);
        }
    }
    for (int paints = 0; paints < kMaxPaintsPerCheck && PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE);
         ++paints)
        DispatchMessageA(&msg);
    return 1;
}

// Deletes only the channels added since Open: with 1101 present now and 0101 at the open, the mask
// leaves 1000 to delete.
void RenderSession::RemoveExtraChannels()
{
    if (m_frameBuffer)
        m_frameBuffer->DeleteChannels(m_frameBuffer->ChannelsPresent() & ~m_channelsPresent);
}

// The window is taken down before its bitmap is deleted. The pointer is then cleared, so a later
// call, such as the destructor's, finds no buffer to free, and the next MakeFrameBuffer creates a
// new one.
void RenderSession::FreeFrameBuffer()
{
    FreePassBitmaps();
    if (!m_frameBuffer)
        return;
    m_frameBuffer->UnDisplay();
    m_frameBuffer->DeleteThis();
    m_frameBuffer = nullptr;
}

void RenderSession::ShowFrameBuffer()
{
    if (m_frameBuffer)
        m_frameBuffer->Display(m_title.data(), kFrameBufferWindowPosition, FALSE, TRUE);
}

// ---- free functions ----

RenderSession& GetRenderSession()
{
    // Created on the first call and kept until the program ends, which is how the frame buffer
    // survives from one render to the next. Each caller gets the same object.
    static RenderSession session;
    return session;
}

int RunRenderSession(HWND owner, RenderSettings* settings, Renderer* renderer, RenderEnvironmentAccess* environment,
                     int renderType, Viewport* view, BOOL preview)
{
    return GetRenderSession().Run(owner, settings, renderer, environment, renderType, view, preview);
}

BOOL IsRenderSessionRunning()
{
    return GetRenderSession().IsRunning();
}

// Returns 1 if the file may be written: either it exists and the user agrees to replace it, or a
// trial file can be created in its place. The path must not be null.
int ConfirmOutputFile(const char* path)
{
    if (FileExists(path)) {
        const std::string question = std::string(RenderSessionRes(kFileExistsText)) + " " + path;
        return ModalMessageBoxA(RenderSessionMainWindow(), question.c_str(), RenderSessionRes(kFileExistsCaption),
                                MB_YESNO | MB_ICONQUESTION) == IDYES
                   ? 1
                   : 0;
    }
    // Creating a file shows whether the folder exists and can be written to. CREATE_NEW fails if
    // the file has appeared in the meantime, so existing contents are not cut off. The trial file
    // is deleted again at once.
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        DeleteFileA(path);
        return 1;
    }
    const std::string text = Format1(RenderSessionRes(kFolderCannotCreate), FolderOf(path).c_str());
    ModalMessageBoxA(RenderSessionMainWindow(), text.c_str(), RenderSessionRes(kFolderErrorCaption),
                     MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

// Puts the element's name between the stem and the extension, so that each element gets its own
// file beside the main output: "C:\out\shot.png" with "Z:Depth" gives "C:\out\shot_Z_Depth.png". A
// null name counts as empty.
std::string MakeElementFileName(const char* mainOutputName, const char* elementName)
{
    const std::string main(mainOutputName ? mainOutputName : "");
    const size_t nameStart = main.find_last_of("\\/:");
    const size_t dot = main.rfind('.');
    std::string stem = main, extension;
    // A dot counts only after the last separator. In "C:\v1.2\shot" the dot belongs to the folder,
    // so the name has no extension and the element is added at the end.
    if (dot != std::string::npos && (nameStart == std::string::npos || dot > nameStart)) {
        stem = main.substr(0, dot);
        extension = main.substr(dot, 4);
    }
    std::string element(elementName ? elementName : "");
    for (char& c : element) {
        // Replaces control characters and those that Windows forbids in file names. The cast
        // matters where char is signed: a letter above 127 would be negative and wrongly count as
        // a control character.
        if (static_cast<unsigned char>(c) < 32 || std::string("\\/:*?\"<>|").find(c) != std::string::npos)
            c = '_';
    }
    return stem + "_" + element + extension;
}
