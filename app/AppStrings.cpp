#include <app/Application.h>

#include <map>
#include <string>

const char* AppString(UINT id)
{
    // Kept for the whole run, so that callers may hold the pointer.
    static std::map<UINT, std::string> s_strings;
    auto found = s_strings.find(id);
    if (found != s_strings.end())
        return found->second.c_str();
    char text[1024] = "";
    LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
    return s_strings.emplace(id, text).first->second.c_str();
}
