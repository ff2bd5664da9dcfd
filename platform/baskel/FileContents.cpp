/*
 * Reads and replaces whole files through Win32 handles, passing errors along as Win32 codes. A
 * replacement writes and flushes a temporary file, closes it, compares its size and then moves it
 * over the target; each step runs only if those before it succeeded, and a failure deletes the
 * temporary file. Reading checks the size against the caller's limit before it allocates. Both
 * directions split their transfers into chunks of at most kIoChunk bytes.
 */
#include <baskel/FileContents.h>

#include <cstdio>

namespace {

// One WriteFile or ReadFile call takes a DWORD count.
const DWORD kIoChunk = 1u << 24;
// How long a replacement waits for a target another program holds open.
const int kReplaceTries = 20;
// Twenty tries with 50 ms pauses add up to about one second.
const DWORD kReplacePauseMs = 50;

// Unique per process, so two instances writing the same file never share a
// temporary file.
std::string TempPathFor(const char* path)
{
    char suffix[32];
    snprintf(suffix, sizeof suffix, ".%lu.tmp", static_cast<unsigned long>(GetCurrentProcessId()));
    // For "a.lum" in process 1234 this gives "a.lum.1234.tmp", in the same folder, so the later
    // move stays on one volume.
    return std::string(path) + suffix;
}

DWORD WriteAll(HANDLE file, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // Chunks are at most 16,777,216 bytes, so 40,000,000 bytes take three calls.
        const DWORD chunk = size < kIoChunk ? static_cast<DWORD>(size) : kIoChunk;
        DWORD written = 0;
        if (!WriteFile(file, bytes, chunk, &written, nullptr))
            return GetLastError();
        // A call that succeeds but takes fewer bytes is treated as a full disk.
        if (written != chunk)
            return ERROR_DISK_FULL;
        bytes += chunk;
        size -= chunk;
    }
    return FlushFileBuffers(file) ? ERROR_SUCCESS : GetLastError();
}

// The size the file system reports, so that a write it only pretended to
// take is caught before the target is replaced.
DWORD CheckSize(const std::string& path, size_t size)
{
    WIN32_FILE_ATTRIBUTE_DATA info;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &info))
        return GetLastError();
    // The size arrives as two 32-bit halves; joining them keeps sizes of 4 GiB and more exact.
    const unsigned long long onDisk = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return onDisk == size ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

// Errors of a target that is open elsewhere for the moment.
bool HeldElsewhere(DWORD error)
{
    // Access denied can also be lasting, as with a read-only target; such a move uses up all its
    // tries before it fails.
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

DWORD MoveOver(const std::string& temp, const char* path)
{
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < kReplaceTries; ++attempt) {
        if (MoveFileExA(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return ERROR_SUCCESS;
        error = GetLastError();
        if (!HeldElsewhere(error))
            break;
        Sleep(kReplacePauseMs);
    }
    return error;
}

} // namespace

FileReplaceResult ReplaceFileContents(const char* path, const void* data, size_t size)
{
    FileReplaceResult result;
    // Null data is accepted with size 0 and produces an empty file.
    if (!path || !path[0] || (!data && size > 0)) {
        result.error = ERROR_INVALID_PARAMETER;
        return result;
    }
    const std::string temp = TempPathFor(path);
    HANDLE file = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        result.error = GetLastError();
        return result;
    }
    result.created = true;
    result.error = WriteAll(file, data, size);
    // The file was opened without sharing, so it must be closed before the move. A close error is
    // kept only when no earlier step failed, so the first cause is the one reported.
    if (!CloseHandle(file) && result.Ok())
        result.error = GetLastError();
    if (result.Ok())
        result.error = CheckSize(temp, size);
    if (result.Ok())
        result.error = MoveOver(temp, path);
    // The error is already stored, so whatever DeleteFileA does to the last error is harmless.
    if (!result.Ok())
        DeleteFileA(temp.c_str());
    return result;
}

std::string Win32ErrorText(DWORD error)
{
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                        text, sizeof text, nullptr);
    std::string result(text, length);
    // System messages usually end in a line break, which would split the caller's line.
    while (!result.empty() && (result.back() == '\r' || result.back() == '\n' || result.back() == ' '))
        result.pop_back();
    if (result.empty())
        result = "error " + std::to_string(error);
    return result;
}

DWORD ReadFileContents(const char* path, std::string* bytes, size_t maxSize)
{
    if (!path || !bytes)
        return ERROR_INVALID_PARAMETER;
    // Full sharing lets others go on reading, writing or deleting the file during the read.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();
    DWORD error = ERROR_SUCCESS;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size))
        error = GetLastError();
    else if (static_cast<unsigned long long>(size.QuadPart) > maxSize)
        error = ERROR_FILE_TOO_LARGE;
    if (error == ERROR_SUCCESS) {
        bytes->resize(static_cast<size_t>(size.QuadPart));
        size_t done = 0;
        while (done < bytes->size()) {
            const size_t left = bytes->size() - done;
            const DWORD chunk = left < kIoChunk ? static_cast<DWORD>(left) : kIoChunk;
            DWORD read = 0;
            if (!ReadFile(file, &(*bytes)[done], chunk, &read, nullptr)) {
                error = GetLastError();
                break;
            }
            // Zero bytes from a successful read means the end of the file, so the loop must stop
            // or it would never finish.
            if (read == 0)
                break;
            done += read;
        }
        // A file cut meanwhile by someone else reads as what it holds.
        bytes->resize(done);
    }
    CloseHandle(file);
    // A failure after opening leaves no partial contents; a failed open returns earlier and does
    // not touch bytes.
    if (error != ERROR_SUCCESS)
        bytes->clear();
    return error;
}
