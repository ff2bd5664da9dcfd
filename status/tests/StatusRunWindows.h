// Finding the status panel's and the main toolbar's windows in a private
// copy of the program, for the run tests and the screenshot probe.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Every descendant window of `parent` with that window class.
inline std::vector<HWND> StatusRunChildrenOfClass(HWND parent, const char* className)
{
    struct Search {
        const char* className;
        std::vector<HWND> found;
    } search{className, {}};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            char name[64] = {};
            GetClassNameA(child, name, sizeof name);
            if (std::string(name) == s->className)
                s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The descendant window of `parent` with that control id (a dialog's pages
// included), or null.
inline HWND StatusRunDescendantWithId(HWND parent, int id)
{
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (GetDlgCtrlID(child) != s->id)
                return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
