// The scene saver library: makes the compound file of a scene save and has
// the program's callbacks write its streams.
//
// A save never costs the user the file that was there: the compound file
// is made under a unique temporary name in the target's folder and takes
// the target's place (write-through) only when every writer succeeded.  On
// any failure the temporary file is deleted, the target is left as it was,
// and the program is told once (ReportWriteError).
//
// The saver option (ini key "Backup"): when non-zero, the file a save
// replaces is first copied to the auto-backup directory (13) as
// "<file name>.bak".
//
// A save the process never finished (it was ended from outside) leaves its
// temporary file behind; the next save in that folder removes it.
#include <lumofsave/PagedLockBytes.h>
#include <lumofsave/SaveCallbackInterface.h>

#include <objbase.h>

#include <cstring>
#include <cwctype>
#include <exception>
#include <new>
#include <string>

namespace {

constexpr USHORT kSceneTopChunk = 0x2000;
constexpr int kPreviousVersion = 2000;
constexpr int kAutoBackupDirectory = 13;
constexpr const wchar_t* kTempPrefix = L"lsv";
constexpr const wchar_t* kTempExtension = L".tmp";
constexpr size_t kMaxTempDigits = 4;
constexpr const wchar_t* kBackupExtension = L".bak";
// How long ago a save's temporary file must have been written for a later
// save to take it as left by a save that never ended: a minute, in the
// file times' 100 ns units.
constexpr ULONGLONG kStaleTempAge = 60ull * 10000000ull;
// The first bytes of a compound file.
constexpr BYTE kCompoundSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

SaveCallbackInterface* s_callbacks = nullptr;

std::wstring Widen(const char* text)
{
    int chars = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (chars <= 0)
        return std::wstring();
    std::wstring wide(chars, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], chars);
    wide.resize(chars - 1);
    return wide;
}

std::wstring FullPath(const std::wstring& path)
{
    DWORD chars = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (chars == 0)
        return std::wstring();
    std::wstring full(chars, L'\0');
    chars = GetFullPathNameW(path.c_str(), chars, &full[0], nullptr);
    full.resize(chars);
    return full;
}

std::wstring HexDigits(unsigned value)
{
    std::wstring digits;
    do {
        digits.insert(digits.begin(), L"0123456789ABCDEF"[value % 16]);
        value /= 16;
    } while (value);
    return digits;
}

// A new, empty file of a unique name in the folder ("lsvXXXX.tmp", the
// names the system's temporary-file call gives), made atomically and kept
// open for the save: the system's call closes the file it made, and
// opening it again cost a save as much as the rest of its fixed work.
// Names already taken are passed over; INVALID_HANDLE_VALUE when none
// can be made.
HANDLE MakeTempFile(const std::wstring& folder, std::wstring& name)
{
    constexpr unsigned kNames = 0xFFFF;
    if (folder.empty() || folder.size() >= MAX_PATH - 14)
        return INVALID_HANDLE_VALUE;
    // From the process id: one process's saves find their first name free
    // (each moves its file away), another process's start elsewhere.
    const unsigned start = GetCurrentProcessId();
    for (unsigned tried = 0; tried < kNames; ++tried) {
        // 1 to 0xFFFF: four hex digits at most, never 0.
        const unsigned unique = (start + tried) % kNames + 1;
        name = folder + L'\\' + kTempPrefix + HexDigits(unique) + kTempExtension;
        HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    name.clear();
    return INVALID_HANDLE_VALUE;
}

// "lsv", one to four hex digits, ".tmp": the names MakeTempFile gives.
bool IsTempFileName(const std::wstring& name)
{
    const size_t prefix = wcslen(kTempPrefix);
    const size_t extension = wcslen(kTempExtension);
    if (name.size() <= prefix + extension || name.size() > prefix + kMaxTempDigits + extension)
        return false;
    if (_wcsnicmp(name.c_str(), kTempPrefix, prefix) != 0 ||
        _wcsicmp(name.c_str() + name.size() - extension, kTempExtension) != 0)
        return false;
    for (size_t i = prefix; i < name.size() - extension; ++i) {
        if (!std::iswxdigit(name[i]))
            return false;
    }
    return true;
}

// Whether the file holds what a save that stopped midway leaves: nothing
// yet, or a compound file whose first page was written (its signature) or
// not yet (zeros).  Any other file of such a name is someone else's.  A
// file written in the last minute may be a finished save of another
// process between closing its file and moving it into place: it stays.
bool LooksLikeUnfinishedSave(HANDLE file)
{
    FILETIME written{};
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    if (!GetFileTime(file, nullptr, nullptr, &written))
        return false;
    auto ticks = [](const FILETIME& time) {
        return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    if (ticks(written) + kStaleTempAge > ticks(now))
        return false;
    BYTE head[sizeof kCompoundSignature] = {};
    DWORD got = 0;
    if (!ReadFile(file, head, sizeof head, &got, nullptr))
        return false;
    if (got == 0)
        return true;
    if (got < sizeof head)
        return false;
    const BYTE zeros[sizeof head] = {};
    return memcmp(head, kCompoundSignature, sizeof head) == 0 || memcmp(head, zeros, sizeof head) == 0;
}

// Removes the temporary files of saves that never ended from `folder`.  A
// save in progress, in this process or another, holds its file open and
// unshared, so it cannot be opened here and is passed over.
void RemoveStaleTempFiles(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L'\\' + kTempPrefix + L"*" + kTempExtension).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsTempFileName(found.cFileName))
            continue;
        const std::wstring path = folder + L'\\' + found.cFileName;
        HANDLE file =
            CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            continue;
        const bool stale = LooksLikeUnfinishedSave(file);
        CloseHandle(file);
        if (stale)
            DeleteFileW(path.c_str());
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

// Runs the writers in the order the directories need: the object-writing
// streams ("Scene", then "Config") register the classes the directories
// describe.  False at the first that fails.
bool WriteStreams(SaveCallbackInterface* cb, IStorage* storage, int previous)
{
    if (!cb->CreateSceneSaver(storage))
        return false;
    if (cb->WriteSceneStream(cb->GetScene(), L"Scene", kSceneTopChunk, previous ? kPreviousVersion : 0) != 0)
        return false;
    int (SaveCallbackInterface::*const kWriters[])() = {
        &SaveCallbackInterface::WriteConfigStream,     &SaveCallbackInterface::WriteClassData,
        &SaveCallbackInterface::WriteLibraryDirectory, &SaveCallbackInterface::WriteClassDirectory,
        &SaveCallbackInterface::WriteFileProperties,
    };
    for (auto writer : kWriters) {
        if ((cb->*writer)() != 0)
            return false;
    }
    return true;
}

// Runs the writers and commits; the storage is released either way, even
// when a writer throws, so that the file can be closed and deleted.
bool WriteAndCommit(SaveCallbackInterface* cb, IStorage* storage, int previous)
{
    bool written = false;
    try {
        written = WriteStreams(cb, storage, previous) && SUCCEEDED(storage->Commit(STGC_DEFAULT));
    } catch (...) {
        written = false;
    }
    storage->Release();
    return written;
}

// The compound file is built in the empty, open `file` through a few
// cached pages; the file is closed either way.
bool WriteCompoundFile(SaveCallbackInterface* cb, HANDLE file, int previous)
{
    PagedLockBytes* bytes = new (std::nothrow) PagedLockBytes(file);
    IStorage* storage = nullptr;
    bool written = bytes &&
                   SUCCEEDED(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                                          &storage)) &&
                   storage;
    written = written && WriteAndCommit(cb, storage, previous) && bytes->Finish();
    if (bytes)
        bytes->Release();
    CloseHandle(file);
    return written;
}

void KeepBackup(SaveCallbackInterface* cb, const std::wstring& target)
{
    if (!cb->GetSaverFileOption() || GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    const char* folder = cb->GetDir(kAutoBackupDirectory);
    if (!folder || !*folder)
        return;
    std::wstring backup = Widen(folder);
    if (backup.back() != L'\\' && backup.back() != L'/')
        backup += L'\\';
    backup += target.substr(target.find_last_of(L"\\/") + 1) + kBackupExtension;
    // A backup that cannot be made does not stop the save.
    CopyFileW(target.c_str(), backup.c_str(), FALSE);
}

// The save proper; false when anything failed (the target is then as it
// was, and no temporary file is left).
bool SaveReplacingTarget(SaveCallbackInterface* cb, const char* path, int previous)
{
    std::wstring target = FullPath(Widen(path ? path : ""));
    size_t slash = target.find_last_of(L"\\/");
    if (target.empty() || slash == std::wstring::npos)
        return false;
    const std::wstring folder = target.substr(0, slash);
    RemoveStaleTempFiles(folder);
    std::wstring temp;
    HANDLE file = MakeTempFile(folder, temp);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool saved = false;
    try {
        if (WriteCompoundFile(cb, file, previous)) {
            KeepBackup(cb, target);
            saved = MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        }
    } catch (...) {
        saved = false;
    }
    if (!saved)
        DeleteFileW(temp.c_str());
    return saved;
}

} // namespace

extern "C" void SetSaveInterface(SaveCallbackInterface* callbacks)
{
    s_callbacks = callbacks;
}

extern "C" int SaveToFileDLL(const char* path, int a, int /*b*/, int previous)
{
    SaveCallbackInterface* cb = s_callbacks;
    if (!cb)
        return 0;
    try {
        if (cb->IsPlaying())
            cb->StopPlayback();
        BOOL autoBackup = cb->IsAutoBackupEnabled();
        cb->SetAutoBackupEnabled(FALSE);
        bool saved = SaveReplacingTarget(cb, path, previous);
        if (saved && a == 1) {
            cb->SetSaveRequired(0);
            cb->ResetUndoCount();
        }
        if (!saved)
            cb->ReportWriteError();
        cb->SetAutoBackupEnabled(autoBackup);
        return saved ? 1 : 0;
    } catch (...) {
        // The program's callbacks threw: nothing was written.
        return 0;
    }
}
