/*
 * Loads and saves material libraries as one stream in a file, and remembers the path and folder in
 * use for the process. A load empties the target library, names it as the one being loaded while
 * the stream is read, then moves over entries that only the file's own library object holds. The
 * save command goes to the remembered path, or to the dialog when there is none. Wherever a
 * library argument is null, the current material library is used.
 */
#include <files/MaterialLibrary.h>

#include <files/FileOptions.h>
#include <files/SceneLoader.h>
#include <files/SceneSaver.h>
#include <files/intern/FileStrings.h>

#include <services/AppShellServices.h>
#include <services/MtlEditorServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/Notify.h>
#include <orvane/builtin/MtlLib.h>
#include <quenta/MacroRecorder.h>

#include <commdlg.h>

namespace SceneFiles {
namespace {

constexpr int kNotifyLibraryLoading = 36;
constexpr int kNotifyLibraryLoaded = 37;
constexpr int kNotifyLibrarySaving = 38;
constexpr int kNotifyLibrarySaved = 39;
constexpr USHORT kMatLibChunk = 0x2005;
constexpr const wchar_t kMatLibStream[] = L"MatLib";
constexpr int kLibraryDirectoryId = 14;
constexpr const char kDefaultLibraryFile[] = "zevokiv.mat";
constexpr const char kLibraryPattern[] = "*.mat";
constexpr const char kLibraryExtension[] = "mat";
constexpr int IDS_SAVE_LIBRARY_TITLE = 10148;
constexpr int IDS_REPLACE_LIBRARY = 10149;
constexpr int IDS_LIBRARY_FILTER = 10200;
constexpr int kLibraryNameLimit = 256;

std::string s_matLibPath;
std::string s_matLibDirectory;
// Kept apart from the folder because an empty folder is a valid remembered value, which must not
// set off a new lookup.
bool s_matLibDirectorySet = false;

MtlBaseLib* LibraryOrCurrent(MtlBaseLib* library)
{
    return library ? library : GetMaterialLibrary();
}

// The last slash is dropped too: "C:\lib\wood.mat" gives "C:\lib", "C:\wood.mat" gives "C:", and a
// bare "wood.mat" gives an empty string.
std::string LibraryFolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void RememberLibraryFile(const std::string& path)
{
    s_matLibPath = path;
    s_matLibDirectory = LibraryFolderOf(path);
    s_matLibDirectorySet = true;
}

// Holds the macro recorder for one load.
class RecorderPause {
  public:
    RecorderPause()
    {
        if (macroRecorder)
            macroRecorder->Suspend();
    }
    // Runs on every return from the load, so each Suspend gets its Resume.
    ~RecorderPause()
    {
        if (macroRecorder)
            macroRecorder->Resume();
    }
    // A copy would resume a second time for a single Suspend.
    RecorderPause(const RecorderPause&) = delete;
    RecorderPause& operator=(const RecorderPause&) = delete;
};

// The file's own library object holds every material and map it keeps;
// those a load did not already put in the target go there, and the file's
// object goes.
void TakeLoadedEntries(ReferenceTarget* root, MtlBaseLib* target)
{
    auto* loaded = dynamic_cast<MtlBaseLib*>(root);
    // A null root or one of another type fails the cast. When the file's object is the target
    // itself, going on would empty the library just loaded.
    if (!loaded || loaded == target)
        return;
    for (int i = 0; i < loaded->Count(); ++i) {
        MtlBase* entry = (*loaded)[i];
        if (entry && target->FindMtl(entry) < 0)
            target->Add(entry);
    }
    // Emptied only after the loop, which still reads its entries by index.
    loaded->DeleteAll();
    loaded->MaybeAutoDelete();
}

} // namespace

// Notification 37 closes every path: it carries the library on success and null on failure. A
// missing target or path returns before the target is emptied.
int LoadMatLibFile(const char* path, MtlBaseLib* library, int remember)
{
    RecorderPause pause;
    BroadcastNotification(kNotifyLibraryLoading);
    MtlBaseLib* target = LibraryOrCurrent(library);
    if (!target || !path || !*path) {
        BroadcastNotification(kNotifyLibraryLoaded, nullptr);
        return 0;
    }
    target->DeleteAll();
    // The earlier value is put back after the read, so a load running inside another one leaves
    // the outer load's library in place.
    MtlBaseLib* previous = GetLoadingMtlBaseLib();
    SetLoadingMtlBaseLib(target);
    ReferenceTarget* root = nullptr;
    const bool loaded = LoadStreamFromFile(path, kMatLibStream, kMatLibChunk, kMaterialLibraryKind, &root);
    SetLoadingMtlBaseLib(previous);
    // Runs before the result is checked, so an object left by a failed read is disposed of as
    // well.
    TakeLoadedEntries(root, target);
    if (!loaded) {
        BroadcastNotification(kNotifyLibraryLoaded, nullptr);
        return 0;
    }
    if (remember)
        RememberLibraryFile(path);
    BroadcastNotification(kNotifyLibraryLoaded, target);
    return 1;
}

int SaveMatLibFile(const char* path, MtlBaseLib* library)
{
    BroadcastNotification(kNotifyLibrarySaving);
    const IOResult written =
        SaveStreamToFile(LibraryOrCurrent(library), path, kMatLibStream, kMatLibChunk, kMaterialLibraryKind);
    // Sent before the result is looked at, so it marks the end of the attempt, not its success.
    BroadcastNotification(kNotifyLibrarySaved);
    return written == IO_OK ? 1 : 0;
}

const std::string& GetMatLibDirectory()
{
    // The program's library folder is looked up on the first call only, and no lookup happens once
    // a load, a save or SetMatLibPaths has set a folder.
    if (!s_matLibDirectorySet) {
        const char* folder = GetAppShellServices().GetAppDir(kLibraryDirectoryId);
        s_matLibDirectory = folder ? folder : "";
        s_matLibDirectorySet = true;
    }
    return s_matLibDirectory;
}

const std::string& GetMatLibPath()
{
    return s_matLibPath;
}

// The pointer belongs to s_matLibPath and lasts only until that string is next changed.
const char* GetMatLibNameBuffer()
{
    return s_matLibPath.c_str();
}

// Both values are stored as given; the folder is not derived from the path.
void SetMatLibPaths(const std::string& path, const std::string& directory)
{
    s_matLibPath = path;
    s_matLibDirectory = directory;
    s_matLibDirectorySet = true;
}

void ResetMatLibPaths()
{
    s_matLibPath.clear();
    s_matLibDirectory.clear();
    // Makes the next GetMatLibDirectory look the folder up again.
    s_matLibDirectorySet = false;
}

void LoadDefaultMatLibFile()
{
    const std::string path = GetMatLibDirectory() + "\\" + kDefaultLibraryFile;
    // A missing default file is passed over without a notification. A loaded one is remembered, so
    // SaveMatLibCommand then writes to it without asking.
    if (DoesFileExist(path.c_str()))
        LoadMatLibFile(path.c_str(), nullptr, 1);
}

int SaveMatLibCommand(HWND owner)
{
    if (!s_matLibPath.empty())
        return SaveMatLibFile(s_matLibPath.c_str(), nullptr);
    return SaveMatLibAsDialog(owner);
}

int SaveMatLibAsDialog(HWND owner)
{
    // The dialog wants label and pattern pairs, each ended by a null, with one more null after the
    // last; c_str() supplies that final one. The nulls are added as characters because a "\0"
    // literal would append nothing.
    const std::string filter = std::string(FileString(IDS_LIBRARY_FILTER)) + '\0' + kLibraryPattern + '\0';
    char name[kLibraryNameLimit] = {};
    lstrcpynA(name, FileNamePart(s_matLibPath.c_str()), kLibraryNameLimit);
    // A copy, so the text ofn points to stays put while the dialog is open.
    const std::string directory = GetMatLibDirectory();
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = name;
    ofn.nMaxFile = kLibraryNameLimit;
    ofn.lpstrInitialDir = directory.c_str();
    ofn.lpstrTitle = FileString(IDS_SAVE_LIBRARY_TITLE);
    ofn.lpstrDefExt = kLibraryExtension;
    // OFN_OVERWRITEPROMPT is left out because the replace question is asked below with the
    // program's own text.
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    if (!ModalGetSaveFileNameA(&ofn) || !name[0])
        return 0;
    if (DoesFileExist(name) &&
        ModalMessageBoxA(owner, FileString(IDS_REPLACE_LIBRARY), FileString(IDS_SAVE_LIBRARY_TITLE), MB_YESNO) != IDYES)
        return 0;
    if (!SaveMatLibFile(name, nullptr))
        return 0;
    // Reached only after a successful write, so a cancel or a failed save keeps the earlier path
    // and folder.
    RememberLibraryFile(name);
    return 1;
}

} // namespace SceneFiles
