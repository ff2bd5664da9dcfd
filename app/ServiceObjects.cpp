/*
 * Lets the bitmap manager and the global utility plug-ins call back into the program through two
 * file-static adapter objects. Instance, window and plug-in directory requests go straight to the
 * program's global accessors, while map path requests look up the application's directory table on
 * every call. Neither adapter holds state of its own, so a call made before the application exists
 * gets an empty answer instead of a stale one.
 */
#include <app/ServiceObjects.h>

#include <app/Application.h>

#include <scene/SceneServices.h>

#include <ombra/Ombra.h>
#include <pixmor/BitmapManager.h>

#include <app/init/AppDirectories.h>

namespace {

// Null while there is no application or its directory table is unset; callers turn that into null,
// 0 or FALSE.
AppDirectories* Directories()
{
    Application* app = GetApplication();
    return app ? app->m_directories.get() : nullptr;
}

class AppBMMInterface : public BMMInterface {
  public:
    HINSTANCE AppInst() override { return GetAppInstance(); }
    HWND AppWnd() override { return GetAppWindow(); }
    DllDir* AppDllDir() override { return GetPluginDirectories(); }
    const char* GetDir(int which) override
    {
        AppDirectories* dirs = Directories();
        return dirs ? dirs->GetAppDir(which) : nullptr;
    }
    int GetMapDirCount() override
    {
        AppDirectories* dirs = Directories();
        return dirs ? dirs->GetPathCount(kMapPathList) : 0;
    }
    const char* GetMapDir(int i) override
    {
        AppDirectories* dirs = Directories();
        return dirs ? dirs->GetPathAt(i, kMapPathList) : nullptr;
    }
    BOOL AddMapDir(const char* dir, int updateIni) override
    {
        AppDirectories* dirs = Directories();
        return dirs ? dirs->AddSearchPath(dir, updateIni, kMapPathList) : FALSE;
    }
    FPInterface* GetFPInterface() override { return nullptr; }
};

// Adapts the utility plug-ins' node callback to the scene walk; the walk
// answers 2 (stop) once the callback answers 0.
class GUPWalk : public SceneNodeCallback {
  public:
    explicit GUPWalk(GUPNodeCallback* callback) : m_callback(callback) {}
    int Proc(INode* node) override { return m_callback->Proc(node) ? 0 : 2; }

  private:
    GUPNodeCallback* m_callback;
};

class AppGUPInterface : public GUPInterface {
  public:
    HINSTANCE AppInst() override { return GetAppInstance(); }
    HWND AppWnd() override { return GetAppWindow(); }
    DllDir* AppDllDir() override { return GetPluginDirectories(); }
    FPInterface* GetFPInterface() override { return nullptr; }
    // The two integer arguments are ignored. The adapter lives on the stack, which suffices
    // because it is needed just for this call.
    BOOL EnumSceneNodes(GUPNodeCallback* callback, int, int) override
    {
        if (!callback)
            return FALSE;
        GUPWalk walk(callback);
        // Skip the root, leave the xref roots out.
        return ::EnumSceneNodes(&walk, 1, 0);
    }
};

// Static storage: callers borrow these pointers and must not delete them.
AppBMMInterface s_bmmInterface;
AppGUPInterface s_gupInterface;

} // namespace

BMMInterface* GetAppBMMInterface()
{
    return &s_bmmInterface;
}

GUPInterface* GetAppGUPInterface()
{
    return &s_gupInterface;
}
