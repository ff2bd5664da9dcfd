// main() of the probe programs: see ProbeMain.h.
#include <testsupport/ProbeMain.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace probe {
namespace {

// Filled by the registrations of the program's probe files, before main()
// runs: a function's static, so that it exists before the first of them.
std::map<std::string, ProbeFunction>& Probes()
{
    static std::map<std::string, ProbeFunction> probes;
    return probes;
}

} // namespace

ProbeRegistration::ProbeRegistration(const char* name, ProbeFunction function)
{
    Probes()[name] = function;
}

int RunNamedProbe(int argc, char** argv)
{
    constexpr int kUsage = 2;
    const auto found = argc >= 2 ? Probes().find(argv[1]) : Probes().end();
    if (found == Probes().end()) {
        fprintf(stderr, "usage: %s PROBE [ARGUMENTS...]; probes:", argc > 0 ? argv[0] : "probes");
        for (const auto& entry : Probes())
            fprintf(stderr, " %s", entry.first.c_str());
        fprintf(stderr, "\n");
        return kUsage;
    }
    return found->second(argc - 1, argv + 1);
}

} // namespace probe

int main(int argc, char** argv)
{
    return probe::RunNamedProbe(argc, argv);
}
