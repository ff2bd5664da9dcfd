// A replaceable service set: what one part of the program offers the
// others, reached through Get.  The owner implements the set and the
// program installs it at start-up; tests install recording doubles.  While
// nothing is installed the default answers: the set's own base class, whose
// bodies are neutral (nothing done; 0, false, null or a documented
// default), unless the owner names another default (see Default below).
#pragma once

template <class Set> class ServiceSet {
  public:
    // The installed set, or the default one.
    static Set& Get() { return s_installed ? *s_installed : Default(); }
    // Installs a set (not owned); null restores the default.
    static void Install(Set* set) { s_installed = set; }

    // The set that answers while none is installed.  An owner whose own
    // code is the default specialises this in its source file.
    static Set& Default();

  private:
    static inline Set* s_installed = nullptr;
};

template <class Set> Set& ServiceSet<Set>::Default()
{
    static Set s_neutral;
    return s_neutral;
}
