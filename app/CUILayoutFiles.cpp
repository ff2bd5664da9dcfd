// Loading and saving UI layout (CUI) files: by name from the CUI directory,
// through the open and save dialogs (the modal-question seam), and back to
// the copy written at start-up.
#include <app/MainWindowOps.h>

#include <app/Application.h>
#include <app/UIColors.h>
#include <app/resource.h>

#include <services/AppShellServices.h>
#include <services/FileServices.h>
#include <services/StatusServices.h>

#include <baskel/DebugPrint.h>
#include <modal/ModalQuestion.h>
#include <lexari/ResourceManager.h>
#include <orvane/controls/CUIFrame.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kSaveDialogTitle = 20950;
constexpr int kOpenDialogTitle = 20951;
constexpr int kStartupLayoutCopy = 20980;
constexpr int kRevertQuestion = 21037;
constexpr DWORD kFileBufferSize = 256;
const char kLayoutFilter[] = "UI Files (*.cui)\0*.cui\0";
const char kLayoutExtension[] = ".CUI";
// The layout file Save Custom UI writes when none is current.
const char kDefaultLayoutFile[] = "KivUI.cui";
// How long a docked frame's relayout is given to settle.
constexpr DWORD kFrameRelayoutPauseMs = 250;

// The initial directory of the next dialog; the directory of the last file
// chosen.
std::string s_lastUIDirectory;
// The layout file that was current when start-up wrote its copy, and the
// copy.
std::string s_startupLayoutFile;
std::string s_startupLayoutCopy;
// Whether the start-up file was read: Revert makes it current again, and a
// file that was refused stays the user's.
BOOL s_startupLayoutRead = FALSE;

// The position after the directory part of a path (after its last "\" or
// ":"), or 0.
size_t FileNameStart(const std::string& path)
{
    const size_t slash = path.find_last_of("\\:/");
    return slash == std::string::npos ? 0 : slash + 1;
}

// The load shared by every loader: the frames are made anew from the file.
void LoadLayoutFromPath(const char* path)
{
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    frames->SetConfigFile(path);
    frames->DeleteSystemWindows(TRUE);
    frames->CreateSystemWindows(FALSE);
    TakeLayoutReadResult(frames->ReadConfig());
    MainToolbarInitControls();
    ReadUIColors(1);
    frames->RecalcLayout(TRUE);
    RaiseMainWindowChildren();
}

// The open or save dialog; the chosen path, or "" when cancelled.
std::string AskLayoutFile(bool save)
{
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    const std::string current = frames->GetConfigFile() ? frames->GetConfigFile() : "";
    char file[kFileBufferSize] = {};
    lstrcpynA(file, current.c_str() + FileNameStart(current), sizeof file);
    const char* cuiDirectory = frames->GetCUIDirectory();
    const std::string initial = !s_lastUIDirectory.empty() ? s_lastUIDirectory : (cuiDirectory ? cuiDirectory : "");
    s_lastUIDirectory.clear();

    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetAppWindow();
    dialog.lpstrFilter = kLayoutFilter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrInitialDir = initial.c_str();
    dialog.lpstrTitle = getResMgr()->getString(save ? kSaveDialogTitle : kOpenDialogTitle);
    dialog.Flags = OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : 0);
    const BOOL chosen = save ? ModalGetSaveFileNameA(&dialog) : ModalGetOpenFileNameA(&dialog);
    if (!chosen)
        return "";
    std::string path = file;
    if (save)
        path = WithLayoutExtension(path);
    s_lastUIDirectory = path.substr(0, FileNameStart(path));
    return path;
}

// The current layout file is the layout's own once written.
void TakeLayoutWritten()
{
    if (Application* app = GetApplication())
        app->m_uiLayoutReadResult = TRUE;
}

bool LayoutFileExists(const char* path)
{
    const DWORD attributes = path && *path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

void TakeLayoutReadResult(BOOL read)
{
    if (Application* app = GetApplication())
        app->m_uiLayoutReadResult = read;
    const char* path = GetCUIFrameMgr()->GetConfigFile();
    if (read || !LayoutFileExists(path))
        return;
    char text[MAX_PATH + 256];
    snprintf(text, sizeof text, AppString(IDS_LAYOUT_NOT_READ), path);
    ModalMessageBoxA(GetAppWindow(), text, AppTitle(), MB_OK | MB_ICONWARNING);
}

bool LayoutFileMayBeWritten()
{
    const Application* app = GetApplication();
    return (app && app->m_uiLayoutReadResult) || !LayoutFileExists(GetCUIFrameMgr()->GetConfigFile());
}

std::string WithLayoutExtension(const std::string& name)
{
    const std::string fileName = name.substr(FileNameStart(name));
    return fileName.find('.') == std::string::npos ? name + kLayoutExtension : name;
}

BOOL LoadCUILayoutFile(const char* name)
{
    const char* directory = GetCUIFrameMgr()->GetCUIDirectory();
    const std::string path = std::string(directory ? directory : "") + "\\" + (name ? name : "");
    if (!DoesFileExist(path.c_str()))
        return FALSE;
    LoadLayoutFromPath(path.c_str());
    return TRUE;
}

BOOL LoadCUILayoutPath(const char* path)
{
    if (!path || !DoesFileExist(path))
        return FALSE;
    LoadLayoutFromPath(path);
    return TRUE;
}

void LoadCUILayoutAs()
{
    const std::string path = AskLayoutFile(false);
    if (!path.empty())
        LoadLayoutFromPath(path.c_str());
}

void SaveCUILayoutAs()
{
    const std::string path = AskLayoutFile(true);
    if (path.empty())
        return;
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    frames->SetConfigFile(path.c_str());
    if (frames->WriteConfig())
        TakeLayoutWritten();
    SaveGridColors(path.c_str());
}

BOOL SaveCUILayout()
{
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    if (!frames->GetConfigFile() || !*frames->GetConfigFile()) {
        const char* directory = frames->GetCUIDirectory();
        const std::string path = std::string(directory ? directory : "") + "\\" + kDefaultLayoutFile;
        frames->SetConfigFile(path.c_str());
    }
    if (!frames->WriteConfig())
        return FALSE;
    TakeLayoutWritten();
    return TRUE;
}

void RevertToStartupUILayout()
{
    if (s_startupLayoutCopy.empty() || !DoesFileExist(s_startupLayoutCopy.c_str())) {
        DebugPrint("Revert to the start-up UI layout: no copy at \"%s\"\n", s_startupLayoutCopy.c_str());
        return;
    }
    if (ModalMessageBoxA(GetAppWindow(), getResMgr()->getString(kRevertQuestion), AppTitle(), MB_YESNO) != IDYES)
        return;
    LoadLayoutFromPath(s_startupLayoutCopy.c_str());
    GetCUIFrameMgr()->SetConfigFile(s_startupLayoutFile.c_str());
    if (Application* app = GetApplication())
        app->m_uiLayoutReadResult = s_startupLayoutRead;
}

std::string StartupLayoutCopyPath()
{
    const char* directory = GetCUIFrameMgr()->GetCUIDirectory();
    return std::string(directory ? directory : "") + "\\" + getResMgr()->getString(kStartupLayoutCopy);
}

void RememberStartupLayout(const char* current, const char* copy)
{
    s_startupLayoutFile = current ? current : "";
    s_startupLayoutCopy = copy ? copy : "";
    const Application* app = GetApplication();
    s_startupLayoutRead = app ? app->m_uiLayoutReadResult : FALSE;
}

void PauseAfterFrameRelayout()
{
    Sleep(kFrameRelayoutPauseMs);
}
