// The viewport panel's answers to the viewport services, installed by the
// application at start-up.
#pragma once

class ViewPanel;

void InstallViewportSubsystem();
// The panel NewViewPanel made; null before and after.
ViewPanel* GetViewPanel();
