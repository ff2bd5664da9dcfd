#include <facetta/Facetta.h>

// The library has no built-in class to hand over: registration is a
// well-defined no-op.
int RegisterPolyObject(AddClassFunc addClass)
{
    if (addClass == nullptr) {
        return 0;
    }
    return 0;
}
