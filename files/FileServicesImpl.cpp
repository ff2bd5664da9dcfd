/*
 * Connects the file service interface to the functions that do the work, most of them in the
 * SceneFiles namespace. A call passes its arguments on in the same order and hands back the
 * result, at times reduced to TRUE or FALSE; a few methods first check for a missing object or
 * fill in a fixed argument. The methods keep no state of their own, so what a setter changes here
 * is also seen by code that calls SceneFiles directly. InstallSceneFileServices registers the one
 * instance.
 */
#include <files/FileServicesImpl.h>
#include <files/MergeScene.h>

#include <files/ArchiveScene.h>
#include <files/ConstructionPlane.h>
#include <files/FileOptions.h>
#include <files/ImpExpFormats.h>
#include <files/ExportCommand.h>
#include <files/ImportCommand.h>
#include <files/OpenCommands.h>
#include <files/OpenScene.h>
#include <files/HoldFetch.h>
#include <files/LoadingState.h>
#include <files/MaterialLibrary.h>
#include <files/MergeRenderItems.h>
#include <files/ResetScene.h>
#include <files/SaveCommands.h>
#include <files/SaveScene.h>
#include <files/properties/FileProperties.h>
#include <files/properties/FilePropertiesDialog.h>

#include <orvane/DllDir.h>
#include <orvane/builtin/MtlLib.h>

const char* SceneFileServices::GetSceneFileName()
{
    // The namespace is required here and in the methods like it: the member hides the function of
    // the same name, so an unqualified call would call the member itself without end.
    return SceneFiles::GetSceneFileName();
}

const char* SceneFileServices::GetSceneComments()
{
    // This function is at global scope, so the leading :: does what SceneFiles:: does elsewhere.
    return ::GetSceneComments();
}

void SceneFileServices::SetSceneComments(const char* text)
{
    ::SetSceneComments(text);
}

const char* SceneFileServices::GetSceneFilePath()
{
    // Not a copy: the text belongs to the file options and changes when another file becomes
    // current, so a caller that needs it longer must copy it.
    return SceneFiles::GetSceneFilePath();
}

void SceneFileServices::SetMainWindowTitle(const char* name)
{
    SceneFiles::SetMainWindowTitle(name);
}

BOOL SceneFileServices::SaveSceneThroughSaver(const char* path, int a, int b, int previous)
{
    // The saver's result is reduced to TRUE or FALSE, so callers of the service cannot tell one
    // nonzero result from another.
    return SceneFiles::SaveSceneThroughSaver(path, a, b, previous) != 0;
}

BOOL SceneFileServices::IsSaveMarkedOnly()
{
    return SceneFiles::IsSaveMarkedOnly() != 0;
}

int SceneFileServices::GetSaverFileOption()
{
    // Passed on as a number, not as yes or no, because it is an option value.
    return SceneFiles::GetSaverFileOption();
}

void SceneFileServices::SetSaverFileOptionQuiet(int option)
{
    // Leaves the configuration alone, so the choice lasts only for this process.
    SceneFiles::SetSaverFileOptionQuiet(option);
}

void SceneFileServices::SetCompressOnSaveOption(int on)
{
    // Despite the shorter route of a service call this also writes the configuration at once, as
    // the zoom and obsolete-message setters below do.
    SceneFiles::SetCompressOnSave(on);
}

void SceneFileServices::SetZoomExtentsOnImportOption(int on)
{
    SceneFiles::SetZoomExtentsOnImport(on);
}

void SceneFileServices::OpenSceneCommand()
{
    SceneFiles::OpenSceneCommand();
}

int SceneFileServices::SceneIOLoadFromFile(const char* path, int makeCurrent, int redraw, int quiet)
{
    return SceneFiles::SceneIOLoadFromFile(path, makeCurrent, redraw, quiet);
}

BOOL SceneFileServices::IsKnownSceneExtension(const char* path)
{
    return SceneFiles::IsKnownSceneExtension(path);
}

int SceneFileServices::SaveSelectedToFile(const char* path)
{
    return SceneFiles::SaveSelectedToFile(path);
}

int SceneFileServices::SaveSceneCommand()
{
    return SceneFiles::SaveSceneCommand();
}

int SceneFileServices::SaveSceneAsCommand()
{
    return SceneFiles::SaveSceneAsCommand();
}

int SceneFileServices::SaveSelectedAsCommand()
{
    return SceneFiles::SaveSelectedAsCommand();
}

BOOL SceneFileServices::GetIncrementOnSave()
{
    return SceneFiles::GetIncrementOnSave() != 0;
}

void SceneFileServices::SetIncrementOnSave(BOOL on)
{
    // Unlike the compress option, this one is kept in memory only.
    SceneFiles::SetIncrementOnSave(on);
}

void SceneFileServices::SetDisplayObsoleteMsg(int on)
{
    SceneFiles::SetDisplayObsoleteMsg(on);
}

// The dialog belongs to the main window, whoever asks.
void SceneFileServices::ShowMissingFilesDialog(const NameTab& names, HWND)
{
    SceneFiles::ShowMissingMapsDialog(names);
}

void SceneFileServices::ShowObsoleteFileWarning()
{
    SceneFiles::ShowObsoleteFileWarning();
}

BOOL SceneFileServices::DoesFileExist(const char* path)
{
    // Already 1 or 0, so it needs no conversion.
    return SceneFiles::DoesFileExist(path);
}

void SceneFileServices::SetLoadingFlag(int on)
{
    SceneFiles::SetLoadingFlag(on);
}

void SceneFileServices::ClearSceneFileName()
{
    // Clears path and name and resets the caption, but keeps the remembered folder.
    SceneFiles::ClearCurrentFileName();
}

// Reaches the same function as SetSceneComments, so the two entries set one and the same text.
void SceneFileServices::SetSceneFileComments(const char* text)
{
    ::SetSceneComments(text);
}

void SceneFileServices::ClearSceneFileProperties()
{
    ::ClearFileProperties();
}

BOOL SceneFileServices::IsSceneLoading()
{
    return SceneFiles::IsSceneLoading() ? TRUE : FALSE;
}

void SceneFileServices::ResetSceneCommand(int noQuestion)
{
    SceneFiles::ResetSceneCommand(noQuestion);
}

void SceneFileServices::ClearRememberedFileDirectories()
{
    // The merge dialogs keep no folders of their own yet.
    SceneFiles::SetLastSceneDirectory("");
}

void SceneFileServices::HoldSceneCommand()
{
    SceneFiles::HoldSceneCommand();
}

void SceneFileServices::FetchSceneCommand()
{
    SceneFiles::FetchSceneCommand();
}

void SceneFileServices::DumpNodeGroupFlags()
{
    SceneFiles::DumpNodeGroupFlags();
}

BOOL SceneFileServices::HoldFileExists()
{
    return SceneFiles::HoldFileExists();
}

BOOL SceneFileServices::GetLastSaveFailed()
{
    return SceneFiles::GetLastSaveFailed() != 0;
}

BOOL SceneFileServices::IsSavingScene()
{
    return SceneFiles::IsSavingScene();
}

// The plane is assigned to the caller's matrix, replacing whatever it held; the same goes for
// GetActiveConstructionTM.
void SceneFileServices::GetConstructionPlaneTM(Viewport* vp, Matrix3& out)
{
    out = ConstructionPlaneOfViewport(vp);
}

void SceneFileServices::GetActiveConstructionTM(Matrix3& out)
{
    out = ActiveConstructionPlane();
}

int SceneFileServices::IsConstructionPlaneEdgeOn()
{
    return ActiveConstructionPlaneEdgeOn() ? 1 : 0;
}

int SceneFileServices::SceneIOMergeFromFile(const char* path, int mergeAll, int replace, int refresh, int select,
                                            int duplicateAction, NameTab* names)
{
    return SceneFiles::SceneIOMergeFromFile(path, mergeAll, replace, refresh, select, duplicateAction, names);
}

void SceneFileServices::MergeSceneCommand()
{
    SceneFiles::MergeSceneCommand();
}

void SceneFileServices::ReplaceSceneCommand()
{
    SceneFiles::ReplaceSceneCommand();
}

int SceneFileServices::MergeIntoObjectDialog(INode* root)
{
    return SceneFiles::MergeIntoObjectDialog(root);
}

// Both strings are passed by reference, so what the dialog puts in them reaches the caller
// directly.
int SceneFileServices::DoMergeFileDialog(CStr& path, CStr& directory)
{
    return SceneFiles::DoMergeFileDialog(path, directory);
}

int SceneFileServices::ShowFilePropertiesDialog(HWND owner)
{
    FilePropertyStore* store = GetFileProperties();
    // The dialog takes the store by reference, so a missing store has to be caught here; the
    // result is then 0 and no dialog appears.
    return store ? fileprops::ShowFilePropertiesDialog(*store, owner) : 0;
}

// The set's word carries no importer class: every importer may read the file.
int SceneFileServices::ImpExpImportFile(const char* path, BOOL suppressPrompts, DWORD)
{
    // The null filter stands for no limit on the importer class.
    return SceneFiles::ImportFile(path, suppressPrompts, nullptr);
}

// The options word (1: the selected nodes only) goes to the exporter; the
// last word carries no exporter class.
int SceneFileServices::ImpExpExportFile(const char* path, BOOL suppressPrompts, DWORD options, DWORD)
{
    // A null path makes the export ask for the file. The result is 1 only when the exporter
    // reported success.
    return SceneFiles::ExportFile(path, suppressPrompts, options, nullptr);
}

int SceneFileServices::LoadMatLibFile(const char* path, MtlLib* library, int remember)
{
    return SceneFiles::LoadMatLibFile(path, library, remember);
}

void SceneFileServices::LoadDefaultMatLibFile()
{
    SceneFiles::LoadDefaultMatLibFile();
}

const char* SceneFileServices::GetMatLibNameBuffer()
{
    // Hands out the buffer itself, not a copy.
    return SceneFiles::GetMatLibNameBuffer();
}

int SceneFileServices::OpenMatLibDialog(HWND owner, int merge, MtlBaseLib* library)
{
    return SceneFiles::OpenMatLibDialog(owner, merge, library);
}

void SceneFileServices::SaveMatLibCommand(HWND owner)
{
    SceneFiles::SaveMatLibCommand(owner);
}

void SceneFileServices::SaveMatLibAsDialog(HWND owner)
{
    SceneFiles::SaveMatLibAsDialog(owner);
}

int SceneFileServices::SaveMatLibFile(const char* path, MtlBaseLib* library)
{
    return SceneFiles::SaveMatLibFile(path, library);
}

void SceneFileServices::ArchiveScene()
{
    SceneFiles::ArchiveScene();
}

void SceneFileServices::MergeRenderEffectsDialog(HWND owner)
{
    // The caller's window is passed on as owner here, while ShowMissingFilesDialog ignores the one
    // it gets.
    SceneFiles::MergeRenderEffectsDialog(owner);
}

void SceneFileServices::MergeRenderElementsDialog(HWND owner)
{
    SceneFiles::MergeRenderElementsDialog(owner);
}

BOOL SceneFileServices::ImpExpIsImportable(const char* fileName)
{
    DllDir* dir = GetCoreDllDir();
    // The directory is tested before it is dereferenced; without one, no file counts as
    // importable. The impexp:: prefix keeps the call from finding this member instead.
    return dir && impexp::ImpExpIsImportable(fileName, *dir) ? TRUE : FALSE;
}

int SceneFileServices::MergeSceneFile(DWORD flags, const char* path, INode* root, int refresh, int select,
                                      int duplicateAction, NameTab* names, MergeIntoObject* intoObject, int intoValue)
{
    // Several neighbouring arguments are plain ints, so the compiler would not notice two of them
    // swapped; keep the order the same on both sides.
    return SceneFiles::MergeSceneFile(flags, path, root, refresh, select, duplicateAction, names, intoObject,
                                      intoValue);
}

void InstallSceneFileServices()
{
    // Static because InstallFileServices receives its address: a local object would be gone after
    // the return. Calling this again passes the same instance.
    static SceneFileServices s_services;
    InstallFileServices(&s_services);
}
