// Holds the Wine desktop open for a whole test run.
//
// The first program of a session that touches the desktop makes Wine start
// its desktop process, which inherits that program's standard handles and
// closes the desktop one second after the last program using it ends.  So
// without a holder, programs run one after another each wait for the
// desktop to start and, at their end, for it to close, and a caller reading
// a program's output to its end waits as long as the desktop lives.  This
// program, started first with its handles on /dev/null, touches the desktop
// and sleeps until its Wine session is stopped.
#include <windows.h>

int main()
{
    GetDesktopWindow();
    Sleep(INFINITE);
    return 0;
}
