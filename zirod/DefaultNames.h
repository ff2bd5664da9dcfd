// Default names of materials and maps: "%s #%d" from a base text and a
// program-wide counter, so that the editor, the browser, material libraries
// and the scene-material list can tell unnamed materials apart.
#pragma once

#include <windows.h>

class MtlBase;
class ReferenceTarget;

// Material names use "Mtl" while the counter is at most this, then string
// 10223 with a counter of its own.
constexpr int kZirodPlainMtlNames = 24;

void ZirodNamingOff();
void ZirodNamingOn();

// Give a material or map a default name; nothing for null or with naming
// off.  ZirodNameDefault picks by the object's superclass.
void ZirodNameDefaultMtl(MtlBase* mtl);
void ZirodNameDefaultMap(MtlBase* map);
void ZirodNameDefault(MtlBase* obj);

// Names `obj` when unnamed, then its sub-materials and sub-maps, depth
// first; names already set are kept.
void ZirodNameUnnamedTree(MtlBase* obj);

// Sets the counters from the highest numbers the scene's names use with
// the "<base> #" prefixes; a kind without such names restarts at 0.
void ZirodRecountDefaultNames();
// The same over the targets reachable from `root` (the scene object).
void ZirodRecountDefaultNamesFrom(ReferenceTarget* root);

// All three counters back to 1 (the editor's reset).
void ZirodResetDefaultNameCounters();

// What the counters hold now, for the tests and the editor's reports.
struct ZirodNameCounters {
    int mtl;
    int mtlOverflow;
    int map;
};
ZirodNameCounters ZirodGetNameCounters();
