// A table of nodes.
#pragma once

#include <baskel/Tab.h>

class INode;

class INodeTab : public Tab<INode*> {};
