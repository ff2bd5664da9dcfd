// The application interface's render settings positions, called by raw
// position as a plug-in calls them.
#include <app/ApplicationInterface.h>

#include <render/RenderDialog.h>
#include <render/RenderGlobals.h>
#include <render/RenderSettings.h>

#include <gtest/gtest.h>

#include <baskel/Assert.h>
#include <orvane/RawTable.h>


// A namespace of its own: the tests of app_tests compile in batches.
namespace airender {
namespace {

using orvane::CallRaw;

class ResetSettings {
  public:
    ResetSettings()
    {
        ResetRenderDialog();
        ResetRenderGlobals();
    }
    ~ResetSettings()
    {
        ResetRenderDialog();
        ResetRenderGlobals();
    }
};

int GetWord(int position)
{
    return CallRaw<int, Interface>(&GetApplicationInterface(), position);
}

void SetWord(int position, int value)
{
    CallRaw<void, Interface, int>(&GetApplicationInterface(), position, value);
}

// Each int getter answers its reset value: a pair of positions swapped (364
// and 385, say) answers the other word's value.
TEST(AppRender, AfterAResetEachGetterAnswersItsResetValueThroughItsPosition)
{
    ResetSettings reset;
    const int cases[][2] = {
        {323, 0}, {329, 1}, {331, 1}, {333, 0}, {335, 0}, {337, 0}, {341, 640}, {343, 480},
        {350, 0}, {352, 0}, {354, 0}, {356, 0}, {358, 0}, {360, 1}, {362, 1},   {364, 1},
        {385, 0}, {383, 0}, {371, 1}, {373, 0}, {375, 0}, {377, 1}, {379, 0},   {381, 15},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c[1], GetWord(c[0])) << "position " << c[0];
    Interface* ip = &GetApplicationInterface();
    EXPECT_FLOAT_EQ(1.0f, (CallRaw<float, Interface>(ip, 345)));
    EXPECT_NEAR(1.3333f, (CallRaw<float, Interface>(ip, 347)), 1e-4f);
    EXPECT_FLOAT_EQ(36.0f, (CallRaw<float, Interface>(ip, 348)));
    EXPECT_STREQ("1,3,5-12", (CallRaw<const char*, Interface>(ip, 366)));
}

// Each setter writes the settings word its getter reads, and no other.
TEST(AppRender, EachSetterWritesItsOwnWordOfTheCurrentSettings)
{
    ResetSettings reset;
    RenderSettings& settings = GetRenderDialog().GetCurrentRenderSettings();
    const struct {
        int getter;
        int RenderSettings::*field;
    } words[] = {
        {331, &RenderSettings::m_showRenderedFrame},
        {333, &RenderSettings::m_saveFile},
        {335, &RenderSettings::m_useDevice},
        {337, &RenderSettings::m_handOff},
        {341, &RenderSettings::m_width},
        {343, &RenderSettings::m_height},
        {350, &RenderSettings::m_renderToFields},
        {352, &RenderSettings::m_optionA},
        {354, &RenderSettings::m_optionB},
        {356, &RenderSettings::m_optionC},
        {358, &RenderSettings::m_optionD},
        {360, &RenderSettings::m_atmospherics},
        {362, &RenderSettings::m_effects},
        {385, &RenderSettings::m_skipExistingFiles},
        {364, &RenderSettings::m_optionE},
        {383, &RenderSettings::m_fileNumberBase},
    };
    int value = 100;
    for (const auto& w : words) {
        SetWord(w.getter + 1, ++value);
        EXPECT_EQ(value, settings.*w.field) << "position " << w.getter + 1;
        EXPECT_EQ(value, GetWord(w.getter)) << "position " << w.getter;
    }
    SetWord(382, 9); // the sixth render global
    EXPECT_EQ(9, GetRenderGlobals().word5);
    Interface* ip = &GetApplicationInterface();
    EXPECT_EQ(&settings.m_output, &(CallRaw<BitmapInfo&, Interface>(ip, 339)));
    EXPECT_EQ(&settings.m_device, &(CallRaw<BitmapInfo&, Interface>(ip, 340)));
}

// Kinds 0-3 store 1281-1284; a kind outside is reported and stores nothing.
TEST(AppRender, TheTimeTypeTakesKindsZeroToThreeOnly)
{
    ResetSettings reset;
    Interface& ip = GetApplicationInterface();
    ip.SetRendTimeType(3);
    EXPECT_EQ(3, ip.GetRendTimeType());
    EXPECT_EQ(1284, GetRenderDialog().GetCurrentRenderSettings().m_timeType);
    const int reports = GetAssertCount();
    const AssertHook previous = SetAssertHook([](int, const char*) {});
    ip.SetRendTimeType(4);
    ip.SetRendTimeType(-1);
    SetAssertHook(previous);
    EXPECT_EQ(reports + 2, GetAssertCount());
    EXPECT_EQ(3, ip.GetRendTimeType());
    ip.SetRendNThFrame(0);
    EXPECT_EQ(1, ip.GetRendNThFrame());
}

} // namespace
} // namespace airender
