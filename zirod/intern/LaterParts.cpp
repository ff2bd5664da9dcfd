/*
 * Holds just the service set's name, private to this source.
 */
#include <zirod/intern/LaterParts.h>

#include <services/ServiceSet.h>

namespace {
constexpr const char* kServiceSetName = "material editor";
} // namespace
