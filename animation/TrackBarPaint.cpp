// The trackbar's painting: the key band with ticks, frame numbers, keys
// and the time cursor, the sound band and the selection range band, all
// through an off-screen bitmap (during playback through a background copy
// kept between time steps).
#include <animation/TrackBar.h>

#include <animation/intern/TrackBarIntern.h>

#include <services/ModeServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/SoundObj.h>
#include <orvane/controls/ColorMan.h>

#include <baskel/CStr.h>

#include <algorithm>
#include <cmath>

namespace {

// Draws the trackbar strip through TrackBarPainter, which OnPaint creates for each drawing. During
// playback OnPaint copies a stored bitmap of the bands to the window and draws the time cursor
// over it; otherwise it builds the whole picture in a temporary bitmap and copies that across.
// Bands splits the client area from the bottom up and draws the keys, then the sound, then the
// range band. The tick pass also stores the key half width in the painter's scale, so what is
// drawn after it depends on it. Throughout, a negative x from the scale means that nothing is
// drawn for that time.
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kCursorPen = RGB(0x60, 0x60, 0x60);
const COLORREF kCursorLine = RGB(0x40, 0x40, 0x40);
const int kSysShadow = 16;
const int kSysHighlight = 20;
const int kKeyTop = 2;
const int kKeyBoxHeight = 11;
const int kTickTop = 1;
const int kTickShort = 13;
const int kTickLong = 15;
const int kLabelTop = 13;
const int kLabelGap = 12;
const int kFramesLabelChars = 9;
const int kOtherLabelChars = 13;
const int kCursorHalf = 4;
const int kCursorLineTop = 13;
const int kRangeBarHeight = 5;
const int kFullOpacity = 255;
const int kGhostWidth = 3;

COLORREF Own(unsigned id)
{
    return GetColorManager()->GetColor(ColorId(id));
}

// LineTo leaves out its end point, so with a one-pixel pen a line from y 2 to y 13 covers rows 2
// to 12. The old pen goes back in before the delete, because GDI objects must not be deleted while
// selected.
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour, int width = 1)
{
    HPEN pen = CreatePen(PS_SOLID, width, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// FillRect leaves out the right and bottom edges, so bands that share an edge do not overlap.
void Fill(HDC dc, const RECT& r, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A sunken line: shadow over highlight.
void ShadedLine(HDC dc, int left, int right, int y)
{
    Line(dc, left, y, right, y, GetColorManager()->GetSysColor(kSysShadow));
    Line(dc, left, y + 1, right, y + 1, GetColorManager()->GetSysColor(kSysHighlight));
}

// Each channel is halved by whole-number division: (255, 100, 1) becomes (127, 50, 0).
COLORREF HalfIntensity(COLORREF c)
{
    return RGB(GetRValue(c) / 2, GetGValue(c) / 2, GetBValue(c) / 2);
}

} // namespace

// Draws one paint of the strip into a device context.
class TrackBarPainter {
  public:
    // The scale is a copy, so the half width Ticks writes into it lasts only as long as this
    // painter. The bar and its key cache are held by reference and must outlive the painter.
    TrackBarPainter(TrackBar& bar, HDC dc, const RECT& client)
        : m_bar(bar), m_dc(dc), m_client(client), m_scale(bar.Scale()), m_cache(bar.KeyCache())
    {
    }

    void Bands()
    {
        // The optional bands are taken off the bottom first and the key band gets the height that
        // remains.
        RECT keys = m_client;
        if (m_bar.m_showSelectionRange)
            keys.bottom -= kTrackBarRangeBandHeight;
        if (m_bar.m_showSound)
            keys.bottom -= kTrackBarSoundBandHeight;
        KeyBand(keys);
        if (m_bar.m_showSound) {
            RECT sound = {m_client.left, keys.bottom + 1, m_client.right, keys.bottom + 1 + kTrackBarSoundBandHeight};
            Fill(m_dc, sound, Own(kTrackBarBackColor));
            ShadedLine(m_dc, sound.left, sound.right, sound.bottom - 2);
            if (IWaveform* waveform = SceneSoundWaveform()) {
                // The waveform is asked for half a frame more at each end. With 160 ticks per
                // frame and a range of 0 to 16000 it covers -80 to 16080.
                const TimeValue half = GetTicksPerFrame() / 2;
                waveform->DrawWaveform(m_dc, sound, Interval(m_scale.start - half, m_scale.end + half));
            }
        }
        if (m_bar.m_showSelectionRange)
            RangeBand(RECT{m_client.left, m_client.bottom - kTrackBarRangeBandHeight, m_client.right, m_client.bottom});
    }

    // The time cursor at the current time.
    void Cursor()
    {
        const int x = m_scale.TimeToX(CmdGetTime());
        if (x < 0)
            return;
        // The cursor may reach down to the range band but not into it.
        const int bottom = m_client.bottom - (m_bar.m_showSelectionRange ? kTrackBarRangeBandHeight : 0);
        if (m_bar.AlphaBlending()) {
            // With a half width of 4 the box runs from x - 4 up to, not including, x + 5: nine
            // pixels with x in the middle. The setting is a transparency and Box wants an opacity,
            // so 55 becomes 200.
            Box(RECT{x - kCursorHalf, kKeyTop, x + kCursorHalf + 1, bottom}, Own(kTrackBarCursorColor),
                kFullOpacity - m_bar.m_cursorTransparency, true);
            return;
        }
        HPEN pen = CreatePen(PS_SOLID, 1, kCursorPen);
        HBRUSH brush = CreateSolidBrush(Own(kTrackBarCursorColor));
        HGDIOBJ oldPen = SelectObject(m_dc, pen);
        HGDIOBJ oldBrush = SelectObject(m_dc, brush);
        Rectangle(m_dc, x - kCursorHalf, kKeyTop, x + kCursorHalf + 1, bottom);
        SelectObject(m_dc, oldPen);
        SelectObject(m_dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
        Line(m_dc, x, kCursorLineTop, x, bottom - 2, kCursorLine);
    }

  private:
    // The order decides what covers what. Opaque keys and cursor go down first so that the ticks
    // stay readable over them; blended keys go over the ticks, which show through. During playback
    // the cursor is left out, because this picture is kept and reused while the cursor moves.
    void KeyBand(const RECT& band)
    {
        Fill(m_dc, band, Own(m_bar.m_focus ? kTrackBarFocusBackColor : kTrackBarBackColor));
        if (!m_bar.AlphaBlending()) {
            Keys(band);
            if (!m_bar.Playing())
                Cursor();
        }
        ShadedLine(m_dc, band.left, band.right, band.top);
        ShadedLine(m_dc, band.left, band.right, band.bottom - 2);
        Ticks(band);
        if (m_bar.m_rubberBand)
            RubberBand(band);
        if (m_bar.AlphaBlending())
            Keys(band);
        if (m_bar.m_moving || m_bar.m_copying || m_bar.m_scaling)
            Ghosts(band);
    }

    void RubberBand(const RECT& band)
    {
        HPEN pen = CreatePen(PS_DOT, 1, Own(kTrackBarTextColor));
        HGDIOBJ oldPen = SelectObject(m_dc, pen);
        HGDIOBJ oldBrush = SelectObject(m_dc, GetStockObject(NULL_BRUSH));
        // The drag may run either way, so the ends are sorted. Rectangle leaves out its right
        // edge, hence the + 1: pressed at 120 and now at 80, it spans 80 to 121 and column 120 is
        // drawn.
        Rectangle(m_dc, std::min(m_bar.m_pressX, m_bar.m_currentX), band.top + 2,
                  std::max(m_bar.m_pressX, m_bar.m_currentX) + 1, band.bottom - 1);
        SelectObject(m_dc, oldBrush);
        SelectObject(m_dc, oldPen);
        DeleteObject(pen);
    }

    // Where the selected keys stood when the drag began.
    void Ghosts(const RECT& band)
    {
        const int middle = (band.top + band.bottom) / 2;
        for (int i = 0; i < m_bar.m_ghosts.Count(); ++i) {
            // The stored values are pixel positions already, not times, so they are not passed
            // through the scale.
            const int x = m_bar.m_ghosts[i];
            if (x >= 0)
                Line(m_dc, x, middle, x, band.bottom - 2, Own(kTrackBarTickColor), kGhostWidth);
        }
    }

    void Ticks(const RECT& band)
    {
        const int tpf = m_scale.ticksPerFrame;
        // The subtraction is done in 64 bits so that a very long range cannot overflow. With 160
        // ticks per frame, 0 to 16000 gives 16001 / 160 = 100 frames; a tick count of zero gives
        // none instead of a division by zero.
        const long long frames = tpf > 0 ? (static_cast<long long>(m_scale.end) - m_scale.start + 1) / tpf : 0;
        if (frames <= 0)
            return; // a range under one frame: no ticks, no numbers
        // Pixels per frame, with the last frame counted in: 1010 pixels over 100 + 1 frames make
        // 10.
        const double g = static_cast<double>(band.right - band.left) / (frames + 1);
        // Frames from one tick to the next. It is a divisor and the loop step below, so it must be
        // above zero.
        const int n = TrackBarStepFor(g, kTrackBarMinTickSpacing);
        // Blended keys and the handles of the range band are drawn later with this width. The
        // early return above leaves the width the scale came with.
        m_scale.halfWidth = TrackBarKeyHalfWidth(g);
        // Frames between numbers; zero means no numbers, and the m > 0 test in the loop then also
        // prevents a remainder by zero.
        int m = 0;
        TEXTMETRICA metrics = {};
        // The font has to be selected before its metrics are read, since the spacing and the foot
        // of the numbers are worked out from them.
        HGDIOBJ oldFont = SelectObject(m_dc, TrackBarFont());
        GetTextMetricsA(m_dc, &metrics);
        if (m_bar.m_showFrames) {
            const int chars = GetTimeDisplayMode() == DISPTIME_FRAMES ? kFramesLabelChars : kOtherLabelChars;
            m = TrackBarStepFor(g, static_cast<double>(metrics.tmAveCharWidth) * chars);
        }
        // The lower part of a numbered tick starts at the foot of its number. Height 16 and
        // descent 3 give band.top + 25, the last row of digits that begin at band.top + 13.
        const int baseline = band.top + metrics.tmHeight - metrics.tmDescent + kLabelGap;
        SetTextColor(m_dc, Own(kTrackBarTextColor));
        SetBkMode(m_dc, TRANSPARENT);
        SetTextAlign(m_dc, TA_CENTER | TA_TOP);
        // Rounding inwards keeps to whole frames inside the range: a start of 100 ticks at 160 per
        // frame is 0.625, so frame 1 comes first.
        const long long startFrame = static_cast<long long>(std::ceil(static_cast<double>(m_scale.start) / tpf));
        const long long endFrame = static_cast<long long>(std::floor(static_cast<double>(m_scale.end) / tpf));
        // First multiple of n at or after the start. The remainder of a negative number is
        // negative in C++, so it is made positive first: start -7 with n 5 gives -2, then 3, and
        // -7 + 2 = -5.
        long long first = startFrame % n == 0 ? startFrame : startFrame + (n - ((startFrame % n) + n) % n);
        const COLORREF tick = Own(kTrackBarTickColor);
        for (long long f = first; f <= endFrame; f += n) {
            const TimeValue t = static_cast<TimeValue>(f * tpf);
            const int x = m_scale.TimeToX(t);
            if (x < 0)
                continue;
            // Numbers appear only where a tick falls: with n 5 and m 10, every second tick has
            // one.
            if (m > 0 && f % m == 0) {
                Line(m_dc, x, band.top + kTickTop, x, band.top + kTickLong, tick);
                Line(m_dc, x, baseline, x, band.bottom, tick);
                CStr text;
                TimeToString(t, text);
                TextOutA(m_dc, x, band.top + kLabelTop, text.data(), lstrlenA(text.data()));
            } else {
                Line(m_dc, x, band.top + kTickTop, x, band.top + kTickShort, tick);
            }
        }
        SelectObject(m_dc, oldFont);
    }

    void Keys(const RECT& band)
    {
        // Unselected keys go first and selected ones second, so a selected key ends up on top
        // where they overlap.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < m_cache.keys.Count(); ++i) {
                const TrackBarKey& key = m_cache.keys[i];
                if ((key.selected != 0) != (pass == 1))
                    continue;
                const int x = m_scale.TimeToX(key.time);
                if (x >= 0)
                    Key(band, x, key.selected != 0);
            }
        }
    }

    void Key(const RECT& band, int x, bool selected)
    {
        // With a half width of 4, w is 8: the side lines stand at x - 4 and x + 4 and the box
        // fills the seven columns between them. A half width of 0 gives Box a negative width, and
        // it draws nothing.
        const int w = 2 * m_scale.halfWidth;
        const int top = band.top + kKeyTop;
        Line(m_dc, x - w / 2, top, x - w / 2, top + kKeyBoxHeight, kBlack);
        Line(m_dc, x + w / 2, top, x + w / 2, top + kKeyBoxHeight, kBlack);
        Line(m_dc, x, top + kKeyBoxHeight, x, band.bottom - 1, kBlack);
        const int transparency = selected ? m_bar.m_selKeyTransparency : m_bar.m_keyTransparency;
        Box(RECT{x - w / 2 + 1, top, x - w / 2 + w, top + kKeyBoxHeight},
            Own(selected ? kTrackBarSelKeyColor : kTrackBarKeyColor), kFullOpacity - transparency, false);
    }

    // A filled box blended at `opacity` where the library is there, else
    // opaque.
    void Box(const RECT& r, COLORREF colour, int opacity, bool centreLine)
    {
        const int w = r.right - r.left;
        const int h = r.bottom - r.top;
        if (w <= 0 || h <= 0)
            return;
        if (!m_bar.AlphaBlending()) {
            Fill(m_dc, r, colour);
        } else {
            // The box and its black frame are made in a bitmap first so that both fade together
            // when blended.
            HDC mem = CreateCompatibleDC(m_dc);
            HBITMAP bits = CreateCompatibleBitmap(m_dc, w, h);
            HGDIOBJ old = SelectObject(mem, bits);
            RECT inside = {0, 0, w, h};
            Fill(mem, inside, colour);
            FrameRect(mem, &inside, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            // Clamped before the cast, which would wrap: a transparency of 300 gives -45, which
            // would become 211 as a byte instead of 0.
            BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(std::min(std::max(opacity, 0), kFullOpacity)), 0};
            m_bar.m_alphaBlend(m_dc, r.left, r.top, w, h, mem, 0, 0, w, h, blend);
            SelectObject(mem, old);
            DeleteObject(bits);
            DeleteDC(mem);
        }
        if (centreLine)
            Line(m_dc, r.left + w / 2, r.top + 1, r.left + w / 2, r.bottom - 1, HalfIntensity(colour));
    }

    void RangeBand(const RECT& band)
    {
        Fill(m_dc, band, Own(kTrackBarBackColor));
        ShadedLine(m_dc, band.left, band.right, band.bottom - 2);
        if (m_cache.selectedMin >= m_cache.selectedMax)
            return;
        // The bar is cut to the visible range. For a selection of 2000 to 8000 in a range of 0 to
        // 5000 it runs from 2000 to 5000.
        const TimeValue from = std::max(m_cache.selectedMin, m_scale.start);
        const TimeValue to = std::min(m_cache.selectedMax, m_scale.end);
        if (from > to)
            return;
        const int top = band.top + (band.bottom - band.top) / 2 - 2;
        const int a = m_scale.TimeToX(from);
        const int b = m_scale.TimeToX(to);
        Fill(m_dc, RECT{a, top, b + 1, top + kRangeBarHeight}, kBlack);
        const int w = 2 * m_scale.halfWidth;
        for (int end = 0; end < 2; ++end) {
            // Only a true end of the selection gets a handle; in the example above that is the
            // left one, as the right end was cut.
            const bool real = end == 0 ? from == m_cache.selectedMin : to == m_cache.selectedMax;
            if (!real)
                continue;
            const int x = end == 0 ? a : b;
            RECT handle = {x - w / 2, top - 1, x - w / 2 + w, top + kRangeBarHeight + 1};
            Fill(m_dc, handle, kWhite);
            FrameRect(m_dc, &handle, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
    }

    TrackBar& m_bar;
    HDC m_dc;
    RECT m_client;
    TrackBarScale m_scale;
    const TrackBarKeyCache& m_cache;
};

void TrackBar::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_window, &ps);
    // Begin and end still run as a pair: BeginPaint clears the update region, and without it the
    // system would keep sending paint messages.
    if (m_walkDepth > 0) {
        EndPaint(m_window, &ps);
        return;
    }
    m_repaintReady = true;
    KeyCache();
    RECT client{};
    GetClientRect(m_window, &client);
    const int w = client.right;
    const int h = client.bottom;
    if (w > 0 && h > 0 && m_playing) {
        // The kept picture is redrawn only when marked invalid or when the window size changed;
        // the old bitmap is freed before a new one takes its place.
        if (!m_backgroundValid || m_backgroundSize.cx != w || m_backgroundSize.cy != h) {
            if (m_background)
                DeleteObject(m_background);
            m_background = CreateCompatibleBitmap(dc, w, h);
            m_backgroundSize = SIZE{w, h};
            HDC mem = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(mem, m_background);
            TrackBarPainter(*this, mem, client).Bands();
            SelectObject(mem, old);
            DeleteDC(mem);
            m_backgroundValid = true;
        }
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, m_background);
        // Only the rectangle to be repainted is copied, which wipes the old cursor there; the new
        // one is then drawn directly on the window.
        BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
               ps.rcPaint.bottom - ps.rcPaint.top, mem, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
        TrackBarPainter(*this, dc, client).Cursor();
    } else if (w > 0 && h > 0) {
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP bits = CreateCompatibleBitmap(dc, w, h);
        HGDIOBJ old = SelectObject(mem, bits);
        TrackBarPainter painter(*this, mem, client);
        painter.Bands();
        // An opaque cursor was already drawn by KeyBand, under the ticks; a blended one must come
        // last, over the finished bands.
        if (AlphaBlending())
            painter.Cursor();
        BitBlt(dc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(bits);
        DeleteDC(mem);
    }
    EndPaint(m_window, &ps);
}
