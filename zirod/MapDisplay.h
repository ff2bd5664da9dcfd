// Which map of a material tree the shaded viewports show.  The shown map
// carries flag MTL_TEX_DISPLAY_ENABLED and an active count; every material
// and map on the way down to it carries MTL_SUB_DISPLAY_ENABLED, and the
// material that owns the display points at it as its active map.
#pragma once

#include <windows.h>

class Mtl;
class MtlBase;

// Shows `map`, found below `mtl` (for a multi-material below its
// sub-material `subIndex`), in place of what the tree showed before.
// Nothing for a map that cannot be shown or is not in the tree.
void ZirodShowMapInViewport(MtlBase* map, MtlBase* mtl, int subIndex);
// Stops showing it; nothing when it is not shown.
void ZirodHideMapInViewport(MtlBase* map, MtlBase* mtl, int subIndex);

// The show-map button: the edited level of the active slot shown or not.
void ToggleShowMapInViewport(BOOL on);
// Its state for the edited level (the top material's flags fixed first).
void ZirodShowMapButtonState(bool& enabled, bool& checked);
// The editor's note of a changed display: the button follows when the map
// is the edited level of the active slot.
void ZirodSlotMapDisplayChanged(BOOL on, MtlBase* map, MtlBase* mtl, int subIndex);

// Puts back the active maps (not saved with the material) from the flags,
// after a node took the material.
void ZirodFixActiveMapFlags(Mtl* mtl);
