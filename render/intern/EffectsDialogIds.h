// Resources of the render effects dialog (resource module 1).
#pragma once

namespace effectsdlg {

constexpr int kResourceModule = 1;
constexpr int kFrameTemplate = 1046;
constexpr int kPageTemplate = 1047;
constexpr int kAddTemplate = 183;
constexpr int kPageCategory = 4000;

// ---- frame ----
constexpr int kRollup = 1428;

// ---- page ----
constexpr int kEffectList = 1399;
constexpr int kAdd = 1400;
constexpr int kDelete = 1401;
constexpr int kMoveDown = 1402;
constexpr int kMerge = 1403;
constexpr int kMoveUp = 1405;
constexpr int kPreviewAll = 1424;
constexpr int kPreviewSelected = 1425;
constexpr int kUpdateEffect = 1427;
constexpr int kUpdateScene = 1428;
constexpr int kToggleSource = 1429;
constexpr int kInteractive = 1430;
constexpr int kActive = 1432;
constexpr int kNameEdit = 1564;
constexpr int kProgress = 1346;
constexpr int kStatus = 1449;

// ---- add dialog ----
constexpr int kClassList = 1405;

// ---- strings ----
constexpr int kPageTitle = 10334;
constexpr int kDeleteUndo = 10335;
constexpr int kShowProcessedText = 10342; // on the toggle while the source shows
constexpr int kShowSourceText = 10343;
constexpr int kProcessedShown = 10344;
constexpr int kSourceShown = 10345;
constexpr int kAddUndo = 10379;
constexpr int kResetRollupOrderText = 63313; // the default module's

// A change timer of the dialog.
constexpr UINT_PTR kUpdateTimer = 1000;
constexpr UINT kChangedTimerMs = 20;
constexpr UINT kRestartTimerMs = 50;

} // namespace effectsdlg
