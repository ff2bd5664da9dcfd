// The core's own class descriptors, in registration order.
#pragma once

#include <orvane/ClassDesc.h>

#include <vector>

namespace orvane {
std::vector<ClassDesc*> BuiltinClassList();
}
