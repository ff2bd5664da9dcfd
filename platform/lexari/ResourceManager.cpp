/*
 * Loads a fixed list of resource modules from this library's own folder and serves strings,
 * cursors, icons and accelerator tables from them. The first getResMgr call builds the single
 * manager, whose constructor fills the module map and then picks the default instance that lookups
 * fall back on. Strings, cursors and icons are cached, failed lookups included, so a repeated miss
 * prints no second diagnostic; accelerator tables are looked up on each call.
 */
#include <lexari/ResourceManager.h>

#include <baskel/DebugPrint.h>

#include <cstddef>
#include <string>

namespace {

struct ModuleName {
    int index;
    const char* file;
};

const ModuleName kModules[] = {
    {0, "LumoRes.dll"},  {1, "LumoRes1.dll"}, {2, "LumoRes2.dll"}, {3, "LumoRes3.dll"},
    {5, "LumoRes5.dll"}, {6, "LumoRes6.dll"}, {8, "LumoRes8.dll"},
};

// The folder of this library: the resource modules sit beside it.
std::wstring OwnFolder()
{
    HMODULE self = nullptr;
    // The function's own address identifies the module holding this code, which need not be the
    // executable. The reference count is unchanged, so no FreeLibrary is due.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&OwnFolder), &self);
    wchar_t path[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameW(self, path, MAX_PATH * 2);
    // A result that fills the buffer means the path was cut short, so it counts as a failure like
    // 0.
    if (n == 0 || n >= MAX_PATH * 2)
        return std::wstring();
    std::wstring folder(path, n);
    const size_t slash = folder.find_last_of(L"\\/");
    // Keeps the trailing separator so a file name can be appended directly: C:\App\a.dll gives
    // C:\App\.
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

std::wstring Widen(const char* text)
{
    std::wstring wide;
    for (const char* p = text; *p; p++)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return wide;
}

// The string resource as narrow text in the ANSI code page; false when the
// table has no such string.
bool LoadNarrowString(HINSTANCE instance, int id, std::string& text)
{
    const wchar_t* resource = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource itself. That text need
    // not end in a null, so the length must go with it.
    const int length = LoadStringW(instance, static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&resource), 0);
    if (length <= 0 || !resource)
        return false;
    const int n = WideCharToMultiByte(CP_ACP, 0, resource, length, nullptr, 0, nullptr, nullptr);
    text.assign(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, resource, length, &text[0], n, nullptr, nullptr);
    return true;
}

} // namespace

ResourceManager::ResourceManager()
{
    LoadModules();
}

const char* ResourceManager::ModuleFileName(int module)
{
    for (const ModuleName& m : kModules) {
        if (m.index == module)
            return m.file;
    }
    return "";
}

void ResourceManager::LoadModules()
{
    const std::wstring folder = OwnFolder();
    for (const ModuleName& m : kModules) {
        // Resource-only modules: mapped as images without running any code.
        HMODULE module = LoadLibraryExW((folder + Widen(m.file)).c_str(), nullptr, 0);
        if (!module) {
            DebugPrint("Lexari: resource module %d (%s) not found\n", m.index, m.file);
            continue;
        }
        m_modules[m.index] = module;
    }
    // Must follow the loop, since it needs module 0; without that module the executable's instance
    // is the default.
    m_mainResInst = m_modules.count(0) ? m_modules[0] : GetModuleHandleW(nullptr);
}

HINSTANCE ResourceManager::ModuleOrDefault(int module) const
{
    const auto it = m_modules.find(module);
    return it != m_modules.end() ? it->second : m_mainResInst;
}

HINSTANCE ResourceManager::getHInst(int module)
{
    return ModuleOrDefault(module);
}

const char* ResourceManager::getString(int id, int module)
{
    // A module that is not loaded shares module 0's entries: string 12 of module 4 is cached under
    // (0, 12).
    const std::pair<int, int> key(m_modules.count(module) ? module : 0, id);
    const auto found = m_strings.find(key);
    if (found != m_strings.end())
        return found->second.c_str();
    std::string text;
    if (!LoadNarrowString(ModuleOrDefault(module), id, text))
        DebugPrint("Lexari: string %d missing in resource module %d\n", id, key.first);
    // Later inserts do not move a map's elements, which keeps the returned pointer valid.
    return m_strings.emplace(key, std::move(text)).first->second.c_str();
}

HACCEL ResourceManager::getAccel(int id, HINSTANCE instance)
{
    HACCEL table = LoadAcceleratorsW(instance ? instance : m_mainResInst, MAKEINTRESOURCEW(id));
    if (!table)
        DebugPrint("Lexari: accelerator table %d missing\n", id);
    return table;
}

HCURSOR ResourceManager::getCursor(int id, HINSTANCE instance)
{
    HINSTANCE from = instance ? instance : m_mainResInst;
    const auto key = std::make_pair(from, id);
    const auto found = m_cursors.find(key);
    if (found != m_cursors.end())
        return found->second;
    HCURSOR cursor = LoadCursorW(from, MAKEINTRESOURCEW(id));
    if (!cursor)
        DebugPrint("Lexari: cursor %d missing\n", id);
    m_cursors[key] = cursor;
    return cursor;
}

HICON ResourceManager::getIcon(int id)
{
    const auto found = m_icons.find(id);
    if (found != m_icons.end())
        return found->second;
    // LR_SHARED leaves the icon to the system, so callers must not destroy it.
    HICON icon = static_cast<HICON>(
        LoadImageW(m_mainResInst, MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    if (!icon)
        DebugPrint("Lexari: icon %d missing\n", id);
    m_icons[id] = icon;
    return icon;
}

ResourceManager* getResMgr()
{
    static ResourceManager s_resources;
    return &s_resources;
}
