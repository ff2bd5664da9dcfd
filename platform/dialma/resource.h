/*
 * Control and dialog ids shared by the dialog code and its tests.
 */
#pragma once

#define IDD_DIALMA_CUSTOMIZE 100
#define IDC_DIALMA_TABS 1001
