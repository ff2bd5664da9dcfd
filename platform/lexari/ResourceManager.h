// The resource manager: the program's resource modules (resource-only DLLs
// beside the program) and the texts, cursors, icons and accelerator tables
// in them.
//
// Module indices: 0 is the default module; 1, 2, 3, 5, 6 and 8 are the
// numbered modules.  An index without a DLL (unknown, or not shipped)
// answers the default module, never null.  Ids repeat across modules, so
// every lookup names its module.  The modules are loaded once, at the first
// use of the manager, and stay loaded until the process ends.
//
// Main thread only.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <utility>

#if defined(LEXARI_BUILD)
#define LEXARI_API __declspec(dllexport)
#else
#define LEXARI_API __declspec(dllimport)
#endif

class LEXARI_API ResourceManager {
  public:
    // Must stay the first field: the program hands it to the custom UI
    // library's entry points.
    HINSTANCE m_mainResInst = nullptr;

    ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // The program's instance (its own string table is read by the program
    // with LoadString, not through this manager).
    void setAppHInst(HINSTANCE instance) { m_appInst = instance; }
    HINSTANCE getAppHInst() const { return m_appInst; }
    // The main window handle is not kept here: always null.
    HWND getAppHWnd() const { return nullptr; }

    // Text of string `id` in `module`'s table.  The pointer stays valid for
    // the whole run (one cache per module), so callers may hold several.  A
    // missing string gives "" and one diagnostic line.
    const char* getString(int id, int module = 0);
    // Instance of a module (the default module for 0 and unknown indices).
    HINSTANCE getHInst(int module = 0);
    // Accelerator table `id` of `instance` (the default module when null).
    HACCEL getAccel(int id, HINSTANCE instance = nullptr);
    // Cursor `id` of `instance` (the default module when null), loaded once.
    HCURSOR getCursor(int id, HINSTANCE instance = nullptr);
    // Icon `id` of the default module (34 small, 36 large), loaded once.
    HICON getIcon(int id);

    // File name of a module's DLL ("" for an index without one).
    static const char* ModuleFileName(int module);

  private:
    HINSTANCE ModuleOrDefault(int module) const;
    void LoadModules();

    HINSTANCE m_appInst = nullptr;
    std::map<int, HINSTANCE> m_modules;
    std::map<std::pair<int, int>, std::string> m_strings;
    std::map<std::pair<HINSTANCE, int>, HCURSOR> m_cursors;
    std::map<int, HICON> m_icons;
};

// The one manager.
LEXARI_API ResourceManager* getResMgr();
