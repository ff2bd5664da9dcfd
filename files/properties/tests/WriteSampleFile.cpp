// Writes the sample properties file that the outside check reads:
//   fileprops_sample_writer <path>
#include <files/properties/tests/SamplePropertiesFile.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: fileprops_sample_writer <path>\n");
        return 2;
    }
    int chars = MultiByteToWideChar(CP_ACP, 0, argv[1], -1, nullptr, 0);
    std::wstring path(chars > 0 ? chars : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, argv[1], -1, &path[0], chars);
    if (!WriteSamplePropertiesFile(path.c_str())) {
        fprintf(stderr, "fileprops_sample_writer: %s could not be written\n", argv[1]);
        return 1;
    }
    return 0;
}
