// The xref object operations of the scene files' service set.
#include <files/FileServicesImpl.h>

#include <files/FileOptions.h>
#include <files/XRefDialogs.h>
#include <files/XRefFiles.h>
#include <files/ObjXRefs.h>
#include <files/XRefObject.h>
#include <files/XRefOperations.h>
#include <files/XRefScenes.h>

// Start-up: the class, and the scripts' interface to the file table.
void SceneFileServices::RegisterXRefClassDesc(AddClassCallback addClass)
{
    // The result is dropped because the call matters for its effect, the scripts' interface, so it
    // is made even when no callback is given.
    xref::GetObjXRefs();
    if (addClass)
        addClass(xref::GetXRefObjectClassDesc());
}

void SceneFileServices::MakeXRefObjectsFromTree(const char* file, INode* node, INodeTab& made, BOOL proxy)
{
    xref::MakeXRefObjectsFromTree(file, node, made, proxy);
}

BOOL SceneFileServices::GetDeferXRefUpdates()
{
    return xref::GetXRefFileTable().GetDeferXRefUpdates();
}

void SceneFileServices::SetDeferXRefUpdates(BOOL on)
{
    xref::GetXRefFileTable().SetDeferXRefUpdates(on);
}

void SceneFileServices::UpdatePendingXRefFiles()
{
    xref::GetXRefFileTable().UpdatePendingXRefFiles();
}

void SceneFileServices::MarkXRefFiles()
{
    xref::GetXRefFileTable().MarkXRefFiles();
}

int SceneFileServices::UpdateUnmarkedXRefFiles()
{
    // The count is of the files tried, those without kFileMarked, and not of those that loaded.
    return xref::UpdateUnmarkedXRefFiles();
}

BOOL SceneFileServices::ContainsXRefObject(Object* object)
{
    return xref::ContainsXRefObject(object);
}

int SceneFileServices::ConfirmXRefObjectEdit(INode* node)
{
    return xref::ConfirmXRefObjectEdit(node);
}

BOOL SceneFileServices::IsInXRefScene(INode* node)
{
    return xref::IsInXRefScene(node);
}

BOOL SceneFileServices::ViewportUsesXRefNode(Viewport* viewport)
{
    return xref::ViewportUsesXRefNode(viewport);
}

void SceneFileServices::ClearXRefFilesForOpen()
{
    // The dialog goes before the table is cleared, so no window is left open on records that are
    // gone.
    if (HWND dialog = xref::GetXRefObjectsDialog())
        DestroyWindow(dialog);
    xref::GetXRefFileTable().ClearXRefFiles();
}

void SceneFileServices::UpdateAllXRefFiles(BOOL)
{
    // The BOOL argument has no effect, and the answer to the missing xrefs report is dropped.
    xref::UpdateAllXRefFiles();
}

// The scene root brackets its xref scene loading with it: nested xref
// objects read meanwhile check their files' times too.
void SceneFileServices::SetXRefSceneDialogFlag(BOOL on)
{
    // The flag is a plain value and not a count, so one off call ends the bracket however many on
    // calls came before it.
    xref::SetXRefLoadingFlag(on);
}

int SceneFileServices::GetXRefFileCount()
{
    return xref::GetXRefFileTable().Count();
}

const char* SceneFileServices::GetXRefFileName(int i)
{
    const xref::XRefFileRecord* record = xref::GetXRefFileTable().Record(i);
    // The pointer leads into the record's own string, so a caller must copy it before anything can
    // change the path, as UpdateXRefFile does when it finds the file in another folder. An index
    // without a record gives an empty string.
    return record ? record->path.c_str() : "";
}

BOOL SceneFileServices::IsXRefFileEnabled(int i)
{
    const xref::XRefFileRecord* record = xref::GetXRefFileTable().Record(i);
    return record && !(record->flags & xref::kFileDisabled) ? TRUE : FALSE;
}

BOOL SceneFileServices::IsXRefFileResolved(int i)
{
    const xref::XRefFileRecord* record = xref::GetXRefFileTable().Record(i);
    // A disabled file keeps the answer it had, since UpdateXRefFile skips the load and does not
    // touch kFileUnresolved for it.
    return record && !(record->flags & xref::kFileUnresolved) ? TRUE : FALSE;
}

BOOL SceneFileServices::IsXRefFileAutoUpdate(int i)
{
    const xref::XRefFileRecord* record = xref::GetXRefFileTable().Record(i);
    // The disk is asked at each call, so a file that has gone answers FALSE even while its record
    // still carries kFileAutoUpdate.
    if (!record || !SceneFiles::DoesFileExist(record->path.c_str()))
        return FALSE;
    return (record->flags & xref::kFileAutoUpdate) ? TRUE : FALSE;
}

void SceneFileServices::CheckXRefFileTime(int i)
{
    xref::GetXRefFileTable().CheckXRefFileTime(i);
}

BOOL SceneFileServices::XRefsBeginRender()
{
    // The answer is 0 when the user cancels or closes the report, and 1 when nothing is missing,
    // when the user accepts the report, or in batch mode.
    return xref::XRefsBeginRender();
}

void SceneFileServices::XRefsEndRender()
{
    xref::XRefsEndRender();
}

BOOL SceneFileServices::AddXRefScene(const char* path, BOOL showDialog)
{
    return xref::AddXRefScene(path, showDialog);
}

void SceneFileServices::BrowseAddXRefScene()
{
    xref::BrowseAddXRefScene();
}

void SceneFileServices::ShowXRefObjectsDialog()
{
    xref::ShowXRefObjectsDialog();
}

void SceneFileServices::ShowXRefScenesDialog()
{
    xref::ShowXRefScenesDialog();
}

// Command 40375 passes no path: the user chooses the file.
void SceneFileServices::AddXRefObjectsFromFile(const char*, DWORD variant)
{
    xref::AddXRefObjectsFromFile(nullptr, variant);
}

void SceneFileServices::EnableXRefSceneDialogs(BOOL enable)
{
    xref::EnableXRefSceneDialogs(enable);
}

void SceneFileServices::DestroyXRefSceneDialogs()
{
    xref::DestroyXRefSceneDialogs();
}

void SceneFileServices::UpdateXRefDialogButtons()
{
    xref::UpdateXRefDialogButtons();
}

void SceneFileServices::SuspendXRefSceneDialogRefresh(BOOL on)
{
    xref::SuspendXRefSceneDialogRefresh(on);
}

void SceneFileServices::InvalidateXRefSceneDialog()
{
    xref::InvalidateXRefSceneDialog();
}

void SceneFileServices::RefreshXRefScenesDialog()
{
    xref::RefreshXRefScenesDialog();
}
