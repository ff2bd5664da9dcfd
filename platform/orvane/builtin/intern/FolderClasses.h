// The descriptors each file of this folder adds to the core's built-in list.
#pragma once

#include <orvane/ClassDesc.h>

#include <vector>

namespace orvane {
void AppendDefaultControlClasses(std::vector<ClassDesc*>& list);
void AppendMaterialClasses(std::vector<ClassDesc*>& list);
void AppendSoundAndShadowClasses(std::vector<ClassDesc*>& list);
void AppendStandInClasses(std::vector<ClassDesc*>& list);
void AppendTrackViewNodeClass(std::vector<ClassDesc*>& list);
} // namespace orvane
