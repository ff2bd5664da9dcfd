// A plug-in's viewport display callback carried into the scene's redraw:
// what the adapter keeps of each drawing, and the damage a change makes.
#include <app/ApplicationInterface.h>
#include <app/ViewportDisplayAdapter.h>

#include <scene/Scene.h>
#include <scene/tests/RecordingViewPanel.h>
#include <services/ViewExpAdapter.h>

#include <gtest/gtest.h>

#include <string>

// A namespace of its own: the tests of app_tests compile in batches.
namespace aidisplay {
namespace {

class RecordingDisplay : public ViewportDisplayCallback {
  public:
    void Display(TimeValue t, ViewExp*, DWORD flags) override
    {
        log += "display " + std::to_string(t) + " " + std::to_string(flags) + "; ";
    }
    void GetViewportRect(TimeValue, ViewExp*, RECT* out) override { *out = rect; }
    BOOL Foreground() override { return foreground; }

    RECT rect = {10, 20, 30, 40};
    BOOL foreground = FALSE;
    std::string log;
};

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Drawing keeps the callback's rectangle for the viewport's layout slot and
// draws the callback; the foreground question is the callback's.
TEST(ViewportDisplay, TheAdapterKeepsWhereTheCallbackDrewInEachViewport)
{
    scenetest::RecordingViewPanel panel(4);
    panel.Install();
    RecordingDisplay callback;
    ViewportDisplayAdapter adapter(&callback);
    adapter.CallbackDisplay(160, ViewExpOfViewport(panel.Vp(2)), 3);
    EXPECT_EQ("display 160 3; ", callback.log);
    EXPECT_TRUE(SameRect(callback.rect, adapter.LastRect(2)));
    EXPECT_TRUE(IsRectEmpty(&adapter.LastRect(1)));
    EXPECT_TRUE(IsRectEmpty(&adapter.LastRect(7)));
    EXPECT_EQ(0, adapter.CallbackIsForeground());
    callback.foreground = TRUE;
    EXPECT_EQ(1, adapter.CallbackIsForeground());
    for (int i = 0; i < 4; ++i)
        ReleaseViewExpOfViewport(panel.Vp(i));
}

// A change damages, in each viewport without a redraw of the callback
// pending, the area it last drew there, and marks it for every viewport;
// a callback of the other list, or never registered, damages nothing.
TEST(ViewportDisplay, AChangeDamagesOnlyWhereTheCallbackLastDrew)
{
    scenetest::RecordingViewPanel panel(4);
    panel.Install();
    Interface& ip = GetApplicationInterface();
    RecordingDisplay callback;
    EXPECT_EQ(0, ip.RegisterViewportDisplayCallback(FALSE, &callback));
    EXPECT_EQ(nullptr, FindViewportDisplayAdapter(FALSE, &callback));
    Scene scene;
    SetCurrentScene(&scene);
    ip.NotifyViewportDisplayCallbackChanged(FALSE, &callback);
    EXPECT_EQ(1, ip.RegisterViewportDisplayCallback(FALSE, &callback));
    ViewportDisplayAdapter* adapter = FindViewportDisplayAdapter(FALSE, &callback);
    ASSERT_NE(nullptr, adapter);
    EXPECT_EQ(nullptr, FindViewportDisplayAdapter(TRUE, &callback));
    adapter->CallbackDisplay(0, ViewExpOfViewport(panel.Vp(1)), 0);
    adapter->CallbackDisplay(0, ViewExpOfViewport(panel.Vp(2)), 0);
    adapter->DisplayCallbackMarkRedraw(panel.Vp(2)->maskBit);

    ip.NotifyViewportDisplayCallbackChanged(TRUE, &callback);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(IsRectEmpty(&panel.Vp(i)->damageRect)) << i;
    ip.NotifyViewportDisplayCallbackChanged(FALSE, &callback);
    EXPECT_TRUE(SameRect(callback.rect, panel.Vp(1)->damageRect));
    EXPECT_TRUE(IsRectEmpty(&panel.Vp(2)->damageRect));
    EXPECT_TRUE(IsRectEmpty(&panel.Vp(0)->damageRect));
    EXPECT_EQ(255, adapter->DisplayCallbackTestRedraw(255));

    ip.UnRegisterViewportDisplayCallback(TRUE, &callback);
    EXPECT_NE(nullptr, FindViewportDisplayAdapter(FALSE, &callback));
    ip.UnRegisterViewportDisplayCallback(FALSE, &callback);
    EXPECT_EQ(nullptr, FindViewportDisplayAdapter(FALSE, &callback));
    for (int i = 0; i < 4; ++i)
        ReleaseViewExpOfViewport(panel.Vp(i));
    SetCurrentScene(nullptr);
}

} // namespace
} // namespace aidisplay
