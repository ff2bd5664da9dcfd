// Resource ids of resource module 3 (LumoRes3.dll): command panel and
// track view resources.
#pragma once

#define IDD_CLASS_DEFAULTS 194
#define IDD_CLASS_CHOOSER 195
#define IDD_ROLLUP_PAGE 209
#define IDD_XREF_REPORT 224

// The time slider's Create Key dialog.
#define IDD_CREATE_KEY 143
#define IDC_CREATE_KEY_SOURCE_EDIT 1143
#define IDC_CREATE_KEY_SOURCE_SPIN 1144
#define IDC_CREATE_KEY_DEST_EDIT 1035
#define IDC_CREATE_KEY_DEST_SPIN 1036
#define IDC_CREATE_KEY_POSITION 1139
#define IDC_CREATE_KEY_ROTATION 1140
#define IDC_CREATE_KEY_SCALE 1141

#define IDC_CHOOSER_LIST 1531
#define IDC_DEFAULTS_LIST 1530
#define IDC_MAKE_DEFAULT 1532
#define IDC_XREF_REPORT_TEXT 1725
#define IDC_XREF_PATHS 1726

// The merge's question whether a merged node keeps its link to a
// same-named scene node.
#define IDD_MERGE_RELINK 223
#define IDC_MERGE_RELINK_YES 1719
#define IDC_MERGE_RELINK_YES_ALL 1720
#define IDC_MERGE_RELINK_NO 1721
#define IDC_MERGE_RELINK_STOP 1722
#define IDC_MERGE_RELINK_TEXT 1723

#define IDS_COLLAPSE_ALL 63119
#define IDS_TRACKVIEW_TABLE 60009

// The Modify task: its name and stack rollups, the stack toolbar's, the
// set buttons' and the stack list's images with their masks, and the two
// cursors of a stack row drag.
#define IDD_MODIFY_NAME 125
#define IDD_MODIFY_STACK 126
#define IDB_MODIFY_TOOLBAR 108
#define IDB_MODIFY_SETS 159
#define IDB_MODIFY_SETS_MASK 160
#define IDB_MODIFY_TOOLBAR_MASK 174
#define IDB_MODIFY_STACK 436
#define IDB_MODIFY_STACK_MASK 437
#define IDC_MODIFY_DRAG 225
#define IDC_MODIFY_NO_DROP 226
// The button set configuration dialog, two columns and one.
#define IDD_BUTTON_SETS 167
#define IDD_BUTTON_SETS_SINGLE 1050
#define IDC_SETS_CLASSES 1255
#define IDC_SETS_SLOT 1256
#define IDC_SETS_NAMES 1275
#define IDC_SETS_DELETE 1276
#define IDC_SETS_COUNT_EDIT 1277
#define IDC_SETS_COUNT_SPIN 1278
#define IDC_SETS_SAVE 1285
#define IDC_SETS_SCROLL 1577
#define IDC_TRACKBAR_RANGE_START 118
#define IDC_TRACKBAR_RANGE_END 119
#define IDC_TRACKBAR_RANGE_MOVE 120

#define IDC_MODIFY_NAME_EDIT 1054
#define IDC_MODIFY_SWATCH 1109
#define IDC_MODIFY_LIST 1104
#define IDC_MODIFY_STACK_LIST 1689
#define IDC_MODIFY_STACK_TOOLBAR 1697
#define IDC_MODIFY_SETS_BUTTON 1110
#define IDC_MODIFY_HIDDEN_BUTTON 1250

// The MIDI time slider control's setup: type, channel, controller numbers
// (edit, spinner) and the jog's sensitivity; the texts of its types.
#define IDD_MIDI_SETUP 219
#define IDC_MIDI_TYPE 1667
#define IDC_MIDI_START_EDIT 1668
#define IDC_MIDI_START_SPIN 1669
#define IDC_MIDI_END_EDIT 1670
#define IDC_MIDI_END_SPIN 1671
#define IDC_MIDI_STOP_EDIT 1672
#define IDC_MIDI_STOP_SPIN 1673
#define IDC_MIDI_PLAY_EDIT 1674
#define IDC_MIDI_PLAY_SPIN 1675
#define IDC_MIDI_JOG_EDIT 1676
#define IDC_MIDI_JOG_SPIN 1677
#define IDC_MIDI_SENSITIVITY_EDIT 1678
#define IDC_MIDI_SENSITIVITY_SPIN 1679
#define IDC_MIDI_FORWARD_EDIT 1685
#define IDC_MIDI_FORWARD_SPIN 1686
#define IDC_MIDI_BACKWARD_EDIT 1689
#define IDC_MIDI_BACKWARD_SPIN 1690
#define IDC_MIDI_CHANNEL_EDIT 1691
#define IDC_MIDI_CHANNEL_SPIN 1692
#define IDS_MIDI_PRESET_NAME 30819
#define IDS_MIDI_CUSTOM 30820

// Merge Animation: what to transfer, the method and placement, the source
// range and the target time, the merged nodes and the target's name.
#define IDD_MERGE_ANIMATION 218
#define IDC_MERGE_RELATIVE 1641
#define IDC_MERGE_ABSOLUTE 1642
#define IDC_MERGE_TRANSFORM 1643
#define IDC_MERGE_MODIFIERS 1644
#define IDC_MERGE_OBJECTS 1645
#define IDC_MERGE_MATERIALS 1646
#define IDC_MERGE_VISIBILITY 1647
#define IDC_MERGE_START_EDIT 1648
#define IDC_MERGE_START_SPIN 1649
#define IDC_MERGE_END_EDIT 1650
#define IDC_MERGE_END_SPIN 1651
#define IDC_MERGE_NODE_LIST 1652
#define IDC_MERGE_CHILDREN 1653
#define IDC_MERGE_REPLACE 1654
#define IDC_MERGE_PASTE 1655
#define IDC_MERGE_TARGET_TIME_EDIT 1656
#define IDC_MERGE_TARGET_TIME_SPIN 1657
#define IDC_MERGE_TARGET_NAME 1658
#define IDC_MERGE_GET_RANGE 1659
#define IDC_MERGE_PASTE_GROUP 1660
#define IDC_MERGE_START_LABEL 1661
#define IDC_MERGE_END_LABEL 1662
#define IDC_MERGE_TARGET_TIME_LABEL 1663

// The render elements of a render-item merge: the list, all, none.
#define IDD_MERGE_ELEMENTS 1056
#define IDC_MERGE_ITEM_LIST 1107
#define IDC_MERGE_ITEM_ALL 1108
#define IDC_MERGE_ITEM_NONE 1109
