/*
 * Numbers by which the viewer's code finds its dialog and text control.
 */
#pragma once

#define IDD_PEEKA_VIEW 100
#define IDC_PEEKA_TEXT 1001
