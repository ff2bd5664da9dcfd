#include <services/FileServices.h>

// ---- scene file name and title ----

const char* GetSceneFileName()
{
    return GetFileServices().GetSceneFileName();
}

void SetMainWindowTitle(const char* fileName)
{
    GetFileServices().SetMainWindowTitle(fileName);
}

// ---- scene save ----

BOOL SaveSceneThroughSaver(const char* path, int quiet, int selectedOnly, int flags)
{
    return GetFileServices().SaveSceneThroughSaver(path, quiet, selectedOnly, flags);
}

BOOL IsSaveMarkedOnly()
{
    return GetFileServices().IsSaveMarkedOnly();
}

int GetSaverFileOption()
{
    return GetFileServices().GetSaverFileOption();
}

void SetSaverFileOptionQuiet(int option)
{
    GetFileServices().SetSaverFileOptionQuiet(option);
}

// ---- xref objects ----

void RegisterXRefClassDesc(AddClassCallback addClass)
{
    GetFileServices().RegisterXRefClassDesc(addClass);
}
