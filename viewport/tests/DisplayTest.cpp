// The render and blow-up regions against the render frame, and the
// viewports' display preferences.
#include <viewport/RenderRegionRects.h>

#include <services/ModeServices.h>

#include <lexari/ResourceManager.h>
#include <pravel/ConfigManager.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class DisplayFrameModes : public ModeServices {
  public:
    void GetRenderFrameRect(RECT* out, Viewport*) override { *out = frame; }
    RECT frame = {};
};

std::string RectText(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

TEST(RenderRegionRectsTest, RegionsAreFractionsOfTheRenderFrame)
{
    DisplayFrameModes modes;
    InstallModeServices(&modes);
    struct Case {
        const char* name;
        RECT frameWhenSet;
        RECT set;
        RECT frameWhenRead;
        const char* read;
    };
    const Case cases[] = {
        {"the full frame reads back as set",
         {20, 10, 420, 310},
         {20, 10, 420, 310},
         {20, 10, 420, 310},
         "20,10,420,310"},
        {"a part follows the frame when the viewport grows",
         {0, 0, 400, 300},
         {100, 75, 300, 225},
         {0, 0, 800, 600},
         "200,150,600,450"},
        {"truncated toward zero outside the frame", {0, 0, 4, 4}, {-1, -1, 3, 3}, {0, 0, 10, 10}, "-2,-2,7,7"},
    };
    for (bool blowup : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (blowup ? " (blow-up)" : " (region)"));
            Viewport vp;
            modes.frame = c.frameWhenSet;
            RECT out = {};
            if (blowup)
                ViewportSetBlowupRect(&vp, c.set);
            else
                ViewportSetRegionRect(&vp, c.set);
            modes.frame = c.frameWhenRead;
            if (blowup)
                ViewportGetBlowupRect(&vp, &out);
            else
                ViewportGetRegionRect(&vp, &out);
            EXPECT_EQ(c.read, RectText(out));
            // The other region keeps its defaults.
            const float* other = blowup ? vp.renderRegion : vp.blowupRegion;
            EXPECT_FLOAT_EQ(0.1f, other[0]);
            EXPECT_FLOAT_EQ(0.9f, other[3]);
        }
    }
    // Without a frame a region is kept as it was.
    Viewport vp;
    modes.frame = {};
    ViewportSetRegionRect(&vp, {1, 2, 3, 4});
    EXPECT_FLOAT_EQ(0.1f, vp.renderRegion[1]);
    InstallModeServices(nullptr);
}

TEST(RenderRegionRectsTest, TheSafeFrameMaskAndAutoDPlanesAreWrittenAtOnceTheObjectSizeNever)
{
    lumotest::TempDir dir;
    const std::string saved = getCfgMgr()->getIniFile();
    const std::string ini = lumotest::Narrow(dir.File(L"lumo.ini"));
    getCfgMgr()->setIniFile(ini.c_str());
    SetViewportSafeFrameMask(5);
    SetAutoDPlanes(1);
    SetViewportNonScaleObjSize(2.5f);
    EXPECT_EQ(5, GetSafeFrameMask());
    EXPECT_EQ(1, GetAutoDPlanes());
    EXPECT_FLOAT_EQ(2.5f, GetViewportNonScaleObjSize());
    char value[16] = "";
    GetPrivateProfileStringA("Performance", "SFMask", "-", value, sizeof value, ini.c_str());
    EXPECT_STREQ("5", value);
    GetPrivateProfileStringA("Performance", "AutoDPlanes", "-", value, sizeof value, ini.c_str());
    EXPECT_STREQ("1", value);
    GetPrivateProfileStringA("Performance", "NonScaleObjSize", "-", value, sizeof value, ini.c_str());
    EXPECT_STREQ("-", value);
    SetViewportSafeFrameMask(1);
    SetAutoDPlanes(0);
    SetViewportNonScaleObjSize(1.0f);
    getCfgMgr()->setIniFile(saved.c_str());
}

} // namespace
