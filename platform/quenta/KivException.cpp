/*
 * Builds script error exceptions, storing an empty message for a null text pointer.
 */
#include <quenta/KivException.h>

KivException::KivException(const char* text, int errorCode) : message(text != nullptr ? text : ""), code(errorCode) {}

KivException ConstructKivException(const char* message, int code)
{
    return KivException(message, code);
}
