/*
 * Fetches resource strings and the main window through the program's global services.
 */
#include <files/intern/FileStrings.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>

const char* FileString(int id)
{
    return getResMgr()->getString(id);
}

HWND FilesMainWindow()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetMainWindow() : nullptr;
}

const char* FileNamePart(const char* path)
{
    const char* name = path;
    // The result points into the caller's string; a path ending in a separator gives "".
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    }
    return name;
}
