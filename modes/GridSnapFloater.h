// The Grid and Snap Settings floater: a modeless tabbed dialog whose four
// pages edit the scene's snap manager (its snap types and options), the
// snap steps, the home grid and the user grids' options.  At most one is
// open; it comes back where it was last closed.  Its page windows stay on
// the main loop's modeless-dialog list while it is open.
#pragma once

#include <services/TabbedDialog.h>

#include <windows.h>

class ICustToolbar;
class OsnapManager;

// Templates (the default resource module) and titles.
constexpr int kGridSnapDialog = 328;
constexpr int kGridSnapSnapsPage = 333;
constexpr int kGridSnapOptionsPage = 332;
constexpr int kGridSnapHomeGridPage = 363;
constexpr int kGridSnapUserGridsPage = 399;
constexpr int kGridSnapSnapsTitle = 50057;
constexpr int kGridSnapOptionsTitle = 50058;
constexpr int kGridSnapHighlightTitle = 50059;
constexpr int kGridSnapHomeGridTitle = 50060;
constexpr int kGridSnapUserGridsTitle = 50074;
constexpr int kGridSnapCustomTip = 60004;
constexpr DWORD kGridSnapHelpId = 9070;

// Controls.
constexpr int kSnapsCategoryList = 1621;
constexpr int kSnapsClearAll = 1380;
constexpr int kSnapsCustomButton = 1622;
constexpr int kOptionsMarkerDisplay = 1384;
constexpr int kOptionsHighlightSwatch = 1386;
constexpr int kOptionsStrengthEdit = 1387;
constexpr int kOptionsStrengthSpinner = 1388;
constexpr int kOptionsMarkerSizeEdit = 1391;
constexpr int kOptionsMarkerSizeSpinner = 1392;
constexpr int kOptionsAxisConstraints = 1394;
constexpr int kOptionsSnapToFrozen = 1395;
constexpr int kOptionsAngleEdit = 1139;
constexpr int kOptionsAngleSpinner = 1012;
constexpr int kOptionsPercentEdit = 1141;
constexpr int kOptionsPercentSpinner = 1014;
constexpr int kHomeGridSpacingEdit = 1000;
constexpr int kHomeGridSpacingSpinner = 1005;
constexpr int kHomeGridMajorEdit = 1001;
constexpr int kHomeGridMajorSpinner = 1006;
constexpr int kHomeGridInhibit = 1086;
constexpr int kUserGridsAutoActivate = 1664;
constexpr int kUserGridsAutoDelete = 1002;
constexpr int kUserGridsWorldSpace = 1665;
constexpr int kUserGridsObjectSpace = 1666;

class GridSnapFloater : public TabbedDialog {
  public:
    OsnapManager* manager = nullptr;
    ICustToolbar* toolbar = nullptr;
    HWND toolbarWindow = nullptr;
    HWND categories = nullptr;
    bool closing = false;
};

BOOL GridSnapFloaterIsOpen();
// Shows the open floater, or builds and opens one on `page` (a page
// outside the four means the first).
void ShowGridSnapFloater(HWND parent, HINSTANCE instance, int page);
void CloseGridSnapFloater();
// The current page reloads its values.
void RefreshGridSnapFloater();
// The open floater; null when closed.
GridSnapFloater* OpenGridSnapFloater();
// The next floater opens at its first place, not where the last one closed.
void ForgetGridSnapFloaterPlace();

// The pages' procedures.
INT_PTR CALLBACK GridSnapSnapsPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GridSnapOptionsPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GridSnapHomeGridPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GridSnapUserGridsPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
