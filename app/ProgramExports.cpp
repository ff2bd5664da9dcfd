// Functions of the scene core's headers that the program itself exports, for
// plug-ins that import them from the program rather than from the core.
//
// The snap class's candidate count is an inline member of a class the core
// library exports.  The program emits its own copy here (taking its address
// keeps that copy) and names it in the object's linker directives, as
// `__declspec(dllexport)` would for a function declared in this program.
// This file is linked into Lumo.exe only.
//
// The count of live nodes is exported the same way, for the tests' fixture
// plug-in: it reports how many nodes the undo list still keeps.
//
// The NURBS trim point's and texture channel's getters are declared
// exported inlines: including their header here is enough for the program
// to emit and export them.
#include <orvane/interact/OsnapManager.h>
#include <tessal/Nurbs.h>

#include <scene/NodeLiveCount.h>

namespace {

__attribute__((used)) int (Osnap::*const s_numCandidates)() const = &Osnap::NumCandidates;
__attribute__((used)) int (*const s_nodeLiveCount)() = &NodeLiveCount;

} // namespace

__asm__(".section .drectve\n\t.ascii \" -export:\\\"_ZNK5Osnap13NumCandidatesEv\\\"\"\n\t.text");
__asm__(".section .drectve\n\t.ascii \" -export:\\\"_Z13NodeLiveCountv\\\"\"\n\t.text");
