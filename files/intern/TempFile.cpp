/*
 * Creates, fills and removes uniquely named temporary files through Win32 handles. A TempFile owns
 * two things, an open handle and a path, and each can be dropped on its own: closing gives up the
 * handle and keeps the path, so a later Delete still removes the file, while Forget gives up both.
 * Transfers and queries work only while the handle is open and share its one file position.
 */
#include <files/intern/TempFile.h>

#include <cstdio>

namespace {

constexpr const char* kFallbackTempFolder = "C:\\temp";
// Names tried before giving up: a clash is rare, a folder that refuses
// every name fails at once on the first tries.
constexpr int kNameAttempts = 64;

// Shared by every TempFile in the process and raised with an interlocked call, so no two threads
// get the same count.
LONG g_nameCounter = 0;

} // namespace

std::string TempFileFolder()
{
    char folder[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableA("TEMP", folder, sizeof folder);
    // A value too long for the buffer answers with the size it needs, so a length at or above the
    // buffer's means no usable text.
    if (length == 0 || length >= sizeof folder)
        return kFallbackTempFolder;
    std::string text(folder, length);
    // CreateIn adds its own backslash: "C:\" becomes "C:" here and "C:\name.tmp" there. A value of
    // slashes alone ends empty and takes the fallback.
    while (!text.empty() && (text.back() == '\\' || text.back() == '/'))
        text.pop_back();
    return text.empty() ? kFallbackTempFolder : text;
}

bool TempFile::Create(const char* prefix)
{
    return CreateIn(TempFileFolder(), prefix);
}

bool TempFile::CreateIn(const std::string& folder, const char* prefix)
{
    Delete();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        // The count separates names made in the same clock tick; its odd multiplier keeps
        // different counts different in 32 bits.
        const DWORD unique = (GetCurrentProcessId() << 16) ^ GetTickCount() ^
                             static_cast<DWORD>(InterlockedIncrement(&g_nameCounter)) * 0x9E3779B1u;
        char name[64];
        // The 8 digits, ".tmp" and the final zero take 13 of the 64 characters, so a prefix of up
        // to 51 fits whole.
        snprintf(name, sizeof name, "%s%08lX.tmp", prefix, static_cast<unsigned long>(unique));
        const std::string path = folder + "\\" + name;
        // Share mode 0 keeps others from opening the file until Close.
        HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            m_handle = handle;
            m_path = path;
            return true;
        }
        const DWORD error = GetLastError();
        // Only a name clash is worth another name; other errors would meet the next name too.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

void TempFile::Delete()
{
    if (m_handle != INVALID_HANDLE_VALUE) {
        CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }
    // The handle must be closed first, as its share mode forbids deletion.
    if (!m_path.empty()) {
        DeleteFileA(m_path.c_str());
        m_path.clear();
    }
}

void TempFile::Close()
{
    if (m_handle != INVALID_HANDLE_VALUE) {
        CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }
}

void TempFile::Forget()
{
    Close();
    m_path.clear();
}

bool TempFile::Write(const void* data, DWORD count)
{
    DWORD written = 0;
    return IsOpen() && WriteFile(m_handle, data, count, &written, nullptr) && written == count;
}

bool TempFile::Read(void* buffer, DWORD count, DWORD* got)
{
    *got = 0;
    return IsOpen() && ReadFile(m_handle, buffer, count, got, nullptr);
}

bool TempFile::SeekTo(ULONGLONG position)
{
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(position);
    return IsOpen() && SetFilePointerEx(m_handle, to, nullptr, FILE_BEGIN);
}

ULONGLONG TempFile::Position() const
{
    LARGE_INTEGER zero = {}, at = {};
    if (!IsOpen() || !SetFilePointerEx(m_handle, zero, &at, FILE_CURRENT))
        return 0;
    return static_cast<ULONGLONG>(at.QuadPart);
}

ULONGLONG TempFile::Size() const
{
    LARGE_INTEGER size = {};
    if (!IsOpen() || !GetFileSizeEx(m_handle, &size))
        return 0;
    return static_cast<ULONGLONG>(size.QuadPart);
}
