// The core's own class descriptors, in registration order.
#pragma once

#include <orvane/ClassDesc.h>

#include <vector>

namespace orvane {
std::vector<ClassDesc*> BuiltinClassList();
// The default controller classes (Control.cpp).
void AppendControllerClasses(std::vector<ClassDesc*>& list);
} // namespace orvane
