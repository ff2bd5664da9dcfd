// The class defaults list: the animation classes whose defaults the user
// may edit, opened from the animation preferences and from the main menu.
#pragma once

#include <windows.h>

#include <vector>

class ClassDesc;
class ClassDirectory;

// The public classes of the controller superclasses, in superclass order
// and in directory order within each, whose descriptor has defaults.
std::vector<ClassDesc*> ClassesWithDefaults(ClassDirectory& directory);
// Runs dialog 194 of resource module 3 over `owner`.
void RunClassDefaultsDialog(HWND owner);
