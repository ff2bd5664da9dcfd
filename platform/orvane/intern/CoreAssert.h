// Checks a precondition: a failure is reported through the utility
// library's assertion (file and line) and the caller goes on to its neutral
// answer.
#pragma once

#include <baskel/Assert.h>

#define ORV_CHECK(expr) ((expr) ? true : (assert1(__LINE__, __FILE__), false))
