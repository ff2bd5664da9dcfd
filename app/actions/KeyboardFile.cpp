// Keyboard-shortcut files: which file is current, writing the tables'
// shortcuts to it and reading them back into their accelerator tables.
//
// The file is text, one shortcut per line, written as "%d=%d %d %s %d\n":
//   index within its table's list (ignored when read) "=" flag byte
//   (ACCEL fVirt) " " key code " " the action's persistent identifier
//   (may hold blanks) " " table id
// Tables follow in registration order.  The file is replaced whole through
// a temporary file, so a failed save never costs the file that was there.
#include <app/actions/ActionManager.h>

#include <app/Application.h>
#include <app/actions/ActionsIntern.h>
#include <app/resource.h>

#include <modal/ModalQuestion.h>

#include <orvane/controls/CUIFrame.h>

#include <baskel/Assert.h>
#include <baskel/FileContents.h>
#include <baskel/PathUtil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The directory and the file name sit under two keys of this section; whether kCurDirKey exists
// decides if the stored pair or the default is used.
const char kKeyboardSection[] = "KeyboardFile";
const char kCurDirKey[] = "CurDir";
const char kCurFileKey[] = "CurFile";
const char kDefaultKeyboardName[] = "KivKeys";
const char kDefaultKeyboardExt[] = "kbd";
// Read, never written.
const char kFallbackKeyboardName[] = "KivKeysDefault";
const char kFallbackKeyboardExt[] = "kb";

constexpr int kMaxIniPath = 512;
// What one read of a line takes; the rest of a longer line is read as a
// line of its own.
constexpr int kLineChunk = 130;
// Room per action item for its shortcuts.
constexpr int kShortcutsPerItem = 3;

// This text is a printf format that receives the path of the file that could not be opened.
constexpr int kMissingFileTextId = 20533;
constexpr int kWriteFailedTextId = 20534;

constexpr int kMissingCurFileAssertLine = 3;
const char kKeyboardFileAssertSite[] = "keyboardfile";

std::string UIDirectory()
{
    return GetCUIFrameMgr()->GetCUIDirectory();
}

// The pointer is borrowed from the application object or from the resource strings, so use it at
// once and do not free it.
const char* ProductName()
{
    Application* app = GetApplication();
    return app && !app->m_productName.empty() ? app->m_productName.c_str() : AppString(IDS_PRODUCT_SHORT_NAME);
}

void Warn(const char* text)
{
    ModalMessageBoxA(GetAppWindow(), text, ProductName(), MB_OK | MB_ICONEXCLAMATION);
}

bool FileExists(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// One line of a keyboard file, cut into its fields; false when the line is
// malformed (fewer than three numbers, or fewer than two blanks before the
// table id).
struct KeyboardLine {
    int index = 0;
    int flags = 0;
    int key = 0;
    std::string action;
    ActionTableId tableId = 0;
};

// Numbers are read from the left and the table id from the right, because the action between them
// may hold blanks. "0=11 88 Cut Items 7" gives index 0, flags 11 and key 88; the second blank is
// at 7 and the last at 17, so the action is the 9 characters "Cut Items" and the table id is 7.
bool ParseKeyboardLine(std::string line, KeyboardLine* out)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (sscanf(line.c_str(), "%d=%d %d", &out->index, &out->flags, &out->key) != 3)
        return false;
    // A line such as "0=3 65 7" has three good numbers but no action: its second blank is also its
    // last one, and the comparison below rejects it.
    const size_t last = line.rfind(' ');
    const size_t first = line.find(' ');
    const size_t second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
    if (last == std::string::npos || second == std::string::npos || second >= last)
        return false;
    out->tableId = static_cast<ActionTableId>(strtoul(line.c_str() + last + 1, nullptr, 10));
    out->action = line.substr(second + 1, last - second - 1);
    return true;
}

} // namespace

// The manager keeps the text; it is as fresh as the last SetCurrentKeyboardFile or
// GetKeyboardFilePath, both of which update it.
const char* AppActionManager::GetKeyboardFileName()
{
    return m_keyboardFileName.data();
}

const char* AppActionManager::GetKeyboardFileDir()
{
    return m_keyboardFileDir.data();
}

// The result is also the position of the table's list in the accels and counts arrays passed
// between the read and write methods. An unregistered id gives -1.
int AppActionManager::GetActionTableIndex(ActionTableId id)
{
    for (size_t i = 0; i < m_tables.size(); ++i) {
        if (m_tables[i]->GetId() == id)
            return static_cast<int>(i);
    }
    return -1;
}

// Updates the ini file and the cached members together so that they agree. The directory must end
// with its separator, because GetKeyboardFilePath joins the two parts without adding one. Null is
// stored as an empty string.
BOOL AppActionManager::SetCurrentKeyboardFile(const char* dir, const char* file)
{
    ConfigManager* config = getCfgMgr();
    IniSectionScope section(config, kKeyboardSection);
    config->putString(kCurDirKey, dir ? dir : "");
    config->putString(kCurFileKey, file ? file : "");
    m_keyboardFileDir = dir ? dir : "";
    m_keyboardFileName = file ? file : "";
    return TRUE;
}

// Yields the stored pair if there is one, else the default name in the UI directory, and refreshes
// the cached directory and name on the way. It does not check that the file exists, so callers
// must handle a failed open.
BOOL AppActionManager::GetKeyboardFilePath(CStr& path)
{
    ConfigManager* config = getCfgMgr();
    IniSectionScope section(config, kKeyboardSection);
    if (config->keyExists(kCurDirKey)) {
        char dir[kMaxIniPath] = "";
        char file[kMaxIniPath] = "";
        config->getString(kCurDirKey, dir, sizeof dir);
        // SetCurrentKeyboardFile writes both keys, so a directory without a file name breaks that
        // pairing and is asserted.
        if (!config->getString(kCurFileKey, file, sizeof file))
            assert1(kMissingCurFileAssertLine, kKeyboardFileAssertSite);
        path = (std::string(dir) + file).c_str();
        m_keyboardFileDir = dir;
        m_keyboardFileName = file;
        return TRUE;
    }
    const std::string uiDir = UIDirectory();
    char full[MAX_PATH * 2];
    snprintf(full, sizeof full, "%s\\%s.%s", uiDir.c_str(), kDefaultKeyboardName, kDefaultKeyboardExt);
    path = full;
    m_keyboardFileDir = (uiDir + "\\").c_str();
    // The cached default name carries no extension although the path does; ReadKeyboardFile
    // compares with this bare form to recognise the default.
    m_keyboardFileName = kDefaultKeyboardName;
    return TRUE;
}

// The returned pointer refers to a member that the next call overwrites.
const char* AppActionManager::GetKeyboardFile()
{
    CStr path;
    GetKeyboardFilePath(path);
    m_keyboardFile = path.data();
    return m_keyboardFile.c_str();
}

// A name with a colon or backslash is taken as it stands; "My.kbd" is placed in the UI directory.
// Null or empty text yields that directory with a trailing backslash, which both SaveKeyboardFile
// and LoadKeyboardFile turn down.
std::string AppActionManager::ResolveKeyboardPath(const char* path) const
{
    std::string text = path ? path : "";
    if (text.find(':') != std::string::npos || text.find('\\') != std::string::npos)
        return text;
    return UIDirectory() + "\\" + text;
}

void AppActionManager::MakeCurrent(const std::string& resolved)
{
    CStr dir;
    CStr file;
    SplitPathFile(CStr(resolved.c_str()), &dir, &file);
    // The backslash is put back here because the stored directory has to end with one.
    SetCurrentKeyboardFile((std::string(dir.data()) + "\\").c_str(), file.data());
}

// accels[t] and counts[t] belong to m_tables[t], so both arrays need an entry for each registered
// table. If either array is null, the file is written empty.
BOOL AppActionManager::WriteKeyboardFile(ACCEL** accels, int* counts)
{
    CStr path;
    GetKeyboardFilePath(path);
    std::string text;
    for (size_t t = 0; t < m_tables.size(); ++t) {
        ActionTable* table = m_tables[t];
        for (int i = 0; accels && counts && i < counts[t]; ++i) {
            const ACCEL& entry = accels[t][i];
            CStr id;
            // The persistent identifier is stored instead of the command number; ReadKeyboardFile
            // asks the table to translate it back. It is appended outside the fixed line buffer,
            // so its length is not limited by it.
            table->WritePersistentActionId(entry.cmd, id);
            char line[64];
            snprintf(line, sizeof line, "%d=%d %d ", i, entry.fVirt, entry.key);
            text += line;
            text += id.data();
            snprintf(line, sizeof line, " %lu\n", static_cast<unsigned long>(table->GetId()));
            text += line;
        }
    }
    if (!ReplaceFileContents(path.data(), text).Ok()) {
        Warn(ActionString(kWriteFailedTextId));
        return FALSE;
    }
    return TRUE;
}

BOOL AppActionManager::SaveKeyboardFile(const char* path)
{
    // A path without a file name would make a folder the current file.
    const std::string resolved = ResolveKeyboardPath(path);
    if (resolved.empty() || resolved.back() == '\\' || resolved.back() == '/' || resolved.back() == ':')
        return FALSE;
    // Has to come before the write, since WriteKeyboardFile takes its target from the current-file
    // settings and not from a parameter.
    MakeCurrent(resolved);
    // These vectors own the entries that accels points into, so they must stay alive and unresized
    // until the write returns.
    std::vector<std::vector<ACCEL>> entries;
    std::vector<ACCEL*> accels;
    std::vector<int> counts;
    for (ActionTable* table : m_tables)
        entries.push_back(CopyAccelEntries(table->GetHAccel()));
    for (std::vector<ACCEL>& list : entries) {
        accels.push_back(list.data());
        counts.push_back(static_cast<int>(list.size()));
    }
    // The write's own answer: a save that failed must not report success.
    return WriteKeyboardFile(accels.data(), counts.data());
}

// Existence is checked before the file is made current, so a wrong path leaves the previous choice
// in place.
BOOL AppActionManager::LoadKeyboardFile(const char* path)
{
    const std::string resolved = ResolveKeyboardPath(path);
    if (!FileExists(resolved))
        return FALSE;
    MakeCurrent(resolved);
    return ApplyKeyboardFile();
}

// Fills accels[t] and counts[t] for the tables that match the filter; -1 selects all of them. The
// caller provides room for kShortcutsPerItem entries per action of a table. Returns 1 once at
// least one shortcut was stored, and -1 both when no file opens and when no line was usable.
int AppActionManager::ReadKeyboardFile(ACCEL** accels, int* counts, ActionTableId filter, BOOL forceDefault)
{
    const ActionTableId kEveryTable = static_cast<ActionTableId>(-1);
    // Entries are appended at counts[t], so matching tables start from zero while the others keep
    // what the caller had.
    for (size_t t = 0; t < m_tables.size(); ++t) {
        if (filter == kEveryTable || m_tables[t]->GetId() == filter)
            counts[t] = 0;
    }

    CStr current;
    GetKeyboardFilePath(current);
    // forceDefault skips the current file and goes straight to the fallback, which is also tried
    // when the current file cannot be opened.
    FilePtr file(forceDefault ? nullptr : fopen(current.data(), "r"));
    if (!file) {
        char fallback[MAX_PATH * 2];
        snprintf(fallback, sizeof fallback, "%s\\%s.%s", UIDirectory().c_str(), kFallbackKeyboardName,
                 kFallbackKeyboardExt);
        file.reset(fopen(fallback, "r"));
    }
    if (!file) {
        // Nobody is warned about a missing default file, as it need not have been chosen by the
        // user. GetKeyboardFilePath has just refreshed the name compared here.
        if (_stricmp(m_keyboardFileName.data(), kDefaultKeyboardName) != 0) {
            char text[MAX_PATH * 3];
            snprintf(text, sizeof text, ActionString(kMissingFileTextId), current.data());
            Warn(text);
        }
        return -1;
    }

    bool stored = false;
    char chunk[kLineChunk];
    while (fgets(chunk, sizeof chunk, file.get())) {
        KeyboardLine line;
        if (!ParseKeyboardLine(chunk, &line))
            continue;
        ActionTable* table = FindActionTable(line.tableId);
        if (!table)
            continue;
        const int command = table->ReadPersistentActionId(line.action.c_str());
        // An identifier the table cannot translate costs its own line and not the rest of the
        // file.
        if (command == -1)
            continue;
        if (filter != kEveryTable && line.tableId != filter)
            continue;
        const int index = GetActionTableIndex(line.tableId);
        if (index < 0)
            continue;
        // The storage holds three shortcuts per item; more would overrun it.
        if (counts[index] >= kShortcutsPerItem * table->Count())
            continue;
        // Slots fill in file order. A table of 10 actions uses slots 0 to 29, and further lines
        // for it are dropped.
        ACCEL& entry = accels[index][counts[index]++];
        entry.fVirt = static_cast<BYTE>(line.flags);
        entry.key = static_cast<WORD>(line.key);
        entry.cmd = static_cast<WORD>(command);
        stored = true;
    }
    return stored ? 1 : -1;
}

// Destroys the old accelerator table only if it is listed in m_fileAccels, meaning it was
// installed by this method; handles from elsewhere are just replaced. A new non-null handle joins
// the list and is destroyed by the next replacement.
void AppActionManager::ReplaceAccel(ActionTable* table, HACCEL accel)
{
    HACCEL old = table->GetHAccel();
    for (size_t i = 0; i < m_fileAccels.size(); ++i) {
        if (m_fileAccels[i] == old) {
            DestroyAcceleratorTable(old);
            m_fileAccels.erase(m_fileAccels.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    table->SetHAccel(accel);
    if (accel)
        m_fileAccels.push_back(accel);
}

BOOL AppActionManager::ApplyKeyboardFile()
{
    std::vector<std::vector<ACCEL>> storage;
    std::vector<ACCEL*> accels;
    std::vector<int> counts(m_tables.size(), 0);
    // The extra slot gives even a table without actions a buffer; 10 actions make 31 slots.
    for (ActionTable* table : m_tables)
        storage.emplace_back(static_cast<size_t>(kShortcutsPerItem * table->Count() + 1));
    for (std::vector<ACCEL>& list : storage)
        accels.push_back(list.data());
    const int result = ReadKeyboardFile(accels.data(), counts.data(), static_cast<ActionTableId>(-1), FALSE);
    for (size_t t = 0; t < m_tables.size(); ++t) {
        // A table for which the file stored nothing keeps its present accelerators instead of
        // losing them.
        if (counts[t] <= 0)
            continue;
        if (HACCEL accel = CreateAcceleratorTableA(accels[t], counts[t]))
            ReplaceAccel(m_tables[t], accel);
    }
    return result == -1 ? FALSE : TRUE;
}
