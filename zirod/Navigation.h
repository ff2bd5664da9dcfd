// Moving along the active slot's path from its top material down to the
// edited level.
#pragma once

#include <zirod/MtlEditor.h>

#include <vector>

class Animatable;
class ITrackView;
class MtlBase;

// Edits the level `count` levels above the edited one (never beyond the top
// material).
void ZirodGoUpLevels(int count);

// Edits `target`, the sub-level `subIndex` of the edited level.
void ZirodGoToSubMtl(MtlBase* target, int subIndex);

// Edits the next non-empty sibling of the edited level in its parent,
// wrapping around; nothing without a parent or another sibling.
void ZirodGoToSibling(bool backward);

// a mod n in 0 .. n - 1.
int PositiveModulo(int a, int n);

// Edits levels[0], a material or map, reached from a root through the
// levels after it (nearest first): the slot whose top material is met on
// the way becomes active with the path the levels between give.  A level
// neither material nor map is passed over, or with `refChain` ends the walk
// and every level gets sub-index 0.  Nothing while the window is closed or
// when no slot is met; a path that does not fit the slot's tree is
// dropped.
void ZirodGoToLevels(const std::vector<Animatable*>& levels, bool refChain);
// The track view's row and its parent rows as levels.
void ZirodGoToSubAnimPath(ITrackView* view, int row);
void ZirodGoToRefChain(const ZirodRefChain* chain);
