// Unique node names: a base name and a number of at least two digits
// (Box01, Box02 ...).  One rule splits a name into base and number,
// looking through the look-at target suffix (a target's number is its
// owner's); MakeNodeNameUnique picks the smallest free number from an
// index of the names in use that the scene keeps as it changes, and a
// NameCache, filled once, hands out numbers above the highest in use for
// operations that name many nodes in a row (cloning, merging, arrays).
// The cache never looks for gaps.
#pragma once

#include <baskel/CStr.h>

#include <string>
#include <unordered_map>
#include <vector>

class Scene;

// The most digits read as a node name's number; any in front of them stay
// in the base, so that the number fits a 32-bit integer.
constexpr int kNodeNumberDigits = 9;

// Cuts the trailing decimal number off `name` (in front of the look-at
// target suffix, which goes with the cut) and answers it; 0, the name left
// whole, when there is none.  Box12 gives Box and 12; Part2b stays.
int StripTrailingNumber(CStr& name);
// out = base followed by the number with at least two digits (Box07, Box123).
void FormatNumberedName(CStr& out, const char* base, int number);
// Replaces `name` with its base and the smallest number from 1 up that no
// node of the current scene (its own nodes, not the xref scenes') uses with
// that base.
void MakeNodeNameUnique(CStr& name);
void MakeNodeNameUniqueIn(Scene* scene, CStr& name);
// The number of the scene's own nodes (the root's descendants, not the
// xref scenes'), which the index of names in use keeps as it goes.
int CountOwnSceneNodes(Scene* scene);

struct NameCacheEntry {
    std::string base;
    int highest = 0;
};

// Made empty by its user, filled at the start of a batch, used for every
// node the batch names, destroyed at its end.  The entries keep the order
// the bases came in; the functions below keep `byBase` in step with them,
// so that a batch over many bases looks each one up at once.
class NameCache {
  public:
    std::vector<NameCacheEntry> entries;
    std::unordered_map<std::string, int> byBase; // base -> index in entries
    int lastIndex = -1;                          // the entry that answered the previous request
};

// Adds the names of the current scene's own nodes.
void NameCacheFill(NameCache& cache);
void NameCacheFillFrom(Scene* scene, NameCache& cache);
// Records a name: a new base gets an entry with its number, a known base
// keeps the larger of the two.
void NameCacheAdd(NameCache& cache, const char* name);
// The index of the entry with this base, -1 when none.
int NameCacheFind(const NameCache& cache, const char* base);
// out = the base of `name` with one more than the highest number of that
// base, which it becomes.
void NameCacheMakeUnique(NameCache& cache, CStr& out, const char* name);
void DestroyNameCache(NameCache& cache);
