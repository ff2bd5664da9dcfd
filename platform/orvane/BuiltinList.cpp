#include "intern/Builtins.h"

namespace orvane {

std::vector<ClassDesc*> BuiltinClassList()
{
    return {};
}

} // namespace orvane
