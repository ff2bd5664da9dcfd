// Writes the sample scene files into the folder named by its argument, for
// the outside readers that check them natively.
#include "SampleScene.h"

#include <objbase.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: files_sample_writer <folder>\n");
        return 2;
    }
    CoInitialize(nullptr);
    std::string folder = argv[1];
    if (folder.back() != '\\')
        folder += '\\';
    std::string error;
    const bool written = filesample::WriteSampleFiles(folder, &error);
    CoUninitialize();
    if (!written) {
        std::fprintf(stderr, "files_sample_writer: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
