/*
 * Merges render items of one of two kinds, effects or elements, from a scene file into the current
 * scene. The dialog entry points choose a file and pass it on to the function that takes a path,
 * which makes one run object. That run opens the storage, reads the object directory, lets the
 * user pick from the items found, then loads the chosen ones and adds them to the renderer's list.
 * Each step depends on the one before, and the run's destructor undoes whatever had been set up
 * when it ended.
 */
#include <files/MergeRenderItems.h>

#include <files/FileFormats.h>
#include <files/MergeLoader.h>
#include <files/MergeScene.h>
#include <files/OpenCommands.h>
#include <files/OpenScene.h>
#include <files/intern/FileStrings.h>
#include <files/properties/CompoundFileCheck.h>

#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <services/AppShellServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/RenderServices.h>
#include <services/SelectServices.h>

#include <baskel/WStr.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/controls/UIServices.h>

#include <memory>
#include <string>
#include <vector>

namespace SceneFiles {
namespace {

constexpr int IDS_ITEMS_OPEN_FAILED = 10157;
constexpr const wchar_t kItemsSceneStream[] = L"Scene";
constexpr USHORT kItemsSceneChunk = 0x2000;
constexpr int kItemList = 1107;
constexpr int kItemAll = 1108;
constexpr int kItemNone = 1109;

// What differs between the kinds: the superclass to look for, the one class refused, the string
// ids of the file dialog's title and of the default item name, and the module and id of the pick
// dialog.
struct ItemKind {
    SClass_ID superClass;
    Class_ID refused;
    int fileTitle;
    int defaultName;
    int pickModule;
    int pickDialog;
};

// The row is the kind number less one, and s_itemFileNames is indexed the same way, so the order
// here must follow the kind constants and both arrays must grow together.
const ItemKind kItemKinds[] = {
    {0x1090, Class_ID(0x17356912, 0), 10340, 10339, 1, 214},
    {0x1150, Class_ID(0x46576167, 0x06546546), 31189, 31178, 3, 1056},
};

// The file name each kind chose last, and the filter index they share.
std::string s_itemFileNames[2];
DWORD s_itemFilterIndex = 1;

const ItemKind* KindOf(int kind)
{
    // Other kind numbers give null, which callers must test before using the number as an index.
    return kind == kRenderEffectItems || kind == kRenderElementItems ? &kItemKinds[kind - 1] : nullptr;
}

std::string ItemFolderOf(const std::string& path)
{
    return path.substr(0, FileNamePart(path.c_str()) - path.c_str());
}

// The remembered name of the kind, only while it still names a file.
std::string RememberedItemFile(int kind)
{
    // The kind must have passed KindOf already, as it is used here as a subscript unchecked.
    const std::string& name = s_itemFileNames[kind - 1];
    std::string folder = GetMergeDirectory();
    if (name.empty() || folder.empty())
        return std::string();
    if (folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    // The folder is joined on only for the existence test; the bare name is returned because the
    // file dialog gets the folder separately.
    return DoesFileExist((folder + name).c_str()) ? name : std::string();
}

void FillItemList(HWND dialog, merge::MergeLoader* loader)
{
    HWND list = GetDlgItem(dialog, kItemList);
    const std::vector<merge::MergeRecord>& records = loader->Merge();
    for (size_t i = 0; i < records.size(); ++i) {
        if (!records[i].item)
            continue;
        const LRESULT row = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(records[i].name.c_str()));
        // Each row carries its record index, since row numbers count items only and the list box
        // may order them differently. Items at records 4 and 9 fill two rows whose data are 4 and
        // 9.
        SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(i));
    }
}

void TakeChosenItems(HWND dialog, merge::MergeLoader* loader)
{
    HWND list = GetDlgItem(dialog, kItemList);
    std::vector<merge::MergeRecord>& records = loader->Merge();
    const LRESULT rows = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < rows; ++row) {
        const LRESULT index = SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
        // LB_GETITEMDATA reports an error as -1, which the range test rejects, and LB_GETSEL is
        // above zero only for a selected row. Marks are only set here, never cleared.
        if (index >= 0 && index < static_cast<LRESULT>(records.size()) && records[index].item &&
            SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(row), 0) > 0)
            records[index].chosen = true;
    }
}

INT_PTR CALLBACK ItemPickDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // This is null until WM_INITDIALOG has stored the pointer, so the initialisation below uses
    // lParam instead.
    auto* loader = reinterpret_cast<merge::MergeLoader*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        CenterWindow(dialog, GetParent(dialog));
        FillItemList(dialog, reinterpret_cast<merge::MergeLoader*>(lParam));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kItemAll:
        case kItemNone:
            // An index of -1 makes LB_SETSEL act on every row; the comparison supplies true for
            // selecting and false for clearing.
            SendMessageA(GetDlgItem(dialog, kItemList), LB_SETSEL, LOWORD(wParam) == kItemAll, -1);
            return TRUE;
        case IDOK:
            TakeChosenItems(dialog, loader);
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

// One run from the opened file to the loader's end; the redraw switch
// and the storage are given back on every way out.
class ItemMergeRun {
  public:
    ItemMergeRun(const char* path, HWND owner, const ItemKind& kind, int kindNumber)
        : m_path(path), m_owner(owner), m_kind(kind), m_kindNumber(kindNumber)
    {
    }
    ~ItemMergeRun();
    // A copy would release the storage and switch redraw back on a second time, so copying is
    // ruled out.
    ItemMergeRun(const ItemMergeRun&) = delete;
    ItemMergeRun& operator=(const ItemMergeRun&) = delete;

    void Run();

  private:
    bool Open();
    bool ReadDirectory();
    void LoadAndAdd();

    std::string m_path;
    HWND m_owner;
    const ItemKind& m_kind;
    int m_kindNumber;
    IStorage* m_storage = nullptr;
    std::unique_ptr<merge::MergeLoader> m_loader;
    bool m_redrawDisabled = false;
    bool m_loadedAny = false;
};

ItemMergeRun::~ItemMergeRun()
{
    // The stream is closed before the storage it was opened from is released. The loader object
    // itself stays until the end, because it is still asked whether the file was obsolete.
    if (m_loader)
        m_loader->CloseReadStream();
    if (m_storage)
        m_storage->Release();
    // The warning needs at least one loaded item, so cancelling the pick dialog does not bring it
    // up.
    const bool obsolete = m_loadedAny && m_loader && m_loader->Obsolete();
    if (obsolete)
        ShowObsoleteFileWarning();
    if (m_redrawDisabled)
        EnableSceneRedraw();
    m_loader.reset();
}

void ItemMergeRun::Run()
{
    if (CmdIsAnimPlaying())
        CmdStopAnimPlayback();
    if (!Open() || !ReadDirectory())
        return;
    // Only OK ends the dialog with 1; a cancel or any other result loads nothing, and the
    // destructor tidies up.
    if (ModalDialogBox(getResMgr()->getHInst(m_kind.pickModule), MAKEINTRESOURCEW(m_kind.pickDialog), m_owner,
                       ItemPickDlgProc, reinterpret_cast<LPARAM>(m_loader.get())) == 1)
        LoadAndAdd();
}

bool ItemMergeRun::Open()
{
    const WStr widePath(m_path.c_str());
    if (SUCCEEDED(compoundfile::OpenCheckedStorage(widePath.data(), STGM_READ | STGM_SHARE_DENY_WRITE, &m_storage)))
        return true;
    // Clearing the pointer after a failed open keeps the destructor from calling Release on it.
    m_storage = nullptr;
    const std::string text = std::string(FileString(IDS_ITEMS_OPEN_FAILED)) + "\n" + m_path;
    ModalMessageBoxA(m_owner, text.c_str(), GetAppTitleText(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool ItemMergeRun::ReadDirectory()
{
    // The format profile is selected for this path before the loader is created and reads
    // anything.
    GetFileFormatTable().SelectProfileForFile(false, m_path.c_str());
    Scene* scene = GetScene();
    m_loader.reset(new merge::MergeLoader(m_storage, scene ? scene->GetRootNode() : nullptr, true));
    // The filter has to be in place before the object directory is read, because records become
    // items, and get their names, during that reading.
    m_loader->SetItemFilter(m_kind.superClass, m_kind.refused, FileString(m_kind.defaultName));
    if (m_loader->ReadDirectories() != 0)
        return false;
    DisableSceneRedraw();
    // The flag is set right after the switch, so a failure in the steps below still gets redraw
    // enabled again by the destructor.
    m_redrawDisabled = true;
    return SUCCEEDED(m_loader->OpenReadStream(kItemsSceneStream)) &&
           m_loader->ReadObjectDirectory(kItemsSceneChunk, kItemsSceneChunk) == 0;
}

void ItemMergeRun::LoadAndAdd()
{
    std::vector<ReferenceTarget*> items;
    // The scene's material library stands in as the loading library while objects, script data and
    // post-load callbacks run; the previous one is put back before the items are added.
    MtlBaseLib* previousLibrary = GetLoadingMtlBaseLib();
    SetLoadingMtlBaseLib(dynamic_cast<MtlBaseLib*>(GetSceneMaterials()));
    // The result is not needed to decide what follows: items read before a failure or cancel stay
    // in the list and are still added.
    m_loader->LoadChosenItems(items);
    m_loader->ReadConfigScriptData();
    m_loader->RunPostLoadCallbacks();
    SetLoadingMtlBaseLib(previousLibrary);
    ClearSelection(0, 1, 1);
    for (ReferenceTarget* item : items) {
        if (m_kindNumber == kRenderEffectItems)
            AddRenderEffect(item);
        else
            AddRenderElement(item);
    }
    m_loadedAny = !items.empty();
}

} // namespace

void MergeSceneItemsDialog(HWND owner, int kind)
{
    const ItemKind* itemKind = KindOf(kind);
    if (!itemKind)
        return;
    const std::string name = RememberedItemFile(kind);
    std::string path;
    if (!ChooseSceneFileToRead(itemKind->fileTitle, GetMergeDirectory(), name.c_str(), &s_itemFilterIndex, path))
        return;
    // Folder and name are remembered before the merge runs, so they are offered again next time
    // even if the user cancels the item list.
    SetMergeDirectory(ItemFolderOf(path).c_str());
    s_itemFileNames[kind - 1] = FileNamePart(path.c_str());
    MergeSceneItemsFromFile(path.c_str(), owner ? owner : FilesMainWindow(), kind);
}

int MergeSceneItemsFromFile(const char* path, HWND owner, int kind)
{
    const ItemKind* itemKind = KindOf(kind);
    if (!itemKind || !path || !*path)
        return 0;
    // The run lives in this scope, so its clean-up is done before the function returns. The result
    // is 0 whether or not anything was merged.
    ItemMergeRun run(path, owner, *itemKind, kind);
    run.Run();
    return 0;
}

void MergeRenderEffectsDialog(HWND owner)
{
    MergeSceneItemsDialog(owner, kRenderEffectItems);
}

void MergeRenderElementsDialog(HWND owner)
{
    MergeSceneItemsDialog(owner, kRenderElementItems);
}

} // namespace SceneFiles
