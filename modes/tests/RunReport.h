// Reading the fixture's scene report in the real-program tests.
#pragma once

#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <windows.h>

#include <sstream>
#include <string>

namespace runreport {

// The twelve numbers of "tm=" (four rows of three, the translation last)
// on the report line of `node`; false without that line or its numbers.
inline bool NodeTM(const std::string& report, const std::string& node, float tm[12])
{
    const size_t line = report.find(node + " parent=");
    const size_t at = line == std::string::npos ? line : report.find(" tm=", line);
    if (at == std::string::npos || at > report.find('\n', line))
        return false;
    std::string numbers = report.substr(at + 4, report.find('\n', at) - at - 4);
    for (char& c : numbers)
        c = c == ',' ? ' ' : c;
    std::istringstream in(numbers);
    int count = 0;
    while (count < 12 && in >> tm[count])
        ++count;
    return count == 12;
}

// The position " <label><x y z>" (as "at1600=") on the report line of
// `node`.
inline bool PositionAt(const std::string& report, const std::string& node, const std::string& label, float pos[3])
{
    const size_t line = report.find(node + " parent=");
    const size_t at = line == std::string::npos ? line : report.find(" " + label, line);
    if (at == std::string::npos || at > report.find('\n', line))
        return false;
    std::istringstream in(report.substr(at + 1 + label.size()));
    return static_cast<bool>(in >> pos[0] >> pos[1] >> pos[2]);
}

// The window point of the pivot of fixture node `node` (its index in the
// fixture's screen names) in `viewport`, as the fixture's screen window
// answers it; false without that window, viewport or node.
inline bool ScreenPointOf(const ProgramCopy& program, HWND viewport, LPARAM node, POINT& at)
{
    constexpr UINT kScreenPointMessage = WM_APP + 19;
    HWND answers = runtest::FindWindowOfProcess(program.ProcessId(), L"LumoFixtureScreenWindow", nullptr, false);
    DWORD_PTR packed = 0;
    if (!answers ||
        !SendMessageTimeoutW(answers, kScreenPointMessage, reinterpret_cast<WPARAM>(viewport), node, SMTO_NORMAL,
                             runtest::kWaitMs, &packed) ||
        static_cast<LRESULT>(packed) == -1)
        return false;
    at = {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
    return true;
}

} // namespace runreport
