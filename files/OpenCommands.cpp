/*
 * Lets the user choose a scene file, and keeps the folder and the units answer that later opens
 * reuse. Each function that asks for a file fills a DialogRequest with its own owner, folder and
 * name; RunOpenDialog then loops over the common dialog until an existing file is named or the
 * dialog is left, and writes the path only in the first case. The units question leaves its answer
 * in a static, which the open reads after the box has closed. The other functions serve the same
 * open path: they expand file names, report errors and read a file's directories without loading
 * its scene.
 */
#include <files/OpenCommands.h>
#include <files/intern/FileStrings.h>
#include <files/intern/SceneFileDialog.h>

#include <files/FileFormats.h>
#include <files/FileOptions.h>
#include <files/OpenScene.h>
#include <files/SaveCommands.h>
#include <files/SceneLoader.h>
#include <files/properties/CompoundFileCheck.h>

#include <scene/Scene.h>
#include <services/AppShellServices.h>

#include <baskel/WStr.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/Log.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/UIServices.h>
#include <orvane/services/UnitChoices.h>
#include <pixmor/BitmapInfo.h>
#include <pixmor/BitmapManager.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace SceneFiles {

namespace {

constexpr int kOpenDialogTitle = 10147;
constexpr int kFileErrorText = 10157;
constexpr int kAllFilesDescription = 10199;
constexpr int kFileNotFoundText = 10517;
constexpr const char* kAllFilesPattern = "*.*";
// The longest load-error text the log is given.
constexpr size_t kMaxErrorText = 255;

// The units question's controls.
constexpr int kRescaleChoice = 1416;
constexpr int kAdoptChoice = 1417;
constexpr int kFileUnitText = 1418;
constexpr int kSystemUnitText = 1419;

OpenDialogReplacement* s_openCommandsReplacement = nullptr;
std::string s_lastSceneDirectory;
// The initial folder of the last dialog shown.
std::string s_initialDirectory;
int s_unitChoice = 0;

// Keeps everything before the file name, so a separator in front of the name stays in the result.
// If FileNamePart points at index 10 of the path, the first 10 characters are returned; a bare
// file name gives an empty string. The subtraction needs FileNamePart to answer a pointer into the
// string it was given.
std::string DirectoryPart(const std::string& path)
{
    return path.substr(0, FileNamePart(path.c_str()) - path.c_str());
}

std::string AppDirectory()
{
    Interface* ip = GetCOREInterface();
    const char* dir = ip ? ip->GetDir(kAppDirectory) : nullptr;
    return dir ? dir : "";
}

// The loadable formats with the all-formats entry, then all files, as the
// common dialog wants them: NUL-ended texts and one more NUL.
std::string OpenFilterList()
{
    std::vector<CStr> filters;
    GetFileFormatTable().AppendProfileFilters(false, &filters, true);
    std::string list;
    for (const CStr& text : filters) {
        // The text and its NUL are added separately, because appending a C string stops at the
        // terminator and does not store it.
        list += text.data();
        list += '\0';
    }
    list += FileString(kAllFilesDescription);
    list += '\0';
    list += kAllFilesPattern;
    list += '\0';
    // The second NUL in a row ends the whole list. Without it the dialog would read on past the
    // last pattern.
    list += '\0';
    return list;
}

// The old-style dialog only remembers the folder it showed when cancelled.
UINT_PTR CALLBACK OpenDialogHookOld(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // Only Cancel is handled here. An empty folder text or a failed read gives a length of 0 and
    // leaves the remembered folder as it was. Returning 0 lets the dialog handle the message
    // itself.
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        char folder[MAX_PATH] = {};
        if (GetDlgItemTextA(dialog, kOldStyleFolderText, folder, MAX_PATH) > 0)
            s_lastSceneDirectory = folder;
    }
    return 0;
}

struct DialogRequest {
    HWND owner;
    std::string initialName;
    std::string initialDirectory;
    int title = kOpenDialogTitle;
    // Kept between runs when given.
    DWORD* filterIndex = nullptr;
};

// Shows the dialog until a file that exists is chosen; 1 with its path.
int RunOpenDialog(const DialogRequest& request, std::string* chosen)
{
    const std::string filters = OpenFilterList();
    const std::string title = FileString(request.title);
    // Kept in a static because the setup below holds a pointer to it. It is read again for each
    // showing, so a retry starts in the folder recorded by then.
    s_initialDirectory = request.initialDirectory;
    bmmHistoryList.Init();
    bmmHistoryList.LoadDefaults();
    SceneDialogSetup setup;
    setup.kind = SceneDialogKind::Open;
    setup.extensionText = FileString(kDialogExtensionText);
    // The remembered scene folder changes only when a file is chosen; the
    // hook follows the folder shown in the dialog's own record.
    setup.lastFolder = &s_initialDirectory;
    std::string proposed = request.initialName;
    for (;;) {
        std::vector<char> buffer(kNameBufferSize, '\0');
        // Copies at most kNameBufferSize - 1 characters and always ends the text, so a longer
        // proposal is cut to fit the buffer.
        lstrcpynA(buffer.data(), proposed.c_str(), kNameBufferSize);
        OPENFILENAMEA dialog = {};
        dialog.lStructSize = sizeof(dialog);
        dialog.hwndOwner = request.owner;
        dialog.lpstrFilter = filters.c_str();
        // Filter indices count from 1. A missing index, or a stored 0, therefore selects the first
        // filter.
        dialog.nFilterIndex = request.filterIndex && *request.filterIndex ? *request.filterIndex : 1;
        dialog.lpstrFile = buffer.data();
        dialog.nMaxFile = kNameBufferSize;
        dialog.lpstrInitialDir = s_initialDirectory.empty() ? nullptr : s_initialDirectory.c_str();
        dialog.lpstrTitle = title.c_str();
        dialog.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
        if (IsSupportedWindowsVersion()) {
            UseSceneExplorerDialog(dialog, &setup);
        } else {
            // The template and the hook take effect only with these flags, and the template is
            // looked up in the module given as hInstance. Both belong to the old-style dialog
            // alone.
            dialog.Flags |= OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
            dialog.hInstance = getResMgr()->getHInst();
            dialog.lpTemplateName = MAKEINTRESOURCEA(kOldStyleTemplate);
            dialog.lpfnHook = OpenDialogHookOld;
        }
        // Zero means a cancel or a dialog error; both end the loop with `chosen` untouched.
        if (!ModalGetOpenFileNameA(&dialog))
            return 0;
        // Stored before the file is checked, so a retry after a missing file opens on the filter
        // the user last picked.
        if (request.filterIndex)
            *request.filterIndex = dialog.nFilterIndex;
        AddDefaultExtension(dialog);
        // Copied only after the extension step, which works on the structure that points at this
        // buffer.
        const std::string path = buffer.data();
        if (DoesFileExist(path.c_str())) {
            *chosen = path;
            return 1;
        }
        CStr text;
        text.printf(FileString(kFileNotFoundText), path.c_str());
        ModalMessageBoxA(request.owner, text, title.c_str(), MB_OK | MB_ICONWARNING);
        // The rejected path becomes the next proposal, so the user can correct it instead of
        // typing it again.
        proposed = path;
    }
}

// Collects the names a bitmap name stands for.
class NameCollector : public NameEnumCallback {
  public:
    // Holds only a reference, so the table must outlive the collector.
    explicit NameCollector(NameTab& names) : m_names(names) {}
    void RecordName(const char* name) override { m_names.AddName(name); }

  private:
    NameTab& m_names;
};

class AuxNameExpander : public AuxFileExpander {
  public:
    // The qualified name is needed: unqualified, the call would find this member first and
    // recurse.
    void ExpandAuxFileNames(NameTab& names) override { SceneFiles::ExpandAuxFileNames(names); }
};

void SetUnitText(HWND dialog, int control, float scale, int type)
{
    char text[128] = {};
    // Four decimals, then the unit's name: a scale of 2.54 shows as "2.5400" and the name. Text
    // beyond 127 characters is cut.
    snprintf(text, sizeof text, "%.4f %s", scale, UnitNameByIndex(type).data());
    SetDlgItemTextA(dialog, control, text);
}

} // namespace

void SetOpenDialogReplacement(OpenDialogReplacement* replacement)
{
    s_openCommandsReplacement = replacement;
}

OpenDialogReplacement* GetOpenDialogReplacement()
{
    return s_openCommandsReplacement;
}

const char* GetLastSceneDirectory()
{
    // The pointer is good only until the remembered folder next changes; a caller that keeps the
    // text must copy it.
    return s_lastSceneDirectory.c_str();
}

void SetLastSceneDirectory(const char* directory)
{
    s_lastSceneDirectory = directory ? directory : "";
}

void OpenSceneCommand()
{
    CStr path;
    if (DoOpenFileDialog(path, nullptr, nullptr))
        SceneFiles::SceneIOLoadFromFile(path, 1, 1, 0);
}

int DoOpenFileDialog(CStr& path, CStr* directory, CStr* name)
{
    // A replacement takes over the whole operation: no default names or folders are filled in, and
    // the remembered folder is not updated here.
    if (s_openCommandsReplacement)
        return s_openCommandsReplacement->ChooseOpenFile(path, directory, name);
    DialogRequest request;
    request.owner = FilesMainWindow();
    request.initialName = name && *name->data() ? name->data() : GetSceneFileName();
    if (directory && *directory->data())
        request.initialDirectory = directory->data();
    else if (!s_lastSceneDirectory.empty())
        request.initialDirectory = s_lastSceneDirectory;
    else
        request.initialDirectory = AppDirectory();
    // The main window refuses dropped files while the dialog is up. A choice and a cancel both run
    // on to the second call, which accepts them again; an early return between the two would leave
    // dropping switched off.
    HWND main = FilesMainWindow();
    if (main)
        DragAcceptFiles(main, FALSE);
    std::string chosen;
    const int answer = RunOpenDialog(request, &chosen);
    if (answer) {
        // A caller that passes a directory keeps its own folder history: the chosen folder goes
        // there and the shared one stays as it was. On a cancel none of the outputs is written.
        const std::string folder = DirectoryPart(chosen);
        if (directory)
            *directory = folder.c_str();
        else
            s_lastSceneDirectory = folder;
        path = chosen.c_str();
        if (name)
            *name = FileNamePart(chosen.c_str());
    }
    if (main)
        DragAcceptFiles(main, TRUE);
    return answer;
}

int DoMergeFileDialog(CStr& path, CStr& directory)
{
    // The shared folder is only a fallback starting point here; the chosen folder goes to
    // `directory` alone. The owner is the active window, so the dialog belongs to the window that
    // asked.
    DialogRequest request;
    request.owner = GetActiveWindow();
    request.initialName = FileNamePart(path.data());
    if (*directory.data())
        request.initialDirectory = directory.data();
    else if (!s_lastSceneDirectory.empty())
        request.initialDirectory = s_lastSceneDirectory;
    else
        request.initialDirectory = AppDirectory();
    std::string chosen;
    if (!RunOpenDialog(request, &chosen))
        return 0;
    directory = DirectoryPart(chosen).c_str();
    path = chosen.c_str();
    return 1;
}

int ChooseSceneFileToRead(int title, const char* initialDirectory, const char* initialName, DWORD* filterIndex,
                          std::string& path)
{
    // Unlike the other two dialogs, this one does not fall back on the last scene folder. The
    // caller's path goes straight to RunOpenDialog, so it is unchanged when no file is chosen.
    DialogRequest request;
    request.owner = FilesMainWindow();
    request.initialName = initialName ? initialName : "";
    request.initialDirectory = initialDirectory && *initialDirectory ? initialDirectory : AppDirectory();
    request.title = title;
    request.filterIndex = filterIndex;
    return RunOpenDialog(request, &path);
}

INT_PTR CALLBACK UnitMismatchDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        CenterWindow(dialog, GetParent(dialog));
        CheckRadioButton(dialog, kRescaleChoice, kAdoptChoice, s_unitChoice ? kAdoptChoice : kRescaleChoice);
        if (const Scene* scene = reinterpret_cast<const Scene*>(lParam))
            SetUnitText(dialog, kFileUnitText, scene->fileUnitScale, scene->fileUnitType);
        int type = 0;
        float scale = 1.0f;
        GetMasterUnitInfo(&type, &scale);
        SetUnitText(dialog, kSystemUnitText, scale, type);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kRescaleChoice:
            // The choice is stored at the click, not at OK, so there is nothing left to collect
            // when the box closes and nothing to undo on a cancel.
            s_unitChoice = 0;
            return TRUE;
        case kAdoptChoice:
            s_unitChoice = 1;
            return TRUE;
        case IDOK:
        // Closing the window ends it as OK does: the choice stands.
        case IDCANCEL:
            // The result is 1 for both buttons, so callers must ask GetUnitMismatchChoice for the
            // answer.
            EndDialog(dialog, 1);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

int GetUnitMismatchChoice()
{
    return s_unitChoice;
}

void SetUnitMismatchChoice(int choice)
{
    s_unitChoice = choice ? 1 : 0;
}

CStr UnitNameByIndex(int index)
{
    // The core hands out its unit names one after the other, so each lookup starts again from the
    // first. Index 2 takes the first name and two more steps; a null name ends the walk early and
    // gives "".
    const char* name = GetFirstUnitName();
    for (int i = 0; i < index && name; ++i)
        name = GetNextUnitName();
    return CStr(name ? name : "");
}

void ReportFileOpenError(const char* text)
{
    std::string message = FileString(kFileErrorText);
    message += ": ";
    message += text ? text : "";
    message += "\n";
    // The cut comes after the newline was added, so a message that is too long loses its end,
    // newline included.
    if (message.size() > kMaxErrorText)
        message.resize(kMaxErrorText);
    if (LogSys* log = GetCoreLog())
        log->LogEntry(SYSLOG_ERROR, TRUE, GetAppTitleText(), "%s", message.c_str());
}

void ExpandAuxFileNames(NameTab& names)
{
    // Results go into a second table, because `names` is still being read by index. Only names the
    // enumeration reports reach the result; the old entries are then replaced as a whole.
    NameTab collected;
    NameCollector collector(collected);
    for (int i = 0; i < names.Count(); ++i) {
        BitmapInfo info;
        info.SetName(names[i]);
        info.EnumAuxFiles(collector, kFileEnumAll);
    }
    names = collected;
}

AuxFileExpander* GetAuxFileNameExpander()
{
    // One object serves every caller and lives until the program ends; callers must not delete it.
    static AuxNameExpander s_expander;
    return &s_expander;
}

BOOL IsKnownSceneExtension(const char* path)
{
    return path && GetFileFormatTable().IsSceneFileName(false, path) ? TRUE : FALSE;
}

bool ReadSceneFileDirectories(const char* path)
{
    if (!path)
        return false;
    IStorage* storage = nullptr;
    const WStr widePath(path);
    if (FAILED(compoundfile::OpenCheckedStorage(widePath.data(), STGM_READ | STGM_SHARE_DENY_WRITE, &storage)))
        return false;
    bool read = false;
    {
        // The inner block destroys the loader before the storage it was given is released. Any
        // result but 0 counts as not read, which includes a user who declines missing plug-ins.
        SceneLoader loader(storage, 0, nullptr);
        read = loader.ReadDirectories() == 0;
    }
    storage->Release();
    return read;
}

} // namespace SceneFiles
