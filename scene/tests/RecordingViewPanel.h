// A viewport panel for tests: it serves N viewport records, each with a
// recording graphics window, and logs every call the scene makes into the
// panel and its viewports as one line of text ("Name" for the panel,
// "Name <slot>" or "Name <slot> <argument>" for a viewport).
//
// The damage rectangles and the validity and frame-cache flags behave as the
// viewports do (the rectangles live in the records); every other answer is
// a per-viewport choice of the test.  Install() makes it the viewport
// services; the destructor puts the neutral set back.
#pragma once

#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <drawsy/testing/RecordingGW.h>
#include <tessal/Box3.h>

#include <memory>
#include <string>
#include <vector>

namespace scenetest {

// Answers the scene's viewport calls from a set of slots and logs them, so a test can check both
// what was asked and in which order. A test sets the slots' answers, calls Install, runs a redraw
// and then reads the log through Lines or CountOf. StartRedrawTimer fixes the order of the pass,
// and NextViewportToRedraw hands it out. Invalidation and damage calls change a slot's flags and
// rectangles, which later queries read back. Calls that merely query or add damage mostly leave no
// line in the log.
class RecordingViewPanel : public NeutralViewportServices {
  public:
    // Per-viewport answers and flags.
    struct Slot {
        Viewport viewport;
        drawsytest::RecordingGW gw;
        int valid = 1;             // no full foreground redraw pending
        int backgroundInvalid = 0; // full background redraw pending
        int frameCacheInvalid = 0;
        int canCacheFrame = 1;
        int canCacheDepth = 0;
        int restoresFrame = 1;     // RestoreViewportFrame's answer
        int backgroundChanges = 0; // UpdateViewportBackground's answer
        int degradeLevel = 0;      // ChooseDegradeLevel's answer
        int lit = 0;               // IsDisplayLevelLit's answer
    };

    // The mask is a byte with one bit per viewport, so distinct bits are available for up to
    // eight: slot 0 gets 1 and slot 7 gets 128. Slots are allocated one by one because each
    // viewport points to the window beside it, and that address must survive the growth of the
    // vector. The size is taken from the window, so that rectangles and window agree.
    explicit RecordingViewPanel(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_slots.push_back(std::unique_ptr<Slot>(new Slot));
            Slot& slot = *m_slots.back();
            slot.viewport.maskBit = static_cast<BYTE>(1 << i);
            slot.viewport.panelSlot = i;
            slot.viewport.gw = &slot.gw;
            slot.viewport.width = slot.gw.winSizeX;
            slot.viewport.height = slot.gw.winSizeY;
        }
    }
    // Runs whether or not Install was called, so the scene is not left with a pointer to a panel
    // that is gone.
    ~RecordingViewPanel() override { InstallViewportServices(nullptr); }
    RecordingViewPanel(const RecordingViewPanel&) = delete;
    RecordingViewPanel& operator=(const RecordingViewPanel&) = delete;

    void Install() { InstallViewportServices(this); }

    Slot& At(int i) { return *m_slots[i]; }
    Viewport* Vp(int i) { return &m_slots[i]->viewport; }
    int Count() const { return static_cast<int>(m_slots.size()); }

    // The lines logged so far whose name is one of `names` (all when empty).
    std::vector<std::string> Lines(const std::vector<std::string>& names = {}) const
    {
        if (names.empty())
            return log;
        std::vector<std::string> out;
        for (const std::string& line : log) {
            // The name ends at the first space; a line without one is taken whole.
            // "InvalidateViewport 0 1" gives "InvalidateViewport", so asking for that name does
            // not also bring in the lines of InvalidateViewportRect.
            const std::string name = line.substr(0, line.find(' '));
            for (const std::string& wanted : names) {
                if (name == wanted)
                    out.push_back(line);
            }
        }
        return out;
    }
    // Compares the whole line, slot and argument included, unlike Lines, which goes by the name.
    int CountOf(const std::string& line) const
    {
        int n = 0;
        for (const std::string& entry : log)
            n += entry == line ? 1 : 0;
        return n;
    }

    // ---- choices of the test ----
    int activeSlot = 0;
    int stopAfter = -1; // the pass iterator yields this many viewports (-1: all)
    ViewPanelGhosting ghosting;
    // When false, the active viewport and the ghosting settings are answered with null, while the
    // count and the layout viewports stay available.
    bool hasPanel = true;
    std::vector<std::string> log;

    // ---- the panel ----
    void StartRedrawTimer(int kind) override
    {
        Log("StartRedrawTimer " + std::to_string(kind));
        // Puts the active viewport first, enabled or not, and then the other enabled ones by
        // index. With four slots, slot 2 active and slot 1 disabled, the order is 2, 0, 3; a
        // stopAfter of 2 cuts it to 2, 0. An active index out of range is left out.
        m_order.clear();
        if (activeSlot >= 0 && activeSlot < Count())
            m_order.push_back(activeSlot);
        for (int i = 0; i < Count(); ++i) {
            if (i != activeSlot && m_slots[i]->viewport.enabled)
                m_order.push_back(i);
        }
        if (stopAfter >= 0 && stopAfter < static_cast<int>(m_order.size()))
            m_order.resize(stopAfter);
        m_next = 0;
    }
    Viewport* NextViewportToRedraw() override
    {
        // Null ends the pass, and further calls go on answering null until StartRedrawTimer begins
        // a new one.
        if (m_next >= m_order.size())
            return nullptr;
        return Vp(m_order[m_next++]);
    }
    void EndRedrawTimer(int kind) override { Log("EndRedrawTimer " + std::to_string(kind)); }
    int GetNumViewports() override { return Count(); }
    Viewport* GetLayoutViewport(int index) override { return index >= 0 && index < Count() ? Vp(index) : nullptr; }
    // While hasPanel is true, activeSlot must be a valid index: it is used unchecked here, unlike
    // in StartRedrawTimer.
    Viewport* GetActiveViewport() override { return hasPanel ? Vp(activeSlot) : nullptr; }
    void UpdateViewportLabel(Viewport* vp) override { Log("UpdateViewportLabel", vp); }
    ViewPanelGhosting* GetViewPanelGhosting() override { return hasPanel ? &ghosting : nullptr; }
    void SetLabelDisplayFullRect(int on) override { Log("SetLabelDisplayFullRect " + std::to_string(on)); }

    // ---- view references ----
    void CameraRefUpdateView(Viewport* vp) override { Log("CameraRefUpdateView", vp); }
    void SpotRefUpdateView(Viewport*) override {}
    void GridViewRefUpdateView(Viewport*) override {}
    void ShapeViewRefUpdateView(Viewport*) override {}

    // ---- lights ----
    BOOL IsDisplayLevelLit(Viewport* vp) override { return SlotOf(vp).lit; }
    void ResetViewportLights(Viewport* vp, const Point3& ambient) override
    {
        vp->ambientLight[0] = ambient.x;
        vp->ambientLight[1] = ambient.y;
        vp->ambientLight[2] = ambient.z;
        Log("ResetViewportLights", vp);
    }

    // ---- validity and rectangles ----
    BOOL IsViewportValid(Viewport* vp) override { return SlotOf(vp).valid; }
    void InvalidateViewport(Viewport* vp, int foregroundOnly) override
    {
        Log("InvalidateViewport", vp, foregroundOnly);
        // The foreground becomes invalid in either case, the background only when the call is not
        // limited to the foreground. From then on the matching rectangle query answers the whole
        // viewport until the damage is cleared.
        Slot& slot = SlotOf(vp);
        slot.valid = 0;
        if (!foregroundOnly)
            slot.backgroundInvalid = 1;
    }
    // Only logged: the slot's flags and damage rectangles stay as they were. The two calls that
    // add damage do the reverse, changing a rectangle without a log line.
    void InvalidateViewportRect(Viewport* vp, const RECT*) override { Log("InvalidateViewportRect", vp); }
    void GetViewportRect(Viewport* vp, RECT* rect) override { SetRect(rect, 0, 0, vp->width, vp->height); }
    void ClearViewportRect(Viewport* vp, const RECT*) override { Log("ClearViewportRect", vp); }
    void AddViewportDamageRect(Viewport* vp, const RECT* rect) override { vp->damageRect += Box(rect); }
    void AddViewportBkgDamageRect(Viewport* vp, const RECT* rect) override { vp->bkgDamageRect += Box(rect); }
    // An invalid viewport reports its full size, a valid one the damage gathered so far. The
    // rectangle is written even when the answer is FALSE.
    BOOL GetViewportDamageRect(Viewport* vp, RECT* rect) override
    {
        *rect = SlotOf(vp).valid ? static_cast<RECT>(vp->damageRect) : Whole(vp);
        return !Box(rect).IsEmpty();
    }
    // Works like the foreground query, but the flag has the opposite sense: here a set flag asks
    // for the whole area.
    BOOL GetViewportBkgDamageRect(Viewport* vp, RECT* rect) override
    {
        *rect = SlotOf(vp).backgroundInvalid ? Whole(vp) : static_cast<RECT>(vp->bkgDamageRect);
        return !Box(rect).IsEmpty();
    }
    // Looks at the gathered rectangle alone, so a viewport that was only invalidated as a whole
    // answers FALSE here although GetViewportDamageRect reports its full size.
    BOOL HasViewportDamage(Viewport* vp) override { return !vp->damageRect.IsEmpty(); }
    BOOL HasViewportBkgDamage(Viewport* vp) override { return !vp->bkgDamageRect.IsEmpty(); }
    // Emptying the rectangle is not enough: without marking the slot valid again, the next query
    // would still report the whole viewport.
    void ClearViewportDamage(Viewport* vp) override
    {
        vp->damageRect.SetEmpty();
        SlotOf(vp).valid = 1;
    }
    void ClearViewportBkgDamage(Viewport* vp) override
    {
        vp->bkgDamageRect.SetEmpty();
        SlotOf(vp).backgroundInvalid = 0;
    }

    // ---- frame cache and background ----
    BOOL ViewportCanCacheFrame(Viewport* vp) override { return SlotOf(vp).canCacheFrame; }
    BOOL ViewportCanCacheDepth(Viewport* vp) override { return SlotOf(vp).canCacheDepth; }
    // Saving is only logged and leaves the invalid flag alone; it is TestViewportFrameCache that
    // can clear it.
    void SaveViewportFrame(Viewport* vp) override { Log("SaveViewportFrame", vp); }
    BOOL RestoreViewportFrame(Viewport* vp, const RECT*) override
    {
        Log("RestoreViewportFrame", vp);
        return SlotOf(vp).restoresFrame;
    }
    BOOL IsViewportFrameCacheInvalid(Viewport* vp) override { return SlotOf(vp).frameCacheInvalid; }
    void InvalidateViewportFrameCache(Viewport* vp) override
    {
        Log("InvalidateViewportFrameCache", vp);
        SlotOf(vp).frameCacheInvalid = 1;
    }
    void TestViewportFrameCache(Viewport* vp) override
    {
        Log("TestViewportFrameCache", vp);
        // The cache becomes valid exactly when the slot can hold a frame: canCacheFrame of 1 gives
        // a flag of 0, and 0 leaves the cache invalid.
        SlotOf(vp).frameCacheInvalid = !SlotOf(vp).canCacheFrame;
    }
    int GetBkgFrameAtTime(Viewport*, TimeValue) override { return -1; }
    BOOL UpdateViewportBackground(Viewport* vp, int) override { return SlotOf(vp).backgroundChanges; }
    void FitClipPlanesToBox(Viewport* vp, const Box3&) override { Log("FitClipPlanesToBox", vp); }

    // ---- around one redraw ----
    int ChooseDegradeLevel(Viewport* vp, int kind) override
    {
        Log("ChooseDegradeLevel", vp, kind);
        return SlotOf(vp).degradeLevel;
    }
    void PrepareViewportRedraw(Viewport* vp, int kind) override { Log("PrepareViewportRedraw", vp, kind); }
    void EndViewportRedraw(Viewport* vp, int finish) override { Log("EndViewportRedraw", vp, finish); }
    void ResetDegradeTimes(Viewport* vp) override { Log("ResetDegradeTimes", vp); }

  private:
    // Relies on the index the constructor stored in the viewport, so the viewport must come from
    // this panel and keep that index.
    Slot& SlotOf(Viewport* vp) { return *m_slots[vp->panelSlot]; }
    // Takes a null rectangle as well, for which the box stays as it was constructed.
    static Box2 Box(const RECT* rect)
    {
        Box2 box;
        if (rect)
            box = *rect;
        return box;
    }
    static RECT Whole(Viewport* vp)
    {
        RECT rect;
        SetRect(&rect, 0, 0, vp->width, vp->height);
        return rect;
    }
    void Log(const std::string& line) { log.push_back(line); }
    void Log(const char* name, Viewport* vp) { Log(std::string(name) + " " + std::to_string(vp->panelSlot)); }
    void Log(const char* name, Viewport* vp, int value)
    {
        Log(std::string(name) + " " + std::to_string(vp->panelSlot) + " " + std::to_string(value));
    }

    std::vector<std::unique_ptr<Slot>> m_slots;
    // The order of the current pass and the position in it. Both are empty or zero before the
    // first StartRedrawTimer, so asking for a viewport too early yields null.
    std::vector<int> m_order;
    size_t m_next = 0;
};

} // namespace scenetest
