// The sample scene file whose properties outside readers check: the same
// values here and in check_properties.py.
#pragma once

#include <windows.h>

// Fills the program's store with the sample values and writes them, with
// the contents list and a thumbnail of a 400 x 300 viewport image, into a
// new compound file at `path`; the user-defined properties only with
// `withUserProperties`.  True when the file was written.
bool WriteSamplePropertiesFile(const wchar_t* path, bool withUserProperties = true);
