#include <files/intern/ZStreamLibrary.h>

#include <baskel/DebugPrint.h>

#include <string>

namespace {

constexpr const char* kZStreamFileName = "Zstream.dll";

// The folder of the running program: a library of the same name elsewhere
// (the current folder, the search path) is never taken.
std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return std::string();
    std::string text(path, length);
    size_t slash = text.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : text.substr(0, slash);
}

// Through void* so that the cast to the entry's own type is not a
// function-to-function cast.
void* Entry(HMODULE module, int ordinal)
{
    return reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal)));
}

ZStreamCalls LoadCalls()
{
    ZStreamCalls calls;
    const std::string folder = ProgramFolder();
    if (folder.empty())
        return calls;
    const std::string path = folder + "\\" + kZStreamFileName;
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) {
        DebugPrint("scene files: cannot load %s\n", path.c_str());
        return calls;
    }
    calls.open = reinterpret_cast<ZStreamOpenFn>(Entry(module, kZStreamOrdinalOpen));
    calls.read = reinterpret_cast<ZStreamReadFn>(Entry(module, kZStreamOrdinalRead));
    calls.write = reinterpret_cast<ZStreamWriteFn>(Entry(module, kZStreamOrdinalWrite));
    calls.close = reinterpret_cast<ZStreamCloseFn>(Entry(module, kZStreamOrdinalClose));
    return calls;
}

} // namespace

const ZStreamCalls* GetZStreamCalls()
{
    // Loaded once and kept for the run, as every stream of every file uses it.
    static const ZStreamCalls s_calls = LoadCalls();
    if (!s_calls.open || !s_calls.read || !s_calls.write || !s_calls.close)
        return nullptr;
    return &s_calls;
}
