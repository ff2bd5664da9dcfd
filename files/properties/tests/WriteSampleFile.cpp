// Writes the sample properties files that the outside check reads, one with
// user-defined properties and one without:
//   fileprops_sample_writer <path> <path without user properties>
#include <files/properties/tests/SamplePropertiesFile.h>

#include <cstdio>
#include <string>

namespace {

std::wstring Wide(const char* text)
{
    int chars = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(chars > 0 ? chars : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], chars);
    return wide;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: fileprops_sample_writer <path> <path without user properties>\n");
        return 2;
    }
    for (int i = 1; i <= 2; ++i) {
        if (!WriteSamplePropertiesFile(Wide(argv[i]).c_str(), i == 1)) {
            fprintf(stderr, "fileprops_sample_writer: %s could not be written\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
