// A panel that chooses the scene's plug-in of one super class: a page with
// a drop-down of the public classes (and an entry for none) and an on/off
// box, followed in its rollup by the chosen plug-in's own parameter pages.
// The radiosity window is the one panel: a floating window over the main
// window that only changes height, its place kept under
// "RadiosityDialogPosition".
#pragma once

#include <render/RenderParamsInterface.h>

#include <orvane/AppServices.h>

#include <windows.h>

class ClassEntry;
class ReferenceTarget;
class RendParamDlg;

class PluginSelectorPanel : public TimeChangeCallback {
  public:
    struct Description {
        SClass_ID superClass;
        int pageModule;
        int pageTemplate;
        int pageTitle;
        int noneEntry;
        int category;
        int windowTitle;
        const char* placeSection;
        DWORD helpContext;
    };

    explicit PluginSelectorPanel(const Description& description) : m_description(description) {}
    PluginSelectorPanel(const PluginSelectorPanel&) = delete;
    PluginSelectorPanel& operator=(const PluginSelectorPanel&) = delete;

    // The on/off box shows the state at the new time.
    void TimeChanged(TimeValue t) override;
    // What the page's procedure answers for a message it has handled.
    virtual BOOL DialogHook(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    virtual ReferenceTarget* GetCurrentPlugin() = 0;
    // Makes `plugin` (or none) the scene's; its holder tells SetPlugin.
    virtual void SetCurrentPlugin(ReferenceTarget* plugin) = 0;
    virtual void SetActive(BOOL on) = 0;
    virtual void SetKeptFlag(BOOL) {}
    // Whether the on/off box shows the plug-in on at `t`.
    virtual bool IsPluginActive(ReferenceTarget* plugin, TimeValue t) = 0;
    // The shown plug-in's parameter pages, added through `ip`; null when it
    // has none.
    virtual RendParamDlg* CreateEditor(IRendParams* ip) = 0;

    // The holder's plug-in changed: the page shows `plugin` with its own
    // pages (kept while it is the same object).
    void SetPlugin(ReferenceTarget* plugin);
    void UpdateChecks();

    // Opens the floating window over `owner`, or raises the open one.
    // Nothing opens while there is no plug-in and no class to choose.
    void Show(HWND owner);
    void Close();
    void Minimize();
    HWND Window() const { return m_window; }
    // The plug-in the page shows (the last one SetPlugin was given).
    ReferenceTarget* Shown() const { return m_plugin; }
    HWND Page() const { return m_page; }
    const Description& Describe() const { return m_description; }

    // ---- the windows' procedures (PluginSelectorPanel.cpp) ----
    void OnPageInit(HWND page);
    void OnClassChosen();
    void OnPageDestroyed();
    void RollupMouse(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    void OnWindowInit(HWND window);
    void OnWindowDestroyed();
    int FixedWidth() const { return m_width; }

  protected:
    virtual ~PluginSelectorPanel() = default;

  private:
    void AddSelectorPage();
    int ClassLine(ReferenceTarget* plugin) const;
    ClassEntry* LineEntry(int line) const;
    void DeleteEditor();

    Description m_description;
    ReferenceTarget* m_plugin = nullptr;
    RendParamDlg* m_editor = nullptr;
    HWND m_page = nullptr;
    HWND m_window = nullptr;
    IRollupWindow* m_rollup = nullptr;
    RenderParamsInterface m_params;
    int m_width = 0;
};

// The radiosity panel (super class 0x1170): it reads and sets the scene
// environment's radiosity, a choice being one undoable step.
PluginSelectorPanel& GetRadiosityPanel();
// Closes the radiosity window if it is open (a new scene, the exit).
void CloseRadiosityPanel();
