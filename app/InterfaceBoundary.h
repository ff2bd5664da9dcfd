// No exception leaves the application interface: a position that does work
// of its own runs it through InterfaceBoundary, which answers the
// position's failure value (0, false, null or nothing) and logs the cause
// as an error of the system log.
#pragma once

#include <exception>
#include <new>

// Logs that `operation` of the application interface failed with an
// exception (`what` may be null).
void ReportInterfaceException(const char* operation, const char* what);

template <class Result, class Body> Result InterfaceBoundary(const char* operation, Result failure, Body&& body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        ReportInterfaceException(operation, "out of memory");
    } catch (const std::exception& error) {
        ReportInterfaceException(operation, error.what());
    } catch (...) {
        ReportInterfaceException(operation, nullptr);
    }
    return failure;
}

template <class Body> void InterfaceBoundaryVoid(const char* operation, Body&& body)
{
    InterfaceBoundary<int>(operation, 0, [&body] {
        body();
        return 0;
    });
}
