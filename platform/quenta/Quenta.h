// The scripting engine's entry points: life cycle, editor and listener,
// running files, the application adapter and the test hooks.  Everything
// here is main-thread only and never lets an exception out.
#pragma once

#include <quenta/QuentaExport.h>
#include <quenta/ScriptHost.h>

#include <windows.h>

class ClassDesc;

extern "C" {

// Hands the engine's built-in classes to addClass.  The scripted plug-in
// and scripted attribute classes come with the scene core's class
// directory; until then there are none.  Answers how many were handed over.
QUENTA_API int RegisterKIVScriptClasses(void (*addClass)(ClassDesc*));

// Start-up has reached its message step.  From here the engine waits for
// the start-up scene to be open (QuentaStartupSceneOpened).
QUENTA_API void post_init_KIVScript_message();

// Called when the start-up scene is open (notification 80).  With the
// auto-start preference it initialises the engine and, with the
// load-start-up-scripts preference, runs the start-up scripts; with the
// open-listener preference it opens the listener.
QUENTA_API void QuentaStartupSceneOpened();

// Initialises the engine once; later calls do nothing.
QUENTA_API void init_KIVScript();
QUENTA_API BOOL QuentaIsInitialised();
// Forgets every variable that may refer to scene objects.
QUENTA_API void drop_KIVScript_refs();
// Shuts down; safe when never initialised.
QUENTA_API void uninit_KIVScript();

// Prepares the calling thread for evaluation; idempotent.
QUENTA_API void init_thread_locals();

QUENTA_API void open_script_editor(const char* file);
QUENTA_API void new_script_editor();
// Runs a script file; null asks for one.  Errors are reported, not thrown.
QUENTA_API void filein_script(const char* file);
QUENTA_API void show_listener();
QUENTA_API void set_script_font(const char* name);
QUENTA_API void set_script_fontsize(int size);
QUENTA_API BOOL is_Camtracker_window(HWND hwnd);

// The plug-in class that a scripting name names (README, "Class names"):
// TRUE with its superclass and class id, FALSE for any other name.
QUENTA_API BOOL QuentaFindClassByName(const char* name, ULONG* superClass, ULONG* classIdA, ULONG* classIdB);

// Runs every ".ks" file of the folder in name order; answers how many ran
// without error.  The start-up scripts are those of "scripts\autorun"
// under the program folder.
QUENTA_API int QuentaRunScriptFolder(const char* folder);

// Test hooks.  QuentaTestRun runs the text and answers 0, with what it
// printed in `out`, or 1 with the error text.  QuentaTestTakeRecorded
// copies the recorder's lines since the last call and answers their full
// length.  Output is always terminated and cut to `size`.
QUENTA_API int QuentaTestRun(const char* text, char* out, int size);
QUENTA_API int QuentaTestTakeRecorded(char* buf, int size);
}

namespace quenta {

// Installs the application adapter; null disconnects.  The adapter stays
// the caller's and must outlive its installation.
QUENTA_API void QuentaSetHost(IScriptHost* host);

// Runs script text on behalf of the program: false on error, with the
// message in `error`.  Never throws.
QUENTA_API bool RunScript(const std::string& text, const std::string& where, std::string& error);

// Tells a script error the program caught itself (a script's error that
// reached a window's handler) as the engine tells its own: the debug
// output, the listener and the error log.
QUENTA_API void ReportScriptFailure(const std::string& where, const std::string& error);

} // namespace quenta
