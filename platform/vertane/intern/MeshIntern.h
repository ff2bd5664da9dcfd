// Private helpers shared by the mesh library's sources.
#pragma once

namespace vertane {

// Polls the installed interrupt test; false when none is installed.
bool InterruptRequested();

// Reports a caller's programming error (bad index, bad count) without
// aborting; the caller then takes its neutral path.
void ReportMisuse(const char* what);

} // namespace vertane
