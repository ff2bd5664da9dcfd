// Makes node names unique (Interface::CreateNameMaker).  Implemented by the
// program over its node-name cache; the owner deletes it.
#pragma once

#include <baskel/CStr.h>

#include <windows.h>

class NameMaker {
  public:
    // Gives the name the next free number of its base name.
    virtual void MakeUniqueName(CStr&) {}
    // Records a name as used.
    virtual void AddName(const char*) {}
    // True when the name's base name is in use.
    virtual BOOL NameExists(const char*) { return FALSE; }
    virtual ~NameMaker() = default;
};
