// Several Win32 probes in one program: a folder's screen tests link one
// probe program, not one each.  The first argument names the probe to run;
// the probe gets the arguments after it, with its own name in argv[0], so
// it reads them as it would as a program of its own.
//
//   LUMO_PROBE(CameraView)
//   {
//       ... the probe, with argc and argv ...
//   }
//
// The probe programs link `lumo_probe_main`, which holds main().  A probe
// file keeps its helpers in a namespace of its own: the probes of a
// program compile in batches.
#pragma once

namespace probe {

using ProbeFunction = int (*)(int argc, char** argv);

// Adds a probe under `name` to the program's table; LUMO_PROBE makes one
// for each probe before main() runs.
class ProbeRegistration {
  public:
    ProbeRegistration(const char* name, ProbeFunction function);
};

// Runs the probe argv[1] names with the arguments after it; without a
// known name, lists the probes on standard error and answers 2.
int RunNamedProbe(int argc, char** argv);

} // namespace probe

#define LUMO_PROBE(name)                                                                                               \
    static int name##ProbeMain(int argc, char** argv);                                                                 \
    static const probe::ProbeRegistration s_##name##ProbeRegistration(#name, name##ProbeMain);                         \
    static int name##ProbeMain([[maybe_unused]] int argc, [[maybe_unused]] char** argv)
