// A path in a fixed buffer.
#include "intern/CorvixIntern.h"

#include <cstring>

using namespace corvix;

CFileName::CFileName()
{
    m_name[0] = '\0';
}

CFileName::CFileName(const char* name)
{
    SetName(name);
}

void CFileName::SetName(const char* name)
{
    CopyBounded(m_name, sizeof(m_name), name);
}

char* CFileName::FullName()
{
    return m_name;
}

// The last of `characters` searched backward from the second-to-last
// character, so a trailing one is never taken; null when there is none.
char* CFileName::FindLastBefore(const char* characters)
{
    int length = static_cast<int>(strlen(m_name));
    for (int i = length - 2; i >= 0; --i) {
        if (strchr(characters, m_name[i]))
            return &m_name[i];
    }
    return nullptr;
}

char* CFileName::FileName()
{
    char* separator = FindLastBefore("\\/");
    return separator ? separator + 1 : m_name;
}

char* CFileName::Extension()
{
    return FindLastBefore(".");
}

void CFileName::SetExtension(const char* extension)
{
    char* dot = Extension();
    if (!extension || !dot)
        return;
    CopyBounded(dot, sizeof(m_name) - (dot - m_name), extension);
}

unsigned long CFileName::FileSize()
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(m_name, &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    FindClose(search);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return 0;
    return found.nFileSizeLow;
}
