// Helpers shared by the scripting engine's tests.
#pragma once

#include <quenta/Quenta.h>

#include <string>

struct RunResult {
    int status;
    std::string text; // printed output, or the error
};

inline RunResult RunQuenta(const std::string& script)
{
    char buffer[4096] = {};
    int status = QuentaTestRun(script.c_str(), buffer, int(sizeof(buffer)));
    return RunResult{status, buffer};
}

inline std::string TakeRecorded()
{
    char buffer[8192] = {};
    QuentaTestTakeRecorded(buffer, int(sizeof(buffer)));
    return buffer;
}
