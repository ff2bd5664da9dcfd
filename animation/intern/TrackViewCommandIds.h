// The command ids of a track view's buttons, fields, menus and keys, and
// the texts its commands name, shared by the dispatcher, the toolbars and
// the operations.
#pragma once

// Main toolbar, fixed part.
constexpr int kFilterButton = 330;
constexpr int kCopyTrackButton = 610;
constexpr int kPasteTrackButton = 620;
constexpr int kAssignControllerButton = 440;
constexpr int kDeleteSubAnimsButton = 690;
constexpr int kMakeUniqueButton = 450;
constexpr int kOutOfRangeButton = 460;
constexpr int kAddNoteTrackButton = 580;
constexpr int kDeleteNoteTrackButton = 590;
constexpr int kSnapFramesButton = 260;
constexpr int kSelectionLockButton = 490;
constexpr int kFirstModeCommand = 40322;
constexpr int kLastModeCommand = 40326;

// Key tools, by the command ids of their buttons (230 scales keys in the
// key and curve modes, time in the time mode).
constexpr int kMoveKeysTool = 220;
constexpr int kScaleKeysTool = 230;
constexpr int kAddKeysTool = 280;
constexpr int kInsertTimeTool = 340;
constexpr int kSlideKeysTool = 380;
constexpr int kSelectTimeTool = 390;
constexpr int kScaleValuesTool = 480;
constexpr int kRangeBarsTool = 40324;

// Navigation tools.
constexpr int kNoNavigationTool = -1;
constexpr int kPanTool = 0;
constexpr int kZoomTimeTool = 1;
constexpr int kZoomValuesTool = 2;
constexpr int kZoomRegionTool = 3;
constexpr int kZoomBothTool = 4;

// Buttons the modes append.
constexpr int kAlignKeysButton = 270;
constexpr int kDeleteKeysButton = 40327;
constexpr int kCutTimeButton = 350;
constexpr int kCopyTimeButton = 360;
constexpr int kPasteTimeButton = 370;
constexpr int kReverseTimeButton = 400;
constexpr int kKeepLeftKeysButton = 410;
constexpr int kKeepRightKeysButton = 420;
constexpr int kSubtreeButton = 430;
constexpr int kReduceKeysButton = 630;
constexpr int kAddVisibilityButton = 640;
constexpr int kDeleteVisibilityButton = 650;
constexpr int kRecoupleRangesButton = 600;
constexpr int kCurveToggleBButton = 470;
constexpr int kCurveToggleAButton = 500;
constexpr int kCurveToggleCButton = 510;
constexpr int kPropertiesButton = 520;
constexpr int kApplyCurveButton = 530;
constexpr int kDeleteCurvesButton = 540;
constexpr int kEaseStateButton = 550;
constexpr int kEaseOutOfRangeButton = 560;
constexpr int kMultOutOfRangeButton = 570;
constexpr int kUtilityButton = 670;
constexpr int kSelectionTableCommand = 680;
constexpr int kNameField = 660;

// Status bar.
constexpr int kPromptField = 1000;
constexpr int kZoomRegionButton = 1020;
constexpr int kPanButton = 1030;
constexpr int kZoomExtentsButton = 1040;
constexpr int kCurveDisplayButton = 1060;
constexpr int kTimeField = 1070;
constexpr int kValueField = 1080;
constexpr int kZoomButton = 1090;
constexpr int kViewportButton = 1100;
constexpr int kFindField = 1110;
constexpr int kShowSelectedButton = 1120;

// Undo labels, from the program's own texts, and one of module 3.
constexpr int kMoveKeysLabel = 30055;
constexpr int kDeleteKeysLabel = 30057;
constexpr int kDeleteTimeLabel = 30077;
constexpr int kReverseTimeLabel = 30079;

// An undo label's text.
const char* TrackViewUndoLabel(int id);
