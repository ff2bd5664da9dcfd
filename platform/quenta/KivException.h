// The exception that published functions throw to report a script error.
// It is declared beside function publishing in the scene core, so that
// every module publishing functions has it; any module may throw it by
// value, and the engine catches it around every call into program code and
// shows `message` to the script unchanged.  All modules share one C++
// runtime, so it crosses DLL borders safely.
#pragma once

#include <orvane/FunctionPublishing.h>
