// A replaceable service set: what one part of the program offers the
// others, reached through Get.  The owner implements the set and the
// program installs it at start-up; tests install doubles.  While nothing
// is installed the default answers: for a port with pure operations its
// neutral set (services/neutral/, nothing done; 0, false, null or a
// documented default), which the port names by specialising Default.
//
// A neutral body stands in while the owner is not installed, so it says
// so once per process on the debug output (NEUTRAL_ANSWER), and a run
// shows which answers it took from no owner.
#pragma once

template <class Set> class ServiceSet {
  public:
    // The installed set, or the default one.
    static Set& Get() { return s_installed ? *s_installed : Default(); }
    // Installs a set (not owned); null restores the default.
    static void Install(Set* set) { s_installed = set; }

    // The set that answers while none is installed: every set specialises
    // this in one source file (a port's neutral set, or an owner whose own
    // code is the default).
    static Set& Default();

  private:
    static inline Set* s_installed = nullptr;
};

// Writes "FIXME: <set>: <operation> is neutral" to the debug output.
void ReportNeutralAnswer(const char* set, const char* operation);

// Where the reports go instead of the debug output (tests); null restores
// the debug output.  Answers the previous receiver.
using NeutralAnswerReceiver = void (*)(const char* line);
NeutralAnswerReceiver SetNeutralAnswerReceiver(NeutralAnswerReceiver receiver);

// Constructed once per neutral body (a function-local static), so each
// body reports the first time it answers and never again.
class NeutralAnswerNote {
  public:
    NeutralAnswerNote(const char* set, const char* operation) { ReportNeutralAnswer(set, operation); }
};

// Opens a neutral body of a set class that names itself in
// kServiceSetName ("file services").
#define NEUTRAL_ANSWER() static const NeutralAnswerNote s_neutralAnswerNote(kServiceSetName, __func__)
