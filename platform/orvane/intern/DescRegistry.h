// The table of every loaded function-publishing descriptor.
#pragma once

#include <orvane/FunctionPublishing.h>

namespace orvane {
// Enters the descriptor (once): in the core-interface registry with
// FP_CORE, among its class's interfaces with FP_MIXIN and a class.
void RegisterDescriptor(FPInterfaceDesc* desc);
void UnregisterDescriptor(FPInterfaceDesc* desc);
} // namespace orvane
