#include <facetta/Facetta.h>

// The polygon object class itself arrives with the object pipeline of the
// scene core; until then the library has no built-in class to hand over,
// and registration is a well-defined no-op.
int RegisterPolyObject(AddClassFunc addClass)
{
    if (addClass == nullptr) {
        return 0;
    }
    return 0;
}
