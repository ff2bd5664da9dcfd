/*
 * Holds the menu layout of the process's one manager and moves it between memory, the menu file
 * and the menu bar. Reading parses into a local layout that replaces the current one only on
 * success; writing formats the layout and goes through a temporary file. m_unreadFile remembers a
 * file that was there but did not read, and a later successful read or write of it clears the
 * name. Loading and reverting also rebuild the bar, whereas SetLayout and ReadFromFile leave that
 * to a call of SetUpMainMenuBar.
 */
#include "Listro.h"

#include <modal/ModalQuestion.h>

#include <baskel/DebugPrint.h>

#include <commdlg.h>

#include <cstdio>

namespace {

// Pairs of label and pattern, each string ended by a NUL; the literal's own closing NUL ends the
// list.
const char kMenuFilter[] = "Menu Files (*.mnu)\0*.mnu\0All Files (*.*)\0*.*\0";
const char kMenuExtension[] = "mnu";
const char kTemporarySuffix[] = ".tmp";
const char kMenuFileCaption[] = "Menu File";
const char kCannotWriteText[] = "The menu file \"%s\" could not be written.";
const char kCannotReadText[] = "The menu file \"%s\" could not be read: it is damaged, cut short or too large.\n\n"
                               "Its menus are not used, and the file is left as it is.";

// Defined before s_registrar, so it exists when it is registered and is unregistered before it is
// destroyed.
MenuManager s_manager;

// Registers the manager as a core interface when the library loads.
struct Registrar {
    Registrar() { RegisterCOREInterface(&s_manager); }
    ~Registrar() { UnregisterCOREInterface(&s_manager); }
} s_registrar;

bool ReadText(const std::string& file, std::string* text)
{
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return false;
    char buffer[4096];
    size_t got;
    text->clear();
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text->append(buffer, got);
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Through a temporary file beside the target, so that a failed write
// leaves the old file whole.
bool WriteText(const std::string& file, const std::string& text)
{
    const std::string temporary = file + kTemporarySuffix;
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Closing flushes the buffer, so a full disk may show only here. fclose stands first so that
    // the file is closed even after a failed fwrite, and the move follows only if both went well.
    ok = (std::fclose(f) == 0) && ok;
    ok = ok && MoveFileExA(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!ok)
        DeleteFileA(temporary.c_str());
    return ok;
}

void ReportWriteFailure(const std::string& file)
{
    // The room past MAX_PATH holds the message's fixed words; snprintf cuts a longer path.
    char text[MAX_PATH + 64];
    std::snprintf(text, sizeof text, kCannotWriteText, file.c_str());
    ModalMessageBoxA(GetActiveWindow(), text, kMenuFileCaption, MB_OK | MB_ICONERROR);
}

void ReportReadFailure(const std::string& file)
{
    char text[MAX_PATH + 160];
    std::snprintf(text, sizeof text, kCannotReadText, file.c_str());
    ModalMessageBoxA(GetActiveWindow(), text, kMenuFileCaption, MB_OK | MB_ICONWARNING);
}

bool FileExists(const std::string& file)
{
    const DWORD attributes = GetFileAttributesA(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool AskForFile(bool save, std::string* file)
{
    char path[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = kMenuFilter;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrDefExt = kMenuExtension;
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    BOOL chosen = save ? ModalGetSaveFileNameA(&ofn) : ModalGetOpenFileNameA(&ofn);
    if (!chosen)
        return false;
    *file = path;
    return true;
}

} // namespace

MenuManager* GetMenuManager()
{
    return &s_manager;
}

void MenuManager::SetMenuFile(const char* file)
{
    m_file = file ? file : "";
}

void MenuManager::SetActionSource(MenuActionSource* source)
{
    m_source = source;
}

void MenuManager::SetLayout(const std::vector<MenuEntry>& layout)
{
    m_layout = layout;
    // Set even for an empty layout, so a file of comments alone counts as a layout and is not
    // replaced by the defaults.
    m_haveLayout = true;
}

// A file that is there but does not read is the user's work: it is
// reported (once for each such file) and remembered, so that nothing
// written later without a name replaces it.
BOOL MenuManager::ApplyFile(const std::string& file)
{
    std::string text;
    std::vector<MenuEntry> layout;
    if (file.empty() || !ReadText(file, &text) || !ParseMenuFile(text, &layout)) {
        DebugPrint("Listro: cannot read menu file \"%s\"\n", file.c_str());
        // A missing file is not reported. Only the latest unread name is kept, so the same file
        // failing again in a row stays quiet.
        if (!file.empty() && FileExists(file) && file != m_unreadFile) {
            m_unreadFile = file;
            ReportReadFailure(file);
        }
        return FALSE;
    }
    if (file == m_unreadFile)
        m_unreadFile.clear();
    SetLayout(layout);
    return TRUE;
}

BOOL MenuManager::ReadFromFile(const char* file)
{
    // Null means the current file. A named file becomes current only once it has been read. The
    // defaults come in only if no layout was ever set, and the answer is still FALSE then.
    std::string name = file ? file : m_file;
    BOOL ok = ApplyFile(name);
    if (ok && file)
        m_file = name;
    if (!m_haveLayout)
        SetLayout(DefaultLayout());
    return ok;
}

bool MenuManager::Write(const std::string& file)
{
    if (file.empty())
        return false;
    if (!m_haveLayout)
        SetLayout(DefaultLayout());
    if (!WriteText(file, FormatMenuFile(m_layout)))
        return false;
    if (file == m_unreadFile)
        m_unreadFile.clear();
    return true;
}

BOOL MenuManager::WriteToFile(const char* file)
{
    // Only the call without a name is held back; a name passed in, even that of the same file, is
    // written.
    if (!file && !m_file.empty() && m_file == m_unreadFile) {
        DebugPrint("Listro: the menu file \"%s\" could not be read and is not written over\n", m_file.c_str());
        return FALSE;
    }
    return Write(file ? file : m_file) ? TRUE : FALSE;
}

void MenuManager::SetUpMainMenuBar()
{
    if (!m_haveLayout)
        SetLayout(DefaultLayout());
    // The bar object is made once and reused, so pointers from GetMainMenuBar stay good across
    // rebuilds. A window shows the rebuilt menu only after the next Install.
    if (!m_bar)
        m_bar.reset(new MainMenuBar);
    m_bar->Rebuild();
}

MainMenuBar* MenuManager::GetMainMenuBar()
{
    return m_bar.get();
}

// The text lives in m_tooltip, so the pointer is good only until the next call. An unknown id
// gives an empty string.
const char* MenuManager::GetMenuToolTip(int id)
{
    m_tooltip.clear();
    int table, action;
    if (m_bar && m_source && m_bar->ActionOf(id, &table, &action))
        m_source->GetDescription(table, action, m_tooltip);
    return m_tooltip.c_str();
}

BOOL MenuManager::LoadMenuFile()
{
    std::string file;
    if (!AskForFile(false, &file) || !ApplyFile(file))
        return FALSE;
    // Reached only after the file was applied, so a cancelled or failed load keeps the old name.
    m_file = file;
    SetUpMainMenuBar();
    return TRUE;
}

// Without a current file this is Save As; a file that cannot be written is
// reported, so that the user knows the menus were not kept.
BOOL MenuManager::SaveMenuFile()
{
    if (m_file.empty())
        return SaveMenuFileAs();
    // The user's own choice: this may replace a file that could not be read.
    if (Write(m_file))
        return TRUE;
    ReportWriteFailure(m_file);
    return FALSE;
}

BOOL MenuManager::SaveMenuFileAs()
{
    std::string file;
    if (!AskForFile(true, &file))
        return FALSE;
    if (!Write(file)) {
        ReportWriteFailure(file);
        return FALSE;
    }
    // The name changes only after the write succeeded, so a failed Save As leaves the former file
    // current.
    m_file = file;
    return TRUE;
}

BOOL MenuManager::RevertMenuFile()
{
    // Drops layout changes that were not saved. With no current file it fails without a message,
    // as ApplyFile does not report an empty name.
    if (!ApplyFile(m_file))
        return FALSE;
    SetUpMainMenuBar();
    return TRUE;
}
