// Plug-in view windows in viewport slots: the process-wide list of the
// kinds plug-ins registered (a kind's number is its place in the list) and
// the slot window that hosts one window of a kind.
#pragma once

#include <services/HostedSlotWindow.h>

#include <windows.h>

class ViewPanel;
class ViewWindow;

namespace viewwindows {

void Register(ViewWindow* kind);
// Removes the last entry equal to the kind; false when there was none.
bool Unregister(ViewWindow* kind);
int Count();
// Null for an index outside the list.
ViewWindow* Get(int index);
// The number of the first kind of that exact name, or -1.
int Find(const char* name);
// The 1-based number of the last saved track view of that name, 0 when
// none: a name saved twice opens the later layout.
int FindTrackViewByName(const char* name);
// Forgets every kind (a test's start).
void Clear();
// How many hosted windows of the kind exist now.
int CountOpen(ViewWindow* kind);
// Whether a view menu offers the kind: it can make a window and has not
// reached its most windows at once.
bool CanOpenAnother(ViewWindow* kind);

// The serials of hosted windows: from 45342 up, apart from the viewports'.
int NextHostedWindowSerial();

// Makes a window of kind `index` and puts it into the panel's active
// slot; a maximized viewport is restored first and the window is then
// shown alone.  Nothing without an active viewport or such a kind, or
// when the kind makes no window.
void OpenInActiveSlot(ViewPanel& panel, int index);

} // namespace viewwindows

// The frame every hosted window draws around its slot: the set-key or
// animate colour while those modes are on, else the (active) border colour.
void DrawHostedWindowBorder(HDC dc, int x, int y, int width, int height, BOOL active);

// A window of a plug-in's view window kind standing in a slot.  Deleting it
// has the kind destroy its window.
class HostedViewWindow : public HostedSlotWindow {
  public:
    HostedViewWindow(ViewWindow* kind, int index);
    ~HostedViewWindow() override;
    HostedViewWindow(const HostedViewWindow&) = delete;
    HostedViewWindow& operator=(const HostedViewWindow&) = delete;

    // Asks the kind for its window in `parent`; null when it made none.
    HWND CreateHostedWindow(HWND parent, int x, int y, int width, int height);

    void DrawViewportBorder(HDC dc) override;
    void SetViewportPosition(int x, int y, int width, int height) override;
    void ShowViewport() override;
    void HideViewport() override;
    BOOL IsViewportVisible() override;
    int GetViewType() override { return m_viewType; }
    int GetHostedSerial() override { return m_serial; }
    const char* GetHostedName() override;
    void DeactivateHosted() override { SetHostedActive(FALSE); }
    BOOL IsHostedActive() override { return m_active; }
    void SetHostedActive(BOOL active) override;
    HWND GetHostedHwnd() override { return m_window; }

  private:
    int m_serial;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    ViewWindow* m_kind;
    HWND m_window = nullptr;
    BOOL m_active = FALSE;
    int m_viewType;
};
