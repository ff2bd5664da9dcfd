// Stands for the archiver program in the archive tests.  It appends its
// command line, its arguments and its working folder to the file named by
// LUMO_STUB_ARCHIVER_LOG, writes the archive its first argument names (the
// word "archive" and then the lines of the list file "@list" names), and
// ends with the code LUMO_STUB_ARCHIVER_EXIT gives (0 without it).  With
// LUMO_STUB_ARCHIVER_SKIP set it writes no archive.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    if (const char* log = getenv("LUMO_STUB_ARCHIVER_LOG")) {
        std::ofstream out(log, std::ios::app);
        out << "cmd=" << GetCommandLineA() << "\n";
        out << "cwd=" << folder << "\n";
        for (int i = 1; i < argc; ++i)
            out << "arg" << i << "=" << argv[i] << "\n";
    }
    if (argc > 2 && argv[2][0] == '@' && !getenv("LUMO_STUB_ARCHIVER_SKIP")) {
        std::ifstream list(argv[2] + 1);
        std::stringstream lines;
        lines << list.rdbuf();
        std::ofstream(argv[1]) << "archive\n" << lines.str();
    }
    const char* code = getenv("LUMO_STUB_ARCHIVER_EXIT");
    return code ? atoi(code) : 0;
}
