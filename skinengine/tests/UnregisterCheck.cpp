// Cleanup of the registered-server tests: unregisters the build's server
// and checks that what it registered is gone, and only that.
//   SkinUnregisterCheck.exe <server path>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Any failure to open the key counts as absent, not only a missing key.
bool KeyExists(const std::wstring& key)
{
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means wrong usage, 1 a failed check or start, and 0 that all checks passed.
    if (argc != 2) {
        std::fprintf(stderr, "usage: SkinUnregisterCheck <server path>\n");
        return 2;
    }
    std::string command = std::string("regsvr32.exe /u /s \"") + argv[1] + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "cannot start regsvr32\n");
        return 1;
    }
    WaitForSingleObject(process.hProcess, 60000);
    // Starts at 1 so that a failed query counts as a failure. A regsvr32 still running after the
    // minute reads as 259 and fails too.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Failures are counted instead of ending the run, so the keys are still checked when regsvr32
    // reports an error.
    int failures = 0;
    if (code != 0) {
        std::fprintf(stderr, "regsvr32 /u answered %lu\n", static_cast<unsigned long>(code));
        ++failures;
    }
    const wchar_t* gone[] = {
        L"CLSID\\{68CD6A92-34C2-11D3-9F71-00C04FB150E3}",
        L"KIVComponents.SkinEngine",
        L"KIVComponents.SkinEngine.1",
        L"TypeLib\\{F088EA67-2E87-11D3-B1F3-00C0F03C37D3}\\1.0",
    };
    for (const wchar_t* key : gone) {
        if (KeyExists(key)) {
            std::fprintf(stderr, "still registered: %ls\n", key);
            ++failures;
        }
    }
    // This key is the parent of every registered class on the machine, so unregistering must
    // remove only the server's own subkey.
    if (!KeyExists(L"CLSID")) {
        std::fprintf(stderr, "the CLSID key itself was removed\n");
        ++failures;
    }
    std::printf("%d failure(s)\n", failures);
    return failures == 0 ? 0 : 1;
}
