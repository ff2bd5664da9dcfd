// What app/ calls to put the command panel into the program.
#pragma once

// Installs cmdpanel/'s answers to services/CmdPanelServices.h (the program
// does at start-up, before the main window makes the panel).
void InstallCmdPanelSubsystem();
