// The fixed numbers of the Modify task: its window classes, dialogs and
// controls, messages, ini keys and undo label.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/ids.h>

namespace modify_ids {

constexpr int kTaskId = 60001;
constexpr DWORD kContextHelpId = 6300;

constexpr char kTaskClass[] = "ModifyTask";
constexpr char kResizeHandleClass[] = "STResizeHandle";
constexpr char kStackTipClass[] = "ModStackTip";
constexpr UINT kTaskClassStyle = 11;
constexpr UINT kResizeHandleClassStyle = 11;
constexpr UINT kStackTipClassStyle = 2051;
constexpr int kResizeHandleHeight = 10;

// Resource module 3 holds the two rollups, the images and the cursors.
constexpr int kResourceModule = 3;
constexpr int kNameRollup = 125;
constexpr int kStackRollup = 126;
// The program's own warning about the obsolete sub-object registration.
constexpr int kObsoleteCallDialog = 453;
constexpr int kObsoleteCallText = 2119;
constexpr int kObsoleteCallDontShow = 1663;
constexpr int kObsoleteCallMessage = 60227;

// Dialog 125.
constexpr int kNameEdit = 1054;
constexpr int kColorSwatch = 1109;
// Dialog 126.
constexpr int kModifierList = 1104;
constexpr int kFirstSetButton = 1055;
constexpr int kSecondRowButton = 1057;
constexpr int kLastSetButton = 1086;
constexpr int kSetButtonCount = kLastSetButton - kFirstSetButton + 1;
constexpr int kStackList = 1689;
constexpr int kStackToolbar = 1697;
constexpr int kSetsButton = 1110;
constexpr int kHiddenButton = 1250;

// The stack toolbar's tools.
constexpr int kPinStack = 1401;
constexpr int kShowEndResult = 1090;
constexpr int kMakeUnique = 1154;
constexpr int kRemoveModifier = 1108;
constexpr int kConfigureSets = 63310;
// The stack menu's conversion items: the first class's command.
constexpr int kConvertToFirstCommand = 20000;
constexpr int kToolWidth = 24;
constexpr int kToolHeight = 23;
constexpr int kFirstSeparatorWidth = 12;
constexpr int kSeparatorWidth = 16;
// Colour 4 of the colour manager: the Pin Stack check highlight.
constexpr DWORD kPinStackHighlight = 4;

// Images: bitmap ids, picture sizes and counts.
constexpr int kToolbarImages = 108;
constexpr int kToolbarMask = 174;
constexpr int kToolbarImageWidth = 16;
constexpr int kToolbarImageHeight = 15;
constexpr int kToolbarImageCount = 23;
constexpr int kSetImages = 159;
constexpr int kSetMask = 160;
constexpr int kSetImageSize = 16;
constexpr int kSetImageCount = 8;
constexpr int kStackImages = 436;
constexpr int kStackMask = 437;
constexpr int kStackImageWidth = 16;
constexpr int kStackImageHeight = 14;
constexpr int kStackImageCount = 9;
constexpr int kSetsButtonImage = 14;
constexpr int kDragCursor = 225;
constexpr int kNoDropCursor = 226;

// Texts.
constexpr int kSeveralObjectsText = 30022;
constexpr int kSetsSectionText = 30272;
constexpr int kSetsButtonTooltip = 30695;
constexpr int kSelectUndoLabel = 10007;

// The stack rollup's private message: carry out a requested rebuild.
constexpr UINT kRebuildMessage = 1515;

// The colour manager's system colour of the task windows' background.
constexpr int kBackgroundColor = 15;
constexpr COLORREF kUnknownWireColor = 0x808080;

// The ini section and keys, with their defaults.
constexpr char kIniSection[] = "Modstack";
constexpr char kIniVisible[] = "Visible";
constexpr char kIniStackHeight[] = "ModStackHeight";
constexpr char kIniShowAllIcons[] = "ShowAllIcons";
constexpr char kIniShowAllSets[] = "ShowAllSets";
constexpr int kDefaultVisible = 0;
constexpr int kDefaultStackHeight = 128;
constexpr int kDefaultShowAllIcons = 0;
constexpr int kDefaultShowAllSets = 1;

// Stack rollup layout: the space the list needs besides its own height,
// the room kept free below it, and the smallest list.
constexpr int kStackRollupExtra = 18;
constexpr int kStackRollupReserve = 50;
constexpr int kMinStackListHeight = 20;

// Reference messages the task acts on (the scene core's numbers).
constexpr RefMessage kMsgTargetDeleted = 32;
constexpr RefMessage kMsgRebuild = 266;
constexpr RefMessage kMsgChange = 80;
constexpr RefMessage kMsgNodeName = 247;
constexpr RefMessage kMsgListRefresh = 529;
constexpr RefMessage kMsgRefDeleted = 259;
constexpr RefMessage kMsgStackChanged = 261;
constexpr RefMessage kMsgStructureChanged = 258;
constexpr RefMessage kMsgNameColor = 528;
constexpr RefMessage kMsgEndParamEdit = 560;
constexpr RefMessage kMsgBeginParamEdit = 561;
constexpr RefMessage kMsgTestDependency = 263;
constexpr RefMessage kMsgEditNotify = 112;
constexpr RefMessage kMsgSubObjectLevel = 6502;
constexpr RefMessage kMsgFindNode = 304;
constexpr RefMessage kMsgGetNodeTab = 400;
constexpr PartID kEditNotifyOn = 6;
constexpr PartID kEditNotifyOff = 2;
// The core sets it on every dependent the dependency test reaches.
constexpr DWORD kDependencyTestFlag = A_DEPENDENCY_TEST;

constexpr int kModPanelSelChanged = 33;

// The macro recorder's name of the level, and the mode id popped on change.
constexpr char kSubObjectLevelGlobal[] = "subobjectLevel";
constexpr int kViewModeId = 1;

// App data of every stack object: the levels of the last change.
constexpr SClass_ID kAppDataSuperClass = 0xB60;
constexpr DWORD kAppDataSubId = 0;

// Redraw kinds.
constexpr DWORD kRedrawInteractive = 8;
constexpr int kRedrawViewsNormal = 2;

} // namespace modify_ids
