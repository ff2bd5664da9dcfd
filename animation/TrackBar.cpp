// The trackbar's life, options, layout and notifications.  Painting is in
// TrackBarPaint.cpp, the key walk in TrackBarKeys.cpp and the published
// interface in TrackBarScript.cpp.
#include <animation/TrackBar.h>
#include <modal/CallbackBoundary.h>

#include <animation/intern/TrackBarIntern.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/TimeUnits.h>

#include <pravel/ConfigManager.h>

#include <baskel/CStr.h>

#include <windowsx.h>

#include <algorithm>
#include <cstdio>

namespace {

const char* const kTrackBarClass = "TrackBar";
const char* const kTimeTipClass = "TrackBarTimeToolTip";
const char* const kOptionsSection = "Performance";
const char* const kTrackBarVisibleKey = "TrackBarVisible";
const char* const kShowFramesKey = "TrackBarShowFrames";
const char* const kShowSoundKey = "TrackBarShowSound";
const char* const kShowRangeKey = "TrackBarShowSelectionRange";
const char* const kKeyTransparencyKey = "TrackBarKeyTransparency";
const char* const kSelKeyTransparencyKey = "TrackBarSelKeyTransparency";
const char* const kCursorTransparencyKey = "TrackBarCursorTransparency";
const int kTrackBarOpaque = 255;
const int kTimeTipTextMax = 80;
const int kTimeTipPadWidth = 5;
const int kTimeTipPadHeight = 4;
const int kTimeTipTextInset = 2;
// The playback mode's class and id on the command-mode stack.
const int kPlaybackModeClass = 12;
const int kPlaybackModeId = 300;
// Half the strip around the time cursor that a playback step repaints.
const int kCursorStripLeft = 4;
// InvalidateRect leaves out the right edge, so a cursor at x = 100 repaints pixels 96 to 104, nine
// in all with the cursor in the middle.
const int kCursorStripRight = 5;
const DWORD kTipColor = 9;
// The messages after which the key cache no longer holds: changes of keys,
// selection, references and sub-animatables.
const RefMessage kKeyCacheMessages[] = {32, 80, 128, 246, 248, 249, 250, 255, 257, 258};

HMODULE DefaultLibraryLoader(const char* name)
{
    return LoadLibraryA(name);
}

// The constructor reads this once for each bar, so a loader set later affects only bars made after
// it.
TrackBarLibraryLoader s_loader = DefaultLibraryLoader;
bool s_trackBarClasses = false;

// The bar's address arrives as the last argument of CreateWindowA and is kept in the window's user
// data from WM_NCCREATE on. Messages before that, or after OnWindowGone or the destructor has
// zeroed the slot, yield null, and the window procedure then leaves them to DefWindowProcA.
TrackBar* TrackBarOf(HWND window, UINT message, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<TrackBar*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK TrackBarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TrackBar* bar = TrackBarOf(window, message, lParam);
    if (!bar)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_SIZE:
    case WM_MOVE:
        bar->OnSized();
        return 0;
    case WM_PAINT:
        bar->OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers the whole strip
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // Taking the focus runs OnFocus, which registers the bar with deleteRouter, so a click is
        // enough to direct deletion here.
        SetFocus(window);
        bar->TrackBarMouse(message, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        bar->TrackBarMouse(message, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_SETFOCUS:
        bar->OnFocus(true);
        return 0;
    case WM_KILLFOCUS:
        bar->OnFocus(false);
        return 0;
    case WM_NCDESTROY:
        // This clears the user data and the handles, so no later message reaches the bar and the
        // destructor does not destroy the window a second time.
        bar->OnWindowGone();
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_SETCURSOR:
        // The mouse moves set the cursor over the strip.
        if (LOWORD(lParam) == HTCLIENT)
            return TRUE;
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The tip is drawn entirely while its background is erased; WM_PAINT goes to DefWindowProcA, whose
// BeginPaint triggers that erase. The text is the window's own title, set at creation, so the tip
// needs no object behind it.
LRESULT CALLBACK TimeTipWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        RECT client{};
        GetClientRect(window, &client);
        FillRect(dc, &client, GetColorManager()->GetBrush(ColorId(kTipColor)));
        char text[kTimeTipTextMax + 1] = {};
        GetWindowTextA(window, text, sizeof(text));
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ old = SelectObject(dc, TrackBarFont());
        TextOutA(dc, kTimeTipTextInset, kTimeTipTextInset, text, lstrlenA(text));
        SelectObject(dc, old);
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterTrackBarClasses(HINSTANCE instance)
{
    if (s_trackBarClasses)
        return;
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = GuardedWindowProc<TrackBarWndProc>;
    wc.hInstance = instance;
    wc.lpszClassName = kTrackBarClass;
    RegisterClassA(&wc);
    // The same structure serves both classes: the instance carries over, and style, procedure and
    // name are replaced. CS_SAVEBITS lets the system restore what the short-lived tip covered
    // without repainting the windows below it.
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_SAVEBITS;
    wc.lpfnWndProc = GuardedWindowProc<TimeTipWndProc>;
    wc.lpszClassName = kTimeTipClass;
    RegisterClassA(&wc);
    s_trackBarClasses = true;
}

// Keeps a value within 0 to 255: 300 becomes 255 and -5 becomes 0.
int ClampTransparency(int value)
{
    return std::min(std::max(value, 0), kTrackBarOpaque);
}

} // namespace

// Falls back to a stock font when there is no application interface or it has no main font.
// Callers here only select the font and then put the old one back; they do not delete it.
HFONT TrackBarFont()
{
    Interface* ip = GetCOREInterface();
    HFONT font = ip ? ip->GetMainFont() : nullptr;
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Null brings the default loader back, so s_loader can be called without a check.
void SetTrackBarLibraryLoader(TrackBarLibraryLoader loader)
{
    s_loader = loader ? loader : DefaultLibraryLoader;
}

// The empty selection range is inverted, minimum at plus infinity and maximum at minus infinity,
// so the first selected key added sets both ends without a special case.
void TrackBarKeyCache::Clear()
{
    keys.Init();
    built = false;
    selectedCount = 0;
    selectedMin = TIME_PosInfinity;
    selectedMax = TIME_NegInfinity;
}

// Keys are kept in call order, with no sorting and no check for duplicates. Selected keys at 480
// and 160 give a count of 2 and a range of 160 to 480; an unselected key at 800 is stored but
// leaves both alone. The built flag is not touched here.
void TrackBarKeyCache::Add(TimeValue t, bool selected)
{
    TrackBarKey key = {t, selected ? 1 : 0};
    keys.Append(1, &key, kKeyCacheGrowth);
    if (!selected)
        return;
    ++selectedCount;
    selectedMin = std::min(selectedMin, t);
    selectedMax = std::max(selectedMax, t);
}

TrackBar::TrackBar(HWND parent, DWORD style)
{
    // The options come first because the height on the next line is computed from the show flags.
    ReadOptions();
    m_height = TrackBarRecalcHeight();
    RegisterGlobalReference(this);
    // The application interface tells of mode and time changes (none in
    // tests without one).
    if (Interface* ip = GetCOREInterface()) {
        ip->RegisterCommandModeChangedCallback(this);
        ip->RegisterTimeChangeCallback(this);
    }
    m_msimg = s_loader("msimg32.dll");
    if (m_msimg)
        m_alphaBlend =
            reinterpret_cast<AlphaBlendFn>(reinterpret_cast<void (*)()>(GetProcAddress(m_msimg, "AlphaBlend")));
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterTrackBarClasses(instance);
    m_visible = (style & WS_VISIBLE) ? TRUE : FALSE;
    // Messages sent while CreateWindowA runs already find the bar through its user data, although
    // m_window is assigned only on return; handlers must cope with that. The size is zero until
    // TrackBarMove places the strip.
    m_window = CreateWindowA(kTrackBarClass, "", style | WS_CLIPCHILDREN | WS_TABSTOP, 0, 0, 0, 0, parent, nullptr,
                             instance, this);
    // TimeChanged needs this as the old cursor position when it repaints the first playback step.
    m_cursorTime = CmdGetTime();
    SetCurrentTrackBar(this);
}

// Undoes the constructor's registrations before the window goes. It also works when the window has
// already been destroyed, since OnWindowGone has then cleared the handles.
TrackBar::~TrackBar()
{
    SetCurrentTrackBar(nullptr);
    ShowTimeTip(false, 0, 0, 0, 0, 0);
    UnRegisterGlobalReference(this);
    if (Interface* ip = GetCOREInterface()) {
        ip->UnregisterCommandModeChangedCallback(this);
        ip->UnregisterTimeChangeCallback(this);
    }
    // Needed even if the bar still has the focus: with the user data cleared below, the loss of
    // focus no longer reaches OnFocus.
    deleteRouter.UnRegister(this);
    if (m_window) {
        // Clearing the slot first keeps the messages sent by DestroyWindow from calling into a bar
        // that is being destroyed.
        SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
    // m_alphaBlend points into this library, so it is released only after the window, and with it
    // all painting, is gone.
    if (m_msimg)
        FreeLibrary(m_msimg);
    if (m_background)
        DeleteObject(m_background);
    m_cache.Clear();
}

// An option missing from the configuration keeps the value its field already has. Visibility is
// not read here; the constructor takes it from the window style.
void TrackBar::ReadOptions()
{
    ConfigManager* config = getCfgMgr();
    config->setSection(kOptionsSection);
    int value = 0;
    if (config->getInt(kShowFramesKey, &value))
        m_showFrames = value != 0;
    if (config->getInt(kShowSoundKey, &value))
        m_showSound = value != 0;
    if (config->getInt(kShowRangeKey, &value))
        m_showSelectionRange = value != 0;
    // A hand-edited value outside 0-255 would wrap the blend's constant
    // alpha: clamp as the setters do.
    if (config->getInt(kKeyTransparencyKey, &value))
        m_keyTransparency = ClampTransparency(value);
    if (config->getInt(kSelKeyTransparencyKey, &value))
        m_selKeyTransparency = ClampTransparency(value);
    if (config->getInt(kCursorTransparencyKey, &value))
        m_cursorTransparency = ClampTransparency(value);
}

int TrackBar::TrackBarRecalcHeight()
{
    m_height = TrackBarHeightFor(m_showFrames != FALSE, m_showSound != FALSE, m_showSelectionRange != FALSE);
    return m_height;
}

// Built afresh on each call from the current animation range and frame length, so a scale should
// not be kept across a change of either.
TrackBarScale TrackBar::Scale() const
{
    Interval range = Interval(GetAnimStart(), GetAnimEnd());
    TrackBarScale scale;
    scale.width = m_width;
    scale.halfWidth = m_halfWidth;
    scale.start = range.Start();
    scale.end = range.End();
    scale.ticksPerFrame = GetTicksPerFrame();
    return scale;
}

void TrackBar::TrackBarMove(int x, int y, int width, int height)
{
    Interval range = Interval(GetAnimStart(), GetAnimEnd());
    // Uses the width passed in, because m_width still holds the old one until the window has
    // moved.
    m_halfWidth = TrackBarKeyHalfWidth(TrackBarPixelsPerFrame(width, range.Start(), range.End(), GetTicksPerFrame()));
    if (m_window)
        MoveWindow(m_window, x, y, width, height, TRUE);
    m_width = width;
    TrackBarRecalcHeight();
    TrackBarRedraw(FALSE);
}

void TrackBar::TrackBarSetVisible(BOOL visible)
{
    // Reduces any non-zero value to TRUE, so the comparison with m_visible and the stored setting
    // are exact.
    visible = visible ? TRUE : FALSE;
    if (visible == m_visible) {
        if (visible)
            TrackBarRedraw(TRUE);
        return;
    }
    ConfigManager* config = getCfgMgr();
    config->setSection(kOptionsSection);
    config->putInt(kTrackBarVisibleKey, visible);
    if (m_window)
        ShowWindow(m_window, visible ? SW_SHOW : SW_HIDE);
    // Set before the layout pass, so that anything asking TrackBarIsVisible during it gets the new
    // state.
    m_visible = visible;
    RecalcMainLayout();
    GetAppShellServices().RedrawAllViewports();
}

BOOL TrackBar::TrackBarIsVisible()
{
    return m_visible;
}

void TrackBar::TrackBarSetFilter(int filter)
{
    m_filter = filter;
    m_cache.Clear();
    TrackBarRedraw(FALSE);
}

int TrackBar::TrackBarGetFilter()
{
    return m_filter;
}

// A forced redraw paints before it returns, even if the bar is hidden or m_repaintReady is clear.
// An unforced one only invalidates, and clears m_repaintReady so that further requests return
// early until the flag is set again; a burst of changes thus costs one invalidation.
void TrackBar::TrackBarRedraw(BOOL force)
{
    if (!m_window)
        return;
    if (force) {
        const int depth = m_walkDepth;
        // The depth is zero only during this synchronous paint and is put back afterwards, so a
        // walk in progress continues with its own count.
        m_walkDepth = 0;
        InvalidateRect(m_window, nullptr, TRUE);
        // Cleared before UpdateWindow, so that a value the paint itself gives the flag is not
        // overwritten.
        m_repaintReady = false;
        UpdateWindow(m_window);
        m_walkDepth = depth;
        return;
    }
    if (!m_repaintReady || !m_visible)
        return;
    InvalidateRect(m_window, nullptr, TRUE);
    m_repaintReady = false;
}

void TrackBar::StoreOption(BOOL& field, const char* key, BOOL on)
{
    field = on ? TRUE : FALSE;
    ConfigManager* config = getCfgMgr();
    config->setSection(kOptionsSection);
    config->putInt(key, field);
}

// The height is renewed before the main layout runs, so the layout can use the one that fits the
// new options.
void TrackBar::RelayoutForOptions()
{
    m_height = TrackBarRecalcHeight();
    m_cache.Clear();
    RecalcMainLayout();
    GetAppShellServices().RedrawAllViewports();
}

// The options change no layout: the menu that offers them redoes it, a
// script's change shows at the next layout pass.
void TrackBar::TrackBarSetShowFrames(BOOL on)
{
    StoreOption(m_showFrames, kShowFramesKey, on);
}
BOOL TrackBar::TrackBarGetShowFrames()
{
    return m_showFrames;
}
void TrackBar::TrackBarSetShowSound(BOOL on)
{
    StoreOption(m_showSound, kShowSoundKey, on);
}
BOOL TrackBar::TrackBarGetShowSound()
{
    return m_showSound;
}
void TrackBar::TrackBarSetShowSelectionRange(BOOL on)
{
    StoreOption(m_showSelectionRange, kShowRangeKey, on);
}
BOOL TrackBar::TrackBarGetShowSelectionRange()
{
    return m_showSelectionRange;
}
void TrackBar::TrackBarSetSnapToFrames(BOOL on)
{
    // Unlike the show options, this one is held only in the field and is not written to the
    // configuration.
    m_snapToFrames = on ? TRUE : FALSE;
}
BOOL TrackBar::TrackBarGetSnapToFrames()
{
    return m_snapToFrames;
}

// The clamped value is what gets stored, so 300 is written as 255. No layout depends on it, so a
// repaint is enough.
void TrackBar::SetTransparency(int& field, const char* key, int value)
{
    field = ClampTransparency(value);
    ConfigManager* config = getCfgMgr();
    config->setSection(kOptionsSection);
    config->putInt(key, field);
    TrackBarRedraw(FALSE);
}
void TrackBar::TrackBarSetKeyTransparency(int value)
{
    SetTransparency(m_keyTransparency, kKeyTransparencyKey, value);
}
int TrackBar::TrackBarGetKeyTransparency()
{
    return m_keyTransparency;
}
void TrackBar::TrackBarSetSelKeyTransparency(int value)
{
    SetTransparency(m_selKeyTransparency, kSelKeyTransparencyKey, value);
}
int TrackBar::TrackBarGetSelKeyTransparency()
{
    return m_selKeyTransparency;
}
void TrackBar::TrackBarSetCursorTransparency(int value)
{
    SetTransparency(m_cursorTransparency, kCursorTransparencyKey, value);
}
int TrackBar::TrackBarGetCursorTransparency()
{
    return m_cursorTransparency;
}

// The background object is only marked stale; it stays allocated, and the destructor deletes it if
// it is still there.
void TrackBar::InvalidateCaches()
{
    m_cache.Clear();
    m_backgroundValid = false;
}

// Clearing only: the cache is rebuilt at the next paint, so a burst of
// messages costs no walk.
RefResult TrackBar::NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage message)
{
    if (std::find(std::begin(kKeyCacheMessages), std::end(kKeyCacheMessages), message) != std::end(kKeyCacheMessages)) {
        m_cache.Clear();
        TrackBarRedraw(FALSE);
    }
    return REF_SUCCEED;
}

void TrackBar::ModeChanged(CommandMode*, CommandMode* newMode)
{
    InvalidateCaches();
    // Both class and id must match; a null new mode counts as not playing.
    m_playing = newMode && newMode->Class() == kPlaybackModeClass && newMode->ID() == kPlaybackModeId;
    TrackBarRedraw(FALSE);
}

// During playback only the strips around the old and new cursor are repainted, which keeps each
// step cheap; otherwise the whole bar is. The strips are invalidated directly, without regard to
// m_repaintReady. With the cursor going from x = 100 to 103, they cover 96 to 104 and 99 to 107. A
// negative x is skipped.
void TrackBar::TimeChanged(TimeValue t)
{
    if (!m_window)
        return;
    if (m_playing) {
        TrackBarScale scale = Scale();
        for (TimeValue at : {m_cursorTime, t}) {
            const int x = scale.TimeToX(at);
            RECT strip = {x - kCursorStripLeft, 0, x + kCursorStripRight, m_height};
            if (x >= 0)
                InvalidateRect(m_window, &strip, FALSE);
        }
    } else {
        TrackBarRedraw(FALSE);
    }
    // Stored after the loop, which needs the old time, and before UpdateWindow, so the paint sees
    // the new one.
    m_cursorTime = t;
    UpdateWindow(m_window);
}

// The tip is a popup owned by this window, so the system destroys it along with its owner; its
// handle is dropped here, not destroyed again.
void TrackBar::OnWindowGone()
{
    SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
    m_window = nullptr;
    m_tipWindow = nullptr;
}

void TrackBar::OnSized()
{
    TrackBarRedraw(FALSE);
}

void TrackBar::OnFocus(bool gained)
{
    // A repeated report is ignored, so each registration with deleteRouter is matched by one
    // removal.
    if (gained == m_focus)
        return;
    m_focus = gained;
    TrackBarRedraw(FALSE);
    if (gained)
        deleteRouter.Register(this);
    else
        deleteRouter.UnRegister(this);
}

// Any existing tip is destroyed first, so moving or changing the tip means making a new one, and
// passing false for show simply removes it. Kind picks the format: 0 start, 1 end, 2 range; values
// outside are clamped, so 7 gives the range.
void TrackBar::ShowTimeTip(bool show, int kind, TimeValue start, TimeValue end, int x, int y)
{
    if (m_tipWindow) {
        DestroyWindow(m_tipWindow);
        m_tipWindow = nullptr;
    }
    if (!show || !m_window)
        return;
    CStr startText, endText;
    TimeToString(start, startText);
    TimeToString(end, endText);
    char text[kTimeTipTextMax + 1] = {};
    const int ids[3] = {kTipStartString, kTipEndString, kTipRangeString};
    const char* format = TrackBarString(ids[std::min(std::max(kind, 0), 2)]);
    // The end format takes a single text, so the end time must come first; otherwise the start
    // time would fill its place. Text beyond 80 characters is cut.
    if (kind == 1)
        std::snprintf(text, sizeof(text), format, endText.data());
    else
        std::snprintf(text, sizeof(text), format, startText.data(), endText.data());
    HDC dc = GetDC(m_window);
    // Measured in the font the tip draws with, or the window would not fit its text.
    HGDIOBJ old = SelectObject(dc, TrackBarFont());
    SIZE size{};
    GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    SelectObject(dc, old);
    ReleaseDC(m_window, dc);
    POINT corner = {x, y};
    ClientToScreen(m_window, &corner);
    // A text of 60 by 13 pixels gives a window of 65 by 17. Drawn at an inset of 2, it leaves 3
    // pixels on the right and 2 below.
    const int width = size.cx + kTimeTipPadWidth;
    const int height = size.cy + kTimeTipPadHeight;
    // Subtracting the height puts the tip's lower edge at the given y, so it stands above that
    // point: for a screen y of 500 and a height of 17 it starts at 483.
    m_tipWindow =
        CreateWindowExA(WS_EX_TOPMOST, kTimeTipClass, text, WS_POPUP | WS_VISIBLE, corner.x, corner.y - height, width,
                        height, m_window, nullptr, GetModuleHandleA(nullptr), nullptr);
}
