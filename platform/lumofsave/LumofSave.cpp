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
#include <lumofsave/PagedLockBytes.h>
#include <lumofsave/SaveCallbackInterface.h>

#include <objbase.h>

#include <exception>
#include <new>
#include <string>

namespace {

constexpr USHORT kSceneTopChunk = 0x2000;
constexpr int kPreviousVersion = 2000;
constexpr int kAutoBackupDirectory = 13;
constexpr const wchar_t* kTempPrefix = L"lsv";
constexpr const wchar_t* kBackupExtension = L".bak";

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
        name = folder + L'\\' + kTempPrefix + HexDigits(unique) + L".tmp";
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
    std::wstring temp;
    HANDLE file = MakeTempFile(target.substr(0, slash), temp);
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
