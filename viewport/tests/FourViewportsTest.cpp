// The whole road of one redraw in-process: the scene's redraw driver asks the
// panel installed by the viewport subsystem for its viewports, runs each
// viewport's redraw steps and the home grid's display callback, and the
// graphics windows' colour buffers then hold the four default views.
#include <viewport/ViewPanel.h>
#include <viewport/ViewportSubsystem.h>

#include <modes/HomeGrid.h>

#include <scene/Redraw.h>
#include <scene/Scene.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/ViewportServices.h>

#include <drawsy/GraphicsWindow.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kPanelWidth = 640;
constexpr int kPanelHeight = 480;
// The background grey 0.69 in 8 bits, and how far a grid line must be
// darker to count (the grid is drawn at intensity 0.62 and fainter).
constexpr int kBackgroundLevel = 176;
constexpr int kDarkerBy = 8;
// An origin line is black, far darker than any grid line.
constexpr int kBlackBelow = 24;
// Lines of at least this many pixels count as lines, not stray pixels.
constexpr int kMinLinePixels = 40;

class InteractiveShell : public AppShellServices {
  public:
    BOOL IsAppBatchMode() override { return FALSE; }
};

// The grid manager's answers until construction grids exist.
class HomeGridOn : public ModeServices {
  public:
    BOOL IsHomeGridActive() override { return TRUE; }
    int GetGridDisplayToggle() override { return 1; }
    BOOL GridManagerIsFloatingOnly() override { return FALSE; }
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top-down

    int Grey(int x, int y) const
    {
        const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
        return (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
    }
    int Count(bool (*test)(int grey)) const
    {
        int count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                count += test(Grey(x, y)) ? 1 : 0;
        }
        return count;
    }
};

Picture ReadColorBuffer(GraphicsWindow& gw)
{
    Picture picture;
    picture.width = gw.getWinSizeX();
    picture.height = gw.getWinSizeY();
    int size = 0;
    EXPECT_TRUE(gw.getBufferSize(kGWColorBuffer, &size));
    picture.pixels.resize(static_cast<size_t>(size) / sizeof(uint32_t));
    EXPECT_TRUE(gw.getBuffer(kGWColorBuffer, size, picture.pixels.data()));
    return picture;
}

bool IsBackground(int grey)
{
    return grey >= kBackgroundLevel - 2 && grey <= kBackgroundLevel + 2;
}
bool IsGridLine(int grey)
{
    return grey >= kBlackBelow && grey <= kBackgroundLevel - kDarkerBy;
}
bool IsBlack(int grey)
{
    return grey < kBlackBelow;
}

HWND MakeParent()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "FourViewportsTestParent";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, kPanelWidth + 40, kPanelHeight + 60,
                           nullptr, nullptr, wc.hInstance, nullptr);
}

class FourViewportsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallAppShellServices(&m_shell);
        InstallModeServices(&m_modes);
        SetCurrentScene(&m_scene);
        InstallViewportSubsystem();
        RegisterHomeGridDisplay();
        m_parent = MakeParent();
        m_panel = NewViewPanel(m_parent, WS_CHILD | WS_VISIBLE);
        ASSERT_NE(nullptr, m_panel);
        MoveWindow(m_panel->GetWindow(), 0, 0, kPanelWidth, kPanelHeight, FALSE);
        m_panel->SetActiveViewportIndex(3);
    }
    void TearDown() override
    {
        m_panel->DestroyViewPanel();
        DestroyWindow(m_parent);
        InstallViewportServices(nullptr);
        SetCurrentScene(nullptr);
        InstallModeServices(nullptr);
        InstallAppShellServices(nullptr);
    }

    InteractiveShell m_shell;
    HomeGridOn m_modes;
    Scene m_scene;
    HWND m_parent = nullptr;
    ViewPanel* m_panel = nullptr;
};

TEST_F(FourViewportsTest, OneRedrawShowsTheHomeGridInEveryViewport)
{
    RedrawSceneViews(0, kRedrawKindForced);
    Picture pictures[kViewportSlotCount];
    for (int i = 0; i < kViewportSlotCount; ++i) {
        SCOPED_TRACE(i);
        Viewport* vp = m_panel->GetViewport(i);
        ASSERT_NE(nullptr, vp->gw);
        pictures[i] = ReadColorBuffer(*vp->gw);
        const Picture& picture = pictures[i];
        ASSERT_GT(picture.width, 100);
        ASSERT_GT(picture.height, 100);
        // Mostly the grey background, crossed by grid lines darker than it
        // and by the two black lines through the origin.
        const int all = picture.width * picture.height;
        EXPECT_GT(picture.Count(IsBackground), all / 4);
        EXPECT_GT(picture.Count(IsGridLine), 4 * kMinLinePixels);
        EXPECT_GT(picture.Count(IsBlack), kMinLinePixels);
    }

    // In the top view the origin lines cross at the centre.
    const Picture& top = pictures[0];
    EXPECT_TRUE(IsBlack(top.Grey(top.width / 2, top.height / 4)));
    EXPECT_TRUE(IsBlack(top.Grey(top.width / 4, top.height / 2)));
    // The perspective view looks down on the grid from above: its upper
    // part is sky, the background alone.
    const Picture& persp = pictures[3];
    int skyLines = 0;
    for (int x = 0; x < persp.width; ++x)
        skyLines += IsBackground(persp.Grey(x, 2)) ? 0 : 1;
    EXPECT_EQ(0, skyLines);
    EXPECT_NE(top.pixels, persp.pixels);
}

} // namespace
