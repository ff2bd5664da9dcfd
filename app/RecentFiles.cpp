/*
 * Keeps the list of recently used files in the application object and mirrors it to the ini file.
 * InitRecentFiles sets the length and loads the paths; AddToRecentFiles reorders the list and
 * writes it through WriteRecentFiles, whereas SetRecentFile changes memory only. The array may be
 * longer than the length after a shrink, or empty after FreeRecentFiles, so the two sizes must not
 * be taken as equal.
 */
#include <app/RecentFiles.h>

#include <app/Application.h>

#include <services/StatusServices.h>

#include <lexari/ResourceManager.h>
#include <pravel/ConfigManager.h>

#include <mbstring.h>

#include <algorithm>
#include <cstdio>

namespace {

// Resource strings of the list's ini section and keys, and of the menu
// help that names an entry.
constexpr int kRecentSectionString = 20139;
// Entry i uses string 20140 + i. Nine entries end at 20148, right below the count's key, so a
// larger kMaxRecentFiles would run into it.
constexpr int kRecentKeyStringFirst = 20140;
constexpr int kRecentCountKeyString = 20149;
constexpr int kRecentHelpString = 20150;

// Status panel prompt modes.
constexpr int kPromptMode = 1;
constexpr int kPromptModeNoReshow = 2;
constexpr int kProgressMode = 3;

const char* RecentFilesResString(int id)
{
    return getResMgr()->getString(id);
}

int ClampCount(int count)
{
    return std::clamp(count, 0, kMaxRecentFiles);
}

bool SameFileName(const std::string& a, const char* b)
{
    // Multi-byte aware, so that a lead byte is never folded as a letter.
    return _mbsicmp(reinterpret_cast<const unsigned char*>(a.c_str()), reinterpret_cast<const unsigned char*>(b)) == 0;
}

// Writes every used, non-empty entry in one ini write.  Keys of empty
// entries are left as they are.
void WriteRecentFiles(const Application& app)
{
    // The array must already hold m_recentFileCount entries; the loop does not check.
    ConfigManager* config = getCfgMgr();
    ConfigBatch batch(*config);
    config->setSection(RecentFilesResString(kRecentSectionString));
    for (int i = 0; i < app.m_recentFileCount; i++) {
        if (!app.m_recentFiles[i].empty())
            config->putString(RecentFilesResString(kRecentKeyStringFirst + i), app.m_recentFiles[i].c_str());
    }
}

} // namespace

void InitRecentFiles()
{
    Application* app = GetApplication();
    if (!app)
        return;
    int count = kDefaultRecentFileCount;
    ConfigManager* config = getCfgMgr();
    config->setSection(RecentFilesResString(kRecentSectionString));
    config->getInt(RecentFilesResString(kRecentCountKeyString), &count);
    app->m_recentFileCount = ClampCount(count);
    app->m_recentFiles.assign(app->m_recentFileCount, std::string());
    // The entries are known before any menu asks for their texts: the
    // start-up's "open the most recent file" needs the first one.
    char path[MAX_PATH + 1] = "";
    for (int i = 0; i < app->m_recentFileCount; i++) {
        // The buffer is reused, so an entry is taken only from a successful read; otherwise it
        // stays empty instead of repeating the previous path.
        if (config->getString(RecentFilesResString(kRecentKeyStringFirst + i), path, sizeof path))
            app->m_recentFiles[i] = path;
    }
}

void MoveRecentToFront(std::vector<std::string>& entries, int index)
{
    if (index <= 0 || index >= static_cast<int>(entries.size()))
        return;
    // Entries {a, b, c, d} with index 2 become {c, a, b, d}.
    std::rotate(entries.begin(), entries.begin() + index, entries.begin() + index + 1);
}

void AddToRecentFiles(const char* path)
{
    Application* app = GetApplication();
    if (!app || !path || app->m_batchMode || app->m_recentFileCount == 0)
        return;
    const int count = app->m_recentFileCount;
    app->m_recentFiles.resize(std::max<size_t>(app->m_recentFiles.size(), count));
    int found = -1;
    for (int i = 0; i < count && found < 0; i++) {
        if (SameFileName(app->m_recentFiles[i], path))
            found = i;
    }
    if (found >= 0) {
        // The stored text stays as it was first added.
        std::vector<std::string> used(app->m_recentFiles.begin(), app->m_recentFiles.begin() + count);
        MoveRecentToFront(used, found);
        std::copy(used.begin(), used.end(), app->m_recentFiles.begin());
    } else {
        // The last used entry comes to the front and is then overwritten: with length 3, {a, b, c}
        // turns into {c, a, b} and then {path, a, b}.
        std::rotate(app->m_recentFiles.begin(), app->m_recentFiles.begin() + count - 1,
                    app->m_recentFiles.begin() + count);
        app->m_recentFiles[0] = path;
    }
    WriteRecentFiles(*app);
}

void SetRecentFileCount(int count)
{
    Application* app = GetApplication();
    if (!app)
        return;
    count = ClampCount(count);
    const int old = app->m_recentFileCount;
    if (old >= count) {
        // The entries beyond the new length stay in the array, unused, and
        // their keys stay in the file.
        app->m_recentFileCount = count;
        return;
    }
    std::vector<std::string> entries(count);
    // Only the entries in use are carried over, so paths left beyond an earlier shrink do not
    // reappear: going from 9 to 4 and then to 6 leaves entries 4 and 5 empty.
    for (int i = 0; i < old && i < static_cast<int>(app->m_recentFiles.size()); i++)
        entries[i] = app->m_recentFiles[i];
    ConfigManager* config = getCfgMgr();
    ConfigBatch batch(*config);
    config->setSection(RecentFilesResString(kRecentSectionString));
    // WriteRecentFiles skips empty entries, so old paths still under these keys would otherwise
    // come back at the next InitRecentFiles.
    for (int i = old; i < count; i++)
        config->deleteKey(RecentFilesResString(kRecentKeyStringFirst + i));
    app->m_recentFiles.swap(entries);
    app->m_recentFileCount = count;
}

int GetRecentFileCount()
{
    Application* app = GetApplication();
    return app ? app->m_recentFileCount : 0;
}

const char* GetRecentFile(int index)
{
    Application* app = GetApplication();
    if (!app || index < 0 || index >= app->m_recentFileCount || index >= static_cast<int>(app->m_recentFiles.size()))
        return "";
    // The pointer refers to the stored string and is valid only until that entry or the array
    // changes.
    return app->m_recentFiles[index].c_str();
}

void SetRecentFile(int index, const char* path)
{
    Application* app = GetApplication();
    if (!app || index < 0 || app->m_recentFileCount == 0)
        return;
    // With length 4, index 5 lands on entry 1. A zero length was turned away above because it
    // cannot be a divisor.
    index %= app->m_recentFileCount;
    app->m_recentFiles.resize(std::max<size_t>(app->m_recentFiles.size(), app->m_recentFileCount));
    app->m_recentFiles[index] = path ? path : "";
}

void FreeRecentFiles()
{
    if (Application* app = GetApplication()) {
        app->m_recentFiles.clear();
        // clear() alone would keep the capacity. The length is left as it was, which GetRecentFile
        // allows for by checking the array size.
        app->m_recentFiles.shrink_to_fit();
    }
}

void ShowMenuItemHelp(int id, const char* text)
{
    if (id == -1) {
        StatusSetMode(StatusInProgressMode() ? kProgressMode : kPromptMode);
        return;
    }
    StatusSetMode(kPromptModeNoReshow);
    if (id == 0) {
        StatusSetPromptText("");
    } else if (id >= kRecentFileCommandFirst && id <= kRecentFileCommandLast) {
        char help[1024];
        // Command 205 names entry 2. A text longer than the buffer is cut off and still
        // terminated.
        snprintf(help, sizeof help, "%s %s", RecentFilesResString(kRecentHelpString),
                 GetRecentFile(id - kRecentFileCommandFirst));
        StatusSetPromptText(help);
    } else {
        StatusSetPromptText(text ? text : "");
    }
}
