// Told of every animatable as it is destroyed, once its own parts are gone:
// only its address may be used.  Holders of plain pointers to animatables
// that are not references (lists kept across a save, say) drop them here.
#pragma once

#include <orvane/Export.h>

class Animatable;

// A few hooks at most: false when no room is left.  Adding one twice, or
// removing one never added, changes nothing.
using AnimatableGoneHook = void (*)(Animatable* anim);
ORVANE_API bool AddAnimatableGoneHook(AnimatableGoneHook hook);
ORVANE_API void RemoveAnimatableGoneHook(AnimatableGoneHook hook);
