/*
 * Looks after one static manager object that lives as long as the module and is reached through
 * TheManager; OpenBMM lends it the program's callback object and CloseBMM takes that away again.
 * File questions go through BMMGetFullFilename, which tries the name as given and then asks the
 * callback object for the map paths. GetMissingFiles builds on this: the installed gatherer fills
 * a table, the expander rewrites it, and the names that the lookup cannot find are kept. Without a
 * callback object only names that exist as given are found.
 */
#include "BitmapManager.h"

#include "intern/FrameWindows.h"

#include <baskel/Assert.h>

#include <winnetwk.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr int kNumberDigits = 4;

BitmapManager s_manager;

std::string FilePart(const std::string& path)
{
    size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Collects names handed to a NameTab.
class NameCollector : public NameEnumCallback {
  public:
    explicit NameCollector(NameTab& names) : m_names(names) {}
    void RecordName(const char* name) override { m_names.AddName(name); }

  private:
    NameTab& m_names;
};

// Works on a scratch info because BMMGetFullFilename stores the path it finds back into it; the
// scene's own name stays as it was.
bool FoundAlongMapPaths(const char* name)
{
    BitmapInfo info;
    info.SetName(name);
    return BMMGetFullFilename(&info) != FALSE;
}

} // namespace

BitmapManager* TheManager = &s_manager;
BitmapHistoryList bmmHistoryList;

void OpenBMM(BMMInterface* bmmInterface)
{
    s_manager.m_interface = bmmInterface;
    s_manager.m_initialized = TRUE;
}

void CloseBMM()
{
    s_manager.m_interface = nullptr;
    s_manager.m_initialized = FALSE;
    s_manager.m_gatherer = nullptr;
}

Bitmap* BitmapManager::Create(BitmapInfo* info)
{
    if (!info)
        return nullptr;
    Bitmap* bitmap = new (std::nothrow) Bitmap;
    if (!bitmap)
        return nullptr;
    if (!bitmap->Init(*info)) {
        delete bitmap;
        return nullptr;
    }
    return bitmap;
}

BOOL BitmapManager::Initialize()
{
    m_initialized = TRUE;
    return TRUE;
}

void BitmapManager::BeginSceneLoad()
{
    ++m_loadDepth;
}

void BitmapManager::EndSceneLoad()
{
    // A surplus call, such as one after Reset has zeroed the depth, must not take the count below
    // zero.
    if (m_loadDepth > 0)
        --m_loadDepth;
}

void BitmapManager::Reset()
{
    m_loadDepth = 0;
}

void BitmapManager::DisplayGammaChanged()
{
    pixmor::RepaintFrameWindows();
}

void BitmapManager::SetSceneFileGatherer(SceneFileGatherer gatherer)
{
    m_gatherer = gatherer;
}

int BitmapManager::GetMissingFiles(NameTab& missing, AuxFileExpander* expander)
{
    // Cleared before the gatherer test, so a call without a gatherer answers 0 with an empty
    // table.
    missing.FreeAll();
    if (!m_gatherer)
        return 0;
    NameTab names;
    m_gatherer(names);
    if (expander)
        expander->ExpandAuxFileNames(names);
    for (int i = 0; i < names.Count(); ++i) {
        const char* name = names[i];
        if (name && name[0] && !FoundAlongMapPaths(name) && missing.FindName(name) < 0)
            missing.AddName(name);
    }
    return missing.Count();
}

// Free functions.

BOOL BMMIsFile(const char* name)
{
    if (!name || !name[0])
        return FALSE;
    DWORD attributes = GetFileAttributesA(name);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL BMMGetFullFilename(BitmapInfo* info)
{
    if (!info || !info->Name()[0])
        return FALSE;
    if (BMMIsFile(info->Name()))
        return TRUE;
    BMMInterface* program = TheManager->Interface();
    if (!program)
        return FALSE;
    // Only the file part is kept: "D:\old\wood.png" with the map path "E:\maps" is tried as
    // "E:\maps\wood.png".
    std::string file = FilePart(info->Name());
    for (int i = 0; i < program->GetMapDirCount(); ++i) {
        const char* dir = program->GetMapDir(i);
        if (!dir || !dir[0])
            continue;
        char candidate[MAX_PATH];
        std::snprintf(candidate, sizeof candidate, "%s", dir);
        // Leaves room for the slash and the end mark: at most 258 characters pass, and a folder
        // cut to 259 by the copy is skipped here rather than searched under a wrong name.
        if (std::strlen(candidate) + 1 >= sizeof candidate)
            continue;
        BMMAppendSlash(candidate);
        if (std::strlen(candidate) + file.size() >= sizeof candidate)
            continue;
        std::strcat(candidate, file.c_str());
        if (BMMIsFile(candidate)) {
            info->SetName(candidate);
            return TRUE;
        }
    }
    return FALSE;
}

void BMMAppendSlash(char* path)
{
    if (!path)
        return;
    size_t n = std::strlen(path);
    if (n > 0 && (path[n - 1] == '\\' || path[n - 1] == '/'))
        return;
    path[n] = '\\';
    path[n + 1] = '\0';
}

void BMMCreateNumberedFilename(const char* name, int number, char* out)
{
    if (!out)
        return;
    out[0] = '\0';
    if (!name)
        return;
    if (number == kBmmNoFrameNumber) {
        std::snprintf(out, MAX_PATH, "%s", name);
        return;
    }
    std::string path = name;
    size_t fileStart = path.find_last_of("\\/:");
    fileStart = fileStart == std::string::npos ? 0 : fileStart + 1;
    size_t dot = path.find_last_of('.');
    // A dot in a folder name is no extension: frame 1 of "C:\a.b\shot" becomes "C:\a.b\shot0001".
    if (dot == std::string::npos || dot < fileStart)
        dot = path.size();
    char digits[16];
    // Four digits is the least width, so 12345 keeps all five.
    std::snprintf(digits, sizeof digits, "%0*d", kNumberDigits, number);
    std::string numbered = path.substr(0, dot) + digits + path.substr(dot);
    std::snprintf(out, MAX_PATH, "%s", numbered.c_str());
}

// The system puts the structure and the string it points to into the same buffer, hence the extra
// bytes behind the structure. On failure `path` is left as it was.
BOOL BMMGetUniversalName(char* path)
{
    if (!path || !path[0])
        return FALSE;
    // The system answers the network form of a path on a mapped drive, and
    // an error for a local drive or a folder that is not shared.
    union {
        UNIVERSAL_NAME_INFOA info;
        char bytes[sizeof(UNIVERSAL_NAME_INFOA) + MAX_PATH * 2];
    } answer = {};
    DWORD size = sizeof answer;
    if (WNetGetUniversalNameA(path, UNIVERSAL_NAME_INFO_LEVEL, &answer, &size) != NO_ERROR)
        return FALSE;
    const char* universal = answer.info.lpUniversalName;
    if (!universal || !universal[0] || std::strlen(universal) >= MAX_PATH)
        return FALSE;
    std::memmove(path, universal, std::strlen(universal) + 1);
    return TRUE;
}
