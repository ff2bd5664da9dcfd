// Temporary files of the chunk streams.
//
// A temporary file is created atomically under a name no other file has
// (CREATE_NEW, retried with a new name on a clash), so two programs sharing
// one TEMP folder never open each other's file.  The folder is the one the
// environment variable TEMP names, read through the Win32 environment (the
// C library's copy misses changes made while the program runs), else
// "C:\temp".
#pragma once

#include <windows.h>

#include <string>

class TempFile {
  public:
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() { Delete(); }

    // Closes and deletes any previous file, then creates an empty one named
    // `prefix` + a unique part + ".tmp".  False when none could be made.
    bool Create(const char* prefix);
    // The same in another folder (a file that replaces another is made
    // beside it).
    bool CreateIn(const std::string& folder, const char* prefix);
    // Closes the file and deletes it.
    void Delete();
    // Closes the handle and keeps the file (another writer opens it by name).
    void Close();
    // Lets go of a file that was moved elsewhere: nothing is deleted.
    void Forget();

    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    const std::string& Path() const { return m_path; }

    // Whole-block transfers at the current position; false on any error.
    bool Write(const void* data, DWORD count);
    // Bytes read into `got` (0 at the end); false on an error.
    bool Read(void* buffer, DWORD count, DWORD* got);
    bool SeekTo(ULONGLONG position);
    ULONGLONG Position() const;
    ULONGLONG Size() const;

  private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    std::string m_path;
};

// The folder temporary files go to, without a trailing backslash.
std::string TempFileFolder();
