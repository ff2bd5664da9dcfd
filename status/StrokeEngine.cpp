// The stroke engine: the middle-button mouse procedure that records a
// gesture, turns it into the letters of the grid lines it crosses and runs
// the stroke the current set binds to that code.  Recognition is posted to a
// hidden window, so that it runs after the mouse manager has finished the
// release.
#include <status/StatusPanel.h>
#include <status/Strokes.h>
#include <modal/CallbackBoundary.h>

#include <services/AppShellServices.h>
#include <services/StatusServices.h>

#include <drawsy/GraphicsWindow.h>
#include <drawsy/HitRegion.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/INodeTab.h>
#include <orvane/Interface.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/HitLog.h>
#include <orvane/interact/ViewExp.h>
#include <orvane/services/SceneState.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Above WM_USER (1024), so the number has a meaning only for the hidden window's own class;
// HiddenProc is the one place that acts on it.
constexpr UINT kRecognizeMessage = 1051;
constexpr const char* kStrokeWindowClass = "Stroke_Core";
constexpr int kStrokePrompt = 30827;
constexpr int kEmptySelectionText = 30829;
// Measured in pixels against the side of the squared box, not against the length of the path
// drawn.
constexpr int kSmallestSquare = 25;
constexpr DWORD kRedrawFlags = 8;

// One line of the 3x3 grid a code's letters name.
struct StrokeGridSegment {
    // Each segment is exactly vertical (x1 equals x2) or exactly horizontal (y1 equals y2).
    // CrossGridSegment relies on that and would misread a slanted one.
    double x1, y1, x2, y2;
    int letter;
};

// The position is kept only so that several crossings within one mouse move can be put in the
// order of travel; just the letter reaches the code.
struct StrokeCrossing {
    double x, y;
    char letter;
};

// Sleep is declared WINAPI, so this plain function stands in for it in the dialog table.
void ProgramSleep(DWORD milliseconds)
{
    Sleep(milliseconds);
}

// The initialisers are positional and must stay in the field order of StrokeDialogs.
const StrokeDialogs kProgramDialogs = {DefineStroke,          ShowStrokeNotFound,    ShowObjectNotFound, ReviewStrokes,
                                       ShowStrokePreferences, PickStrokeConstraints, ProgramSleep};
// The table in force. The engine reaches its dialogs and its pauses through it, so
// SetStrokeDialogs can replace each of them.
StrokeDialogs s_dialogs = kProgramDialogs;

// ---- the grid ----

struct StrokeGrid {
    // The outer edges of the square, then the two vertical and two horizontal lines that cut it
    // into thirds. They stay in doubles because the thirds seldom fall on whole pixels.
    double left, top, right, bottom;
    double x1, x2, y1, y2;
};

// Grows the shorter side of the box about its middle until the figure is square, then cuts it in
// three. A box of x 0 to 89 and y 0 to 29 has w = 90, h = 30 and cy = 15, which gives top -30,
// bottom 60, vertical lines at 30 and 60 and horizontal lines at 0 and 30. A flat stroke therefore
// stays in the middle row instead of being stretched over all three.
StrokeGrid SquareStrokeGrid(const Box2& box)
{
    const int loX = std::min(box.left, box.right);
    const int hiX = std::max(box.left, box.right);
    const int loY = std::min(box.top, box.bottom);
    const int hiY = std::max(box.top, box.bottom);
    // Both edge pixels count, so a single point gives a side of 1 and not 0.
    const double w = hiX + 1 - loX;
    const double h = hiY + 1 - loY;
    StrokeGrid grid;
    if (w > h) {
        const double cy = loY + h / 2;
        grid = {double(loX), cy - w / 2,      double(hiX + 1), cy + w / 2,
                loX + w / 3, loX + 2 * w / 3, cy - w / 6,      cy + w / 6};
    } else {
        const double cx = loX + w / 2;
        grid = {cx - h / 2, double(loY), cx + h / 2,  double(hiY + 1),
                cx - h / 6, cx + h / 6,  loY + h / 3, loY + 2 * h / 3};
    }
    return grid;
}

// The twelve segments, on a square widened by 2% of its side.
void BuildStrokeGridSegments(const StrokeGrid& g, StrokeGridSegment (&segments)[12])
{
    // The outer ends need the margin because a crossing must lie strictly inside its segment: a
    // move running exactly along the square's edge would otherwise give no letter. With left 50
    // and right 150 the ends become 48 and 152. The left and top ends stop at 0.
    const double mL = std::max(0.0, g.left - 0.02 * (g.right - g.left));
    const double mR = g.right + 0.02 * (g.right - g.left);
    const double mT = std::max(0.0, g.top - 0.02 * (g.bottom - g.top));
    const double mB = g.bottom + 0.02 * (g.bottom - g.top);
    const StrokeGridSegment table[12] = {
        {g.x1, mT, g.x1, g.y1, 'A'},   {g.x2, mT, g.x2, g.y1, 'B'},   {g.x1, g.y1, g.x1, g.y2, 'C'},
        {g.x2, g.y1, g.x2, g.y2, 'D'}, {g.x1, g.y2, g.x1, mB, 'E'},   {g.x2, g.y2, g.x2, mB, 'F'},
        {mL, g.y1, g.x1, g.y1, 'G'},   {g.x1, g.y1, g.x2, g.y1, 'H'}, {g.x2, g.y1, mR, g.y1, 'I'},
        {mL, g.y2, g.x1, g.y2, 'J'},   {g.x1, g.y2, g.x2, g.y2, 'K'}, {g.x2, g.y2, mR, g.y2, 'L'},
    };
    std::copy(std::begin(table), std::end(table), segments);
}

// The column adds 1 (left) or 2 (right) and the row 8 (above) or 4 (below), so the centre cell is
// 0 and the top left one is 9. A point exactly on a line belongs to the middle column or row.
int StrokeCellCode(const StrokeGrid& g, const IPoint2& p)
{
    int code = 0;
    if (p.x < g.x1)
        code = 1;
    else if (p.x > g.x2)
        code = 2;
    if (p.y < g.y1)
        code += 8;
    else if (p.y > g.y2)
        code += 4;
    return code;
}

// Takes the ends in either order and excludes both, so a move through the exact point where grid
// lines meet gives no letter for the segments that end there.
bool StrictlyBetween(double v, double a, double b)
{
    return (v > a && v < b) || (v < a && v > b);
}

// Intersects the move from p to q with one segment and fills in the crossing only when it returns
// true. For a vertical segment at x = 30, a move from (20,10) to (40,20) meets it at y = 10 + 10 /
// 20 * 10 = 15, which must then lie between the segment's ends.
bool CrossGridSegment(const IPoint2& p, const IPoint2& q, const StrokeGridSegment& s, StrokeCrossing& crossing)
{
    const bool vertical = std::fabs(s.x1 - s.x2) < 1e-6;
    if (vertical) {
        const double g = s.x1;
        // A point lying on the line counts as reaching it. The last test rejects a move parallel
        // to the line, which would divide by zero below.
        if (!((p.x <= g && g <= q.x) || (p.x >= g && g >= q.x)) || p.x == q.x)
            return false;
        // The cast keeps the slope from being cut to a whole number, since the point coordinates
        // are integers.
        const double y = p.y + double(q.y - p.y) / (q.x - p.x) * (g - p.x);
        if (!StrictlyBetween(y, s.y1, s.y2))
            return false;
        crossing = {g, y, char(s.letter)};
        return true;
    }
    const double g = s.y1;
    if (!((p.y <= g && g <= q.y) || (p.y >= g && g >= q.y)) || p.y == q.y)
        return false;
    const double x = p.x + double(q.x - p.x) / (q.y - p.y) * (g - p.y);
    if (!StrictlyBetween(x, s.x1, s.x2))
        return false;
    crossing = {x, g, char(s.letter)};
    return true;
}

// ---- drawing: XOR, so drawing a figure twice restores the picture ----

class XorPainter {
  public:
    // Holds a device context for one short drawing and remembers what was selected in it. XOR with
    // a white pen inverts the pixels, which is why the same call a second time puts them back; the
    // hollow brush leaves the inside of rectangles and circles alone.
    explicit XorPainter(HWND window)
        : m_window(window), m_dc(GetDC(window)), m_pen(CreatePen(PS_SOLID, 0, RGB(255, 255, 255)))
    {
        m_oldRop = SetROP2(m_dc, R2_XORPEN);
        m_oldPen = SelectObject(m_dc, m_pen);
        m_oldBrush = SelectObject(m_dc, GetStockObject(HOLLOW_BRUSH));
    }
    ~XorPainter()
    {
        // The old objects go back first: GDI does not delete a pen while it is selected, and the
        // context must still be held for that.
        SelectObject(m_dc, m_oldBrush);
        SelectObject(m_dc, m_oldPen);
        SetROP2(m_dc, m_oldRop);
        DeleteObject(m_pen);
        ReleaseDC(m_window, m_dc);
    }
    // A copy would delete the pen and release the context a second time.
    XorPainter(const XorPainter&) = delete;
    XorPainter& operator=(const XorPainter&) = delete;

    void Line(int x0, int y0, int x1, int y1)
    {
        MoveToEx(m_dc, x0, y0, nullptr);
        LineTo(m_dc, x1, y1);
    }
    void Rect(int left, int top, int right, int bottom) { Rectangle(m_dc, left, top, right, bottom); }
    void Circle(int cx, int cy, int radius) { Ellipse(m_dc, cx - radius, cy - radius, cx + radius, cy + radius); }

  private:
    HWND m_window;
    HDC m_dc;
    HPEN m_pen;
    HGDIOBJ m_oldPen = nullptr;
    HGDIOBJ m_oldBrush = nullptr;
    int m_oldRop = 0;
};

// Works in two phases. Mouse calls fill m_raw while a stroke is being captured; the posted message
// then runs RecognizeStroke, which filters the points into kept, derives box, square and code, and
// acts on the result. The public fields keep that outcome for StrokeNodes and LastStrokeCapture.
class StrokeEngine final : public MouseCallBack {
  public:
    ~StrokeEngine() override
    {
        if (m_hidden)
            DestroyWindow(m_hidden);
    }

    // Stores the window and modifier keys on each call, before the dispatch. The keys that count
    // for a stroke are thus those of the latest mouse call, not those held when it began.
    int proc(HWND hwnd, int msg, int, int flags, IPoint2 m) override
    {
        m_window = hwnd;
        m_flags = flags;
        m_mouse = m;
        m_shift = (flags & MOUSE_SHIFT) != 0;
        m_ctrl = (flags & MOUSE_CTRL) != 0;
        m_alt = (flags & MOUSE_ALT) != 0;
        switch (msg) {
        case MOUSE_ABORT:
            AbortStroke();
            break;
        case MOUSE_POINT:
            StartOrEndStroke();
            break;
        case MOUSE_MOVE:
            AddStrokePoint();
            break;
        default:
            break;
        }
        return 1;
    }

    // The order matters: the code is computed from the kept points, and the action reads the code,
    // the start point and the boxes computed with it.
    int RecognizeStroke()
    {
        KeepStrokePoints();
        ComputeStrokeCode();
        return ActOnStroke();
    }

    // What the last stroke that reached RunStroke acted on. It stays filled after the command so
    // that others can read it, and is cleared when the next stroke runs.
    std::vector<INode*> nodes;
    int keptCount = 0;
    IPoint2 kept[kMaxStrokePoints] = {};
    // The exact bounds of the kept points; the rectangle hit test uses it.
    Box2 box;
    // The grid's outer square cut to whole pixels. It serves the size test, the drawn grid and the
    // circle's radius, while the letters come from the uncut grid.
    Box2 square;
    // Optional modifier prefixes followed by segment letters, or empty when the stroke was too
    // small to read.
    char code[kStrokeNameSize] = {};

  private:
    static LRESULT CALLBACK HiddenProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Creates the window on first use and keeps it. The style lacks WS_VISIBLE, so it never
    // appears and serves only to receive the posted message.
    HWND HiddenWindow()
    {
        if (m_hidden)
            return m_hidden;
        const HINSTANCE instance = GetModuleHandleA(nullptr);
        WNDCLASSA wc = {};
        // The class may be registered already, and registering the same name twice fails.
        if (!GetClassInfoA(instance, kStrokeWindowClass, &wc)) {
            wc.lpfnWndProc = GuardedWindowProc<HiddenProc>;
            wc.hInstance = instance;
            wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
            wc.lpszClassName = kStrokeWindowClass;
            RegisterClassA(&wc);
        }
        m_hidden =
            CreateWindowExA(0, kStrokeWindowClass, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
        return m_hidden;
    }

    // Must be paired with one ResumeInput: the prompt is pushed on a stack, and the type-in stays
    // suspended until it is released.
    void SuspendInput()
    {
        if (Interface* core = GetCOREInterface())
            core->PushPrompt(getResMgr()->getString(kStrokePrompt));
        if (StatusPanel* panel = StatusPanel::Get())
            panel->SuspendTypeIn(true);
    }

    void ResumeInput()
    {
        if (Interface* core = GetCOREInterface())
            core->PopPrompt();
        if (StatusPanel* panel = StatusPanel::Get())
            panel->SuspendTypeIn(false);
    }

    // The same mouse message both starts and ends a stroke, and m_capturing tells which. The
    // starting click stores no point; the points come from the moves that follow.
    void StartOrEndStroke()
    {
        if (!m_capturing) {
            m_rawCount = 0;
            m_capturing = true;
            SuspendInput();
            if (Interface* core = GetCOREInterface())
                core->SetActiveViewport(m_window);
            return;
        }
        // Drops the last point from recognition and turns the count into the index of the last
        // mark drawn, where EraseStrokePoints begins. After five marks the count is 4: recognition
        // reads points 0 to 3, and erasing covers 4 down to 0.
        --m_rawCount;
        m_capturing = false;
        ResumeInput();
        PostMessageA(HiddenWindow(), kRecognizeMessage, 0, 0);
    }

    void AddStrokePoint()
    {
        // Once the buffer is full, further points are ignored and the stroke is read from those
        // already held.
        if (!m_capturing || m_rawCount >= kMaxStrokePoints)
            return;
        // A repeated position would XOR its mark a second time and wipe it from the screen, and it
        // adds no movement to the code.
        if (m_rawCount > 0 && m_raw[m_rawCount - 1] == m_mouse)
            return;
        m_raw[m_rawCount] = m_mouse;
        DrawStrokePointMark(m_raw[m_rawCount]);
        ++m_rawCount;
    }

    void AbortStroke()
    {
        // As at the end of a stroke, the count must become the index of the last mark before
        // erasing. With no points it becomes -1 and nothing is drawn.
        --m_rawCount;
        EraseStrokePoints();
        m_capturing = false;
        m_rawCount = 0;
        ResumeInput();
    }

    // Prefers the window of the active view and falls back on the one that sent the mouse call.
    // The view is released here, so only the window handle leaves this method.
    HWND ViewWindow()
    {
        Interface* core = GetCOREInterface();
        ViewExp* view = core ? core->GetActiveViewExp() : nullptr;
        HWND window = m_window;
        if (view) {
            if (GraphicsWindow* gw = view->getGW())
                window = gw->getHWnd();
            core->ReleaseViewExp(view);
        }
        return window;
    }

    // Copies the points that lie within the view window, in their original order. The rectangle is
    // in screen coordinates, so only its width and height are used; the points are measured from
    // 0.
    void KeepStrokePoints()
    {
        RECT rect = {};
        GetWindowRect(ViewWindow(), &rect);
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        keptCount = 0;
        for (int i = 0; i < m_rawCount; ++i) {
            const IPoint2& p = m_raw[i];
            if (p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height)
                kept[keptCount++] = p;
        }
    }

    void ComputeStrokeCode()
    {
        // Cleared first, so that the early return below leaves an empty code and ActOnStroke does
        // no more than erase the marks.
        code[0] = '\0';
        box.SetEmpty();
        if (keptCount > 0)
            m_start = kept[0];
        for (int i = 0; i < keptCount; ++i)
            box += kept[i];
        const StrokeGrid grid = SquareStrokeGrid(box);
        square.left = static_cast<LONG>(grid.left);
        square.top = static_cast<LONG>(grid.top);
        square.right = static_cast<LONG>(grid.right);
        square.bottom = static_cast<LONG>(grid.bottom);
        // A stroke wider than high that spans 24 pixels gives 24 + 1 = 25 and passes; one of 23
        // pixels is dropped.
        if (std::abs(square.right - square.left) + 1 < kSmallestSquare)
            return;
        std::string letters = EncodeStrokeCrossings(grid);
        std::string name;
        // Alt comes before Shift, so a stroke made with both begins "Alt+Shift+", and stored codes
        // must use the same order to be found. Ctrl is left out because it asks for a definition
        // instead of a run.
        if (m_alt)
            name += "Alt+";
        if (m_shift)
            name += "Shift+";
        name += letters;
        std::snprintf(code, sizeof code, "%s", name.c_str());
    }

    // Walks the kept points pair by pair and adds the letter of each segment a move crosses. A
    // flat stroke from left to right passes the middle pieces of both vertical lines and gives
    // "CD"; drawn the other way it gives "DC".
    std::string EncodeStrokeCrossings(const StrokeGrid& grid)
    {
        StrokeGridSegment segments[12];
        BuildStrokeGridSegments(grid, segments);
        std::string letters;
        for (int i = 0; i + 1 < keptCount; ++i) {
            const IPoint2& p = kept[i];
            const IPoint2& q = kept[i + 1];
            // Two points in one cell have no grid line between them. This also stops a point on a
            // line from counting twice: with the line at x = 30, level moves through 20, 30 and 40
            // cross it on the first move, and the second starts and ends in the middle column.
            if (StrokeCellCode(grid, p) == StrokeCellCode(grid, q))
                continue;
            // Each segment adds at most one crossing, so twelve places are enough.
            StrokeCrossing crossings[12];
            int count = 0;
            for (const StrokeGridSegment& segment : segments) {
                if (CrossGridSegment(p, q, segment, crossings[count]))
                    ++count;
            }
            SortCrossingsByDistance(p, crossings, count);
            // Letters beyond the limit are dropped, so a long scribble is known by its beginning.
            for (int c = 0; c < count && letters.size() < size_t(kMaxStrokeLetters); ++c)
                letters += crossings[c].letter;
        }
        return letters;
    }

    // The crossings arrive in table order, which is not the order of travel: a fast move from
    // right to left over both vertical lines finds C before D. Picking the nearest to p each time
    // turns that into D, C.
    static void SortCrossingsByDistance(const IPoint2& p, StrokeCrossing* crossings, int count)
    {
        auto distance = [&p](const StrokeCrossing& c) { return std::hypot(c.x - p.x, c.y - p.y); };
        for (int i = 0; i < count; ++i) {
            int nearest = i;
            for (int j = i + 1; j < count; ++j) {
                if (distance(crossings[j]) < distance(crossings[nearest]))
                    nearest = j;
            }
            std::swap(crossings[i], crossings[nearest]);
        }
    }

    void Pause(int milliseconds)
    {
        if (milliseconds > 0)
            GetStrokeDialogs().sleep(static_cast<DWORD>(milliseconds));
    }

    // Decides between defining, reporting and running. Each path erases the point marks exactly
    // once, because a second pass would draw them again.
    int ActOnStroke()
    {
        const StrokePrefs& prefs = GetStrokePrefs();
        if (!std::strcmp(code, "") || !std::strcmp(code, "Shift+") || !std::strcmp(code, "Alt+")) {
            EraseStrokePoints();
            return 1;
        }
        // Tested before the lookup, so Ctrl opens the definition dialog whether or not the code is
        // already bound.
        if (m_ctrl) {
            EraseStrokePoints();
            GetStrokeDialogs().defineStroke(code);
            return 1;
        }
        StrokeRecord* stroke = FindStroke(code);
        if (prefs.gridTime != 0) {
            // The two calls must draw the same figure, the second removing the first, so nothing
            // between them may change square or m_window.
            ShowStrokeGrid();
            Pause(prefs.gridTime);
            ShowStrokeGrid();
        }
        EraseStrokePoints();
        if (!stroke) {
            // The dialog's answer decides whether the unknown code is defined at once.
            if (GetStrokeDialogs().showNotFound(code))
                GetStrokeDialogs().defineStroke(code);
            return 1;
        }
        if (prefs.extentsTime != 0) {
            ShowStrokeExtents(*stroke);
            Pause(prefs.extentsTime);
            ShowStrokeExtents(*stroke);
        }
        return RunStroke(*stroke);
    }

    // Collects the nodes the stroke covers, selects them if the command calls for it, then runs
    // the command. The view is needed only for collecting, and each exit after it is fetched has
    // to release it.
    int RunStroke(const StrokeRecord& stroke)
    {
        nodes.clear();
        const int row = stroke.commandRow;
        const StrokeCommand& command = GetStrokeCommand(row);
        // Only commands without their own handler have the selection replaced, since they run as
        // main commands and are not handed the node list. A command with a handler leaves the
        // user's selection as it was.
        const bool replaceSelection = !command.ownHandler && (StrokeCommandAllows(row, kStrokeSingleObject) ||
                                                              StrokeCommandAllows(row, kStrokeRectangle) ||
                                                              StrokeCommandAllows(row, kStrokeCircle));
        Interface* core = GetCOREInterface();
        if (!core)
            return 1;
        ViewExp* view = core->GetActiveViewExp();
        GatherNodes(core, view, stroke);
        // Depends on the order of the enumeration: whatever lies from the single object to the
        // circle counts as an area kind.
        const bool byArea = stroke.kind >= kStrokeSingleObject && stroke.kind <= kStrokeCircle;
        // Stops before the selection is touched. A rectangle or circle without an active view ends
        // here too, because GatherNodes then adds nothing.
        if (byArea && nodes.empty()) {
            GetStrokeDialogs().showObjectNotFound(command.name);
            core->ReleaseViewExp(view);
            return 1;
        }
        if (stroke.kind == kStrokeSelection && nodes.empty()) {
            ModalMessageBoxA(core->GetMainWindow(), getResMgr()->getString(kEmptySelectionText),
                             getResMgr()->getString(kStrokesCaption), MB_OK | MB_ICONWARNING);
            core->ReleaseViewExp(view);
            return 1;
        }
        if (replaceSelection && byArea) {
            core->ClearNodeSelection(FALSE);
            INodeTab table;
            for (INode* node : nodes)
                table.Append(1, &node);
            core->SelectNodeTab(table, TRUE, FALSE);
        }
        core->ReleaseViewExp(view);
        int result = 1;
        // A command marked as having its own handler but with a null pointer falls through to the
        // main command.
        if (command.ownHandler && command.handler)
            result = command.handler();
        else
            core->ExecuteMainCommand(command.mainIndex);
        SetSaveRequiredFlag(1);
        core->RedrawViewsAt(core->GetTime(), kRedrawFlags, nullptr);
        return result;
    }

    // Records without a node are passed over; repeated nodes are not filtered.
    void AppendHits(const HitLog& log)
    {
        for (HitRecord* record = log.First(); record; record = record->Next()) {
            if (record->m_node)
                nodes.push_back(record->m_node);
        }
    }

    // Only appends, so the caller must clear the list first. The stroke's kind decides which part
    // of the gesture is used: its first point, its bounds, a circle about its middle, or nothing
    // but the current selection.
    void GatherNodes(Interface* core, ViewExp* view, const StrokeRecord& stroke)
    {
        switch (stroke.kind) {
        case kStrokeSingleObject: {
            HWND window = m_window;
            if (view && view->getGW())
                window = view->getGW()->getHWnd();
            if (INode* node = core->PickNode(window, m_start, nullptr))
                nodes.push_back(node);
            break;
        }
        case kStrokeRectangle: {
            if (!view)
                break;
            const int left = std::min(box.left, box.right);
            const int top = std::min(box.top, box.bottom);
            // The far corner lies one past the last pixel: bounds of 10 to 40 give 30 + 10 + 1 =
            // 41.
            IPoint2 corners[2] = {IPoint2(left, top), IPoint2(std::abs(box.right - box.left) + left + 1,
                                                              std::abs(box.bottom - box.top) + top + 1)};
            HitRegion region;
            MakeHitRegion(region, kHitRegionRect, stroke.crossing, 0, corners);
            HitLog log;
            core->HitTestNodesType2(view, &region, stroke.crossing, log);
            AppendHits(log);
            break;
        }
        case kStrokeCircle: {
            if (!view)
                break;
            const int cx = (box.left + box.right) / 2;
            const int cy = (box.top + box.bottom) / 2;
            // The second point lies on the rim, straight below the centre, and so sets the radius
            // to half the square's side. For a square from 10 to 70 that is (60 + 1) / 2 = 30. The
            // circle spans the longer side of the stroke and does not reach the square's corners.
            IPoint2 points[2] = {IPoint2(cx, cy), IPoint2(cx, cy + (std::abs(square.bottom - square.top) + 1) / 2)};
            HitRegion region;
            MakeHitRegion(region, kHitRegionCircle, stroke.crossing, 0, points);
            HitLog log;
            core->HitTestNodesType3(view, &region, stroke.crossing, log);
            AppendHits(log);
            break;
        }
        case kStrokeSelection:
            for (int i = 0; i < core->GetSelNodeCount(); ++i)
                nodes.push_back(core->GetSelNode(i));
            break;
        default:
            break;
        }
    }

    // ---- feedback ----

    void DrawStrokePointMark(const IPoint2& p)
    {
        // Half the width of the cross. Drawing and erasing both read it here, so it has to stay
        // the same between them for the mark to vanish.
        const int s = GetStrokePrefs().pointSize;
        XorPainter painter(m_window);
        painter.Line(p.x - s, p.y + s, p.x + s, p.y - s);
        painter.Line(p.x - s, p.y - s, p.x + s, p.y + s);
    }

    void EraseStrokePoints()
    {
        // Starts at m_rawCount itself, not one below it, because both callers' paths have already
        // lowered the count by one.
        for (int i = m_rawCount; i >= 0; --i)
            DrawStrokePointMark(m_raw[i]);
    }

    void ShowStrokeGrid()
    {
        XorPainter painter(m_window);
        const int e = std::abs(square.right - square.left) + 1;
        const int d = std::abs(square.bottom - square.top) + 1;
        const int x0 = std::min(square.left, square.right);
        const int y0 = std::min(square.top, square.bottom);
        painter.Rect(square.left, square.top, square.right, square.bottom);
        // The thirds are whole-number divisions here, so a drawn line can be a pixel away from the
        // one used for recognition. A square from 0 to 90 has e = 91 and lines at 30 and 60.
        painter.Line(x0, y0 + d / 3, x0 + e, y0 + d / 3);
        painter.Line(x0, y0 + 2 * d / 3, x0 + e, y0 + 2 * d / 3);
        painter.Line(x0 + e / 3, y0, x0 + e / 3, y0 + d);
        painter.Line(x0 + 2 * e / 3, y0, x0 + 2 * e / 3, y0 + d);
    }

    // Shows the area GatherNodes will test, dotted when the stroke also takes crossing objects and
    // solid otherwise. ActOnStroke calls it twice to show and remove it, so each branch must draw
    // in XOR. A selection stroke has no area and draws nothing.
    void ShowStrokeExtents(const StrokeRecord& stroke)
    {
        switch (stroke.kind) {
        case kStrokeSingleObject:
            DrawStrokePointMark(m_start);
            break;
        case kStrokeRectangle:
            if (stroke.crossing) {
                XORDottedRect(m_window, IPoint2(box.left, box.top), IPoint2(box.right, box.bottom), 0);
            } else {
                XorPainter painter(m_window);
                painter.Rect(box.left, box.top, box.right, box.bottom);
            }
            break;
        case kStrokeCircle: {
            const IPoint2 centre((box.left + box.right) / 2, (box.top + box.bottom) / 2);
            const IPoint2 edge(centre.x + (std::abs(square.right - square.left) + 1) / 2, centre.y);
            if (stroke.crossing) {
                XORDottedCircle(m_window, centre, edge, 0);
            } else {
                XorPainter painter(m_window);
                painter.Circle(centre.x, centre.y, std::max(std::abs(edge.x - centre.x), std::abs(edge.y - centre.y)));
            }
            break;
        }
        default:
            break;
        }
    }

    HWND m_window = nullptr;
    int m_flags = 0;
    IPoint2 m_mouse = {};
    bool m_capturing = false;
    bool m_shift = false;
    bool m_ctrl = false;
    bool m_alt = false;
    // The number of stored points while capturing; one less once the stroke has ended.
    int m_rawCount = 0;
    IPoint2 m_raw[kMaxStrokePoints] = {};
    // The first kept point, which is where a single-object stroke picks its node.
    IPoint2 m_start = {};
    HWND m_hidden = nullptr;
};

// Plain data until its first use: windows and resources are not ready
// before start-up.
StrokeEngine& Engine()
{
    static StrokeEngine s_engine;
    return s_engine;
}

// Static, as a window procedure has no object, so it reaches the state through Engine(). Its
// return value does not carry the outcome of the stroke.
LRESULT CALLBACK StrokeEngine::HiddenProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kRecognizeMessage)
        return DefWindowProcA(window, message, wParam, lParam);
    Engine().RecognizeStroke();
    return 1;
}

} // namespace

MouseCallBack* TheStrokeEngine()
{
    return &Engine();
}

// Hands out the live list, not a snapshot: the next stroke that runs clears and refills it, so
// iterators into it must not be kept.
std::vector<INode*>& StrokeNodes()
{
    return Engine().nodes;
}

// Describes the latest recognition, including strokes that matched nothing. Before the first one
// the count is 0 and the code is empty.
StrokeCapture LastStrokeCapture()
{
    StrokeEngine& engine = Engine();
    return {engine.keptCount, engine.kept, engine.box, engine.square, engine.code};
}

void SetStrokeDialogs(const StrokeDialogs* dialogs)
{
    // Starts again from the program's own functions, so entries left null get those and not
    // whatever an earlier call installed. Passing null restores the whole table.
    s_dialogs = kProgramDialogs;
    if (!dialogs)
        return;
    if (dialogs->defineStroke)
        s_dialogs.defineStroke = dialogs->defineStroke;
    if (dialogs->showNotFound)
        s_dialogs.showNotFound = dialogs->showNotFound;
    if (dialogs->showObjectNotFound)
        s_dialogs.showObjectNotFound = dialogs->showObjectNotFound;
    if (dialogs->reviewStrokes)
        s_dialogs.reviewStrokes = dialogs->reviewStrokes;
    if (dialogs->showPreferences)
        s_dialogs.showPreferences = dialogs->showPreferences;
    if (dialogs->pickConstraints)
        s_dialogs.pickConstraints = dialogs->pickConstraints;
    if (dialogs->sleep)
        s_dialogs.sleep = dialogs->sleep;
}

// Refers to the table in force, so a later SetStrokeDialogs shows through a reference already
// held.
const StrokeDialogs& GetStrokeDialogs()
{
    return s_dialogs;
}
