// Control ids of the render dialog's frame and pages (resource module 3).
#pragma once

namespace renderdlg {

// Plain numbers that tie the render dialog's code to its resources: templates, controls, bitmaps
// and texts. They must match the resources they name, as nothing at compile time checks them. A
// control number is unique only within its own template, so a lookup needs the right window as
// well as the right number.
constexpr int kResourceModule = 3;
constexpr int kFrameTemplate = 169;
constexpr int kCommonTemplate = 170;
// The viewport render dialog's frame and common page.
constexpr int kViewportFrameTemplate = 188;
constexpr int kViewportCommonTemplate = 189;
constexpr int kAssignTemplate = 1054;
constexpr int kHelpId = 10005;
// The topic the frame's context-help command opens.
constexpr int kFrameHelpTopic = 11140;

// The lock image list: image 0 a lock, image 1 the copy arrows.
constexpr int kLockImagesBitmap = 138;
// The mask belongs to the bitmap above; the two make one image list, so they must keep the same
// layout of images.
constexpr int kLockImagesMaskBitmap = 139;
// These two are positions in the image list, not resource ids, and are what SetLockButtonImage
// takes as its index.
constexpr int kLockImageLock = 0;
constexpr int kLockImageCopy = 1;
// The size of one image in pixels, not of the whole bitmap.
constexpr int kLockImageWidth = 16;
constexpr int kLockImageHeight = 15;

// ---- frame ----
constexpr int kRollup = 1280;
constexpr int kRender = 1733;
constexpr int kCancel = 1697;
constexpr int kModeProduction = 1589;
constexpr int kModeDraft = 1590;
constexpr int kModeLiveShade = 1591;
constexpr int kCopySettings = 1592;
// The same number, 1049, is kPixelAspectLock on the common page, so look it up in the frame and
// not in a page.
constexpr int kLockView = 1049;
constexpr int kViewList = 1595;

// ---- assignment page ----
constexpr int kProductionName = 1142;
constexpr int kProductionChoose = 1143;
constexpr int kDraftName = 1144;
constexpr int kDraftChoose = 1145;
// Here the button comes before the name (1146, 1147), while the production and draft pairs have
// the name first (1142, 1143), so one pair's offset cannot be used for another.
constexpr int kLiveShadeChoose = 1146;
constexpr int kLiveShadeName = 1147;

// ---- common page ----
constexpr int kTimeSingle = 1281;
constexpr int kTimeSegment = 1282;
constexpr int kTimeRange = 1283;
constexpr int kTimeFrames = 1284;
constexpr int kSegmentText = 1518;
constexpr int kRangeStartSpin = 1285;
// The start edit lies far from its spinner (1367 against 1285), unlike the other range and size
// edits.
constexpr int kRangeStartEdit = 1367;
constexpr int kRangeEndSpin = 1287;
constexpr int kRangeEndEdit = 1286;
constexpr int kNthSpin = 1289;
constexpr int kNthEdit = 1288;
constexpr int kBaseSpin = 1296;
constexpr int kBaseEdit = 1295;
constexpr int kFrameList = 1532;
constexpr int kWidthSpin = 1298;
constexpr int kWidthEdit = 1297;
constexpr int kHeightSpin = 1300;
constexpr int kHeightEdit = 1299;
constexpr int kPixelAspectSpin = 1302;
constexpr int kPixelAspectEdit = 1301;
constexpr int kPixelAspectText = 1558;
// Shares 1049 with the frame's kLockView; the window searched decides which one is found.
constexpr int kPixelAspectLock = 1049;
constexpr int kImageAspectSpin = 1305;
constexpr int kImageAspectEdit = 1304;
constexpr int kImageAspectText = 1559;
constexpr int kImageAspectLock = 1050;
constexpr int kApertureSpin = 1308;
constexpr int kApertureEdit = 1307;
constexpr int kApertureText = 1560;
constexpr int kHiddenLabel = 1562;
constexpr int kFormatList = 1576;
constexpr int kFirstPreset = 1344;
constexpr int kFiles = 1318;
constexpr int kOutputName = 1342;
constexpr int kSaveFile = 1291;
constexpr int kDevices = 1293;
constexpr int kDeviceName = 1343;
constexpr int kUseDevice = 1292;
constexpr int kShowFrame = 1290;
constexpr int kHandOff = 1294;
constexpr int kOptionA = 1306;
constexpr int kOptionB = 1313;
constexpr int kOptionC = 1316;
constexpr int kOptionD = 1317;
constexpr int kOptionE = 1310;
constexpr int kAtmospherics = 1319;
constexpr int kEffects = 1320;
constexpr int kFields = 1303;
constexpr int kSkipExisting = 1309;
constexpr int kOptionF = 1321;
constexpr int kOptionG = 1322;

// ---- texts (default module) ----
constexpr int kNoViewText = 10181;
// These are string ids, looked up in the default module and not in kResourceModule, which holds
// the templates.
constexpr int kNoViewCaption = 10182;
constexpr int kRenderText = 10409;
constexpr int kLiveShadeText = 10401;
constexpr int kCommonTitle = 30288;
constexpr int kAssignTitle = 30289;
constexpr int kFilesTitle = 30290;
constexpr int kChooseRendererTitle = 30332;
constexpr int kSegmentSeparator = 30357;
constexpr int kBadFrameListText = 30358;
constexpr int kBadFrameListCaption = 10191;
constexpr int kCopyToDraftText = 30767;
constexpr int kCopyToProductionText = 30768;
constexpr int kCopyCaption = 30769;
constexpr int kResetRollupOrderMenuText = 63313;

// Rollup categories of the pages.
constexpr int kCommonCategory = 3985;
constexpr int kAssignCategory = 4000;

} // namespace renderdlg
