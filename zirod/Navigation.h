// Moving along the active slot's path from its top material down to the
// edited level.
#pragma once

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
