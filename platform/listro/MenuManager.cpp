#include "Listro.h"

#include <modal/ModalQuestion.h>

#include <baskel/DebugPrint.h>

#include <commdlg.h>

#include <cstdio>

namespace {

const char kMenuFilter[] = "Menu Files (*.mnu)\0*.mnu\0All Files (*.*)\0*.*\0";
const char kMenuExtension[] = "mnu";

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
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool WriteText(const std::string& file, const std::string& text)
{
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = (std::fclose(f) == 0) && ok;
    return ok;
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
    m_haveLayout = true;
}

BOOL MenuManager::ApplyFile(const std::string& file)
{
    std::string text;
    std::vector<MenuEntry> layout;
    if (file.empty() || !ReadText(file, &text) || !ParseMenuFile(text, &layout)) {
        DebugPrint("Listro: cannot read menu file \"%s\"\n", file.c_str());
        return FALSE;
    }
    SetLayout(layout);
    return TRUE;
}

BOOL MenuManager::ReadFromFile(const char* file)
{
    std::string name = file ? file : m_file;
    BOOL ok = ApplyFile(name);
    if (ok && file)
        m_file = name;
    if (!m_haveLayout)
        SetLayout(DefaultLayout());
    return ok;
}

BOOL MenuManager::WriteToFile(const char* file)
{
    std::string name = file ? file : m_file;
    if (name.empty())
        return FALSE;
    if (!m_haveLayout)
        SetLayout(DefaultLayout());
    return WriteText(name, FormatMenuFile(m_layout)) ? TRUE : FALSE;
}

void MenuManager::SetUpMainMenuBar()
{
    if (!m_haveLayout)
        SetLayout(DefaultLayout());
    if (!m_bar)
        m_bar.reset(new MainMenuBar);
    m_bar->Rebuild();
}

MainMenuBar* MenuManager::GetMainMenuBar()
{
    return m_bar.get();
}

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
    m_file = file;
    SetUpMainMenuBar();
    return TRUE;
}

BOOL MenuManager::SaveMenuFile()
{
    return WriteToFile(nullptr);
}

BOOL MenuManager::SaveMenuFileAs()
{
    std::string file;
    if (!AskForFile(true, &file) || !WriteToFile(file.c_str()))
        return FALSE;
    m_file = file;
    return TRUE;
}

BOOL MenuManager::RevertMenuFile()
{
    if (!ApplyFile(m_file))
        return FALSE;
    SetUpMainMenuBar();
    return TRUE;
}
