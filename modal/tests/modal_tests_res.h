/*
 * Numbers the tests' dialog template and its name control.
 */
#pragma once
#define IDD_NAME_DIALOG 101
#define IDC_NAME 1001
