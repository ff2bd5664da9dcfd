// The application interface's viewport background, playback and change
// counter positions.  The background setters apply to every viewport of
// the panel, the getters read the active one.
#include <app/ApplicationInterface.h>

#include <services/AnimationServices.h>
#include <services/ModeServices.h>
#include <services/ViewportServices.h>

namespace {

constexpr int kPanelViewportCount = 4;
// The play button's command, posted as if the button was pressed.
constexpr WORD kPlayButtonCommand = 50021;
constexpr WORD kPlayButtonNotification = 1;

// Which value of the frame range, and which end, a getter asks for.
constexpr int kBkgRangeFirst = 0;
constexpr int kBkgRangeLast = 1;
constexpr int kBkgRangeStep = 2;
constexpr int kBkgBeforeStart = 0;
constexpr int kBkgAfterEnd = 1;

// Counts what plug-ins bump; nothing else reads or resets it.
unsigned int s_interfaceChangeCounter = 0;

template <class Apply> void ForEachPanelViewport(Apply apply)
{
    for (int i = 0; i < kPanelViewportCount; ++i) {
        if (Viewport* vp = GetLayoutViewport(i))
            apply(vp);
    }
}

// The active viewport's settings; the defaults when no viewport is active.
ViewportBkgSettings ActiveBkgSettings()
{
    ViewportBkgSettings settings;
    if (Viewport* vp = GetActiveViewport())
        GetViewportBkgSettings(vp, &settings);
    return settings;
}

} // namespace

// ---- 269-283: the background image ----

int ApplicationInterface::SetBkgImageName(const char* name)
{
    BOOL taken = FALSE;
    ForEachPanelViewport([&](Viewport* vp) { taken = ViewportSetBkgFileName(vp, name); });
    return taken;
}

const char* ApplicationInterface::GetBkgImageName()
{
    const char* name = ActiveBkgSettings().fileName;
    return name ? name : "";
}

void ApplicationInterface::SetBkgImageAspect(int mode)
{
    ForEachPanelViewport([&](Viewport* vp) { ViewportSetBkgAspect(vp, mode); });
}

int ApplicationInterface::GetBkgImageAspect()
{
    return ActiveBkgSettings().aspect;
}

void ApplicationInterface::SetBkgImageAnimate(BOOL on)
{
    ForEachPanelViewport([&](Viewport* vp) { ViewportSetBkgAnimate(vp, on); });
}

BOOL ApplicationInterface::GetBkgImageAnimate()
{
    return ActiveBkgSettings().animate;
}

void ApplicationInterface::SetBkgFrameRange(int first, int last, int step)
{
    ForEachPanelViewport([&](Viewport* vp) { ViewportSetBkgFrameRange(vp, first, last, step); });
}

int ApplicationInterface::GetBkgFrameRangeVal(int which)
{
    const ViewportBkgSettings settings = ActiveBkgSettings();
    switch (which) {
    case kBkgRangeFirst:
        return settings.first;
    case kBkgRangeLast:
        return settings.last;
    case kBkgRangeStep:
        return settings.step;
    default:
        return 0;
    }
}

void ApplicationInterface::SetBkgORType(int which, int kind)
{
    ForEachPanelViewport([&](Viewport* vp) { ViewportSetBkgOutOfRange(vp, which, kind); });
}

int ApplicationInterface::GetBkgORType(int which)
{
    if (which != kBkgBeforeStart && which != kBkgAfterEnd)
        return 0;
    return ActiveBkgSettings().outOfRange[which];
}

void ApplicationInterface::SetBkgStartTime(TimeValue t)
{
    ForEachPanelViewport([&](Viewport* vp) { ViewportSetBkgStartTime(vp, t); });
}

TimeValue ApplicationInterface::GetBkgStartTime()
{
    return ActiveBkgSettings().startTime;
}

void ApplicationInterface::SetBkgSyncFrame(int frame)
{
    ForEachPanelViewport([&](Viewport* vp) { ViewportSetBkgSyncFrame(vp, frame); });
}

int ApplicationInterface::GetBkgSyncFrame()
{
    return ActiveBkgSettings().syncFrame;
}

int ApplicationInterface::GetBkgFrameNum(TimeValue t)
{
    Viewport* vp = GetActiveViewport();
    return vp ? GetBkgFrameAtTime(vp, t) : -1;
}

// ---- 284-294: viewport playback ----

BOOL ApplicationInterface::GetRealTimePlayback()
{
    return CmdGetRealTimePlayback();
}

void ApplicationInterface::SetRealTimePlayback(BOOL on)
{
    CmdStopAnimPlayback();
    CmdSetRealTimePlayback(on);
}

BOOL ApplicationInterface::GetPlayActiveOnly()
{
    return CmdGetPlayActiveOnly();
}

void ApplicationInterface::SetPlayActiveOnly(BOOL on)
{
    CmdSetPlayActiveOnly(on);
}

// The play button's flyout shows the mode until playback ends, which
// puts the remembered entry back.
int ApplicationInterface::StartAnimPlayback(int playMode)
{
    const BOOL playing = CmdIsAnimPlaying();
    if (playing)
        return playing;
    SetPendingPlayModeIndex(GetPlayModeIndex());
    SetPlayModeIndex(playMode);
    PostMessageA(GetMainWindow(), WM_COMMAND, MAKEWPARAM(kPlayButtonCommand, kPlayButtonNotification), 0);
    return playing;
}

void ApplicationInterface::EndAnimPlayback()
{
    CmdStopAnimPlayback();
}

BOOL ApplicationInterface::IsAnimPlaying()
{
    return CmdIsAnimPlaying();
}

int ApplicationInterface::GetPlaybackSpeed()
{
    return CmdGetPlaybackSpeed();
}

void ApplicationInterface::SetPlaybackSpeed(int speed)
{
    CmdSetPlaybackSpeed(speed);
}

BOOL ApplicationInterface::GetPlaybackLoop()
{
    return CmdGetPlaybackLoop();
}

void ApplicationInterface::SetPlaybackLoop(BOOL loop)
{
    CmdSetPlaybackLoop(loop);
}

// ---- 295, 296: the change counter ----

void ApplicationInterface::BumpChangeCounter()
{
    ++s_interfaceChangeCounter;
}

int ApplicationInterface::GetChangeCounter()
{
    return static_cast<int>(s_interfaceChangeCounter);
}
