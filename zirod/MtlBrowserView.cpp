// How the browser shows its list: the list and grid geometry, painting
// through an off-screen buffer with stamps rendered one after the other
// and stopped by any input, the preview, scrolling by bars, wheel and
// dragging, keys and clicks, and the grid view's tooltips.
#include <zirod/MtlBrowser.h>

#include <zirod/MtlEditor.h>
#include <zirod/intern/MtlBrowserIds.h>

#include <services/ModeServices.h>
#include <services/RenderServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/Drawing.h>
#include <orvane/controls/GPort.h>
#include <orvane/controls/UIServices.h>
#include <orvane/services/Render.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace {

// Same height as the small stamp, so a row is one stamp high; with the pitch of 36 the next row
// starts 4 pixels below it.
constexpr int kRowHeight = 32;
constexpr int kRowPitch = 36;
constexpr int kIndentStep = 16;
constexpr int kListLeft = 13;
constexpr int kObjectHeader = 16;
constexpr int kFirstRowTop = 4;
constexpr int kGridPitchX = 37;
constexpr int kGridPitchY = 53;
constexpr int kGridLeft = 12;
constexpr int kGridCellHeight = 47;
// Side lengths in pixels, indexed by PSTAMP_SMALL and PSTAMP_LARGE, so the order here has to
// follow those two values.
constexpr int kStampSizes[2] = {32, 88};
constexpr int kTreeLevels = 100;
// Marks a tree level that no entry has reached yet; PaintListView draws no vertical line for such
// a level.
constexpr int kNoLine = -10000;
constexpr int kDragSpeedUp = 5;
// Turns a wheel delta into pixels: one standard notch of 120 scrolls 30 pixels.
constexpr int kWheelDivisor = 4;

// Colour-manager ids (the system's indices).
constexpr int kColourBackground = COLOR_WINDOW;
constexpr int kColourText = COLOR_WINDOWTEXT;
constexpr int kColourSelection = COLOR_HIGHLIGHT;
constexpr int kColourSelectedText = COLOR_HIGHLIGHTTEXT;

constexpr int kIconMtl = 0;
constexpr int kIconMap = 1;
constexpr int kIconObject = 2;
constexpr int kIconNoObject = 3;
constexpr int kIconMapShown = 4;
constexpr int kIconMtlShown = 5;
constexpr ULONG kShownInViewports = 0x8;
// A scratch bit set on the entries themselves. ContentWidth uses it to measure an entry once even
// when the list holds it several times.
constexpr DWORD kWorkFlag = 0x10000000;
constexpr UINT kBusyRetryMs = 180;

COLORREF Colour(int id)
{
    return GetColorManager()->GetSysColor(id);
}

// Both the application's font and the stock fallback are borrowed: callers select the font and put
// the old one back, but must not delete it.
HFONT AppFont()
{
    Interface* core = GetCOREInterface();
    HFONT font = core ? core->GetMainFont() : nullptr;
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// A client rectangle starts at 0,0, so its right and bottom are the width and height. A null
// window gives a size of zero.
SIZE ClientOf(HWND window)
{
    RECT r = {};
    if (window)
        GetClientRect(window, &r);
    return {r.right, r.bottom};
}

// Stamps stop as soon as the browser's check says so.
class StampProgress : public RendProgressCallback {
  public:
    // A null browser stands for a stamp that input may not stop; Progress then lets the render run
    // to its end.
    explicit StampProgress(MtlBrowser* browser) : m_browser(browser) {}
    int Progress(int, int) override
    {
        return !m_browser || m_browser->StampMayContinue() ? RENDPROG_CONTINUE : RENDPROG_ABORT;
    }

  private:
    MtlBrowser* m_browser;
};

// Renders `mtl` at `size` pixels square into `buffer`; false when another
// render runs, or this one failed or was stopped.  What the update and the
// sample scene report meanwhile is the stamp's own doing: heard, it would
// mark the list stale after every stamp, so that clicks on the rows find
// nothing and each rebuild drops the selection, and drop the stamp just
// made.
bool RenderStamp(MtlBase* mtl, int pixels, std::vector<BYTE>& buffer, RendProgressCallback* progress)
{
    // This check has to come before notifications are suspended, because returning from here skips
    // the matching resume.
    if (GetRenderServices().IsRenderBusy())
        return false;
    SuspendBrowserNotifications();
    Interval valid = FOREVER;
    mtl->Update(0, valid);
    MtlEditor* editor = GetTheMtlEditor();
    // The result is kept in a variable rather than returned at once, so that notifications are
    // resumed after failed and stopped renders too.
    const bool rendered =
        editor->MtlEditorRenderSample(mtl, mtl, CmdGetTime(), buffer.data(), pixels, pixels, editor->Options().sampling,
                                      progress, editor->Options().mapDisplay2D) != 0;
    ResumeBrowserNotifications();
    return rendered;
}

} // namespace

// ---- geometry ----

SIZE MtlBrowser::MeasureEntryText(HDC dc, int i, bool countSuffixAlways) const
{
    // The text is measured in whatever font is selected into `dc`, so the caller has to select the
    // right one first.
    std::string text = m_names[i];
    if (countSuffixAlways || m_source == kBrowseSelected || m_source == kBrowseScene)
        text += UsersSuffix(i);
    SIZE size = {};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// Fills m_rects with one rectangle per entry in content coordinates, as if nothing were scrolled.
// Painting and HitTest shift copies by m_vOffset, and in the list view by -m_hPos, so scrolling
// needs no new layout, whereas a change of width in the grid view does.
void MtlBrowser::LayoutEntries()
{
    // Sized before anything can return early: a grid too narrow for one column still leaves an
    // empty rectangle for each entry, and code that indexes by entry stays in range.
    m_rects.assign(Count(), RECT{0, 0, 0, 0});
    if (m_displayMode == kBrowseGridView) {
        const int width = ClientOf(m_list).cx;
        // The 7 makes the last cell fit exactly. A client 155 wide gives (155 - 7) / 37 = 4
        // columns, the last running from 123 to 155. MoveTooltips wraps at the same width and has
        // to be changed together with this.
        const int columns = (width - 7) / kGridPitchX;
        if (columns < 1)
            return;
        for (int i = 0; i < Count(); ++i) {
            const int row = i / columns;
            const int column = i % columns;
            const int left = kGridPitchX * column + kGridLeft;
            const int top = kGridPitchY * row + kFirstRowTop;
            m_rects[i] = {left, top, left + kRowHeight, top + kGridCellHeight};
        }
        return;
    }
    HDC dc = GetDC(m_list);
    HGDIOBJ old = SelectObject(dc, AppFont());
    int y = kFirstRowTop;
    for (int i = 0; i < Count(); ++i) {
        // A header gets its room wherever the object differs from that of the entry before, so
        // entries of one object must stand next to each other to share one header. PaintListView
        // repeats this test to place the header.
        if (m_byObject && (i == 0 || m_entryObjects[i] != m_entryObjects[i - 1]))
            y += kObjectHeader;
        // An entry at depth 2 starts at 16 * 2 + 13 = 45, or at 61 when grouped by object, since
        // the header then takes the outermost level.
        const int left = kIndentStep * m_depths[i] + kListLeft + (m_byObject ? kIndentStep : 0);
        const SIZE text = MeasureEntryText(dc, i, false);
        // Besides the text, the width covers the type icon (14) and the small stamp (32) to its
        // left.
        m_rects[i] = {left, y, left + text.cx + 14 + 32, y + kRowHeight};
        y += kRowPitch;
    }
    // The old font goes back before the device context is released; the selected font does not
    // belong to this context.
    SelectObject(dc, old);
    ReleaseDC(m_list, dc);
}

// Finds the widest entry in two passes: the first flags every entry, the second measures an entry
// where its flag is still set and clears it. A material listed five times is thus measured once,
// and no flag is left behind.
int MtlBrowser::ContentWidth()
{
    // The loops below dereference the entries, which may already be gone when the list is not
    // trusted.
    if (!m_entriesTrusted)
        return 0;
    for (MtlBase* entry : m_entries)
        entry->SetAFlag(kWorkFlag);
    HDC dc = GetDC(m_list);
    HGDIOBJ old = SelectObject(dc, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    int widest = 0;
    for (int i = 0; i < Count(); ++i) {
        if (!m_entries[i]->TestAFlag(kWorkFlag))
            continue;
        widest = std::max(widest, static_cast<int>(MeasureEntryText(dc, i, false).cx));
        m_entries[i]->ClearAFlag(kWorkFlag);
    }
    SelectObject(dc, old);
    ReleaseDC(m_list, dc);
    return widest + 14 + (m_displayMode == kBrowseListView ? 32 : 0);
}

// Recomputes how far the list can scroll from m_rects, so LayoutEntries must have run for the
// current entries; front() and back() need it filled.
void MtlBrowser::UpdateScrollRanges()
{
    const SIZE client = ClientOf(m_list);
    // Scrolling ends when the last entry's bottom stands at 7/8 of the client height. Twenty
    // ungrouped rows run from 4 to 720; in a client 400 high the maximum is 720 - 350 - 4 = 366,
    // which brings the last bottom to 354.
    if (Count() > 2)
        m_vMax = std::max(0, static_cast<int>(m_rects.back().bottom - client.cy * 7 / 8 - m_rects.front().top));
    else
        m_vMax = 0;
    if (m_vBar)
        SetScrollRange(m_vBar, SB_CTL, 0, m_vMax, TRUE);
    // m_vOffset runs from -m_vMax to 0. When the list got shorter, the old offset may lie beyond
    // the new end and is pulled back.
    if (m_vOffset < -m_vMax) {
        m_vOffset = -m_vMax;
        if (m_vBar)
            SetScrollPos(m_vBar, SB_CTL, -m_vOffset, TRUE);
        if (m_list)
            InvalidateRect(m_list, nullptr, FALSE);
    }
    // The hosted view leaves here, so its horizontal range and position stay as they were.
    if (m_source == kBrowseHostedView)
        return;
    m_hMax = std::max(0, ContentWidth());
    m_hPos = std::min(m_hPos, m_hMax);
    if (m_hBar) {
        // The range is set without redrawing because setting the position right after redraws the
        // bar, which then paints once.
        SetScrollRange(m_hBar, SB_CTL, 0, m_hMax, FALSE);
        SetScrollPos(m_hBar, SB_CTL, m_hPos, TRUE);
    }
}

// Places the list first and fits the rest around it: the bars along its edges, then either the
// modal dialog's buttons or the host's placeholder. The list keeps its left edge, and its top
// moves below the toolbar if there is one.
void MtlBrowser::LayoutControls(int width, int height)
{
    if (!m_dialog || !m_list)
        return;
    RECT list = {};
    GetWindowRect(m_list, &list);
    // GetWindowRect answers in screen coordinates while MoveWindow wants those of the parent.
    // Mapping two points converts both corners of the rectangle at once.
    MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&list), 2);
    int top = list.top;
    if (HWND toolbar = GetDlgItem(m_dialog, kBrowserToolbar)) {
        RECT bar = {};
        GetWindowRect(toolbar, &bar);
        MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&bar), 2);
        top = bar.bottom + 3;
    }
    // One metric serves as the width of the vertical bar and the height of the horizontal one.
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    int okHeight = 0;
    if (m_modal) {
        RECT ok = {};
        GetWindowRect(GetDlgItem(m_dialog, IDOK), &ok);
        okHeight = ok.bottom - ok.top;
    }
    const bool hBar = m_hBar && IsWindowVisible(m_hBar);
    // The lower limit of 1 keeps width and height positive when the dialog is shrunk below the
    // room its other controls take.
    const int listWidth = std::max(1, width - static_cast<int>(list.left) - bar - 6);
    const int listHeight = std::max(1, height - okHeight - (hBar ? bar : 0) - top - 7);
    // Moved without repainting, as the entries are laid out anew further down and the whole list
    // is invalidated after that.
    MoveWindow(m_list, list.left, top, listWidth, listHeight, FALSE);
    if (m_vBar)
        MoveWindow(m_vBar, list.left + listWidth, top, bar, listHeight, TRUE);
    if (m_hBar)
        MoveWindow(m_hBar, list.left, top + listHeight, listWidth, bar, TRUE);
    if (m_modal) {
        for (int id : {IDOK, IDCANCEL}) {
            HWND button = GetDlgItem(m_dialog, id);
            RECT r = {};
            GetWindowRect(button, &r);
            MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&r), 2);
            SetWindowPos(button, nullptr, r.left, height - 5 - (r.bottom - r.top), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    } else if (m_hostPlaceholder) {
        // The placeholder goes to the bottom of the z-order, so that the list and bars it overlaps
        // stay in front of it.
        SetWindowPos(m_hostPlaceholder, HWND_BOTTOM, list.left, top, width - list.left, height - top, SWP_NOACTIVATE);
    }
    // Has to follow the move, because the number of grid columns depends on the new client width,
    // and has to precede the scrolling, which reads the new rectangles.
    LayoutEntries();
    InvalidateRect(m_list, nullptr, FALSE);
    ScrollSelectionIntoView();
}

// Moves the offset just far enough to leave 4 pixels between the selected entry and the nearer
// edge. In a client 400 high, an entry with its bottom at 468 lowers the offset by 468 - 396 = 72.
// The bar, the tooltips and the list are refreshed even if nothing is selected.
void MtlBrowser::ScrollSelectionIntoView()
{
    if (m_selected >= 0 && m_selected < static_cast<int>(m_rects.size())) {
        const SIZE client = ClientOf(m_list);
        const int top = m_rects[m_selected].top + m_vOffset;
        const int bottom = m_rects[m_selected].bottom + m_vOffset;
        if (top < 4)
            m_vOffset += 4 - top;
        else if (bottom > client.cy - 4)
            m_vOffset -= bottom - (client.cy - 4);
    }
    if (m_vBar)
        SetScrollPos(m_vBar, SB_CTL, -m_vOffset, TRUE);
    MoveTooltips();
    if (m_list)
        InvalidateRect(m_list, nullptr, FALSE);
}

// Returns the index of the entry under a client point, or -1. The same shifts as in painting are
// applied, so the answer fits what is on screen.
int MtlBrowser::HitTest(POINT point)
{
    // Between a change and the rebuild the rectangles may belong to other entries, so nothing is
    // hit until the list is valid again.
    if (!m_listValid)
        return -1;
    // Checked against both sizes, since m_rects may not yet match the number of entries.
    for (int i = 0; i < Count() && i < static_cast<int>(m_rects.size()); ++i) {
        RECT r = m_rects[i];
        OffsetRect(&r, m_displayMode == kBrowseListView ? -m_hPos : 0, m_vOffset);
        if (r.bottom < 0)
            continue;
        if (PtInRect(&r, point))
            return i;
    }
    return -1;
}

// ---- scrolling ----

void MtlBrowser::ScrollContent(int dx, int dy, int insetX, int insetY)
{
    // Shifts the pixels already on screen and invalidates just the uncovered strip. Callers store
    // the new offset first, because UpdateWindow paints that strip at once using it.
    if (!m_list || (dx == 0 && dy == 0))
        return;
    RECT client = {};
    GetClientRect(m_list, &client);
    // The insets hold the sunken frame out of the moved area; otherwise its edge lines would be
    // dragged along with the content.
    InflateRect(&client, -insetX, -insetY);
    ScrollWindowEx(m_list, dx, dy, &client, &client, nullptr, nullptr, SW_INVALIDATE);
    MoveTooltips();
    UpdateWindow(m_list);
}

void MtlBrowser::ScrollVerticalTo(int offset)
{
    // The offset is zero or negative while the scroll bar shows its positive counterpart, so the
    // sign flips whenever one is turned into the other.
    offset = std::max(-m_vMax, std::min(0, offset));
    // The difference is taken after clamping. Going from -100 to -136 gives -36, and the content
    // moves up by one row; at either end it is 0 and ScrollContent returns at once.
    const int change = offset - m_vOffset;
    m_vOffset = offset;
    if (m_vBar)
        SetScrollPos(m_vBar, SB_CTL, -m_vOffset, TRUE);
    ScrollContent(0, change, 0, 2);
}

void MtlBrowser::ScrollHorizontalTo(int position)
{
    position = std::max(0, std::min(m_hMax, position));
    // m_hPos is positive, unlike the vertical offset, so the order is reversed: a larger position
    // moves the content to the left.
    const int change = m_hPos - position;
    m_hPos = position;
    if (m_hBar)
        SetScrollPos(m_hBar, SB_CTL, m_hPos, TRUE);
    ScrollContent(change, 0, 2, 0);
}

// Works in the bar's positive positions and converts back to an offset at the end. A line is one
// row or one grid row, depending on the view.
void MtlBrowser::OnVScroll(int code, int position)
{
    int pos = -m_vOffset;
    RECT bar = {};
    if (m_vBar)
        GetClientRect(m_vBar, &bar);
    const int line = m_displayMode == kBrowseGridView ? kGridPitchY : kRowPitch;
    // A page is nine tenths of the bar's length, so part of the old content stays in view: a bar
    // 399 high gives 360.
    const int page = static_cast<int>(0.9 * (bar.bottom + 1));
    switch (code) {
    case SB_LINEUP:
        pos -= line;
        break;
    case SB_LINEDOWN:
        pos += line;
        break;
    case SB_PAGEUP:
        pos -= page;
        break;
    case SB_PAGEDOWN:
        pos += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        pos = position;
        break;
    // Other codes, such as SB_ENDSCROLL when the button is released, must not move the list.
    default:
        return;
    }
    ScrollVerticalTo(-std::max(0, std::min(m_vMax, pos)));
}

void MtlBrowser::OnHScroll(int code, int position)
{
    int pos = m_hPos;
    RECT bar = {};
    if (m_hBar)
        GetClientRect(m_hBar, &bar);
    const int page = static_cast<int>(0.9 * (bar.right + 1));
    switch (code) {
    case SB_LINELEFT:
        pos -= 20;
        break;
    case SB_LINERIGHT:
        pos += 20;
        break;
    case SB_PAGELEFT:
        pos -= page;
        break;
    case SB_PAGERIGHT:
        pos += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        pos = position;
        break;
    default:
        return;
    }
    // No limits are applied here, as ScrollHorizontalTo clamps the position itself.
    ScrollHorizontalTo(pos);
}

void MtlBrowser::WheelScroll(int delta)
{
    // Turning the wheel forward gives a positive delta, which raises the offset towards 0, the top
    // of the list.
    ScrollVerticalTo(m_vOffset + delta / kWheelDivisor);
}

// Moves the content along with the mouse. With ctrl held, 10 pixels of mouse movement scroll 50.
// Both offsets are clamped before the differences are taken, so the pixels move exactly as far as
// the offsets did.
void MtlBrowser::DragScroll(POINT to, bool ctrl)
{
    const int factor = ctrl ? kDragSpeedUp : 1;
    const int dx = (to.x - m_anchor.x) * factor;
    const int dy = (to.y - m_anchor.y) * factor;
    const int offset = std::max(-m_vMax, std::min(0, m_vOffset + dy));
    const int changeY = offset - m_vOffset;
    m_vOffset = offset;
    int changeX = 0;
    // The grid wraps to the window's width, so it is dragged vertically only.
    if (m_displayMode == kBrowseListView) {
        const int position = std::max(0, std::min(m_hMax, m_hPos - dx));
        changeX = m_hPos - position;
        m_hPos = position;
    }
    // The anchor follows the mouse, so the next call sees just the movement since this one; a
    // fixed anchor would add the whole distance again each time.
    m_anchor = to;
    if (m_vBar)
        SetScrollPos(m_vBar, SB_CTL, -m_vOffset, TRUE);
    if (m_hBar)
        SetScrollPos(m_hBar, SB_CTL, m_hPos, TRUE);
    ScrollContent(changeX, changeY, 2, 2);
}

// The selection wraps at both ends. With nothing selected (-1), up goes to the last entry and down
// to the first.
void MtlBrowser::KeyDown(UINT key)
{
    if (Count() == 0)
        return;
    if (key == VK_UP)
        Select(m_selected <= 0 ? Count() - 1 : m_selected - 1);
    else if (key == VK_DOWN)
        Select(m_selected + 1 >= Count() ? 0 : m_selected + 1);
    else
        return;
    ScrollSelectionIntoView();
}

// ---- tooltips of the grid view ----

void MtlBrowser::RebuildTooltips()
{
    if (m_tooltip) {
        DestroyWindow(m_tooltip);
        m_tooltip = nullptr;
    }
    if (!m_list || m_displayMode != kBrowseGridView)
        return;
    m_tooltip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, m_list, nullptr, GetModuleHandleA(nullptr), nullptr);
    for (int i = 0; i < Count(); ++i) {
        TOOLINFOA tool = {};
        // The shorter structure size is used because older versions of the common controls refuse
        // a larger one.
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.hwnd = m_list;
        // The entry's index identifies its tool; MoveTooltips relies on the same numbering to find
        // it again.
        tool.uId = static_cast<UINT_PTR>(i);
        tool.lpszText = const_cast<char*>(m_names[i].c_str());
        SendMessageA(m_tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
    MoveTooltips();
}

// Walks the cells in the order LayoutEntries places them, but counts from the current offset. It
// has to run after every scroll, as tool rectangles are in client coordinates.
void MtlBrowser::MoveTooltips()
{
    if (!m_tooltip)
        return;
    const int width = ClientOf(m_list).cx;
    int x = kGridLeft;
    int y = m_vOffset + kFirstRowTop;
    for (int i = 0; i < Count(); ++i) {
        TOOLINFOA tool = {};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.hwnd = m_list;
        tool.uId = static_cast<UINT_PTR>(i);
        tool.rect = {x, y, x + 34, y + 34};
        SendMessageA(m_tooltip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
        // The next cell would start at x + 37 and end at x + 69. At a width of 155, x = 86 still
        // has a neighbour (155) while x = 123 wraps, giving the same four columns as
        // LayoutEntries.
        if (x + 69 > width) {
            x = kGridLeft;
            y += kGridPitchY;
        } else {
            x += kGridPitchX;
        }
    }
}

// ---- stamps ----

bool MtlBrowser::StampImage(int i, int size, bool interruptible)
{
    MtlBase* entry = m_entries[i];
    const int pixels = kStampSizes[size];
    // Three bytes per pixel, each row padded to a multiple of 4: 96 bytes for 32 pixels and 264
    // for 88, so the images take 3072 and 23232 bytes.
    const size_t bytes = static_cast<size_t>((pixels * 3 + 3) / 4 * 4) * pixels;
    if (m_work[size].size() != bytes)
        m_work[size].assign(bytes, 0);
    if (PStamp* stamp = entry->GetPStamp(size)) {
        if (stamp->Image().size() == bytes) {
            m_work[size] = stamp->Image();
            return true;
        }
    }
    // No stamp is stored unless it was rendered: while another render runs
    // the work buffer holds nothing of this entry.
    StampProgress check(interruptible ? this : nullptr);
    if (!RenderStamp(entry, pixels, m_work[size], &check)) {
        // A stamp that is still stored at this point has the wrong size, so it is dropped rather
        // than kept.
        entry->DiscardPStamp(size);
        return false;
    }
    PStamp* stamp = entry->CreatePStamp(size);
    // Without a stamp to store into, the picture in the work buffer is still good and the result
    // stays true; the next call renders it again.
    if (stamp)
        stamp->Image() = m_work[size];
    if (m_hierarchy == 1)
        entry->FreeCaches();
    else
        ZirodFreeCachesBelow(entry);
    return true;
}

// Makes a stamp outside any browser. It passes no progress callback, so input does not stop the
// render, and it uses its own buffer instead of a browser's work buffer.
void MakeMtlStamp(MtlBase* mtl, int size)
{
    if (!mtl || mtl->GetPStamp(size))
        return;
    const int pixels = kStampSizes[size];
    std::vector<BYTE> buffer(static_cast<size_t>((pixels * 3 + 3) / 4 * 4) * pixels, 0);
    if (!RenderStamp(mtl, pixels, buffer, nullptr))
        return;
    if (PStamp* stamp = mtl->CreatePStamp(size))
        stamp->Image() = buffer;
}

// Copies the stamp into the caller's memory and returns 1, or returns 0 and leaves that memory
// untouched. `image` needs room for the whole stored image: 3072 bytes for a small stamp made
// here, 23232 for a large one.
int ZirodStampImage(MtlBase* mtl, void* size, void* image)
{
    // `size` is a number carried in a pointer and is not dereferenced. Any value other than
    // PSTAMP_LARGE counts as small.
    const int index = reinterpret_cast<INT_PTR>(size) == PSTAMP_LARGE ? PSTAMP_LARGE : PSTAMP_SMALL;
    if (!mtl || !image)
        return 0;
    MakeMtlStamp(mtl, index);
    PStamp* stamp = mtl->GetPStamp(index);
    // MakeMtlStamp reports no failure, so whether a stamp exists has to be checked here.
    if (!stamp || stamp->Image().empty())
        return 0;
    std::memcpy(image, stamp->Image().data(), stamp->Image().size());
    return 1;
}

// Draws the entry's stamp, or a grey square with a black border in its place, and returns whether
// the real picture was drawn.
bool MtlBrowser::DrawStamp(HDC dc, int i, int size, int x, int y, bool interruptible)
{
    const int pixels = kStampSizes[size];
    const RECT place = {x, y, x + pixels, y + pixels};
    if (StampImage(i, size, interruptible)) {
        GetGPort()->DisplayMap(dc, place, 0, 0, m_work[size].data(), pixels, pixels, (pixels * 3 + 3) / 4 * 4);
        return true;
    }
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    Rectangle(dc, place.left, place.top, place.right, place.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    return false;
}

int MtlBrowser::TypeIcon(int i)
{
    MtlBase* entry = m_entries[i];
    const bool shown = entry->TestMtlFlag(kShownInViewports) != FALSE;
    if (entry->SuperClassID() == TEXMAP_CLASS_ID)
        return shown ? kIconMapShown : kIconMap;
    return shown ? kIconMtlShown : kIconMtl;
}

void MtlBrowser::DrawTypeIcon(HDC dc, int icon, int x, int y)
{
    if (HIMAGELIST icons = ZirodBrowserTypeIcons())
        ImageList_Draw(icons, icon, dc, x, y, ILD_TRANSPARENT);
}

// ---- painting ----

void MtlBrowser::PaintListView(HDC dc, const RECT& paint, HDC screen, bool* interrupted)
{
    int levels[kTreeLevels];
    std::fill(levels, levels + kTreeLevels, kNoLine);
    // The high bit of GetVersion is clear on Windows NT systems, which alone support the
    // PS_ALTERNATE pen; others get a solid line.
    const bool dotted = (GetVersion() & 0x80000000) == 0;
    LOGBRUSH dots = {BS_SOLID, RGB(0, 0, 0), 0};
    HPEN linePen =
        dotted ? ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &dots, 0, nullptr) : CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HPEN selectionPen = CreatePen(PS_SOLID, 1, Colour(kColourSelection));
    HPEN whitePen = static_cast<HPEN>(GetStockObject(WHITE_PEN));
    HGDIOBJ oldPen = SelectObject(dc, linePen);
    HGDIOBJ oldFont = SelectObject(dc, AppFont());
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    SetBkMode(dc, TRANSPARENT);
    auto place = [&](int i) {
        RECT r = m_rects[i];
        OffsetRect(&r, -m_hPos, m_vOffset);
        return r;
    };
    for (int i = 0; i < Count(); ++i) {
        const RECT r = place(i);
        // The header's height is included, so a header is painted even when its first row lies
        // just below the painted area. Invisible entries are not skipped yet, because they still
        // have to update `levels` for lines that reach into view.
        const bool visible = r.bottom >= paint.top && r.top - kObjectHeader < paint.bottom;
        if (m_byObject && (i == 0 || m_entryObjects[i] != m_entryObjects[i - 1])) {
            if (visible) {
                const std::string& object = ObjectName(i);
                DrawTypeIcon(dc, m_entryObjects[i] >= 0 ? kIconObject : kIconNoObject, r.left - 16,
                             r.top - kObjectHeader);
                SetTextColor(dc, Colour(kColourText));
                TextOutA(dc, r.left - 2, r.top - kObjectHeader, object.c_str(), static_cast<int>(object.size()));
            }
            // The header acts as the parent at level 0, so the line to its first entry starts 4
            // pixels above that entry's row.
            levels[0] = r.top - 8;
            levels[1] = r.top - 4;
        }
        const int level = m_depths[i] + (m_byObject ? 1 : 0);
        const int y = r.top + (r.bottom - r.top) / 2;
        // The level table has room for 100 levels: deeper entries draw no
        // tree lines.
        if (level > 0 && level < kTreeLevels - 1) {
            SelectObject(dc, linePen);
            if (visible) {
                MoveToEx(dc, r.left - 11, y, nullptr);
                LineTo(dc, r.left, y);
            }
            // Joins the entry to its previous sibling, or to its parent if it is the first child.
            // A parent row at 4 has its middle at 20 and sets the next level to 23; its child at
            // 40 draws from 56 up to 23, and a sibling at 76 from 92 up to 56.
            if (levels[level] != kNoLine) {
                MoveToEx(dc, r.left - 11, y, nullptr);
                LineTo(dc, r.left - 11, levels[level]);
            }
        }
        // Two slots are written, so the level must be at most 98 for the second to stay inside the
        // table.
        if (level < kTreeLevels - 1) {
            levels[level] = y;
            levels[level + 1] = y + 3;
        }
        if (!visible)
            continue;
        DrawTypeIcon(dc, TypeIcon(i), r.left, r.top + 10);
        PStamp* stamp = m_entries[i]->GetPStamp(PSTAMP_SMALL);
        if (stamp && static_cast<int>(stamp->Image().size()) == stamp->RowBytes() * stamp->Height()) {
            const RECT at = {r.left + 15, r.top + 1, r.left + 47, r.top + 33};
            GetGPort()->DisplayMap(dc, at, 0, 0, stamp->Image().data(), 32, 32, stamp->RowBytes());
        }
        // The null brush selected earlier leaves the inside of the rectangle unpainted, so the
        // frame does not cover the stamp.
        SelectObject(dc, i == m_selected ? selectionPen : whitePen);
        Rectangle(dc, r.left + 13, r.top - 1, r.left + 49, r.top + 35);
        std::string text = m_names[i];
        if (m_source == kBrowseSelected || m_source == kBrowseScene || m_source == kBrowseSceneObjects)
            text += UsersSuffix(i);
        if (i == m_selected) {
            RECT highlight = {r.left + 50, r.top + 8, r.right + 4, r.top + 24};
            FillRect(dc, &highlight, GetColorManager()->GetSysBrush(kColourSelection));
            SetTextColor(dc, Colour(kColourSelectedText));
        } else {
            SetTextColor(dc, Colour(kColourText));
        }
        TextOutA(dc, r.left + 50, r.top + 8, text.c_str(), static_cast<int>(text.size()));
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    // The pens can be deleted now because the old pen is back in the device context; a pen that is
    // still selected cannot be.
    DeleteObject(linePen);
    DeleteObject(selectionPen);

    // Stamps last, each copied to the screen as soon as it is done.
    *interrupted = !PaintStampPass(dc, paint, screen, -m_hPos, 15, false);
}

void MtlBrowser::PaintGridView(HDC dc, const RECT& paint, HDC screen, bool* interrupted)
{
    HPEN selectionPen = CreatePen(PS_SOLID, 1, Colour(kColourSelection));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    auto place = [&](int i) {
        RECT r = m_rects[i];
        OffsetRect(&r, 0, m_vOffset);
        return r;
    };
    for (int i = 0; i < Count(); ++i) {
        const RECT r = place(i);
        // Grid rectangles only go downwards, so all the later ones lie below the area too. The
        // list view cannot stop like this, as invisible entries still feed its tree lines.
        if (r.top > paint.bottom)
            break;
        RECT meet = {};
        if (!IntersectRect(&meet, &r, &paint))
            continue;
        PStamp* stamp = m_entries[i]->GetPStamp(PSTAMP_SMALL);
        if (stamp && static_cast<int>(stamp->Image().size()) == stamp->RowBytes() * stamp->Height()) {
            const RECT at = {r.left + 1, r.top + 1, r.left + 33, r.top + 33};
            GetGPort()->DisplayMap(dc, at, 0, 0, stamp->Image().data(), 32, 32, stamp->RowBytes());
        }
        SelectObject(dc, i == m_selected ? selectionPen : GetStockObject(WHITE_PEN));
        Rectangle(dc, r.left - 1, r.top - 1, r.left + 35, r.top + 35);
        DrawTypeIcon(dc, TypeIcon(i), r.left + 10, r.top + 36);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(selectionPen);
    // Brings the finished cells to the screen before the stamps are rendered, so the frames and
    // icons do not wait for them.
    if (screen)
        BitBlt(screen, paint.left, paint.top, paint.right - paint.left, paint.bottom - paint.top, dc, paint.left,
               paint.top, SRCCOPY);
    *interrupted = !PaintStampPass(dc, paint, screen, 0, 1, true);
}

// Draws the small stamps that meet the painted area, rendering those not stored yet. It returns
// false just when input cut it short, which makes the caller invalidate the area again. `shiftX`
// and `stampDx` carry the differences between the two views.
bool MtlBrowser::PaintStampPass(HDC dc, const RECT& paint, HDC screen, int shiftX, int stampDx, bool stopBelow)
{
    for (int i = 0; i < Count(); ++i) {
        RECT r = m_rects[i];
        OffsetRect(&r, shiftX, m_vOffset);
        if (stopBelow && r.top > paint.bottom)
            break;
        RECT meet = {};
        if (!IntersectRect(&meet, &r, &paint))
            continue;
        // Has to be asked before drawing, since DrawStamp may both create and discard the stamp.
        const bool had = m_entries[i]->GetPStamp(PSTAMP_SMALL) != nullptr;
        const bool drawn = DrawStamp(dc, i, PSTAMP_SMALL, r.left + stampDx, r.top + 1, true);
        RECT stampRect = {r.left + stampDx, r.top + 1, r.left + stampDx + 32, r.top + 33};
        // Clips the copy to the painted area, as the buffer was erased and drawn for that part.
        if (screen && IntersectRect(&stampRect, &stampRect, &paint))
            BitBlt(screen, stampRect.left, stampRect.top, stampRect.right - stampRect.left,
                   stampRect.bottom - stampRect.top, dc, stampRect.left, stampRect.top, SRCCOPY);
        if (drawn || had)
            continue;
        // While another render runs nothing is stored: come back later
        // rather than spin on paint messages.
        if (GetRenderServices().IsRenderBusy()) {
            // Setting the same timer again restarts it, so several waiting stamps lead to one
            // retry.
            if (m_dialog)
                SetTimer(m_dialog, kBrowserChangeTimer, kBusyRetryMs, nullptr);
            continue;
        }
        // Stopped by input: the rest waits for the next paint.  A render
        // that simply failed leaves its grey place and painting goes on.
        if (!StampMayContinue())
            return false;
    }
    return true;
}

bool MtlBrowser::PaintList(HDC dc, const RECT& paint, HDC screen)
{
    RECT client = {};
    if (m_list)
        GetClientRect(m_list, &client);
    // Drawn now because the grid view copies the buffer to the screen before it returns, and again
    // at the end because entries scrolled partly past the edge paint over the frame.
    WhiteRect3D(dc, client, RECT3D_IN);
    bool interrupted = false;
    if (m_displayMode == kBrowseGridView)
        PaintGridView(dc, paint, screen, &interrupted);
    else
        PaintListView(dc, paint, screen, &interrupted);
    WhiteRect3D(dc, client, RECT3D_IN);
    return !interrupted;
}

bool MtlBrowser::PaintPreview(HDC dc)
{
    // May rebuild the list, so it has to run before m_selected and the entries are read.
    EnsureValid();
    const int pixels = kStampSizes[PSTAMP_LARGE];
    bool complete = true;
    if (m_selected >= 0 && m_selected < Count()) {
        // A busy renderer counts as complete: reported as unfinished, the preview would be
        // invalidated at once and repaint in a loop until the other render ended.
        complete = DrawStamp(dc, m_selected, PSTAMP_LARGE, 0, 0, true) || GetRenderServices().IsRenderBusy();
    } else {
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
        Rectangle(dc, 0, 0, pixels, pixels);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
    }
    RECT frame = {};
    GetClientRect(m_preview, &frame);
    WhiteRect3D(dc, frame, RECT3D_IN);
    return complete;
}

// ---- the list and preview windows ----

LRESULT MtlBrowser::ListMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The tools were added without subclassing, so the tooltip window sees no mouse messages of
    // the list unless they are passed on here.
    auto relay = [&]() {
        if (!m_tooltip)
            return;
        MSG msg = {window, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
        GetCursorPos(&msg.pt);
        SendMessageA(m_tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    };
    switch (message) {
    case WM_SIZE:
        InvalidateRect(window, nullptr, FALSE);
        // A list whose entries may be gone waits for the paint, whose
        // rebuild sets the ranges again (a restored minimised window is
        // sized before it paints).
        if (m_entriesTrusted)
            UpdateScrollRanges();
        return 0;
    case WM_SETFOCUS:
        // Gives the arrow keys a starting point when the list gets the focus with nothing
        // selected.
        if (m_selected < 0)
            Select(0);
        return 0;
    case WM_PAINT: {
        // The rebuild comes before anything is drawn, because painting dereferences the entries
        // and reads their rectangles.
        if (EnsureValid() || !m_firstPaintDone) {
            m_firstPaintDone = true;
            UpdateApplyButton();
        }
        // Brings the dialog's other controls up to date first; they would otherwise stay unpainted
        // while the list renders its stamps.
        for (HWND child = GetWindow(m_dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (child != window)
                UpdateWindow(child);
        }
        PAINTSTRUCT ps;
        HDC screen = BeginPaint(window, &ps);
        const RECT paint = ps.rcPaint;
        bool complete = true;
        // Everything is drawn into the buffer and copied in one step at the end, which avoids
        // flicker; finished stamps are copied on their own before that.
        if (IOffScreenBuf* buffer = CreateIOffScreenBuf(window)) {
            buffer->SetBkColor(Colour(kColourBackground));
            buffer->Erase(const_cast<RECT*>(&paint));
            complete = PaintList(buffer->GetDC(), paint, screen);
            buffer->Blit(const_cast<RECT*>(&paint));
            GetGPort()->PlugPalette(screen);
            buffer->DeleteThis();
        }
        EndPaint(window, &ps);
        // Invalidated after EndPaint, since BeginPaint has already cleared the update region.
        // Windows delivers paint messages after waiting input, so the input that stopped the
        // stamps is handled before the rest is painted.
        if (!complete)
            InvalidateRect(window, &paint, FALSE);
        return 0;
    }
    case WM_GETDLGCODE:
        // Without this the dialog manager would use the arrow keys to move the focus between
        // controls, and KeyDown would not see them.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        KeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_MOUSEMOVE: {
        // The casts to short keep the sign: while the mouse is captured it can be left of or above
        // the window, where coordinates are negative.
        const POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // Mode 1, begun by pressing on an entry, selects whatever the mouse passes over; mode 2,
        // begun on empty ground, drags the content; 0 means no button is held.
        if (m_mouseMode == 1) {
            const int hit = HitTest(point);
            if (hit >= 0 && hit != m_selected)
                Select(hit);
        } else if (m_mouseMode == 2) {
            DragScroll(point, (wParam & MK_CONTROL) != 0);
            SetCursor(GetPanCursor());
        } else {
            SetCursor(HitTest(point) >= 0 ? LoadCursor(nullptr, IDC_ARROW) : GetPanCursor());
        }
        relay();
        return 0;
    }
    case WM_LBUTTONDOWN: {
        const POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const int hit = HitTest(point);
        if (hit >= 0) {
            Select(hit);
            m_mouseMode = 1;
        } else {
            m_anchor = point;
            m_mouseMode = 2;
        }
        // With the capture, moves and the release arrive even outside the window, so the mode does
        // not stay set after the button is let go elsewhere.
        SetCapture(window);
        relay();
        SetFocus(window);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        OnListDoubleClick(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    case WM_LBUTTONUP:
        m_mouseMode = 0;
        ReleaseCapture();
        relay();
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        relay();
        return 0;
    case WM_MOUSEWHEEL:
        WheelScroll(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED: {
        // The window must not answer a palette change it caused itself, or realizing the palette
        // would trigger the message again and again.
        if (message == WM_PALETTECHANGED && reinterpret_cast<HWND>(wParam) == window)
            return 0;
        HDC dc = GetDC(window);
        GetGPort()->PlugPalette(dc);
        ReleaseDC(window, dc);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT MtlBrowser::PreviewMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    const bool complete = PaintPreview(dc);
    EndPaint(window, &ps);
    // An interrupted preview asks for another paint, which starts the large stamp afresh, since
    // nothing was stored for it.
    if (!complete)
        InvalidateRect(window, nullptr, FALSE);
    return 0;
}
