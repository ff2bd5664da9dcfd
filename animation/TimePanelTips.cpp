// The time panel's texts: tooltips that follow key mode, playback and the
// play flyout, the Animate button's caption, and the play flyout images.
#include <animation/TimePanelResource.h>
#include <animation/intern/TimePanelIntern.h>

#include <cstring>

namespace {

constexpr int kTipTextLimit = 512;
constexpr int kSmallBaseUnit = 9;

// Play images: entry 0 and entry 1, at speed 1 (or without real time)
// and at another real-time speed.
constexpr PlayFlyoutImages kPlayImagesNormalSpeed[2] = {{7, 9}, {21, 23}};
constexpr PlayFlyoutImages kPlayImagesOtherSpeed[2] = {{25, 26}, {27, 28}};

// Slower speeds are stored as negative numbers: -4 selects the quarter-speed text. Speed 1 has no
// entry and so adds nothing to the tip.
struct SpeedSuffix {
    int speed;
    int stringId;
};
constexpr SpeedSuffix kSpeedSuffixes[] = {
    {2, IDS_TP_SPEED_DOUBLE},
    {4, IDS_TP_SPEED_FOUR},
    {-4, IDS_TP_SPEED_QUARTER},
    {-2, IDS_TP_SPEED_HALF},
};

int ReadDialogBaseUnitWidth()
{
    return LOWORD(GetDialogBaseUnits());
}

// Playback comes first: while playing, the tip is the stop text whatever the flyout or speed.
// Otherwise the flyout entry picks the text, and a speed suffix follows only in real-time mode.
CStr PlayTipText(const TimePanelTipState& state)
{
    if (state.playing)
        return TimePanelString(IDS_TP_STOP_ANIMATION);
    CStr text = TimePanelString(state.flyoutEntry == 1 ? IDS_TP_PLAY_SELECTED : IDS_TP_PLAY_ANIMATION);
    if (!state.realTime)
        return text;
    for (const SpeedSuffix& suffix : kSpeedSuffixes) {
        if (suffix.speed == state.speed)
            text.Append(TimePanelString(suffix.stringId));
    }
    return text;
}

} // namespace

CStr TimePanelString(int id)
{
    // The buffer starts zeroed, so an id without a string gives an empty text; a longer string is
    // cut to fit.
    char text[kTipTextLimit] = {};
    LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(id), text, sizeof text);
    return CStr(text);
}

CStr TimePanelTipText(int id, const TimePanelTipState& state)
{
    switch (id) {
    case kTimePanelPrevious:
        return TimePanelString(state.keyMode ? IDS_TP_PREVIOUS_KEY : IDS_TP_PREVIOUS_FRAME);
    case kTimePanelNext:
        return TimePanelString(state.keyMode ? IDS_TP_NEXT_KEY : IDS_TP_NEXT_FRAME);
    case kTimePanelPlay:
        return PlayTipText(state);
    // Other controls ignore the state, because their id is also the id of their string.
    default:
        return TimePanelString(id);
    }
}

// Splits at the first bar only: "A|B|C" gives the tip "A" and the prompt "B|C". The text must not
// point into tip's own buffer, since tip is assigned before prompt is read from it.
void SplitTimePanelTip(const char* text, CStr& tip, CStr& prompt)
{
    const char* bar = std::strchr(text, '|');
    if (!bar) {
        tip = text;
        prompt = "";
        return;
    }
    tip = CStr(text).Substr(0, static_cast<int>(bar - text));
    prompt = bar + 1;
}

// A width of 8 gets the long caption, and 9 or more the short one.
int AnimateCaptionId(BOOL setKeyMode, int baseUnitWidth)
{
    if (baseUnitWidth < kSmallBaseUnit)
        return setKeyMode ? IDS_TP_SET_KEY_LONG : IDS_TP_AUTO_KEY_LONG;
    return setKeyMode ? IDS_TP_SET_KEY_SHORT : IDS_TP_AUTO_KEY_SHORT;
}

int TimePanelBaseUnitWidth()
{
    return ReadDialogBaseUnitWidth();
}

// An entry other than 1 counts as entry 0. Entry 1 in real time at speed 2 gives images 27 and 28;
// without the pressed look both are 27.
PlayFlyoutImages PlayButtonImages(int entry, BOOL realTime, int speed, BOOL pressedLook)
{
    const int index = entry == 1 ? 1 : 0;
    PlayFlyoutImages images = (speed == 1 || !realTime) ? kPlayImagesNormalSpeed[index] : kPlayImagesOtherSpeed[index];
    if (!pressedLook)
        images.pressed = images.normal;
    return images;
}
