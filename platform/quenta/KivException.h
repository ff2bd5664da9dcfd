// The exception that published functions throw to report a script error.
// Any module may throw it by value; the engine catches it around every
// dispatch into program code and shows `message` to the script unchanged.
// All modules share one C++ runtime, so it crosses DLL borders safely.
#pragma once

#include <quenta/QuentaExport.h>

#include <string>

class QUENTA_API KivException {
  public:
    KivException() = default;
    explicit KivException(const char* text, int errorCode = 0);

    std::string message;
    int code = 0;
};

// The program-side constructor the published functions use.
QUENTA_API KivException ConstructKivException(const char* message, int code);
