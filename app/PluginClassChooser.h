// The plug-in class chooser: a modal list of the public classes of one
// superclass, from which the user picks one (the animation preferences'
// sound plug-in, the render dialogs' renderers).
#pragma once

#include <services/AppShellServices.h>

#include <windows.h>

#include <vector>

class ClassDesc;
class ClassDirectory;

// The public classes of the superclass that the filter lists (all without
// one), in directory order.
std::vector<ClassDesc*> ChooserClasses(ClassDirectory& directory, ULONG superClass, PluginClassFilter* filter);
// Runs dialog 195 of resource module 3 over `owner`; the chosen class, or
// null after Cancel or OK without a selection.
ClassDesc* RunPluginClassChooser(ClassDirectory& directory, HWND owner, const char* title, ULONG superClass,
                                 PluginClassFilter* filter);
