/*
 * Converts between numbers and text with the C library, whose functions follow the process locale,
 * and swaps the decimal separator so that script text keeps its point.
 */
#include "CNumbers.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quenta {

namespace {

char LocaleDecimalPoint()
{
    const lconv* conv = std::localeconv();
    return (conv != nullptr && conv->decimal_point != nullptr && conv->decimal_point[0] != 0) ? conv->decimal_point[0]
                                                                                              : '.';
}

std::string ToLocale(std::string text)
{
    char point = LocaleDecimalPoint();
    for (char& c : text) {
        if (c == '.') {
            c = point;
        }
    }
    return text;
}

} // namespace

double ParseCDouble(const std::string& text)
{
    // Without the swap, a comma locale would stop at the point and read "2.5" as 2. Text that is
    // no number gives 0.
    return std::strtod(ToLocale(text).c_str(), nullptr);
}

float ParseCFloat(const std::string& text)
{
    return std::strtof(ToLocale(text).c_str(), nullptr);
}

std::string FormatCGeneral(double value, int precision)
{
    // Longer output is cut to 63 characters; ShortestText rejects such text by its length.
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%.*g", precision, value);
    char point = LocaleDecimalPoint();
    for (char* c = buf; *c != 0; ++c) {
        if (*c == point) {
            *c = '.';
        }
    }
    return buf;
}

} // namespace quenta
