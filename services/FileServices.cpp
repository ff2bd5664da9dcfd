#include <services/FileServices.h>

void SetMainWindowTitle(const char* fileName)
{
    GetFileServices().SetMainWindowTitle(fileName);
}

const char* GetSceneFileName()
{
    return GetFileServices().GetSceneFileName();
}

int GetSaverFileOption()
{
    return GetFileServices().GetSaverFileOption();
}

void SetSaverFileOptionQuiet(int option)
{
    GetFileServices().SetSaverFileOptionQuiet(option);
}

void RegisterXRefClassDesc(AddClassCallback addClass)
{
    GetFileServices().RegisterXRefClassDesc(addClass);
}

BOOL IsSaveMarkedOnly()
{
    return GetFileServices().IsSaveMarkedOnly();
}

BOOL SaveSceneThroughSaver(const char* path, int quiet, int selectedOnly, int flags)
{
    return GetFileServices().SaveSceneThroughSaver(path, quiet, selectedOnly, flags);
}
