// The application interface's scene-file, material library, group and
// message positions, answered by the scene files, the selection and the
// main loop.
#include <app/ApplicationInterface.h>

#include <app/Application.h>
#include <app/MessageLoop.h>

#include <files/FileOptions.h>
#include <files/ResetScene.h>
#include <files/SaveScene.h>
#include <services/AppShellServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/SelectServices.h>

#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/builtin/MtlLib.h>

namespace {

constexpr int kInterfaceMergeReplace = 0;
// What a plug-in's load and save ask of the scene files: quietly, the
// whole scene, no previous name kept.
constexpr int kInterfaceLoadMakeCurrent = 1;
constexpr int kInterfaceLoadRedraw = 0;
constexpr int kInterfaceLoadQuiet = 1;
constexpr int kInterfaceSaveQuiet = 1;
constexpr int kInterfaceSaveWholeScene = 0;
constexpr int kInterfaceSaveFlags = 0;
// A library a plug-in loads becomes the remembered one.
constexpr int kInterfaceMatLibRemember = 1;
constexpr int kInterfaceMatLibOpen = 0;

// The nodes a group position works on: each entry of the caller's table
// as the node it answers for, or the selection when there is no table.
INodeTab GroupOperands(INodeTab* nodes)
{
    INodeTab operands;
    if (nodes) {
        for (int i = 0; i < nodes->Count(); ++i) {
            INode* node = (*nodes)[i] ? (*nodes)[i]->AnswerSelf() : nullptr;
            operands.Append(1, &node);
        }
        return operands;
    }
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    for (int i = 0; i < count; ++i) {
        INode* node = NodeSelGetNode(selection, i);
        operands.Append(1, &node);
    }
    return operands;
}

} // namespace

// ---- 233-250: the scene and library file commands ----

const char* ApplicationInterface::GetCurFileName()
{
    return GetSceneFileName();
}

const char* ApplicationInterface::GetCurFilePath()
{
    return GetSceneFilePath();
}

const char* ApplicationInterface::GetMatLibFileName()
{
    return GetMatLibNameBuffer();
}

void ApplicationInterface::FileOpen()
{
    OpenSceneCommand();
}

int ApplicationInterface::FileSave()
{
    return SaveSceneCommand();
}

int ApplicationInterface::FileSaveAs()
{
    return SaveSceneAsCommand();
}

void ApplicationInterface::SaveSelected(const char* name)
{
    SaveSelectedToFile(name);
}

int ApplicationInterface::FileSaveSelected()
{
    return SaveSelectedAsCommand();
}

int ApplicationInterface::FileReset(BOOL noPrompt)
{
    return SceneFiles::ResetSceneCommand(noPrompt);
}

void ApplicationInterface::FileMerge()
{
    MergeSceneCommand();
}

void ApplicationInterface::FileHold()
{
    HoldSceneCommand();
}

void ApplicationInterface::FileFetch()
{
    FetchSceneCommand();
}

void ApplicationInterface::FileOpenMatLib(HWND parent)
{
    OpenMatLibDialog(parent, kInterfaceMatLibOpen, nullptr);
    RedrawLibraryBrowsers();
}

void ApplicationInterface::FileSaveMatLib(HWND parent)
{
    SaveMatLibCommand(parent);
}

void ApplicationInterface::FileSaveMatLibAs(HWND parent)
{
    SaveMatLibAsDialog(parent);
}

int ApplicationInterface::FileImport()
{
    return ImpExpImportFile(nullptr, FALSE, 0);
}

int ApplicationInterface::FileExport()
{
    return ImpExpExportFile(nullptr, FALSE, 0, 0);
}

void ApplicationInterface::LoadDefaultMatLib()
{
    LoadDefaultMatLibFile();
    RepaintMtlBrowsers();
}

// ---- 251-258: the same by name ----

int ApplicationInterface::LoadFromFile(const char* name, BOOL)
{
    return SceneIOLoadFromFile(name, kInterfaceLoadMakeCurrent, kInterfaceLoadRedraw, kInterfaceLoadQuiet);
}

// The saved file becomes the current one only once it is written, so a
// failed save neither reports success nor renames the scene.
BOOL ApplicationInterface::SaveToFile(const char* name)
{
    if (!name || !SaveSceneThroughSaver(name, kInterfaceSaveQuiet, kInterfaceSaveWholeScene, kInterfaceSaveFlags))
        return FALSE;
    char full[MAX_PATH];
    char* filePart = nullptr;
    const DWORD length = GetFullPathNameA(name, MAX_PATH, full, &filePart);
    if (length >= 1 && length < MAX_PATH)
        SceneFiles::SetCurrentFilePath(full, filePart ? filePart : full);
    return TRUE;
}

void ApplicationInterface::SaveNodes(INodeTab& nodes, const char* name)
{
    SceneFiles::SaveNodesToFile(nodes, name);
}

// Only a library of materials can be filled from a library file.
int ApplicationInterface::LoadMaterialLib(const char* name, MtlBaseLib& library)
{
    MtlLib* materials = dynamic_cast<MtlLib*>(&library);
    if (!materials)
        return 0;
    const int loaded = LoadMatLibFile(name, materials, kInterfaceMatLibRemember);
    RedrawLibraryBrowsers();
    return loaded;
}

int ApplicationInterface::SaveMaterialLib(const char* name, MtlBaseLib& library)
{
    return SaveMatLibFile(name, &library);
}

// A merge cannot be undone: no hold a caller opened takes its changes.
int ApplicationInterface::MergeFromFile(const char* name, BOOL mergeAll, BOOL selectMerged, BOOL refresh,
                                        int duplicateAction, NameTab* names)
{
    theHold.Suspend();
    const int merged =
        SceneIOMergeFromFile(name, mergeAll, kInterfaceMergeReplace, refresh, selectMerged, duplicateAction, names);
    theHold.Resume();
    return merged;
}

int ApplicationInterface::ImportFromFile(const char* name, BOOL suppressPrompts, DWORD options)
{
    return ImpExpImportFile(name, suppressPrompts, options);
}

int ApplicationInterface::ExportToFile(const char* name, BOOL suppressPrompts, DWORD flags, DWORD options)
{
    return ImpExpExportFile(name, suppressPrompts, flags, options);
}

int ApplicationInterface::GetBatchModeWord()
{
    Application* app = GetApplication();
    return app ? app->m_batchMode : 0;
}

DWORD ApplicationInterface::DoObjectColorDialog(DWORD colour, BOOL* picked)
{
    BOOL chosen = FALSE;
    const COLORREF result = PickObjectColor(colour, chosen);
    if (picked)
        *picked = chosen;
    return result;
}

// ---- 261-266: groups and flashing nodes ----

INode* ApplicationInterface::GroupNodes(INodeTab* nodes, const char* name, BOOL selectHead)
{
    INodeTab operands = GroupOperands(nodes);
    return GroupSelection(operands, name, selectHead);
}

void ApplicationInterface::UngroupNodes(INodeTab* nodes)
{
    INodeTab operands = GroupOperands(nodes);
    UngroupSelection(operands);
}

void ApplicationInterface::ExplodeNodes(INodeTab* nodes)
{
    INodeTab operands = GroupOperands(nodes);
    ExplodeSelection(operands);
}

void ApplicationInterface::OpenGroup(INodeTab* nodes, BOOL clearSelection)
{
    INodeTab operands = GroupOperands(nodes);
    OpenGroups(operands, clearSelection);
}

void ApplicationInterface::CloseGroup(INodeTab* nodes, BOOL reselectHeads)
{
    INodeTab operands = GroupOperands(nodes);
    CloseGroups(operands, reselectHeads);
}

void ApplicationInterface::FlashNodes(INodeTab& nodes)
{
    Tab<INode*> copy;
    for (int i = 0; i < nodes.Count(); ++i)
        copy.Append(1, &nodes[i]);
    CmdFlashNodes(CmdGetTime(), copy);
}

// ---- 267, 268: the main loop from inside a long operation ----

int ApplicationInterface::TranslateAndDispatchMessage(MSG& message)
{
    return static_cast<int>(PreTranslateAppMessage(&message));
}

int ApplicationInterface::RealTimeMessagePump()
{
    return PumpPendingMessages();
}
