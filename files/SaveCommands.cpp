/*
 * Decides where a scene is saved and under which name, and leaves the writing to
 * SaveSceneThroughSaver. Save writes to the current file, or turns to Save As when there is no
 * usable name or the next numbered name is taken. Save As gets its name from ChooseSaveFile, which
 * makes the chosen path current before anything is written, so a failed write has to put the old
 * one back. Save Selected runs the same path with the marked-only switch on, and that switch keeps
 * the current file out of it. The dialog replacement, the obsolete mark and the last folder are
 * shared by these functions as file statics.
 */
#include <files/SaveCommands.h>
#include <files/intern/FileStrings.h>
#include <files/intern/SceneFileDialog.h>

#include <files/FileFormats.h>
#include <files/FileOptions.h>
#include <files/SaveMarks.h>
#include <files/SaveScene.h>

#include <services/AppShellServices.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/UIServices.h>
#include <orvane/services/SceneState.h>
#include <pixmor/BitmapManager.h>

#include <string>
#include <vector>

namespace SceneFiles {

namespace {

constexpr int kOtherSceneExtension = 8520;
constexpr int kReplaceQuestionText = 10151;
constexpr int kReplaceQuestionCaption = 10152;
constexpr int kSaveDialogTitle = 10160;
constexpr size_t kMaxExtensionLength = 255;
// The old-style dialog's "+" button cuts a typed extension of this length
// off before numbering.
constexpr size_t kOldStyleExtensionLength = 4;

constexpr const char* kObsoleteText = "You are about to overwrite a file that may have been created using a previous "
                                      "version of the program or one of its components.\n\nAre you sure?";
constexpr const char* kObsoleteCaption = "Warning - Obsolete file.";
constexpr const char* kUntitledName = "Untitled";

// Not owned: the interface's destructor is protected, so it cannot be deleted through this
// pointer. Whoever sets it must set null again before the object goes away.
SaveDialogReplacement* s_replacement = nullptr;
bool s_obsoleteFile = false;
// The folder the save dialog showed last.
std::string s_lastFolder;

// An empty ending answers false, so a missing extension text does not count as a match for every
// name.
bool EndsWithNoCase(const std::string& text, const std::string& end)
{
    return !end.empty() && text.size() >= end.size() &&
           _stricmp(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

// The filter list as the common dialog wants it: pairs of texts, each
// ending with a NUL, and one more NUL at the end.
std::string FilterList()
{
    std::vector<CStr> filters;
    GetFileFormatTable().AppendProfileFilters(true, &filters, true);
    std::string list;
    for (const CStr& text : filters) {
        list += text.data();
        list += '\0';
    }
    list += '\0';
    return list;
}

// The scene folder, else the application's folder. When both are missing the empty answer becomes
// a null initial folder, and the system's dialog picks its own.
std::string InitialFolder()
{
    std::string folder = GetSceneDirectory();
    if (folder.empty()) {
        Interface* ip = GetCOREInterface();
        const char* appDir = ip ? ip->GetDir(kAppDirectory) : nullptr;
        folder = appDir ? appDir : "";
    }
    return folder;
}

// Yes when the user lets the chosen file be replaced.
bool ConfirmReplace(const char* path)
{
    CStr text;
    text.printf(getResMgr()->getString(kReplaceQuestionText), path);
    return ModalMessageBoxA(FilesMainWindow(), text, getResMgr()->getString(kReplaceQuestionCaption),
                            MB_YESNO | MB_ICONWARNING | MB_TASKMODAL) == IDYES;
}

// Undoes the switch ChooseSaveFile made when the write then failed. An empty kept path means the
// scene had no file, so the name is cleared instead of set. The last argument keeps the restored
// file from being listed as recent again.
void RestoreCurrentFile(const std::string& path, const std::string& name)
{
    if (path == GetSceneFilePath() && name == GetSceneFileName())
        return;
    if (path.empty())
        ClearCurrentFileName();
    else
        SetCurrentFilePath(path.c_str(), name.c_str(), false);
}

// Declared ahead because the commands call it before its definition in the second unnamed
// namespace below.
int ChooseSaveFile(CStr& name, bool listAsRecent);

// The old-style dialog (template 318, for systems without the explorer
// style): the "+" button and the folder shown when cancelled.
UINT_PTR CALLBACK SaveDialogHookOld(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message != WM_COMMAND)
        return 0;
    // The folder is read while the dialog's controls still exist; returning 0 then lets the dialog
    // handle the cancel itself.
    if (LOWORD(wParam) == IDCANCEL) {
        char folder[MAX_PATH] = {};
        if (GetDlgItemTextA(dialog, kOldStyleFolderText, folder, MAX_PATH) > 0)
            s_lastFolder = folder;
        return 0;
    }
    if (LOWORD(wParam) != kNextNameButton)
        return 0;
    char typed[kNameBufferSize] = {};
    GetDlgItemTextA(dialog, edt1, typed, kNameBufferSize);
    std::string name = typed;
    const std::string extension = getResMgr()->getString(kDialogExtensionText);
    // The number must stand at the end of the text to be advanced, so the extension comes off
    // first: "house07" with the extension becomes "house08" without it. AddDefaultExtension
    // appends one again after the dialog closes.
    if (name.size() > kOldStyleExtensionLength && EndsWithNoCase(name, extension))
        name.resize(name.size() - extension.size());
    SetDlgItemTextA(dialog, edt1, NextTypedName(name.c_str()).data());
    // Posted, not sent: the dialog handles OK after this hook has returned, with the new name
    // already in the edit field.
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    return 1;
}

} // namespace

void SetSaveDialogReplacement(SaveDialogReplacement* replacement)
{
    s_replacement = replacement;
}

SaveDialogReplacement* GetSaveDialogReplacement()
{
    return s_replacement;
}

void SetObsoleteFileMark(bool on)
{
    s_obsoleteFile = on;
}

bool GetObsoleteFileMark()
{
    return s_obsoleteFile;
}

// Goes on without a question when the user switched the message off, and in batch mode, where
// nobody is there to answer.
int ConfirmOverwriteObsolete()
{
    if (!GetDisplayObsoleteMsg() || IsAppBatchMode())
        return 1;
    return KivMsgBox(FilesMainWindow(), kObsoleteText, kObsoleteCaption, MB_ICONWARNING) == IDYES ? 1 : 0;
}

// The saver's result, not 1: a failed save must not count as saved (the
// close and open questions go on only after a real save).
int SaveSceneCommand()
{
    const char* currentPath = GetSceneFilePath();
    if (!*GetSceneFileName() || !GetFileFormatTable().IsSceneFileName(true, GetSceneFileName()))
        return SaveSceneAsCommand();
    if (GetIncrementOnSave()) {
        // The next name is tried on a copy first. If that file exists, the user chooses in Save As
        // and the current name has not moved; the real name is advanced only when the number is
        // free.
        CStr next(currentPath);
        NextNumberedName(next, true);
        if (DoesFileExist(next))
            return SaveSceneAsCommand();
        AdvanceCurrentFileName();
        // Copied before the call, so that SetCurrentFilePath does not read its arguments from
        // strings it may be changing.
        const std::string path = GetSceneFilePath();
        const std::string name = GetSceneFileName();
        SetCurrentFilePath(path.c_str(), name.c_str());
    }
    // Cleared before the obsolete question, so a declined save does not leave the failure of an
    // earlier one standing.
    SetLastSaveFailed(0);
    if (s_obsoleteFile) {
        if (!ConfirmOverwriteObsolete())
            return 0;
        s_obsoleteFile = false;
    }
    const std::string path = GetSceneFilePath();
    return SaveSceneThroughSaver(path.c_str(), kWholeSceneSave, 0, 0) != 0 ? 1 : 0;
}

int SaveSceneAsCommand()
{
    CStr proposed;
    if (IsSaveMarkedOnly()) {
        // The marks must be set before the saver runs, as a marked-only save writes by them. They
        // take in more than the selection: nodes the selected ones depend on, and whole node
        // systems.
        MarkSelectedForSave();
        proposed = kUntitledName;
    } else {
        proposed = GetSceneFileName();
        if (!GetFileFormatTable().IsSceneFileName(true, proposed))
            StripExtension(proposed);
    }
    // Kept as copies because the dialog step replaces the current file before the write. If
    // house07 is open, house08 is chosen and the write fails, house07 is current again.
    const std::string keptPath = GetSceneFilePath();
    const std::string keptName = GetSceneFileName();
    // The chosen name joins the recent files only once the save wrote it.
    if (!ChooseSaveFile(proposed, false))
        return 0;
    if (SaveSceneThroughSaver(proposed, kWholeSceneSave, 0, 0)) {
        s_obsoleteFile = false;
        // Sets the same path a second time, now for the recent list. A marked-only save never made
        // its file current, and a replacement returns before that step, so for these two the
        // current file is left alone.
        if (!IsSaveMarkedOnly() && !s_replacement) {
            const std::string path = GetSceneFilePath();
            const std::string name = GetSceneFileName();
            SetCurrentFilePath(path.c_str(), name.c_str());
        }
        return 1;
    }
    RestoreCurrentFile(keptPath, keptName);
    return 0;
}

// Steers SaveSceneAsCommand through the marked-only switch, which must be off again afterwards or
// the next ordinary save would be taken for a partial one. The modified flag is put back because
// writing some nodes does not save the scene.
int SaveSelectedAsCommand()
{
    const int thumbnails = GetThumbnailsPref();
    SetThumbnailsPrefNoSave(0);
    SetSaveMarkedOnly(1);
    const BOOL modified = IsSaveRequired();
    const int result = SaveSceneAsCommand();
    SetSaveMarkedOnly(0);
    SetSaveRequiredFlag(modified);
    SetThumbnailsPrefNoSave(thumbnails);
    return result;
}

// Lists the file as recent at once: the write is the caller's, so there is no later point here at
// which to do it.
int DoSaveFileDialog(CStr& name)
{
    return ChooseSaveFile(name, true);
}

namespace {

// Answers 1 with a full path in `name`, or 0 with `name` untouched when the built-in dialog is
// cancelled. A replacement takes over completely: the extension, the replace question and the
// current file are then not handled here.
int ChooseSaveFile(CStr& name, bool listAsRecent)
{
    if (s_replacement)
        return s_replacement->ChooseSaveFile(name);
    // The dialog structure holds bare pointers, so the filter list, the title and the setup are
    // kept outside the loop and outlive each showing of the dialog.
    const std::string filters = FilterList();
    const std::string title = getResMgr()->getString(kSaveDialogTitle);
    s_lastFolder = InitialFolder();
    SceneDialogSetup setup;
    setup.kind = SceneDialogKind::Save;
    setup.extensionText = getResMgr()->getString(kDialogExtensionText);
    setup.lastFolder = &s_lastFolder;
    bmmHistoryList.Init();
    bmmHistoryList.LoadDefaults();
    std::string proposed = name.data();
    // Goes round again only when the user declines to replace an existing file; the dialog then
    // opens in the folder just chosen, with that name proposed.
    for (;;) {
        std::vector<char> buffer(kNameBufferSize, '\0');
        lstrcpynA(buffer.data(), proposed.c_str(), kNameBufferSize);
        OPENFILENAMEA dialog = {};
        dialog.lStructSize = sizeof(dialog);
        dialog.hwndOwner = FilesMainWindow();
        dialog.lpstrFilter = filters.c_str();
        dialog.nFilterIndex = 1;
        dialog.lpstrFile = buffer.data();
        dialog.nMaxFile = kNameBufferSize;
        dialog.lpstrInitialDir = s_lastFolder.empty() ? nullptr : s_lastFolder.c_str();
        dialog.lpstrTitle = title.c_str();
        dialog.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLEHOOK;
        if (IsSupportedWindowsVersion()) {
            UseSceneExplorerDialog(dialog, &setup);
        } else {
            dialog.Flags |= OFN_ENABLETEMPLATE;
            dialog.hInstance = getResMgr()->getHInst();
            dialog.lpTemplateName = MAKEINTRESOURCEA(kOldStyleTemplate);
            dialog.lpfnHook = SaveDialogHookOld;
        }
        if (!ModalGetSaveFileNameA(&dialog))
            return 0;
        // An empty answer would otherwise become the bare extension, a
        // file in the current folder that the recent files then list.
        if (!IsSaveableFileName(buffer.data())) {
            ReportNoFileName();
            return 0;
        }
        // The extension is added before the file is looked for, so the replace question is about
        // the name that will really be written.
        AddDefaultExtension(dialog);
        std::string chosen = buffer.data();
        // Catches names whose own dot kept AddDefaultExtension away: if ".old" is not a scene
        // format, "house.old" gets the default scene extension after it.
        if (!GetFileFormatTable().IsSceneFileName(true, chosen.c_str()))
            chosen += GetFileFormatTable().DefaultSceneExtension().data();
        // Points into `chosen`, which must not change from here on. The folder is what comes
        // before it, its closing separator included.
        const char* fileName = FileNamePart(chosen.c_str());
        const std::string folder = chosen.substr(0, fileName - chosen.c_str());
        SetSceneDirectory(folder.c_str());
        s_lastFolder = folder;
        // Saving over the open file needs no question. A marked-only save does ask, even for that
        // file, since it would replace the whole scene with a part of it.
        const bool sameAsCurrent = !IsSaveMarkedOnly() && _stricmp(chosen.c_str(), GetSceneFilePath()) == 0;
        if (sameAsCurrent || !FileAccessible(chosen.c_str()) || ConfirmReplace(chosen.c_str())) {
            if (!IsSaveMarkedOnly())
                SetCurrentFilePath(chosen.c_str(), fileName, listAsRecent);
            name = chosen.c_str();
            return 1;
        }
        proposed = fileName;
    }
}

} // namespace

CStr NextTypedName(const char* typed)
{
    CStr name(typed ? typed : "");
    NextNumberedName(name, false);
    return name;
}

// Looks for the last dot in the whole text, so it is meant for a bare file name: a dot in a folder
// name would cut a path there. "a.b.c" becomes "a.b", and a text without a dot is unchanged.
void StripExtension(CStr& text)
{
    std::string value = text.data();
    const size_t dot = value.find_last_of('.');
    if (dot != std::string::npos)
        text = value.substr(0, dot).c_str();
}

// Steps over one pair for each index below the chosen one, then takes the pattern from its first
// dot to the first semicolon: "*.abc;*.abd" gives ".abc". An index past the end of the list finds
// no pattern and gives the default extension.
CStr DialogFilterExtension(const OPENFILENAMEA& dialog)
{
    const char* entry = dialog.lpstrFilter;
    // Entries are description and pattern pairs; the index counts from 1.
    for (DWORD i = 1; entry && *entry && i < dialog.nFilterIndex; ++i) {
        entry += strlen(entry) + 1;
        if (*entry)
            entry += strlen(entry) + 1;
    }
    std::string pattern;
    if (entry && *entry) {
        entry += strlen(entry) + 1;
        pattern = entry;
    }
    const size_t dot = pattern.find('.');
    std::string extension = dot == std::string::npos ? std::string() : pattern.substr(dot);
    extension = extension.substr(0, extension.find(';'));
    if (extension.empty() || extension == ".*")
        return GetFileFormatTable().DefaultSceneExtension();
    return CStr(extension.substr(0, kMaxExtensionLength).c_str());
}

void AddDefaultExtension(OPENFILENAMEA& dialog)
{
    if (!dialog.lpstrFile)
        return;
    const std::string extension = DialogFilterExtension(dialog).data();
    const std::string path = dialog.lpstrFile;
    // The dot is searched in the name alone, so one in a folder name does not pass for an
    // extension.
    const std::string name = FileNamePart(path.c_str());
    if (EndsWithNoCase(name, extension) || name.find('.') != std::string::npos)
        return;
    const std::string dialogExtension = getResMgr()->getString(kDialogExtensionText);
    const std::string other = getResMgr()->getString(kOtherSceneExtension);
    if (_stricmp(extension.c_str(), dialogExtension.c_str()) == 0 && other.size() + 1 == extension.size() &&
        EndsWithNoCase(name, other))
        return;
    // Appends only when the result and its closing NUL fit, else the path stays as typed. With
    // room for 260, a path of 255 and an extension of 4 make 259 and fit; a path of 256 does not.
    if (path.size() + extension.size() < dialog.nMaxFile)
        lstrcpynA(dialog.lpstrFile + path.size(), extension.c_str(), dialog.nMaxFile - path.size());
}

} // namespace SceneFiles
