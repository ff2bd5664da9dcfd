/*
 * Packs the scene and the files it uses into one archive with an external archiver program.
 * ArchiveScene asks for the target and hands it to ArchiveToFile, which makes one ArchiveRun. The
 * run collects the file names, saves a copy of the scene into a temporary folder beside the
 * target, writes a list file, lets the archiver work from that list and moves the result over the
 * target. A target ending in .txt stops after the list and needs neither folder nor archiver. The
 * destructor of ArchiveRun removes the temporary files on every way out.
 */
#include <files/ArchiveScene.h>

#include <files/FileFormats.h>
#include <files/FileOptions.h>
#include <files/OpenCommands.h>
#include <files/SaveCommands.h>
#include <files/intern/FileStrings.h>

#include <services/AppShellServices.h>
#include <services/FileServices.h>

#include <baskel/CStr.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/Log.h>
#include <orvane/controls/UIServices.h>
#include <pixmor/BitmapInfo.h>
#include <pixmor/BitmapManager.h>

#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace SceneFiles {
namespace {

constexpr int IDS_ARCHIVE_TITLE = 10180;
constexpr int IDS_ARCHIVE_FILTER = 10519;
constexpr int IDS_LIST_FILTER = 10218;
constexpr int IDS_ARCHIVE_EXISTS = 10151;
constexpr int IDS_ARCHIVE_ERROR = 10204;
constexpr int IDS_ARCHIVE_ERROR_CAPTION = 10150;
constexpr int kArchiveDialogsModule = 1;
constexpr int kArchiveMissingDialog = 195;
constexpr int kArchiveMissingList = 1179;
constexpr int kArchiveProgramDirectory = 18;
constexpr int kArchiveStartDirectory = 1;
constexpr DWORD kArchiveNameBuffer = 512;
constexpr const char kTempFolderName[] = "t$m$p$$$";
// A folder of that name the run did not make belongs to someone else (an
// earlier run's kept archive, say): the run numbers its own instead.
constexpr int kTempFolderTries = 100;
constexpr const char kListFileName[] = "KIVFILES.TXT";
constexpr const char kListOnlyExtension[] = ".txt";
// The archiver's working folder may stay busy for a moment after it ended.
constexpr int kRemoveFolderTries = 40;
// Together with the number of tries this bounds the wait at 40 * 50 ms = 2 s.
constexpr DWORD kRemoveFolderPauseMs = 50;

// Collects names in the order they are reported. A name differing only in case is the same file,
// so "C:\a.bmp" followed by "c:\A.BMP" keeps the first spelling alone; null and empty names are
// skipped.
class ArchiveNames : public NameEnumCallback {
  public:
    void RecordName(const char* name) override
    {
        if (!name || !*name)
            return;
        for (const std::string& known : names)
            if (_stricmp(known.c_str(), name) == 0)
                return;
        names.push_back(name);
    }
    std::vector<std::string> names;
};

// False for a folder and also when the attributes cannot be read.
bool ArchiveFileExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// lParam of WM_INITDIALOG points to the caller's vector of missing names, which lives as long as
// the modal dialog does. The value given to EndDialog decides how the run goes on: only IDCANCEL
// ends it.
INT_PTR CALLBACK ArchiveMissingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        CenterWindow(dialog, GetParent(dialog));
        HWND list = GetDlgItem(dialog, kArchiveMissingList);
        for (const std::string& name : *reinterpret_cast<const std::vector<std::string>*>(lParam))
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        // Closing the window counts as OK, so the archive is made without the missing files.
        EndDialog(dialog, IDOK);
        return TRUE;
    default:
        return FALSE;
    }
}

// The folder of the running program, with a trailing backslash.
std::string ProgramFolderOfProcess()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    // Keeps the separator. If there is none, npos + 1 wraps to 0 and the result is empty.
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

// The archiver's full path: as the preferences name it, a relative name
// taken from the program folder; empty when it cannot be resolved.
std::string ArchiverPath()
{
    const char* program = GetAppShellServices().GetArchiveProgram();
    if (!program || !*program)
        return std::string();
    std::string name = program;
    // A drive letter or a leading double backslash counts as absolute. "\tools\a.exe" with its
    // single backslash does not and is taken from the program folder.
    const bool absolute = name.size() > 1 && (name[1] == ':' || (name[0] == '\\' && name[1] == '\\'));
    if (!absolute) {
        const char* dir = GetAppShellServices().GetAppDir(kArchiveProgramDirectory);
        std::string folder = dir && *dir ? dir : ProgramFolderOfProcess();
        if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
            folder += '\\';
        name = folder + name;
    }
    char full[MAX_PATH + 1] = {};
    const DWORD length = GetFullPathNameA(name.c_str(), sizeof full, full, nullptr);
    // GetFullPathNameA answers 0 on failure and the needed size when the buffer is too small, so
    // the length has to be checked at both ends before `full` is used.
    return length >= 1 && length <= MAX_PATH - 1 ? std::string(full) : std::string();
}

// Starts the archiver in `folder` and waits for it; its exit code, or -3
// when it could not be started.
int RunArchiver(const std::string& archiver, const std::string& archive, const std::string& list,
                const std::string& folder)
{
    // Gives "archiver" "archive" @"list". The quotes keep paths with spaces in one piece, and the
    // list goes in as a file, so the command line does not grow with the number of files.
    std::string command = "\"" + archiver + "\" \"" + archive + "\" @\"" + list + "\"";
    // CreateProcess takes the command line as a writable, null-terminated buffer, which c_str() is
    // not.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(archiver.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        folder.c_str(), &startup, &process))
        return kArchiverNotFound;
    // Blocks the calling thread until the archiver has ended, so its files can be checked and
    // moved right after the return.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

// One run of ArchiveToFile; the destructor is the clean-up.
class ArchiveRun {
  public:
    explicit ArchiveRun(const std::string& path);
    ~ArchiveRun();
    // Not copyable, because the destructor deletes files: a copy would remove them while the other
    // object still works with them.
    ArchiveRun(const ArchiveRun&) = delete;
    ArchiveRun& operator=(const ArchiveRun&) = delete;

    int Run(DWORD fileTypes);

  private:
    bool WriteList(const std::vector<std::string>& names, std::vector<std::string>& missing);
    bool MakeTempFolder();
    void SetTempFolder(const std::string& folder);
    int Pack();

    std::string m_path;
    std::string m_folder;
    std::string m_name;
    std::string m_extension;
    bool m_listOnly = false;
    // Set only by MakeTempFolder. While it is false the destructor touches nothing, which matters
    // for list-only runs, where m_list is the user's own file.
    bool m_madeFolder = false;
    // Set when the finished archive could not be moved; the destructor then leaves it and its
    // folder in place.
    bool m_keepArchive = false;
    std::string m_tempFolder;
    std::string m_copy;
    std::string m_list;
    std::string m_tempArchive;
};

// Splits the target into folder, name and extension: "C:\w\a.v2.zip" gives "C:\w", "a.v2" and
// ".zip". Without a dot the extension stays empty.
ArchiveRun::ArchiveRun(const std::string& path) : m_path(path)
{
    const char* file = FileNamePart(path.c_str());
    m_folder = path.substr(0, file - path.c_str());
    // The separator goes because every use of m_folder adds its own; "C:\a.zip" leaves "C:", which
    // becomes a path from the root of the drive again.
    if (!m_folder.empty() && (m_folder.back() == '\\' || m_folder.back() == '/'))
        m_folder.pop_back();
    m_name = file;
    const size_t dot = m_name.find_last_of('.');
    if (dot != std::string::npos) {
        m_extension = m_name.substr(dot);
        m_name.erase(dot);
    }
    // Ignores case, so ".TXT" asks for a list as well.
    m_listOnly = _stricmp(m_extension.c_str(), kListOnlyExtension) == 0;
    SetTempFolder(m_folder + "\\" + kTempFolderName);
}

// Derives all paths that depend on the folder, so they must be set again together whenever
// MakeTempFolder settles on another name.
void ArchiveRun::SetTempFolder(const std::string& folder)
{
    m_tempFolder = folder;
    m_copy = m_tempFolder + "\\" + m_name + GetFileFormatTable().DefaultSceneExtension().data();
    m_list = m_listOnly ? m_path : m_tempFolder + "\\" + kListFileName;
    m_tempArchive = m_tempFolder + "\\" + m_name + m_extension;
}

// The clean-up empties the folder by the run's file names, so the run
// only ever works in a folder it made itself.
bool ArchiveRun::MakeTempFolder()
{
    const std::string base = m_folder + "\\" + kTempFolderName;
    for (int i = 0; i < kTempFolderTries; ++i) {
        const std::string folder = i == 0 ? base : base + std::to_string(i);
        // Creating the folder is itself the test: success proves that this run made it, with no
        // gap between a check and the creation.
        if (CreateDirectoryA(folder.c_str(), nullptr)) {
            SetTempFolder(folder);
            m_madeFolder = true;
            return true;
        }
        // With any other error, such as a missing parent or a denied write, another number would
        // not help.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

ArchiveRun::~ArchiveRun()
{
    if (!m_madeFolder)
        return;
    // The list and the scene copy go in every case, even when the archive is kept.
    for (const std::string& file : {m_list, m_copy})
        DeleteFileA(file.c_str());
    if (m_keepArchive)
        return;
    DeleteFileA(m_tempArchive.c_str());
    // RemoveDirectoryA fails while the folder is in use or not empty. After the last try the
    // folder is simply left behind.
    for (int i = 0; i < kRemoveFolderTries && !RemoveDirectoryA(m_tempFolder.c_str()); ++i) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND)
            break;
        Sleep(kRemoveFolderPauseMs);
    }
}

// Answers 0 on success and also when the user cancels at the list of missing files, so a cancel
// brings up no error message. The scene copy has to be saved before the list is written, because
// the list names it and the archiver reads it.
int ArchiveRun::Run(DWORD fileTypes)
{
    ArchiveNames names;
    if (Interface* core = GetCOREInterface())
        core->EnumSceneAuxFiles(names, fileTypes);
    if (!m_listOnly) {
        if (!MakeTempFolder())
            return kArchiveNoTempFolder;
        if (!::SaveSceneThroughSaver(m_copy.c_str(), 0, 0, 0))
            return kArchiveSaveFailed;
    }
    std::vector<std::string> missing;
    if (!WriteList(names.names, missing))
        return kArchiveListFailed;
    if (!missing.empty() &&
        ModalDialogBox(getResMgr()->getHInst(kArchiveDialogsModule), MAKEINTRESOURCEW(kArchiveMissingDialog),
                       FilesMainWindow(), ArchiveMissingDlgProc, reinterpret_cast<LPARAM>(&missing)) == IDCANCEL)
        return 0;
    return m_listOnly ? 0 : Pack();
}

// A list only goes through a temporary file that then replaces the
// chosen one.
bool ArchiveRun::WriteList(const std::vector<std::string>& names, std::vector<std::string>& missing)
{
    // In list-only mode the chosen file keeps its old contents until the new list is complete;
    // otherwise the list goes straight into the run's own folder.
    const std::string target = m_listOnly ? m_path + ".tmp" : m_list;
    FILE* file = fopen(target.c_str(), "w");
    if (!file)
        return false;
    bool written = true;
    // The scene copy and the list itself come first, so both end up in the archive along with the
    // files.
    if (!m_listOnly)
        written = fprintf(file, "%s\n%s\n", m_copy.c_str(), m_list.c_str()) > 0;
    for (const std::string& name : names) {
        if (BMMIsFile(name.c_str()))
            written = fprintf(file, "%s\n", name.c_str()) > 0 && written;
        else
            missing.push_back(name);
    }
    // Buffered text may reach the disk only here, so a full disk can first show at fclose. Calling
    // it first closes the file whatever happened before.
    written = fclose(file) == 0 && written;
    if (!m_listOnly)
        return written;
    if (!written || !MoveFileExA(target.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(target.c_str());
        return false;
    }
    return true;
}

int ArchiveRun::Pack()
{
    const std::string archiver = ArchiverPath();
    if (archiver.empty())
        return kArchiverNotFound;
    DeleteFileA(m_tempArchive.c_str());
    const int result = RunArchiver(archiver, m_tempArchive, m_list, m_tempFolder);
    // The exit code does not decide about the move: an archive that exists is moved even after a
    // non-zero code, and that code is still returned.
    if (!ArchiveFileExists(m_tempArchive) ||
        MoveFileExA(m_tempArchive.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
        return result;
    // A locked or read-only target: the finished archive is the user's
    // work, so it stays where the archiver wrote it.
    const DWORD error = GetLastError();
    m_keepArchive = true;
    CStr text;
    text.printf("The archive could not replace %s (error %lu); it was kept as %s.", m_path.c_str(), error,
                m_tempArchive.c_str());
    CoreLogEntry(SYSLOG_ERROR, GetAppTitleText(), text);
    // The archiver's own code wins; the move failure is reported only when the archiver answered
    // 0.
    return result != 0 ? result : kArchiveMoveFailed;
}

// Builds pairs of label and pattern, each part ended by a null. The nulls are added as single
// characters, since a literal would end at them. The list needs one more null at its end, and
// c_str() supplies it.
std::string ArchiveFilter()
{
    std::string filter = FileString(IDS_ARCHIVE_FILTER);
    filter += '\0';
    filter += "*.zip";
    filter += '\0';
    filter += FileString(IDS_LIST_FILTER);
    filter += '\0';
    filter += "*.txt";
    filter += '\0';
    return filter;
}

// The last scene folder comes first, then the program's own one. An empty answer makes
// ArchiveScene pass null, which leaves the choice to the dialog.
std::string StartFolder()
{
    const char* last = GetLastSceneDirectory();
    if (last && *last)
        return last;
    Interface* core = GetCOREInterface();
    const char* dir = core ? core->GetDir(kArchiveStartDirectory) : nullptr;
    return dir ? dir : "";
}

bool ConfirmReplaceArchive(const char* path)
{
    CStr text;
    text.printf(FileString(IDS_ARCHIVE_EXISTS), path);
    return ModalMessageBoxA(FilesMainWindow(), text, FileString(IDS_ARCHIVE_TITLE), MB_YESNO | MB_ICONWARNING) == IDYES;
}

} // namespace

// An empty or null path answers 0, like a run without errors. Otherwise `run` cleans up as it goes
// out of scope, after the result is known.
int ArchiveToFile(const char* path, DWORD fileTypes)
{
    if (!path || !*path)
        return 0;
    ArchiveRun run(path);
    return run.Run(fileTypes);
}

// Returns true once a run was made, even if it failed and the user saw its error; false means the
// dialog ended without a choice.
bool ArchiveScene()
{
    const std::string filter = ArchiveFilter();
    const std::string folder = StartFolder();
    // Copied now, because the loop changes the last folder even for a name whose replacement the
    // user then refuses; a later cancel puts this one back.
    const std::string previousFolder = GetLastSceneDirectory() ? GetLastSceneDirectory() : "";
    std::vector<char> buffer(kArchiveNameBuffer, '\0');
    CStr proposed(GetSceneFileName() ? GetSceneFileName() : "");
    StripExtension(proposed);
    // Cuts a long name to 511 characters and always adds the null.
    lstrcpynA(buffer.data(), proposed.data(), static_cast<int>(buffer.size()));
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetActiveWindow();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = kArchiveNameBuffer;
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = FileString(IDS_ARCHIVE_TITLE);
    // The dialog is not asked for an overwrite prompt: the extension is added after it closes, so
    // the question is put below for the final name.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
    while (ModalGetSaveFileNameA(&dialog)) {
        AddDefaultExtension(dialog);
        const std::string path = buffer.data();
        SetLastSceneDirectory(path.substr(0, FileNamePart(path.c_str()) - path.c_str()).c_str());
        if (ArchiveFileExists(path) && !ConfirmReplaceArchive(path.c_str()))
            continue;
        const int result = ArchiveToFile(path.c_str(), kArchiveFileTypes);
        if (result != 0) {
            CStr text;
            text.printf(FileString(IDS_ARCHIVE_ERROR), result);
            ModalMessageBoxA(FilesMainWindow(), text, FileString(IDS_ARCHIVE_ERROR_CAPTION),
                             MB_OK | MB_ICONEXCLAMATION);
        }
        return true;
    }
    SetLastSceneDirectory(previousFolder.c_str());
    return false;
}

} // namespace SceneFiles
