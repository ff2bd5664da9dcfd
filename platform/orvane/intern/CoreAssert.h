// Reports a broken precondition with file and line, then lets the caller go
// on and return its neutral value.
#pragma once

namespace orvane {
void ReportAssert(const char* file, int line, const char* expression);
}

#define ORV_CHECK(expr) ((expr) ? true : (orvane::ReportAssert(__FILE__, __LINE__, #expr), false))
