/*
 * Formats neutral-answer reports and hands each to the installed receiver, or to the debug output
 * when there is none.
 */
#include <services/ServiceSet.h>

#include <baskel/DebugPrint.h>

#include <cstdio>

namespace {

NeutralAnswerReceiver s_receiver = nullptr;

} // namespace

void ReportNeutralAnswer(const char* set, const char* operation)
{
    char line[256];
    std::snprintf(line, sizeof line, "FIXME: %s: %s is neutral\n", set ? set : "?", operation ? operation : "?");
    // The line lives in this stack frame, so a receiver must copy what it keeps.
    if (s_receiver)
        s_receiver(line);
    else
        DebugPrint("%s", line);
}

NeutralAnswerReceiver SetNeutralAnswerReceiver(NeutralAnswerReceiver receiver)
{
    NeutralAnswerReceiver previous = s_receiver;
    s_receiver = receiver;
    return previous;
}
