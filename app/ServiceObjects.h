// The objects through which outside libraries call back into the
// application: the bitmap manager's and the global utility plug-in
// manager's.  Each operation forwards to the application object.
#pragma once

class BMMInterface;
class GUPInterface;

BMMInterface* GetAppBMMInterface();
GUPInterface* GetAppGUPInterface();
