// A viewport services double with four panel viewports that keep their own
// background settings, one of them active (or none); installed while it
// lives.  Each file name setter call answers `nameAnswers` in turn, each
// display setter call `displayAnswers`.  The setters the background dialog
// calls are logged as "name index" in `log`.
#pragma once

#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <string>
#include <vector>

// Keeps, per panel, what the viewport setters were given and hands it back through the matching
// getters, so background code can run without real panels. A viewport is identified by its address
// within `viewports`: Index turns that pointer into the slot shared by `settings`, `names` and the
// log entries. Setters store first, then log where they log at all, and the name and display
// setters last take a scripted answer through Next.
class BackgroundViewportServices : public NeutralViewportServices {
  public:
    static constexpr int kViewports = 4;

    BackgroundViewportServices() { InstallViewportServices(this); }
    ~BackgroundViewportServices() override { InstallViewportServices(nullptr); }

    Viewport* GetLayoutViewport(int index) override
    {
        return index >= 0 && index < kViewports ? &viewports[index] : nullptr;
    }
    // With `active` outside 0 to 3, say -1, this is null while GetActiveViewportIndex still
    // returns -1, which is how "none active" is expressed.
    Viewport* GetActiveViewport() override { return GetLayoutViewport(active); }
    int GetActiveViewportIndex() override { return active; }
    void SetActiveViewportIndex(int slot) override { active = slot; }
    int GetNumViewports() override { return kViewports; }
    const char* GetViewportName(Viewport* vp) override
    {
        static const char* const kNames[kViewports] = {"Top", "Front", "Left", "Perspective"};
        return kNames[Index(vp)];
    }

    BOOL ViewportSetBkgFileName(Viewport* vp, const char* name) override
    {
        // A null name is kept as an empty string. The name is stored even when the scripted answer
        // is FALSE, so a refused call still shows in GetViewportBkgSettings.
        names[Index(vp)] = name ? name : "";
        Log("ViewportSetBkgFileName", vp);
        return Next(nameAnswers);
    }
    BOOL ViewportSetBkgDisplay(Viewport* vp, BOOL on) override
    {
        settings[Index(vp)].display = on;
        Log("ViewportSetBkgDisplay", vp);
        return Next(displayAnswers);
    }
    void MarkBackgroundDirty(Viewport* vp) override { Log("MarkBackgroundDirty", vp); }
    void SetBkgLockZoomPan(Viewport* vp, BOOL on) override
    {
        settings[Index(vp)].lock = on;
        Log(on ? "SetBkgLockZoomPan(1)" : "SetBkgLockZoomPan(0)", vp);
    }
    void ViewportSetBkgDeviceFlag(Viewport* vp, BOOL on) override { settings[Index(vp)].device = on; }
    void ViewportSetBkgUseEnvironment(Viewport* vp, BOOL on) override { settings[Index(vp)].useEnvironment = on; }
    void ViewportSetBkgDeviceData(Viewport* vp, int, const void*) override { Log("ViewportSetBkgDeviceData", vp); }
    void InvalidateViewport(Viewport* vp, int) override { Log("InvalidateViewport", vp); }
    // No viewport comes with the colour, so it goes to its own list in call order and leaves no
    // entry in `log`.
    void SetViewportBackgroundColor(COLORREF colour) override { backgroundColours.push_back(colour); }
    void ResetViewportLights(Viewport* vp, const Point3& ambient) override
    {
        for (int i = 0; i < 3; ++i)
            vp->ambientLight[i] = ambient[i];
        Log("ResetViewportLights", vp);
    }
    void ViewportSetBkgAspect(Viewport* vp, int mode) override { settings[Index(vp)].aspect = mode; }
    void ViewportSetBkgAnimate(Viewport* vp, BOOL on) override { settings[Index(vp)].animate = on; }
    void ViewportSetBkgFrameRange(Viewport* vp, int first, int last, int step) override
    {
        ViewportBkgSettings& s = settings[Index(vp)];
        s.first = first;
        s.last = last;
        s.step = step;
    }
    void ViewportSetBkgOutOfRange(Viewport* vp, int which, int mode) override
    {
        // Any other `which` is ignored, which keeps the write inside the two entries used here.
        if (which == 0 || which == 1)
            settings[Index(vp)].outOfRange[which] = mode;
    }
    void ViewportSetBkgStartTime(Viewport* vp, TimeValue t) override { settings[Index(vp)].startTime = t; }
    void ViewportSetBkgSyncFrame(Viewport* vp, int frame) override { settings[Index(vp)].syncFrame = frame; }
    BOOL GetViewportBkgSettings(Viewport* vp, ViewportBkgSettings* out) override
    {
        const int i = Index(vp);
        *out = settings[i];
        // Set after the struct copy, which would otherwise overwrite it. The pointer belongs to
        // `names[i]`, so it holds only until that name is set again or the double is destroyed.
        out->fileName = names[i].c_str();
        return TRUE;
    }
    // Gives viewports distinguishable frames: viewport 2 at time 40 answers 2040.
    int GetBkgFrameAtTime(Viewport* vp, TimeValue t) override { return Index(vp) * 1000 + t; }

    Viewport viewports[kViewports];
    ViewportBkgSettings settings[kViewports];
    std::string names[kViewports];
    std::vector<BOOL> nameAnswers;
    std::vector<BOOL> displayAnswers;
    std::vector<COLORREF> backgroundColours;
    std::vector<std::string> log;
    int active = 0;

  private:
    // Pointer subtraction counts elements, so &viewports[2] gives 2. `vp` must point into this
    // object's array; null or a viewport from elsewhere has no valid index.
    int Index(Viewport* vp) const { return static_cast<int>(vp - viewports); }
    void Log(const char* name, Viewport* vp) { log.push_back(std::string(name) + " " + std::to_string(Index(vp))); }
    // Uses up the list it is given: {FALSE} answers FALSE once, then TRUE on every later call.
    static BOOL Next(std::vector<BOOL>& answers)
    {
        const BOOL answer = answers.empty() ? TRUE : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        return answer;
    }
};
