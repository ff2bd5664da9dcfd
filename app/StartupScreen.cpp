/*
 * Passes start-up screen requests to the installed calls, and does nothing for a call that is
 * null.
 */
#include <app/StartupScreen.h>

namespace {

StartupScreenCalls s_calls;

} // namespace

void SetStartupScreenCalls(const StartupScreenCalls* calls)
{
    s_calls = calls ? *calls : StartupScreenCalls{};
}

void CloseStartupScreen()
{
    if (s_calls.close)
        s_calls.close();
}

void SetStartupScreenStatus(const char* text)
{
    if (s_calls.setStatus)
        s_calls.setStatus(text);
}
