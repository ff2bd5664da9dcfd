/*
 * Answers the /z command-line switch by writing the product name, release and language, so that
 * the caller can end the program before start-up.
 */
#include <app/InfoSwitches.h>

#include "resource.h"

#include <cctype>
#include <cstdio>

namespace {

void WriteVersionReport(HINSTANCE instance, FILE* out)
{
    char productName[256] = "";
    char language[64] = "";
    LoadStringA(instance, IDS_PRODUCT_NAME, productName, sizeof productName);
    LoadStringA(instance, IDS_LANGUAGE, language, sizeof language);
    fprintf(out, "%s\n", productName);
    fprintf(out, "Release %.3f\n", kLumoRelease);
    fprintf(out, "Language is %s\n", language);
}

} // namespace

bool HandleInfoSwitches(HINSTANCE instance, int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (word[0] != '/' && word[0] != '-')
            continue;
        // Only the first two characters are compared, and case is ignored. The cast matters
        // because tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(word[1])) != 'z')
            continue;
        FILE* out = nullptr;
        if (i + 1 < argc)
            out = fopen(argv[i + 1], "w");
        if (!out)
            out = stdout;
        WriteVersionReport(instance, out);
        // Standard output is not this function's to close, so it is only flushed.
        if (out != stdout)
            fclose(out);
        else
            fflush(stdout);
        return true;
    }
    return false;
}
