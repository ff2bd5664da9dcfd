// A table of modifier contexts.
#pragma once

#include <baskel/Tab.h>

class ModContext;

class ModContextList : public Tab<ModContext*> {};
