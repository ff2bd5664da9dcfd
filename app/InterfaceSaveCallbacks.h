// The save callbacks plug-ins register through the application interface
// (its command codes 1001-1004): the scene save calls the pre-save list
// before it writes and the post-save list after, each entry's first
// operation in registration order.
#pragma once

void CallInterfaceSaveCallbacks(bool beforeSave);
// Forgets both lists (at exit).
void ClearInterfaceSaveCallbacks();
