// Opening and merging material libraries: the open dialog (a library file
// or a scene file taken as one), the pick list of a merge (dialog 201 of
// resource module 1) and the duplicate-name question for a picked
// material whose name the library already has (dialog 112 of module 1).
#include <files/MaterialLibrary.h>

#include <files/FileFormats.h>
#include <files/SaveCommands.h>
#include <files/intern/FileStrings.h>
#include <files/intern/NameClashDialog.h>

#include <services/MtlEditorServices.h>

#include <baskel/CStr.h>
#include <baskel/StrUtil.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/Notify.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/controls/UIServices.h>

#include <commdlg.h>

#include <algorithm>
#include <string>
#include <vector>

namespace SceneFiles {
namespace {

constexpr int kNotifyLibraryMerging = 40;
constexpr int kNotifyLibraryMerged = 41;
constexpr int IDS_OPEN_LIBRARY_TITLE = 10201;
constexpr int IDS_MERGE_LIBRARY_TITLE = 10235;
constexpr int IDS_LIBRARY_FILES = 10200;
constexpr int IDS_PICK_TITLE = 10214;
constexpr int IDS_LIBRARY_NAME_IN_USE = 10236;
constexpr const char kLibraryFilePattern[] = "*.mat";
constexpr const char kLibraryFileExtension[] = "mat";
constexpr const char kLibraryDotExtension[] = ".mat";
constexpr int kLibraryDialogName = 256;
// Dialogs of resource module 1.
constexpr int kLibraryDialogsModule = 1;
constexpr int kPickDialog = 201;
constexpr int kPickList = 1107;
constexpr int kPickAll = 1108;
constexpr int kPickNone = 1109;
constexpr DWORD kPickHelp = 9112;
constexpr int kClashDialog = 112;
constexpr int kClashText = 1188;
constexpr int kClashSkip = 1184;
constexpr int kClashReplace = 1185;
constexpr DWORD kClashHelp = 9113;

// LibraryClashQuestion ties each button to one of these values, and LibraryMerge::Settle acts on
// the one that comes back.
enum LibraryClashChoice { kRenameIncoming = 1, kKeepOld = 2, kReplaceOld = 3 };

// ---- the pick list ----

struct PickState {
    // Borrowed from MergeIntoLibrary, whose call outlasts the modal dialog.
    MtlBaseLib* incoming;
    // One flag per index of `incoming`, not per list row. Filled by TakePicks on OK, and left
    // empty when the dialog is cancelled.
    std::vector<bool>* picked;
};

// Each row carries its library index as item data, because a sorting list box may place a string
// at another row than the order of adding. A null slot still gets a row, with empty text, and
// LibraryMerge::Run passes over it later.
void FillPickList(HWND dialog, const PickState& state)
{
    HWND list = GetDlgItem(dialog, kPickList);
    for (int i = 0; i < state.incoming->Count(); ++i) {
        MtlBase* material = (*state.incoming)[i];
        const LRESULT row =
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(material ? material->GetName().data() : ""));
        SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(row), i);
    }
}

// Turns the selected rows back into library indexes through the item data set by FillPickList.
// With three materials and only the row that carries index 2 selected, the flags become false,
// false, true.
void TakePicks(HWND dialog, const PickState& state)
{
    HWND list = GetDlgItem(dialog, kPickList);
    state.picked->assign(static_cast<size_t>(state.incoming->Count()), false);
    const LRESULT rows = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < rows; ++row) {
        const LRESULT index = SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
        // LB_GETITEMDATA and LB_GETSEL answer LB_ERR (-1) on failure, so the range test keeps a
        // bad index out of the vector and "> 0" does not take an error for a selection.
        if (index >= 0 && index < state.incoming->Count() && SendMessageA(list, LB_GETSEL, row, 0) > 0)
            (*state.picked)[static_cast<size_t>(index)] = true;
    }
}

// DWLP_USER holds the PickState from WM_INITDIALOG on. Messages that arrive earlier find a null
// `state`, so code that uses it belongs in the cases that come after that message.
INT_PTR CALLBACK LibraryPickDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<PickState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        state = reinterpret_cast<PickState*>(lParam);
        CenterWindow(dialog, GetParent(dialog));
        SetWindowContextHelpId(dialog, kPickHelp);
        // A merge reads its file without remembering it, so this path still names the current
        // library's file and not the one being merged.
        const std::string title =
            std::string(FileString(IDS_PICK_TITLE)) + " - " + FileNamePart(GetMatLibPath().c_str());
        SetWindowTextA(dialog, title.c_str());
        FillPickList(dialog, *state);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kPickAll:
        case kPickNone:
            // Index -1 applies LB_SETSEL to all rows; the comparison gives TRUE for the "all"
            // button and FALSE for the "none" button.
            SendMessageA(GetDlgItem(dialog, kPickList), LB_SETSEL, LOWORD(wParam) == kPickAll, -1);
            return TRUE;
        case IDOK:
            TakePicks(dialog, *state);
            // MergeIntoLibrary goes on only for the result 1, so cancelling (0) and a dialog that
            // could not be created both end the merge.
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

// ---- the duplicate-name question ----

// Only an edited name can be taken, and never for every clash.
void FollowLibraryClashEdit(HWND dialog, const std::string& name, const std::string& typed)
{
    // The comparison minds case, so changing "wood" to "Wood" counts as an edit.
    const bool edited = KivAlphaNumComp(typed.c_str(), name.c_str()) != 0;
    BlockWhileTyped(dialog, edited, kClashApplyAllBox);
    EnableWindow(GetDlgItem(dialog, IDOK), edited);
}

// Describes the question for one clashing name. The edit field starts with that name, and
// following it from the start applies the rule for unedited names before the user types.
NameClashQuestion LibraryClashQuestion(const std::string& name)
{
    CStr text;
    text.printf(FileString(IDS_LIBRARY_NAME_IN_USE), name.c_str());
    NameClashQuestion question;
    question.dialog = kClashDialog;
    question.buttons = {{IDOK, kRenameIncoming}, {kClashSkip, kKeepOld}, {kClashReplace, kReplaceOld}};
    question.centred = true;
    question.helpId = kClashHelp;
    question.messageControl = kClashText;
    question.message = text.data();
    question.name = name;
    // The name is captured by value: Ask passes a temporary string that is gone once the question
    // has been built, so a captured reference would dangle.
    question.followEdit = [name](HWND dialog, const std::string& typed) {
        FollowLibraryClashEdit(dialog, name, typed);
    };
    question.followAtStart = true;
    return question;
}

// ---- the merge ----

class LibraryMerge {
  public:
    // Neither library is owned. Run first settles every picked material into the lists below and
    // touches the target only after the last question, which is what makes a cancel harmless to
    // it.
    LibraryMerge(MtlBaseLib* target, MtlBaseLib& incoming) : m_target(target), m_incoming(incoming) {}
    // False when the user cancelled: nothing changed then.
    bool Run(const std::vector<bool>& picked);

  private:
    // Looks in the target and among the materials waiting to be added, since those are not in the
    // target yet and FindMtlByName cannot see them.
    bool NameIsFree(const std::string& name) const;
    // Queues what is to happen to one clashing pair. False means the user cancelled, and Run then
    // gives up the whole merge.
    bool Settle(MtlBase* material, MtlBase* old);
    bool Ask(MtlBase* material, NameClashAnswer* answer) const;

    MtlBaseLib* m_target;
    MtlBaseLib& m_incoming;
    bool m_applyToAll = false;
    // Read only once m_applyToAll is set, which happens together with storing the answer here.
    int m_lastChoice = kKeepOld;
    // Pointers rather than indexes, so that removing one material does not shift the meaning of
    // the rest.
    std::vector<MtlBase*> m_removed;
    std::vector<MtlBase*> m_added;
    std::vector<std::string> m_addedNames;
};

bool LibraryMerge::NameIsFree(const std::string& name) const
{
    return m_target->FindMtlByName(name.c_str()) < 0 &&
           std::find(m_addedNames.begin(), m_addedNames.end(), name) == m_addedNames.end();
}

bool LibraryMerge::Ask(MtlBase* material, NameClashAnswer* answer) const
{
    const NameClashQuestion question = LibraryClashQuestion(material->GetName().data());
    for (;;) {
        // Each round starts from the clashing name again, so a rejected entry does not carry over.
        answer->typed = question.name;
        if (!AskNameClash(question, answer))
            return false;
        // Only a rename can fail here. With "wood" and "wood2" in the library, renaming an
        // incoming "wood" to "wood2" brings the question back, while keeping or replacing leaves
        // the loop at once.
        if (answer->choice != kRenameIncoming || NameIsFree(answer->typed))
            return true;
    }
}

bool LibraryMerge::Settle(MtlBase* material, MtlBase* old)
{
    NameClashAnswer answer;
    answer.choice = kKeepOld;
    // A rename cannot be repeated for the next clash (its name is taken
    // then): apply-to-all asks again.
    if (m_applyToAll && m_lastChoice != kRenameIncoming) {
        answer.choice = m_lastChoice;
    } else {
        if (!Ask(material, &answer))
            return false;
        m_applyToAll = answer.applyToAll;
        m_lastChoice = answer.choice;
    }
    switch (answer.choice) {
    case kRenameIncoming:
        // The incoming object is renamed at once, before the merge is certain. That does not touch
        // the target, and the new name is what gets recorded in m_addedNames below.
        material->SetName(answer.typed.c_str());
        break;
    case kReplaceOld:
        // The old material stays in the target until Run's final loops; the incoming one is queued
        // after the switch, as for a rename.
        m_removed.push_back(old);
        break;
    default:
        // Keeping the old material queues nothing, so the incoming one is not added.
        return true;
    }
    m_added.push_back(material);
    m_addedNames.push_back(material->GetName().data());
    return true;
}

// With A and B in the target, B and C picked and "replace" answered for B: the old B goes to
// m_removed, the new B and C to m_added, and the target ends with A, the new B and C.
bool LibraryMerge::Run(const std::vector<bool>& picked)
{
    for (int i = 0; i < m_incoming.Count() && i < static_cast<int>(picked.size()); ++i) {
        MtlBase* material = m_incoming[i];
        if (!picked[static_cast<size_t>(i)] || !material)
            continue;
        const int old = m_target->FindMtlByName(material->GetName().data());
        if (old < 0) {
            m_added.push_back(material);
            m_addedNames.push_back(material->GetName().data());
        } else if (!Settle(material, (*m_target)[old])) {
            return false;
        }
    }
    // Removal comes before adding, so a replaced material and its successor of the same name are
    // not in the library together.
    for (auto it = m_removed.rbegin(); it != m_removed.rend(); ++it)
        m_target->Remove(*it);
    for (MtlBase* material : m_added)
        m_target->Add(material);
    return true;
}

// Builds the filter as Windows expects it: text and pattern in turn, each ended by a null, with
// one more null after the last. The nulls are part of the std::string, so it must not be rebuilt
// from a plain char pointer.
std::string LibraryDialogFilter()
{
    std::vector<CStr> filters{CStr(FileString(IDS_LIBRARY_FILES)), CStr(kLibraryFilePattern)};
    GetFileFormatTable().AppendProfileFilters(false, &filters, false);
    std::string text;
    for (const CStr& part : filters)
        text += std::string(part.data()) + '\0';
    return text + '\0';
}

// Looks for the last dot in the file name alone, ignoring case: "WOOD.MAT" is a library file,
// while "wood.mat.bak" and a file without a dot in a folder named "old.mat" are not.
bool IsLibraryFileName(const char* path)
{
    const char* dot = strrchr(FileNamePart(path), '.');
    return dot && lstrcmpiA(dot, kLibraryDotExtension) == 0;
}

// Reads the chosen file into `library`; for an open a scene file forgets
// the library's file and keeps its folder.
bool ReadChosenFile(const char* path, int merge, MtlBaseLib* library)
{
    // An open remembers the file as the current library; a merge passes 0 so that the current path
    // and folder stay as they were.
    if (IsLibraryFileName(path))
        return LoadMatLibFile(path, library, merge ? 0 : 1) == 1;
    const bool loaded = LoadSceneMaterialsAsLibrary(path, library);
    if (loaded && !merge) {
        const std::string chosen = path;
        const size_t slash = chosen.find_last_of("\\/");
        // Opening "C:\scenes\room" sets the path to "" and the folder to "C:\scenes". With no path
        // a later save asks for a file and cannot write library data over the scene.
        SetMatLibPaths("", slash == std::string::npos ? std::string() : chosen.substr(0, slash));
    }
    return loaded;
}

// Lets the user pick from `incoming` and hands the flags to LibraryMerge. An empty file ends here
// without a dialog.
void MergeIntoLibrary(MtlBaseLib& incoming, MtlBaseLib* library)
{
    if (incoming.Count() == 0)
        return;
    std::vector<bool> picked;
    PickState state{&incoming, &picked};
    if (ModalDialogBox(getResMgr()->getHInst(kLibraryDialogsModule), MAKEINTRESOURCEW(kPickDialog), FilesMainWindow(),
                       LibraryPickDlgProc, reinterpret_cast<LPARAM>(&state)) != 1)
        return;
    MtlBaseLib* target = library ? library : GetMaterialLibrary();
    // The result is not needed: after a cancelled question the target is already as it was.
    if (target)
        LibraryMerge(target, incoming).Run(picked);
}

} // namespace

// An open reads straight into the library. A merge reads into a library of its own first, because
// both readers empty the one they are given.
int OpenMatLibDialog(HWND owner, int merge, MtlBaseLib* library)
{
    const std::string filter = LibraryDialogFilter();
    char name[kLibraryDialogName] = {};
    lstrcpynA(name, FileNamePart(GetMatLibPath().c_str()), kLibraryDialogName);
    // `ofn` keeps bare pointers into `filter`, `directory` and `name`, so all three must live
    // until the dialog returns.
    const std::string directory = GetMatLibDirectory();
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = name;
    ofn.nMaxFile = kLibraryDialogName;
    ofn.lpstrInitialDir = directory.c_str();
    ofn.lpstrTitle = FileString(merge ? IDS_MERGE_LIBRARY_TITLE : IDS_OPEN_LIBRARY_TITLE);
    ofn.lpstrDefExt = kLibraryFileExtension;
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    if (!ModalGetOpenFileNameA(&ofn) || !name[0])
        return 0;
    if (!merge)
        return ReadChosenFile(name, 0, library) ? 1 : 0;
    // Sent only after a file was chosen, so a cancelled file dialog causes neither this
    // notification nor its partner below.
    BroadcastNotification(kNotifyLibraryMerging);
    AddDefaultExtension(ofn);
    MtlBaseLib incoming;
    const bool read = ReadChosenFile(name, 1, &incoming);
    if (read)
        MergeIntoLibrary(incoming, library);
    // Sent however the merge ended, a cancelled question included.
    BroadcastNotification(kNotifyLibraryMerged);
    incoming.DeleteAll();
    return read ? 1 : 0;
}

} // namespace SceneFiles
