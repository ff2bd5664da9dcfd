// A dispatch status beside FPS_OK and FPS_NO_SUCH_FUNCTION
// (FunctionPublishing.h): the function exists but refused its arguments
// and changed nothing.  The scripting engine reports it as an error.
#pragma once

const int FPS_REFUSED = -2;
