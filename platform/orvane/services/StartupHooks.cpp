/*
 * Defines hooks that do nothing, so calling them changes no state.
 */
#include <orvane/services/StartupHooks.h>

void InitObjectDataReaders() {}

void DestroyObjectDataReaders() {}

void UnregisterObjectConverters() {}

void RegisterNamedSelClipsForReset() {}

void UnRegisterNamedSelClipsForReset() {}
