/*
 * Defines the shared neutral file services object, built on first use.
 */
#include <services/neutral/NeutralFileServices.h>

NeutralFileServices::~NeutralFileServices() = default;

template <> FileServices& ServiceSet<FileServices>::Default()
{
    static NeutralFileServices s_neutral;
    return s_neutral;
}
