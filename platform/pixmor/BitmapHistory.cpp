// The file dialogs' folder history.  The list is kept as text, one folder a
// line, newest first, in "FolderHistory.txt" of the program's plug-in
// configuration folder.
#include <pixmor/BitmapManager.h>

#include <baskel/FileContents.h>

#include <commdlg.h>

#include <algorithm>
#include <cstring>

namespace {

// The program's directory table: its plug-in configuration folder.
constexpr int kPlugCfgDir = 9;
const char kHistoryFile[] = "FolderHistory.txt";
constexpr size_t kMaxFolders = 20;
// More than the list can hold: a larger file is not a history file.
constexpr size_t kMaxFileBytes = kMaxFolders * (MAX_PATH + 2);
// The common file dialog's file name field.
constexpr int kFileNameEdit = 0x480;

std::string HistoryFilePath()
{
    BMMInterface* program = TheManager ? TheManager->Interface() : nullptr;
    const char* folder = program ? program->GetDir(kPlugCfgDir) : nullptr;
    if (!folder || !folder[0])
        return std::string();
    std::string path = folder;
    if (path.back() != '\\' && path.back() != '/')
        path += '\\';
    return path + kHistoryFile;
}

bool SameFolder(const std::string& a, const char* b)
{
    return _stricmp(a.c_str(), b) == 0;
}

} // namespace

void BitmapHistoryList::Init()
{
    m_folders.clear();
    m_dialog = nullptr;
    m_comboId = 0;
}

void BitmapHistoryList::LoadDefaults()
{
    m_folders.clear();
    const std::string path = HistoryFilePath();
    std::string text;
    if (path.empty() || ReadFileContents(path.c_str(), &text, kMaxFileBytes) != ERROR_SUCCESS)
        return;
    size_t start = 0;
    while (start < text.size() && m_folders.size() < kMaxFolders) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Keep only what a folder name can be: no stray bytes of a damaged file.
        const bool plain = std::none_of(line.begin(), line.end(), [](char c) { return c >= 0 && c < ' '; });
        const bool known = std::any_of(m_folders.begin(), m_folders.end(),
                                       [&](const std::string& f) { return SameFolder(f, line.c_str()); });
        if (plain && !known && !line.empty() && line.size() < MAX_PATH)
            m_folders.push_back(line);
        start = end + 1;
    }
}

void BitmapHistoryList::SetDlgInfo(HWND dialog, int comboId, int)
{
    m_dialog = dialog;
    m_comboId = comboId;
}

void BitmapHistoryList::LoadList()
{
    if (!m_dialog)
        return;
    HWND combo = GetDlgItem(m_dialog, m_comboId);
    if (!combo)
        return;
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& folder : m_folders)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder.c_str()));
}

// Moves the dialog the way a user does: the folder typed as the file name
// and OK pressed; the name the user had typed is put back.
void BitmapHistoryList::SetPath()
{
    if (!m_dialog)
        return;
    HWND combo = GetDlgItem(m_dialog, m_comboId);
    const LRESULT chosen = combo ? SendMessageA(combo, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (chosen == CB_ERR || chosen < 0 || static_cast<size_t>(chosen) >= m_folders.size())
        return;
    HWND fileDialog = GetParent(m_dialog);
    char typed[MAX_PATH] = {};
    SendMessageA(fileDialog, CDM_GETSPEC, MAX_PATH, reinterpret_cast<LPARAM>(typed));
    const std::string folder = m_folders[static_cast<size_t>(chosen)];
    SendMessageA(fileDialog, CDM_SETCONTROLTEXT, kFileNameEdit, reinterpret_cast<LPARAM>(folder.c_str()));
    SendMessageA(fileDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(fileDialog, IDOK)));
    SendMessageA(fileDialog, CDM_SETCONTROLTEXT, kFileNameEdit, reinterpret_cast<LPARAM>(typed));
}

void BitmapHistoryList::NewPath(const char* path)
{
    if (!path || !path[0] || std::strlen(path) >= MAX_PATH)
        return;
    auto same =
        std::find_if(m_folders.begin(), m_folders.end(), [&](const std::string& f) { return SameFolder(f, path); });
    if (same != m_folders.end())
        m_folders.erase(same);
    m_folders.insert(m_folders.begin(), path);
    if (m_folders.size() > kMaxFolders)
        m_folders.resize(kMaxFolders);
    LoadList();
}

void BitmapHistoryList::SaveList()
{
    const std::string path = HistoryFilePath();
    if (path.empty())
        return;
    std::string text;
    for (const std::string& folder : m_folders)
        text += folder + "\r\n";
    ReplaceFileContents(path.c_str(), text);
}
