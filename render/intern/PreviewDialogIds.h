// The controls of the Make Preview dialog (182 of resource module 2) and of
// the stop question (the program's own 284), named as the templates name
// them.
#pragma once

// Numbers for reaching one dialog template and its controls, and a second, smaller question
// dialog. Code looks controls up by these values and gets them back in WM_COMMAND, so each must
// equal the number in its template; a wrong one reaches another control or none.
constexpr int kPreviewSettingsDialog = 182;
constexpr int kPreviewResourceModule = 2;

// No offset leads from an edit to its spinner: the start edit 1171 comes before its spinner 1172,
// the end edit 1174 after its spinner 1173.
enum PreviewDialogControl {
    kPreviewViewportList = 1595,
    kPreviewRangeActive = 1169,
    kPreviewRangeCustom = 1170,
    kPreviewStartEdit = 1171,
    kPreviewStartSpin = 1172,
    kPreviewEndSpin = 1173,
    kPreviewEndEdit = 1174,
    kPreviewNthSpin = 1175,
    kPreviewNthEdit = 1176,
    kPreviewPercentEdit = 1177,
    kPreviewFpsSpin = 1178,
    kPreviewFpsEdit = 1179,
    kPreviewPercentSpin = 1181,
    kPreviewWidthText = 1012,
    kPreviewHeightText = 1013,
    kPreviewGeometry = 1015,
    kPreviewShapes = 1016,
    kPreviewSpaceWarps = 1017,
    kPreviewLights = 1018,
    kPreviewCameras = 1019,
    kPreviewHelpers = 1020,
    kPreviewParticles = 1218,
    kPreviewGrid = 1004,
    kPreviewOption1014 = 1014,
    kPreviewShading = 1021,
    kPreviewOutputAviRadio = 1131,
    kPreviewOutputFileRadio = 1132,
    kPreviewOutputDeviceRadio = 1133,
    kPreviewCompressorButton = 1167,
    kPreviewDeviceButton = 1134,
    kPreviewFrameNumbers = 1162,
    kPreviewBackground = 1198,
    kPreviewMultiPass = 1358,
};

// Besides the two controls below, the question can end with IDCANCEL, which lets the preview go
// on.
constexpr int kStopPreviewDialog = 284;
enum StopPreviewControl { kStopPreviewAndPlay = 3, kStopPreviewNoPlay = 1325 };
