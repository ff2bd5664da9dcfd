// A viewport services double with four panel viewports that keep their own
// background settings, one of them active (or none); installed while it
// lives.  Each file name setter call answers `nameAnswers` in turn.
#pragma once

#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <string>
#include <vector>

class BackgroundViewportServices : public ViewportServices {
  public:
    static constexpr int kViewports = 4;

    BackgroundViewportServices() { InstallViewportServices(this); }
    ~BackgroundViewportServices() override { InstallViewportServices(nullptr); }

    Viewport* GetLayoutViewport(int index) override
    {
        return index >= 0 && index < kViewports ? &viewports[index] : nullptr;
    }
    Viewport* GetActiveViewport() override { return GetLayoutViewport(active); }

    BOOL ViewportSetBkgFileName(Viewport* vp, const char* name) override
    {
        names[Index(vp)] = name ? name : "";
        const BOOL answer = nameAnswers.empty() ? TRUE : nameAnswers.front();
        if (!nameAnswers.empty())
            nameAnswers.erase(nameAnswers.begin());
        return answer;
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
        if (which == 0 || which == 1)
            settings[Index(vp)].outOfRange[which] = mode;
    }
    void ViewportSetBkgStartTime(Viewport* vp, TimeValue t) override { settings[Index(vp)].startTime = t; }
    void ViewportSetBkgSyncFrame(Viewport* vp, int frame) override { settings[Index(vp)].syncFrame = frame; }
    BOOL GetViewportBkgSettings(Viewport* vp, ViewportBkgSettings* out) override
    {
        const int i = Index(vp);
        *out = settings[i];
        out->fileName = names[i].c_str();
        return TRUE;
    }
    int GetBkgFrameAtTime(Viewport* vp, TimeValue t) override { return Index(vp) * 1000 + t; }

    Viewport viewports[kViewports];
    ViewportBkgSettings settings[kViewports];
    std::string names[kViewports];
    std::vector<BOOL> nameAnswers;
    int active = 0;

  private:
    int Index(Viewport* vp) const { return static_cast<int>(vp - viewports); }
};
