/*
 * Keeps a registry of window kinds and hosts the windows they create in viewport slots. A kind is
 * registered, looked up by index or name, and opened in the panel's active slot. Each window
 * created adds its kind to a shared list and its destructor takes one entry out again, so counting
 * entries enforces the limit of each kind. Both lists hold plain pointers without owning them, and
 * a kind has to outlive its windows because it also destroys them.
 */
#include <viewport/ViewWindows.h>

#include <viewport/ViewPanel.h>

#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>

#include <drawsy/UIColors.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/services/ViewWindow.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

constexpr int kFirstHostedSerial = 45342;
constexpr int kBorderSysColor = 27;
constexpr int kActiveBorderSysColor = 28;
constexpr int kAnimateUIColor = 12;
// A COLORREF keeps red in its lowest byte, so this is red 0x3B, green 0x85, blue 0x3F.
constexpr COLORREF kSetKeyBorderColor = 0x3F853B;
constexpr int kBorderFrames = 3;

// The list is built on first use, so a kind can register even during another file's static
// initialisation.
std::vector<ViewWindow*>& Kinds()
{
    static std::vector<ViewWindow*> kinds;
    return kinds;
}

int s_nextSerial = kFirstHostedSerial;

// The hosted windows alive, one entry per window, by kind.
std::vector<ViewWindow*>& OpenWindows()
{
    static std::vector<ViewWindow*> open;
    return open;
}

} // namespace

namespace viewwindows {

// Null is ignored. A kind registered twice takes two indices.
void Register(ViewWindow* kind)
{
    if (kind)
        Kinds().push_back(kind);
}

bool Unregister(ViewWindow* kind)
{
    std::vector<ViewWindow*>& kinds = Kinds();
    // Searching from the back removes the latest of several equal entries. Kinds behind it move
    // down by one, so an index must not be kept across this call.
    for (size_t i = kinds.size(); i-- > 0;) {
        if (kinds[i] == kind) {
            kinds.erase(kinds.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

int Count()
{
    return static_cast<int>(Kinds().size());
}

ViewWindow* Get(int index)
{
    return index >= 0 && index < Count() ? Kinds()[static_cast<size_t>(index)] : nullptr;
}

int Find(const char* name)
{
    for (int i = 0; name && i < Count(); ++i) {
        const char* own = Kinds()[static_cast<size_t>(i)]->GetName();
        if (own && std::strcmp(own, name) == 0)
            return i;
    }
    return -1;
}

// Returns the position plus one, with 0 for no match or a null name. The loop runs to the end, so
// the last of equal names wins: among A, B, A the name A gives 3.
int FindTrackViewByName(const char* name)
{
    int found = 0;
    const int count = GetNumSavedTrackViews();
    for (int i = 0; name && i < count; ++i) {
        const char* saved = GetSavedTrackViewName(i);
        if (saved && std::strcmp(saved, name) == 0)
            found = i + 1;
    }
    return found;
}

void Clear()
{
    Kinds().clear();
}

int CountOpen(ViewWindow* kind)
{
    int count = 0;
    for (ViewWindow* open : OpenWindows())
        count += open == kind ? 1 : 0;
    return count;
}

bool CanOpenAnother(ViewWindow* kind)
{
    if (!kind || !kind->CanCreate())
        return false;
    const int most = kind->NumberCanCreate();
    // A limit of zero or less means no limit. With a limit of 2, one open window allows another
    // and two do not.
    return most <= 0 || CountOpen(kind) < most;
}

int NextHostedWindowSerial()
{
    return s_nextSerial++;
}

void OpenInActiveSlot(ViewPanel& panel, int index)
{
    ViewWindow* kind = Get(index);
    const int active = panel.GetActiveViewportIndex();
    if (!kind || active < 0)
        return;
    const bool maximized = panel.IsLayoutMaximized() != 0;
    if (maximized)
        panel.ToggleMaximizeViewport();
    // The restore may have moved the active viewport.
    const int viewport = panel.GetActiveViewportIndex();
    if (viewport < 0 || !CanOpenAnother(kind))
        return;
    auto* hosted = new HostedViewWindow(kind, index);
    // The window starts with an empty rectangle. On failure nothing was added to the open list,
    // and the destructor does nothing without a window, so deleting the object is enough.
    if (!hosted->CreateHostedWindow(panel.GetWindow(), 0, 0, 0, 0)) {
        delete hosted;
        return;
    }
    hosted->SetHostedActive(TRUE);
    panel.SetSlotWindow(viewport, hosted);
    // The layout was restored above to reach the slot; the maximized state now passes to the new
    // window, named by its serial.
    if (maximized)
        panel.ToggleMaximizeHostedWindow(hosted->GetHostedSerial());
}

} // namespace viewwindows

// The view type encodes the registry index: index 2 gives kViewTypeFirstPluginWindow + 2. A serial
// is used up even if no window is created later.
HostedViewWindow::HostedViewWindow(ViewWindow* kind, int index)
    : m_serial(viewwindows::NextHostedWindowSerial()), m_kind(kind), m_viewType(kViewTypeFirstPluginWindow + index)
{
}

HostedViewWindow::~HostedViewWindow()
{
    if (!m_window || !m_kind)
        return;
    m_kind->DestroyViewWindow(m_window);
    std::vector<ViewWindow*>& open = OpenWindows();
    for (auto it = open.begin(); it != open.end(); ++it) {
        // Entries of one kind are interchangeable, so removing a single one is right: of three
        // open windows, two stay counted.
        if (*it == m_kind) {
            open.erase(it);
            break;
        }
    }
}

HWND HostedViewWindow::CreateHostedWindow(HWND parent, int x, int y, int width, int height)
{
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    m_window = m_kind ? m_kind->CreateViewWindow(parent, x, y, width, height) : nullptr;
    if (m_window)
        OpenWindows().push_back(m_kind);
    return m_window;
}

// Set key mode takes precedence over animate mode, and the active flag affects the colour only
// when neither is on.
void DrawHostedWindowBorder(HDC dc, int x, int y, int width, int height, BOOL active)
{
    COLORREF colour;
    // Through the mode set: the core exports a function of the same name.
    if (GetModeServices().GetSetKeyMode())
        colour = kSetKeyBorderColor;
    else if (GetAppAnimateMode())
        colour = UIColorToRGB(GetUIColor(kAnimateUIColor));
    else
        colour = GetColorManager()->GetSysColor(active ? kActiveBorderSysColor : kBorderSysColor);
    HPEN pen = CreatePen(PS_SOLID, 0, colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Rectangle leaves out its right and bottom edges. For x = 10 and width = 100 the first frame
    // runs through columns 9 and 110, just outside the window's 10 to 109; the next two lie one
    // pixel further out each.
    for (int out = 1; out <= kBorderFrames; ++out)
        Rectangle(dc, x - out, y - out, x + width + out, y + height + out);
    // The old objects go back first, because a pen still selected into a device context cannot be
    // deleted.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void HostedViewWindow::DrawViewportBorder(HDC dc)
{
    DrawHostedWindowBorder(dc, m_x, m_y, m_width, m_height, m_active);
}

void HostedViewWindow::SetViewportPosition(int x, int y, int width, int height)
{
    // The rectangle is stored even without a window, since the border is drawn from these fields.
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    if (m_window)
        MoveWindow(m_window, x, y, width, height, TRUE);
}

void HostedViewWindow::ShowViewport()
{
    // SW_SHOWNA shows the window without activating it, so the focus stays where it is.
    if (m_window && !IsWindowVisible(m_window))
        ShowWindow(m_window, SW_SHOWNA);
}

void HostedViewWindow::HideViewport()
{
    if (m_window && IsWindowVisible(m_window))
        ShowWindow(m_window, SW_HIDE);
}

BOOL HostedViewWindow::IsViewportVisible()
{
    return m_window ? IsWindowVisible(m_window) : FALSE;
}

const char* HostedViewWindow::GetHostedName()
{
    const char* name = m_kind ? m_kind->GetName() : nullptr;
    return name ? name : "";
}

void HostedViewWindow::SetHostedActive(BOOL active)
{
    m_active = active;
    // Deactivating only clears the flag; the focus is left for the next window to take.
    if (active && m_window)
        SetFocus(m_window);
}
