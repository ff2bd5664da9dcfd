/*
 * Runs one file import from start to finish. ImportFile makes an ImportRun, which gathers the
 * scene's names, takes the file from its argument or a dialog, and lets the format picked there,
 * or else the first suitable importer class, build nodes through the import interface. Name
 * clashes are settled before parentless nodes are attached to the root, so a cancel can still
 * discard them. The surviving nodes are then selected. The dialog's folder and filter outlive the
 * run in s_importMemory; names, formats and result belong to the run.
 */
#include <files/ImportCommand.h>

#include <files/FileOptions.h>
#include <files/ImpExpFormats.h>
#include <files/ImportInterface.h>
#include <files/intern/FileStrings.h>

#include <scene/BaseNode.h>
#include <scene/LightRefs.h>
#include <scene/NodeNames.h>
#include <scene/Scene.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <baskel/Assert.h>
#include <baskel/FilterList.h>
#include <modal/ModalQuestion.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/INodeTab.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/controls/UIServices.h>
#include <orvane/ids.h>
#include <orvane/services/ImportExport.h>
#include <orvane/services/SceneState.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace SceneFiles {
namespace {

// A run sends 24 first and closes with either 25 or 26 on each way out, a cancel included.
// Listeners that pair them depend on this, so a new early return must send 26 as well.
constexpr int kNotifyImportStarting = 24;
constexpr int kNotifyImportDone = 25;
constexpr int kNotifyImportFailed = 26;
constexpr int kNotifyNodeAdded = 67;
constexpr int IDS_IMPORT_EMPTY_NAME = 40194;
constexpr int IDS_IMPORT_NAME_USED = 40195;
constexpr int IDS_IMPORT_CAPTION = 40205;
constexpr int IDS_NO_IMPORTERS = 40207;
constexpr int IDS_IMPORT_TITLE = 40209;
constexpr int IDS_NO_IMPORTER_FOR_FILE = 40210;
constexpr int IDS_IMPORT_FAILED = 40211;
constexpr int kImportNameDialog = 287;
constexpr int kOldNameLabel = 1331;
constexpr int kNewNameEdit = 1005;
constexpr int kSkipButton = 3;
constexpr DWORD kImportNameHelpId = 9090;
// Counts the closing null, so a path or a typed name holds at most 255 characters.
constexpr int kImportNameLimit = 256;
constexpr int kImportDirectoryId = 2;
constexpr PartID kSelectionPart = 0x800037FF;
constexpr RefMessage kSelectionChangedMessage = 80;
// ResolveNameConflict's answers.
constexpr int kConflictCancel = -1;
// Skip and Cancel double as dialog results and must stay at or below 0, because a positive result
// means there is a typed name to check.
constexpr int kConflictSkip = 0;

ImportDialogMemory s_importMemory;

bool SameExtension(const char* a, const char* b)
{
    return a && b && lstrcmpiA(a, b) == 0;
}

bool ImporterReads(ImporterPlugin* importer, const std::string& extension)
{
    for (int i = 0; i < importer->ExtCount(); ++i) {
        if (SameExtension(importer->Ext(i), extension.c_str()))
            return true;
    }
    return false;
}

void CollectSceneNames(SceneNameList& names)
{
    Scene* scene = GetScene();
    BaseNode* root = scene ? scene->GetRootNode() : nullptr;
    // The stack starts with the root even when that is null; the null is passed over below, so
    // without a scene the list stays empty. The root's own name is left out and cannot clash.
    std::vector<BaseNode*> pending{root};
    while (!pending.empty()) {
        BaseNode* node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        if (node != root)
            names.Add(node->GetNodeName());
        for (int i = node->m_children.Count() - 1; i >= 0; --i)
            pending.push_back(node->m_children[i]);
    }
}

// ---- dialog 287 ----

struct NameDialogState {
    // Borrowed from the imported name list, not owned. It has to stay valid while the dialog is
    // open.
    const char* oldName;
    CStr suggestion;
    CStr* answer;
};

BOOL InitNameDialog(HWND dialog, NameDialogState* state)
{
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    SetDlgItemTextA(dialog, kOldNameLabel, state->oldName);
    HWND edit = GetDlgItem(dialog, kNewNameEdit);
    SetWindowTextA(edit, state->suggestion.data());
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
    CenterWindow(dialog, GetParent(dialog));
    SetWindowContextHelpId(dialog, kImportNameHelpId);
    // FALSE tells Windows that the focus has been set here; TRUE would move it to the dialog's
    // default control.
    return FALSE;
}

INT_PTR CALLBACK ImportNameDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Still null for messages that arrive before WM_INITDIALOG, which stores the pointer. The OK
    // button, the one place that uses it, comes later.
    auto* state = reinterpret_cast<NameDialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        return InitNameDialog(dialog, reinterpret_cast<NameDialogState*>(lParam));
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            char text[kImportNameLimit] = {};
            GetDlgItemTextA(dialog, kNewNameEdit, text, kImportNameLimit);
            *state->answer = text;
            EndDialog(dialog, 1);
            return TRUE;
        }
        case kSkipButton:
            EndDialog(dialog, kConflictSkip);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, kConflictCancel);
            return TRUE;
        // The program's shortcut keys are off while the edit field has the focus, so letters typed
        // into the name do not start commands.
        case kNewNameEdit:
            if (HIWORD(wParam) == EN_SETFOCUS)
                DisableAccelerators();
            else if (HIWORD(wParam) == EN_KILLFOCUS)
                EnableAccelerators();
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

bool NameTakenBefore(const char* name, const SceneNameList& sceneNames, const std::vector<ImportedName>& imported,
                     size_t index)
{
    if (sceneNames.Contains(name))
        return true;
    // Names before `index` are already settled and must not be repeated, and those that never
    // clashed are not in the scene list, so both have to be searched. Later names are left to
    // their own turn.
    for (size_t i = 0; i < index; ++i) {
        if (std::strcmp(imported[i].name.data(), name) == 0)
            return true;
    }
    return false;
}

// 1 with the accepted name in `out`, 0 Skip, -1 Cancel.
int ResolveImportNameConflict(SceneNameList& sceneNames, std::vector<ImportedName>& imported, size_t index, CStr& out)
{
    // Made once for all rounds, so a refused name brings the dialog back with the same suggestion
    // and not with what was typed.
    NameDialogState state{imported[index].name.data(), SuggestImportName(imported[index].name.data(), sceneNames),
                          &out};
    for (;;) {
        const INT_PTR result = ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kImportNameDialog),
                                               GetActiveWindow(), ImportNameDlgProc, reinterpret_cast<LPARAM>(&state));
        if (result <= 0)
            return static_cast<int>(result);
        if (out.Length() == 0) {
            impexp::ShowImpExpMessage(IDS_IMPORT_EMPTY_NAME, IDS_IMPORT_CAPTION);
        } else if (NameTakenBefore(out.data(), sceneNames, imported, index)) {
            impexp::ShowImpExpMessage(IDS_IMPORT_NAME_USED, IDS_IMPORT_CAPTION);
        } else {
            // The accepted name goes into both lists. If Box01 becomes Box05 here and the file
            // also holds a later Box05, that one now clashes and is asked about in turn.
            imported[index].name = out;
            sceneNames.Add(out.data());
            return 1;
        }
    }
}

// ---- one import ----

class ImportRun {
  public:
    ImportRun(const char* name, BOOL suppressPrompts, const Class_ID* classFilter)
        : m_given(name), m_quiet(suppressPrompts != FALSE), m_filter(classFilter)
    {
    }
    int Run();

  private:
    bool ChooseFile();
    void Message(int textId) const
    {
        if (!m_quiet)
            impexp::ShowImpExpMessage(textId, IDS_IMPORT_CAPTION);
    }
    int Fail(int textId);
    void RunChosenFormat(DllDir& dir);
    void Search(DllDir& dir);
    bool TryClass(DllDir& dir, ClassEntry& entry);
    impexp::PluginFormatEntry* DeferredFormatFor(ClassDesc* cd);
    void RunImporter(ImporterPlugin* importer);
    // False when the user cancelled the import.
    bool SettleNameClashes();
    void PlaceCreatedNodes();
    int Succeed();

    // Null means that a dialog asks for the file. The text is borrowed, so it has to outlive the
    // run.
    const char* m_given;
    bool m_quiet;
    const Class_ID* m_filter;
    ProgramImportInterface m_interface;
    SceneNameList m_sceneNames;
    impexp::PluginFormatList m_formats;
    FilterList m_filters;
    std::string m_path, m_directory, m_name, m_extension;
    bool m_dialogUsed = false;
    // Tells a run that failed from no run at all, since m_result is IMPEXP_FAIL in both cases.
    bool m_ran = false;
    int m_result = IMPEXP_FAIL;
    // -1 leaves the zoom to the user's preference.
    int m_zoom = -1;
};

int ImportRun::Run()
{
    BroadcastNotification(kNotifyImportStarting);
    CollectSceneNames(m_sceneNames);
    DllDir* dir = GetCoreDllDir();
    SubClassList* importers = dir ? dir->ClassDir().GetClassList(IMPORTER_CLASS_ID) : nullptr;
    if (!importers || importers->Count(ACC_ALL) == 0)
        return Fail(IDS_NO_IMPORTERS);
    impexp::BuildImporterList(m_formats, *dir, m_filter);
    impexp::BuildFormatFilter(m_formats, m_filters, true);
    // Without a given name, false means the dialog was left without a file, so no message is
    // shown. A given name fails when it is too long, and that is reported.
    if (!ChooseFile())
        return m_given ? Fail(IDS_IMPORT_FAILED) : Fail(0);
    if (!impexp::SplitFileName(m_path.c_str(), m_directory, m_name, m_extension))
        return Fail(IDS_IMPORT_FAILED);
    // SplitFileName keeps the dot, while the importers' extensions are compared without one:
    // ".abc" becomes "abc".
    if (!m_extension.empty())
        m_extension.erase(0, 1);
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Redraw stays off until the nodes are placed or discarded. Each way out below this point has
    // to switch it on again.
    DisableSceneRedraw();
    RunChosenFormat(*dir);
    // Search is for the case where the picked format did not fit the file. When the picked
    // importer ran and failed, no other one is tried.
    if (!m_ran)
        Search(*dir);
    ClearSelection(0, 0, 1);
    // The scene names were collected before the importer ran, so after a request for a new scene
    // they no longer describe what the nodes will join, and the clash check is left out.
    if (!m_interface.AskedForNewScene() && !SettleNameClashes()) {
        m_interface.DiscardCreatedNodes();
        EnableSceneRedraw();
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        BroadcastNotification(kNotifyImportFailed);
        return 0;
    }
    PlaceCreatedNodes();
    EnableSceneRedraw();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    if (m_result == IMPEXP_SUCCESS)
        return Succeed();
    if (!m_ran)
        Message(IDS_NO_IMPORTER_FOR_FILE);
    // An importer's own cancel is not a failure to report, but the
    // notification that closes 24 is still sent.
    if (m_result != IMPEXP_CANCEL)
        Message(IDS_IMPORT_FAILED);
    BroadcastNotification(kNotifyImportFailed);
    return 0;
}

// Text id 0 shows no message.
int ImportRun::Fail(int textId)
{
    if (textId)
        Message(textId);
    BroadcastNotification(kNotifyImportFailed);
    return 0;
}

bool ImportRun::ChooseFile()
{
    if (m_given) {
        m_path = m_given;
        return m_path.size() < kImportNameLimit;
    }
    char name[kImportNameLimit] = {};
    const char* appDirectory = GetAppShellServices().GetAppDir(kImportDirectoryId);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = FilesMainWindow();
    ofn.lpstrFilter = m_filters.GetFilterString();
    ofn.nFilterIndex = static_cast<DWORD>(s_importMemory.filterIndex);
    ofn.lpstrFile = name;
    ofn.nMaxFile = kImportNameLimit;
    ofn.lpstrInitialDir = !s_importMemory.directory.empty() ? s_importMemory.directory.c_str() : appDirectory;
    ofn.lpstrTitle = FileString(IDS_IMPORT_TITLE);
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    if (!ModalGetOpenFileNameA(&ofn))
        return false;
    m_path = name;
    // nFileOffset is where the file name starts, and one less drops the backslash. For
    // "C:\work\a.abc" it is 8, so the first 7 characters, "C:\work", are remembered.
    s_importMemory.directory = m_path.substr(0, ofn.nFileOffset > 0 ? ofn.nFileOffset - 1 : 0);
    s_importMemory.filterIndex = static_cast<int>(ofn.nFilterIndex);
    m_dialogUsed = true;
    return true;
}

// The format picked in the dialog, when it reads the file's extension (or
// the file has none).
void ImportRun::RunChosenFormat(DllDir& dir)
{
    // The dialog counts filters from 1 and groups count from 0. With the all-formats or all-files
    // filter no entry has the number, so the result is null and Run goes on to Search.
    impexp::PluginFormatEntry* entry = m_dialogUsed ? m_formats.FindByGroup(s_importMemory.filterIndex - 1) : nullptr;
    if (!entry)
        return;
    ClassDesc* cd = impexp::GetFormatClassDesc(entry, dir);
    DbgAssert(cd != nullptr);
    if (!cd)
        return;
    std::unique_ptr<ImporterPlugin> importer(static_cast<ImporterPlugin*>(cd->Create(FALSE)));
    if (importer && (m_extension.empty() || ImporterReads(importer.get(), m_extension)))
        RunImporter(importer.get());
}

// Every importer class in directory order until one answers non-zero; a
// file without extension goes to the first.
void ImportRun::Search(DllDir& dir)
{
    SubClassList* classes = dir.ClassDir().GetClassList(IMPORTER_CLASS_ID);
    if (!classes)
        return;
    // m_result changes only in RunImporter, so classes that do not fit the file leave it at
    // IMPEXP_FAIL and the walk goes on. It also goes on after an importer that ran and failed.
    for (int i = classes->GetFirst(ACC_PUBLIC); i >= 0 && m_result == IMPEXP_FAIL; i = classes->GetNext(ACC_PUBLIC))
        TryClass(dir, (*classes)[i]);
}

bool ImportRun::TryClass(DllDir& dir, ClassEntry& entry)
{
    ClassDesc* cd = entry.CD();
    if (!cd || (m_filter && cd->ClassID() != *m_filter))
        return false;
    const int library = entry.DllNumber();
    // A library number outside the directory skips this branch, and the class is created as it is.
    if (library >= 0 && library < dir.Count() && !dir[library].loaded) {
        // A class known only from its library's class list: its listed
        // extensions decide, and the library is loaded to run it.
        impexp::PluginFormatEntry* format = DeferredFormatFor(cd);
        cd = format ? impexp::GetFormatClassDesc(format, dir) : nullptr;
        if (!cd)
            return false;
    }
    std::unique_ptr<ImporterPlugin> importer(static_cast<ImporterPlugin*>(cd->Create(FALSE)));
    if (!importer || (!m_extension.empty() && !ImporterReads(importer.get(), m_extension)))
        return false;
    RunImporter(importer.get());
    return true;
}

impexp::PluginFormatEntry* ImportRun::DeferredFormatFor(ClassDesc* cd)
{
    for (int i = 0; i < m_formats.Count(); ++i) {
        impexp::PluginFormatEntry* entry = m_formats.At(i);
        // The match is by descriptor pointer, so m_formats must have been built from the same
        // class directory that Search walks.
        if (entry->classDesc == cd && (m_extension.empty() || SameExtension(entry->extension, m_extension.c_str())))
            return entry;
    }
    return nullptr;
}

void ImportRun::RunImporter(ImporterPlugin* importer)
{
    // Kept in the run because the importer is already destroyed when Succeed needs the answer.
    m_zoom = importer->ZoomExtents();
    m_result = importer->DoImport(m_path.c_str(), &m_interface, GetCOREInterface(), m_quiet ? TRUE : FALSE);
    m_ran = true;
}

bool ImportRun::SettleNameClashes()
{
    std::vector<ImportedName>& imported = m_interface.ImportedNames();
    std::vector<INode*>& created = m_interface.CreatedNodes();
    for (size_t i = 0; i < imported.size(); ++i) {
        if (!m_sceneNames.Contains(imported[i].name.data()))
            continue;
        CStr accepted;
        const int answer = ResolveImportNameConflict(m_sceneNames, imported, i, accepted);
        if (answer == kConflictCancel)
            return false;
        // The slot is set to null and not erased, so the vector keeps its length;
        // PlaceCreatedNodes passes over nulls.
        if (answer == kConflictSkip)
            std::replace(created.begin(), created.end(), imported[i].node, static_cast<INode*>(nullptr));
        else
            static_cast<BaseNode*>(imported[i].node)->SetNodeName(accepted.data());
    }
    return true;
}

void ImportRun::PlaceCreatedNodes()
{
    Scene* scene = GetScene();
    BaseNode* root = scene ? scene->GetRootNode() : nullptr;
    INodeTab selection;
    for (INode* node : m_interface.CreatedNodes()) {
        if (!node)
            continue;
        auto* base = static_cast<BaseNode*>(node);
        // A node that already has a parent came in under another node and keeps that place. Only
        // parentless ones go under the root, and the notification follows the attachment so that
        // listeners find the node in the tree.
        if (!base->m_parent && root) {
            BaseNode::AttachChildNode(root, base, TRUE);
            BroadcastNotification(kNotifyNodeAdded, node);
        }
        if (base->GetObjectRef() && base->GetObjectRef()->SuperClassID() == LIGHT_CLASS_ID)
            AddLightReference(node);
        selection.Append(1, &node);
    }
    if (selection.Count() > 0)
        SelectNodes(selection, 0, 1, 0, 1);
}

int ImportRun::Succeed()
{
    // An importer's 0 suppresses the zoom even when the preference is on, and any other value but
    // -1 forces it.
    const int zoom = m_zoom == -1 ? GetZoomExtentsOnImport() : m_zoom;
    if (zoom)
        CmdZoomExtents(TRUE, FALSE);
    NotifySelectionChanged();
    if (ReferenceTarget* selection = GetSelectionSetTarget())
        selection->NotifyDependents(FOREVER, kSelectionPart, kSelectionChangedMessage);
    if (HWND panel = GetCommandPanelWindow())
        UpdateWindow(panel);
    SetSaveRequiredFlag(1);
    BroadcastNotification(kNotifyImportDone);
    return 1;
}

} // namespace

// Null is stored as an empty name. The list keeps repeated names for SuggestImportName to walk,
// and the lookup answers Contains.
void SceneNameList::Add(const char* name)
{
    m_names.push_back(name ? name : "");
    m_lookup.insert(m_names.back());
}

bool SceneNameList::Contains(const char* name) const
{
    return m_lookup.count(name ? name : "") > 0;
}

CStr SuggestImportName(const char* name, const SceneNameList& sceneNames)
{
    CStr base(name ? name : "");
    StripTrailingNumber(base);
    StripTrailingNumber(base);
    std::vector<int> numbers;
    for (const std::string& sceneName : sceneNames.Names()) {
        CStr stripped(sceneName.c_str());
        const int number = StripTrailingNumber(stripped);
        if (stripped == base && std::find(numbers.begin(), numbers.end(), number) == numbers.end())
            numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    int below = 0;
    // Finds the lowest free number from 1 up. With 1, 2 and 4 in use, `below` reaches 2, 4 is
    // greater than 3 and ends the walk, and the suggestion gets 3. With just 5 in use it gets 1.
    for (int number : numbers) {
        if (number > below + 1)
            break;
        below = number;
    }
    CStr suggestion;
    FormatNumberedName(suggestion, base.data(), below + 1);
    return suggestion;
}

// Returns 1 when the import succeeded and 0 when it failed or was cancelled.
int ImportFile(const char* name, BOOL suppressPrompts, const Class_ID* classFilter)
{
    ImportRun run(name, suppressPrompts, classFilter);
    return run.Run();
}

// Hands out the live object, so what a caller changes here is what the next import dialog opens
// with.
ImportDialogMemory& GetImportDialogMemory()
{
    return s_importMemory;
}

} // namespace SceneFiles
