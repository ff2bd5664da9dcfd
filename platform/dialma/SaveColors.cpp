#include "Dialma.h"

#include "ColorRows.h"

#include <drawsy/UIColors.h>
#include <pravel/ConfigManager.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kDecimalMax = 10; // LOCALE_SDECIMAL: up to 9 characters
const char kSection[] = "Colors";

UIConfigFileQuery s_configFile = nullptr;

// "%.3f" with the given separator in place of the point.
std::string FormatComponent(float value, const std::string& separator)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string out = text;
    size_t point = out.find('.');
    if (point != std::string::npos)
        out.replace(point, 1, separator);
    return out;
}

std::string FormatColor(const Point3& c, const std::string& separator)
{
    return FormatComponent(c.x, separator) + " " + FormatComponent(c.y, separator) + " " +
           FormatComponent(c.z, separator);
}

std::string UserDecimalSeparator()
{
    char separator[kDecimalMax] = "";
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, kDecimalMax) <= 1)
        return ".";
    return separator;
}

} // namespace

void SetUIConfigFileQuery(UIConfigFileQuery query)
{
    s_configFile = query;
}

BOOL SaveColorsToFile(const char* file, const char* decimalSeparator)
{
    if (!file || !file[0])
        return FALSE;
    std::string separator = decimalSeparator && decimalSeparator[0] ? decimalSeparator : ".";
    // One write of the whole file, which replaces it only once complete: a
    // full disk leaves the layout as it was.
    ConfigManager layout(file);
    ConfigBatch batch(layout);
    layout.setSection(kSection);
    for (const ColorRow& row : kColorRows)
        layout.putString(row.key, FormatColor(GetUIColor(row.id), separator).c_str());
    return batch.end();
}

void SaveColors()
{
    const char* file = s_configFile ? s_configFile() : nullptr;
    if (!file || !file[0])
        return;
    SaveColorsToFile(file, UserDecimalSeparator().c_str());
}
