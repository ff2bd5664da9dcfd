// A file's whole contents: read in one piece, as bytes (no text-mode
// conversion, so a Ctrl-Z is an ordinary byte), and replaced so that a failed
// write never costs the file that was there: the bytes go to a temporary file
// beside the target, are checked on disk, and only then take its place.
#pragma once

#include <baskel/BaskelExport.h>

#include <windows.h>

#include <cstddef>
#include <string>

struct FileReplaceResult {
    // ERROR_SUCCESS, or the Win32 error of the step that failed.
    DWORD error = ERROR_SUCCESS;
    // Whether the folder took the temporary file at all (false: the target
    // cannot be made there, e.g. a missing or read-only folder).
    bool created = false;

    bool Ok() const { return error == ERROR_SUCCESS; }
};

// ERROR_SUCCESS, or the Win32 error (ERROR_FILE_TOO_LARGE above `maxSize`,
// so that a damaged or foreign file never makes a huge allocation).
BASKEL_API DWORD ReadFileContents(const char* path, std::string* bytes, size_t maxSize);

// On failure the target is untouched and no temporary file is left behind.
// A target another program holds open for a moment (a reader, a scanner)
// is replaced once it lets go, within about a second.
BASKEL_API FileReplaceResult ReplaceFileContents(const char* path, const void* data, size_t size);
inline FileReplaceResult ReplaceFileContents(const char* path, const std::string& bytes)
{
    return ReplaceFileContents(path, bytes.data(), bytes.size());
}

// The system's text for a Win32 error, on one line ("error 1234" when the
// system has none).
BASKEL_API std::string Win32ErrorText(DWORD error);
