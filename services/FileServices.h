// What other folders call in scene files.  Until files/ has its own code,
// every call goes to a replaceable service set: the installed one when there
// is one, else a neutral set that does nothing and answers 0, false or an
// empty text.  Tests install recording doubles.
#pragma once

#include <services/ServiceSet.h>

#include <windows.h>

class ClassDesc;

// The built-in-class callback of the program's initialisation.
using AddClassCallback = void (*)(ClassDesc*);

class FileServices {
  public:
    static constexpr const char* kServiceSetName = "file services";

    virtual ~FileServices() = default;

    // ---- scene file name and title ----
    // The current scene file name without directory; empty when untitled.
    virtual const char* GetSceneFileName()
    {
        NEUTRAL_ANSWER();
        return "";
    }
    // Sets the main window caption from a file name (null: none).
    virtual void SetMainWindowTitle(const char*) { NEUTRAL_ANSWER(); }

    // ---- scene save ----
    // Writes the scene to `path` through the scene saver; answers whether
    // the file was written (the neutral set writes nothing).
    virtual BOOL SaveSceneThroughSaver(const char*, int, int, int)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // True while a save writes only the marked nodes (saving a selection).
    virtual BOOL IsSaveMarkedOnly()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // The saver file option, read and set without writing the ini.
    virtual int GetSaverFileOption()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual void SetSaverFileOptionQuiet(int) { NEUTRAL_ANSWER(); }

    // ---- xref objects ----
    // Registers the xref object class through the built-in-class callback.
    virtual void RegisterXRefClassDesc(AddClassCallback) { NEUTRAL_ANSWER(); }
};

inline FileServices& GetFileServices()
{
    return ServiceSet<FileServices>::Get();
}

inline void InstallFileServices(FileServices* services)
{
    ServiceSet<FileServices>::Install(services);
}

// ---- scene file name and title ----
const char* GetSceneFileName();
void SetMainWindowTitle(const char* fileName);

// ---- scene save ----
BOOL SaveSceneThroughSaver(const char* path, int quiet, int selectedOnly, int flags);
BOOL IsSaveMarkedOnly();
int GetSaverFileOption();
void SetSaverFileOptionQuiet(int option);

// ---- xref objects ----
void RegisterXRefClassDesc(AddClassCallback addClass);
