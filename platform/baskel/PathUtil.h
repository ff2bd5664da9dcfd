// Splitting paths.  The directory ends at the last '\', '/' or ':' (the
// separator itself is left out, except a drive colon which stays: "C:").
// The extension starts at the last '.' of the file part and includes it.
#pragma once

#include <baskel/BaskelExport.h>
#include <baskel/CStr.h>

// Any output may be null.
BASKEL_API void SplitPathFile(const CStr& path, CStr* dir, CStr* file);
BASKEL_API void SplitFilename(const CStr& path, CStr* dir, CStr* name, CStr* ext);
