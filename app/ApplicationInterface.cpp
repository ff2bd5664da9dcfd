#include <app/ApplicationInterface.h>

#include <app/Application.h>
#include <app/InterfaceBoundary.h>
#include <app/MainWindowOps.h>
#include <app/SceneRedrawSwitch.h>
#include <scene/NodeNames.h>
#include <scene/Redraw.h>
#include <scene/Scene.h>
#include <scene/SceneEnumerator.h>
#include <scene/SceneServices.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/ViewportServices.h>

#include <baskel/DebugPrint.h>
#include <orvane/INodeTab.h>
#include <orvane/Log.h>

#include <app/init/SystemLog.h>
#include <app/prefs/ScriptPrefs.h>

namespace {

ApplicationInterface s_applicationInterface;
ApplicationInternals s_applicationInternals;

// The caller's redraw flags to the scene's redraw kinds, first match wins.
struct RedrawFlagKind {
    DWORD flag;
    int kind;
};
constexpr RedrawFlagKind kRedrawFlagKinds[] = {{0x8, 2}, {0x2, 0}, {0x4, 8}, {0x1, 4}};
constexpr int kPlainRedrawKind = 0;

int RedrawKindOfFlags(DWORD flags)
{
    for (const RedrawFlagKind& row : kRedrawFlagKinds)
        if (flags & row.flag)
            return row.kind;
    return kPlainRedrawKind;
}

// A one-node table for the Modify task's operations on a node.
INodeTab OneNodeTable(INode* node)
{
    INodeTab table;
    table.Append(1, &node);
    return table;
}

} // namespace

void ReportInterfaceException(const char* operation, const char* what)
{
    DebugPrint("application interface: %s failed: %s\n", operation, what ? what : "unknown exception");
    if (SystemLog* log = GetSystemLog())
        log->LogEntry(SYSLOG_ERROR, FALSE, "Application interface", "%s failed: %s", operation,
                      what ? what : "unknown exception");
}

void ChangeRedrawHandler::HandlerSelectForeground(TimeValue t, SceneEnumerator*)
{
    NotifyForegroundAtTime(t, changedObject);
}

ApplicationInterface& GetApplicationInterface()
{
    return s_applicationInterface;
}

ApplicationInternals& GetApplicationInternals()
{
    return s_applicationInternals;
}

// Marks with the instance's handler around one redraw of the views: the
// changed object's dependents become the foreground.  The handler that was
// installed before comes back afterwards.
void ApplicationInterface::RedrawViewsAt(TimeValue t, DWORD flags, ReferenceTarget* changed)
{
    InterfaceBoundaryVoid("RedrawViewsAt", [&] {
        SceneRedrawHandler* previous = nullptr;
        if (changed) {
            if (changed != m_changeRedrawHandler.changedObject) {
                m_changeRedrawHandler.changedObject = changed;
                m_changeRedrawHandler.HandlerInvalidate();
            }
            previous = SetSceneRedrawHandler(&m_changeRedrawHandler);
        } else if (m_defaultRedrawHandler) {
            previous = SetSceneRedrawHandler(m_defaultRedrawHandler);
        }
        ::RedrawViews(t, RedrawKindOfFlags(flags));
        if (previous)
            SetSceneRedrawHandler(previous);
    });
}

void ApplicationInterface::SetActiveViewport(HWND window)
{
    SetActiveViewportByWindow(window, 1);
}

HFONT ApplicationInterface::GetMainFont()
{
    return GetAppFont();
}

HWND ApplicationInterface::GetMainWindow()
{
    return GetAppWindow();
}

void ApplicationInterface::DisableSceneRedraw()
{
    DisableAppSceneRedraw();
}

void ApplicationInterface::EnableSceneRedraw()
{
    EnableAppSceneRedraw();
}

int ApplicationInterface::GetSceneRedrawDisableCount()
{
    return GetAppSceneRedrawDisableCount();
}

int ApplicationInterface::RegisterTimeChangeCallback(TimeChangeCallback* callback)
{
    ::AddTimeChangeCallback(callback);
    return 1;
}

void ApplicationInterface::UnregisterTimeChangeCallback(TimeChangeCallback* callback)
{
    ::RemoveTimeChangeCallback(callback);
}

int ApplicationInterface::RegisterCommandModeChangedCallback(CommandModeChangedCallback* callback)
{
    ::RegisterCommandModeChangedCallback(callback);
    return 1;
}

void ApplicationInterface::UnregisterCommandModeChangedCallback(CommandModeChangedCallback* callback)
{
    ::UnregisterCommandModeChangedCallback(callback);
}

int ApplicationInterface::RegisterExitCallback(ExitCallback* callback)
{
    ::RegisterExitCallback(callback);
    return 1;
}

int ApplicationInterface::UnregisterExitCallback(ExitCallback* callback)
{
    ::UnregisterExitCallback(callback);
    return 1;
}

void ApplicationInterface::MakeNameUnique(CStr& name)
{
    MakeNodeNameUnique(name);
}

BOOL ApplicationInterface::IsBatchMode()
{
    return IsAppBatchMode() ? TRUE : FALSE;
}

void ApplicationInterface::SetBatchMode()
{
    SetAppBatchMode();
}

LogSys* ApplicationInterface::GetLogObject()
{
    return GetSystemLog();
}

// The application directories by id (the auto-backup folder of the hold
// file, say); null for an id that has none.
const char* ApplicationInterface::GetDir(int which)
{
    return GetAppDir(which);
}

// Plug-ins and the render commands look up classes (the default renderer
// among them) in the program's own plug-in directory.
DllDir* ApplicationInterface::GetDllDir()
{
    return GetPluginDirectories();
}

// The root of every scene save and of the readers: the scene object the
// application holds, whose references reach every saved object.
ReferenceTarget* ApplicationInterface::GetScene()
{
    return ::GetScene();
}

BOOL ApplicationInterface::DeferredPluginLoadingEnabled()
{
    return GetDeferredPluginLoadingPref() ? TRUE : FALSE;
}

BOOL ApplicationInterface::CloneNodes(INodeTab& nodes, const Point3& offset, BOOL expandHierarchy, int cloneType,
                                      INodeTab& actualNodes, INodeTab& newNodes)
{
    return InterfaceBoundary<BOOL>("CloneNodes", FALSE, [&] {
        return DoCloneNodes(nodes, offset, expandHierarchy, cloneType, &actualNodes, &newNodes);
    });
}

void ApplicationInterface::CollapseNode(INode* node, BOOL noWarning)
{
    if (!node)
        return;
    InterfaceBoundaryVoid("CollapseNode", [&] {
        INodeTab nodes = OneNodeTable(node);
        ModifyCollapseStack(nodes, noWarning);
    });
}

// The Modify task counts stack entries from 1.
int ApplicationInterface::CollapseNodeTo(INode* node, int modIndex, BOOL noWarning)
{
    if (!node)
        return 0;
    return InterfaceBoundary<int>("CollapseNodeTo", 0, [&] {
        INodeTab nodes = OneNodeTable(node);
        return ModifyCollapseStackTo(nodes, modIndex + 1, noWarning);
    });
}

int ApplicationInterface::ConvertNode(INode* node, int conversion)
{
    if (!node)
        return 0;
    return InterfaceBoundary<int>("ConvertNode", 0, [&] {
        INodeTab nodes = OneNodeTable(node);
        return ModifyConvertToBaseObject(conversion, nodes);
    });
}

KivScriptPrefs* ApplicationInternals::GetScriptPrefs()
{
    return &GetKivScriptPrefs();
}

// The scene files' loading flag: raised through an open, a reset and the
// program's closing.
BOOL ApplicationInternals::IsSceneLoading()
{
    return ::IsSceneLoading();
}
