// What the panel reads at creation besides its windows: the home grid's
// colours in the UI layout file, the "Performance" keys of the ini file and
// the graphics driver the windows are made with; and its time-change
// callback.
#include <viewport/ViewPanel.h>
#include <viewport/intern/ViewPanelIntern.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>
#include <services/ViewportServices.h>

#include <lexari/ResourceManager.h>
#include <pravel/ConfigManager.h>

#include <orvane/controls/CUIFrame.h>

#include <cstdlib>

namespace {

constexpr const char* kGridIntensityKey = "GridIntensity";
constexpr const char* kWhiteOriginKey = "WhiteOrigin";
constexpr const char* kUseGridColorKey = "UseGridColor";
constexpr int kGridIntensityMax = 255;
constexpr float kDefaultGridIntensity = 0.62f;

// The "Performance" section and the buffer-caching key's name.
constexpr int kPerformanceSectionId = 20167;
constexpr int kBufferCachingKeyId = 20160;
constexpr const char* kSafeFrameMaskKey = "SFMask";
constexpr const char* kLightAttenuationKey = "VptLightAtten";
// The status panel's buffer-caching button.
constexpr int kBufferCachingButton = 216;

// The driver keys, in the section of the main window's start-up keys.
constexpr int kDriverSectionId = 20166;
constexpr const char* kRendererKey = "GFXRenderer";
constexpr const char* kDeviceKey = "GFXDevice";
constexpr const char* kTypeKey = "GFXType";
constexpr const char* kDefaultRenderer = "SZB7.tvx";
constexpr const char* kDefaultDevice = "GDI7.tvx";
// The command-line choice that names the software renderer.
constexpr int kSoftwareChoice = 0;
constexpr int kDriverValueMax = 256;
constexpr int kViewPanelSettingsColorValueMax = 32;

// An int of the UI layout file's "Colors" section; false when the key is
// missing or not a number.
bool ReadColorsInt(const char* key, int* value)
{
    char text[kViewPanelSettingsColorValueMax] = "";
    GetPrivateProfileStringA(kColorsSection, key, "", text, sizeof text, GetCUIFrameMgr()->GetConfigFile());
    char* end = nullptr;
    const long parsed = strtol(text, &end, 10);
    if (!*text || *end)
        return false;
    *value = static_cast<int>(parsed);
    return true;
}

std::string JoinPath(const char* directory, const std::string& file)
{
    return std::string(directory ? directory : "") + "\\" + file;
}

// The driver type a "GFXType" value names by its first letter.
int DriverTypeOfName(const char* name)
{
    switch (name[0]) {
    case '3':
        return kGWDriverType3;
    case 'C':
    case 'c':
        return kGWDriverCustom;
    case 'D':
    case 'd':
        return kGWDriverDirect3D;
    case 'O':
    case 'o':
        return kGWDriverOpenGL;
    default:
        return kGWDriverSoftwareZ;
    }
}

} // namespace

void ViewPanelTimeChange::TimeChanged(TimeValue)
{
    GetAppShellServices().UpdateAllViewTransforms();
}

void ViewPanel::LoadGridColors()
{
    // An intensity outside 0-255 is no intensity: the default stands.
    float intensity = kDefaultGridIntensity;
    int value = 0;
    if (ReadColorsInt(kGridIntensityKey, &value) && value >= 0 && value <= kGridIntensityMax)
        intensity = static_cast<float>(value) / kGridIntensityMax;
    GetModeServices().GridSetIntensity(intensity);
    value = 0;
    ReadColorsInt(kWhiteOriginKey, &value);
    GetModeServices().GridSetWhiteOrigin(value);
    value = 0;
    ReadColorsInt(kUseGridColorKey, &value);
    GetModeServices().GridSetUseGridColor(value);
}

void ViewPanel::LoadPerformanceSettings()
{
    ConfigManager* config = getCfgMgr();
    config->setSection(getResMgr()->getString(kPerformanceSectionId));
    m_bufferCaching = 1;
    config->getInt(getResMgr()->getString(kBufferCachingKeyId), &m_bufferCaching);
    StatusSetButtonCheck(kBufferCachingButton, m_bufferCaching != 0);
    int safeFrameMask = 1;
    config->getInt(kSafeFrameMaskKey, &safeFrameMask);
    SetSafeFrameMask(safeFrameMask);
    m_lightAttenuation = 0;
    config->getInt(kLightAttenuationKey, &m_lightAttenuation);
}

GraphicsDriverChoice ViewPanel::ChooseGraphicsDriver(const char* driverDirectory, int commandLineChoice, BOOL batchMode)
{
    ConfigManager* config = getCfgMgr();
    config->setSection(getResMgr()->getString(kDriverSectionId));
    GraphicsDriverChoice choice;
    char value[kDriverValueMax] = "";
    if (config->getString(kRendererKey, value, sizeof value))
        choice.renderer = JoinPath(driverDirectory, value);
    else if (commandLineChoice == kSoftwareChoice)
        choice.renderer = JoinPath(driverDirectory, kDefaultRenderer);
    std::string device;
    const bool hasDevice = config->getString(kDeviceKey, value, sizeof value) != FALSE;
    if (hasDevice) {
        device = value;
        choice.device = JoinPath(driverDirectory, device);
    } else if (commandLineChoice == kSoftwareChoice) {
        choice.device = JoinPath(driverDirectory, kDefaultDevice);
    }
    if (commandLineChoice != kNoDriverChoice) {
        choice.type = commandLineChoice;
    } else if (config->getString(kTypeKey, value, sizeof value)) {
        choice.type = DriverTypeOfName(value);
        // A custom driver names its own device file.
        if (choice.type == kGWDriverCustom)
            choice.device = device;
    }
    if (batchMode)
        choice.type = kGWDriverNull;
    return choice;
}
