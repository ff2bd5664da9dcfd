// A scratch folder for the benchmarks that write files: made fresh under
// the temporary folder, emptied and removed at the end.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

inline std::string MakeBenchFolder(const char* name)
{
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    char folder[MAX_PATH];
    std::snprintf(folder, sizeof folder, "%s%s-%lu", base, name, GetCurrentProcessId());
    CreateDirectoryA(folder, nullptr);
    return folder;
}

inline void RemoveBenchFolder(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA((folder + "\\" + found.cFileName).c_str());
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}
