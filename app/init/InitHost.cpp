/*
 * Answers the start-up code's questions through replaceable function pointers, using the core
 * interface, or doing nothing, where a pointer is null, and looks up strings in the executable's
 * resources.
 */
#include <app/init/InitHost.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>

#include <map>
#include <string>

namespace {

InitHost s_installedHost;

bool DefaultIsBatchMode()
{
    Interface* ip = GetCOREInterface();
    return ip && ip->IsBatchMode();
}

HWND DefaultMainWindow()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetMainWindow() : nullptr;
}

} // namespace

void SetInitHost(const InitHost* host)
{
    s_installedHost = host ? *host : InitHost();
}

bool InitIsBatchMode()
{
    return s_installedHost.isBatchMode ? s_installedHost.isBatchMode() : DefaultIsBatchMode();
}

HWND InitMainWindow()
{
    return s_installedHost.mainWindow ? s_installedHost.mainWindow() : DefaultMainWindow();
}

void InitCloseStartupScreen()
{
    if (s_installedHost.closeStartupScreen)
        s_installedHost.closeStartupScreen();
}

const char* ProgramString(UINT id, const char* fallback)
{
    static std::map<UINT, std::string> s_strings;
    auto found = s_strings.find(id);
    if (found != s_strings.end())
        return found->second.c_str();
    const int kMaxText = 1024;
    char text[kMaxText] = {};
    if (LoadStringA(GetModuleHandleA(nullptr), id, text, kMaxText) <= 0)
        return fallback;
    // Map nodes stay in place when others are added, so pointers returned earlier remain valid.
    // Only strings that were found are kept; a missing one is looked up again on the next call.
    return s_strings.emplace(id, text).first->second.c_str();
}
