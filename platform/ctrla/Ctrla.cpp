#include "Ctrla.h"

#include <orvane/controls/CUIFrame.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/IconLoad.h>

#include <string>

namespace {

// Main thread only, like every caller of the two entry points.
bool s_loaded = false;
HINSTANCE s_resourceInstance = nullptr;

std::string InUIDirectory(const char* name)
{
    std::string path = GetCUIFrameMgr()->GetCUIDirectory();
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    return path + name;
}

// Puts the scheme into the scene core: its colours into the colour manager
// (a missing or unreadable scheme file leaves the built-in defaults) and
// the scheme's icon folder into the icon loader; then everything that
// shows colours or icons is refreshed.
void ApplySchemeToControls()
{
    IColorManager* colours = GetColorManager();
    if (!colours->LoadColorFile(InUIDirectory(CTRLA_SCHEME_FILE).c_str()))
        colours->ResetDefaultColors();
    std::string icons = InUIDirectory(CTRLA_ICON_FOLDER);
    DWORD attributes = GetFileAttributesA(icons.c_str());
    bool hasIcons = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    SetIconDirectory(hasIcons ? icons.c_str() : "");
    GetCUIFrameMgr()->ResetIconImages();
    RefreshAllColorSwatches();
}

void DropSchemeFromControls()
{
    GetColorManager()->ResetDefaultColors();
    SetIconDirectory("");
    GetCUIFrameMgr()->ResetIconImages();
    RefreshAllColorSwatches();
}

} // namespace

extern "C" CTRLA_API void __cdecl InitializeCustomUI(HINSTANCE mainResourceInstance)
{
    s_resourceInstance = mainResourceInstance;
    ApplySchemeToControls();
    s_loaded = true;
}

extern "C" CTRLA_API void __cdecl ShutdownCustomUI(HINSTANCE)
{
    if (!s_loaded)
        return;
    DropSchemeFromControls();
    s_resourceInstance = nullptr;
    s_loaded = false;
}

extern "C" CTRLA_API BOOL __cdecl CtrlaCustomUILoaded()
{
    return s_loaded ? TRUE : FALSE;
}
