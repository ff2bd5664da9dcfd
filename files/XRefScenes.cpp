/*
 * Adds scene files to the scene root as xref scenes and binds the entries to nodes. The browse
 * command remembers its folder and name for the run and passes the chosen path to the common add,
 * which refuses the current scene, appends the entry and lets the dialog show it.
 */
#include <files/XRefScenes.h>

#include <files/FileOptions.h>
#include <files/OpenCommands.h>
#include <files/XRefDialogs.h>
#include <files/XRefFiles.h>
#include <files/intern/FileStrings.h>
#include <files/intern/XRefIntern.h>

#include <scene/BaseNode.h>
#include <scene/RootNode.h>
#include <scene/SceneServices.h>
#include <services/AppShellServices.h>

#include <modal/ModalQuestion.h>

#include <string>

namespace xref {

namespace {

constexpr int IDS_XREF_CURRENT_SCENE = 31153;
constexpr int IDS_XREF_CURRENT_SCENE_CAPTION = 31156;
constexpr int IDS_XREF_BROWSE_TITLE = 31156;
constexpr int kAppScenesDir = 1;

// The folder and name the xref scene browser chose last, for the run.
std::string s_browseFolder;
std::string s_browseName;
DWORD s_browseFilter = 0;

// GetFullPathNameA returns 0 on failure and the needed size when the buffer is too small. Either
// way the path is used as it came.
std::string FullPath(const char* path)
{
    char full[MAX_PATH * 4] = {};
    const DWORD length = GetFullPathNameA(path, sizeof full, full, nullptr);
    return length > 0 && length < sizeof full ? std::string(full) : std::string(path);
}

RootNode* SceneRootOf()
{
    return dynamic_cast<RootNode*>(AsBaseNode(GetSceneRootNode()));
}

} // namespace

// Every road that adds an xref (the dialogs, a drop, scripts) comes here,
// so the scene never becomes its own xref under another spelling.
int CheckNotCurrentScene(const char* path)
{
    const char* current = SceneFiles::GetSceneFilePath();
    // A scene without a file, or an empty path, cannot clash and passes.
    if (!path || !*path || !current || !*current)
        return 1;
    // Expanding both sides lets a relative spelling match the absolute one.
    if (!IsSameFileName(FullPath(path).c_str(), FullPath(current).c_str()))
        return 1;
    Interface* ip = GetCOREInterface();
    ModalMessageBoxA(ip ? ip->GetMainWindow() : nullptr, FileString(IDS_XREF_CURRENT_SCENE),
                     FileString(IDS_XREF_CURRENT_SCENE_CAPTION), MB_OK | MB_ICONERROR);
    return 0;
}

BOOL AddXRefScene(const char* path, BOOL showDialog)
{
    if (!path || !*path || !CheckNotCurrentScene(path))
        return FALSE;
    RootNode* root = SceneRootOf();
    if (!root)
        return FALSE;
    root->AddXRefSceneFile(path, TRUE);
    // The new entry is taken to be the last one, hence count - 1.
    ShowAddedXRefScene(showDialog != FALSE, root->GetXRefSceneCount() - 1);
    RedrawViews(XRefCurrentTime(), kXRefRedrawNormal);
    return TRUE;
}

void BrowseAddXRefScene()
{
    if (s_browseFolder.empty()) {
        const char* first = GetSearchPathCount(kXRefPathList) > 0
                                ? GetAppShellServices().GetSearchPathAt(0, kXRefPathList)
                                : GetAppShellServices().GetAppDir(kAppScenesDir);
        s_browseFolder = first ? first : "";
    }
    std::string path;
    if (!SceneFiles::ChooseSceneFileToRead(IDS_XREF_BROWSE_TITLE, s_browseFolder.c_str(), s_browseName.c_str(),
                                           &s_browseFilter, path))
        return;
    // Remembered before the add, so even a refused file sets where the next browse starts.
    const size_t slash = path.find_last_of("\\/");
    s_browseFolder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    s_browseName = FileNamePart(path.c_str());
    // FALSE does not open the dialog, but an open one still selects the new entry.
    AddXRefScene(path.c_str(), FALSE);
}

// A null node unbinds the entry, as the dialog's unbind button does.
void SetXRefSceneBindNode(int index, INode* node)
{
    if (RootNode* root = SceneRootOf())
        root->SetXRefSceneParent(index, node);
}

} // namespace xref
