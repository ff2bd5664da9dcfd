// Fixed numbers of the scene core.  Plug-ins and scene files depend on
// every value here: never renumber, only add.
#pragma once

#include <windows.h>

// ---- superclass ids ----
typedef ULONG SClass_ID;

// A const at namespace scope has internal linkage, so every including file gets its own copy and
// no link clash arises. The number is compiled into each binary, so a changed value would reach
// only those rebuilt after it.
const SClass_ID NODE_CLASS_ID = 0x1;
const SClass_ID GEN_DERIVOB_CLASS_ID = 0x2;
const SClass_ID PARAMETER_BLOCK_CLASS_ID = 0x8;
const SClass_ID MODAPP_CLASS_ID = 0xC;
const SClass_ID GEOMOBJECT_CLASS_ID = 0x10;
const SClass_ID CAMERA_CLASS_ID = 0x20;
// 0x30 has exactly the bits of 0x10 and 0x20 together, so superclass ids must be compared whole. A
// mask test for CAMERA_CLASS_ID would also accept a light.
const SClass_ID LIGHT_CLASS_ID = 0x30;
const SClass_ID SHAPE_CLASS_ID = 0x40;
const SClass_ID HELPER_CLASS_ID = 0x50;
const SClass_ID SYSTEM_CLASS_ID = 0x60;
const SClass_ID PARAMETER_BLOCK2_CLASS_ID = 0x82;
// SHADOW_TYPE_CLASS_ID further down is an alias of this value, so superclass 0x100 alone does not
// tell a shadow type from another reference target.
const SClass_ID REF_TARGET_CLASS_ID = 0x100;
const SClass_ID REF_MAKER_CLASS_ID = 0x200;
const SClass_ID OSM_CLASS_ID = 0x810;
const SClass_ID WSM_CLASS_ID = 0x820;
const SClass_ID WSM_OBJECT_CLASS_ID = 0x830;
const SClass_ID IMPORTER_CLASS_ID = 0xA10;
const SClass_ID EXPORTER_CLASS_ID = 0xA20;
const SClass_ID APPDATA_CHUNK_CLASS_ID = 0xB60;
const SClass_ID MATERIAL_CLASS_ID = 0xC00;
const SClass_ID TEXMAP_CLASS_ID = 0xC10;
const SClass_ID SOUNDOBJ_CLASS_ID = 0xD00;
const SClass_ID RENDERER_CLASS_ID = 0xF00;
// Two digits, not three: 0xFF is 255, one below REF_TARGET_CLASS_ID, and easily misread as
// RENDERER_CLASS_ID, 0xF00.
const SClass_ID NOTETRACK_CLASS_ID = 0xFF;
const SClass_ID UTILITY_CLASS_ID = 0x1020;
const SClass_ID TRACKVIEW_UTILITY_CLASS_ID = 0x1030;
const SClass_ID FRONTEND_CONTROL_CLASS_ID = 0x1040;
const SClass_ID OSNAP_CLASS_ID = 0x1070;
const SClass_ID LAYER_CLASS_ID = 0x10F0;
// The controller superclasses run from 0x9003 to 0x9010 with holes at 0x9004, 0x9006, 0x9007,
// 0x9009 and 0x900E, so a plain range test also accepts numbers that have no constant here.
const SClass_ID CTRL_FLOAT_CLASS_ID = 0x9003;
const SClass_ID CTRL_POINT3_CLASS_ID = 0x9005;
const SClass_ID CTRL_MATRIX3_CLASS_ID = 0x9008;
const SClass_ID CTRL_COLOR_CLASS_ID = 0x900A;
const SClass_ID CTRL_POSITION_CLASS_ID = 0x900B;
const SClass_ID CTRL_ROTATION_CLASS_ID = 0x900C;
const SClass_ID CTRL_SCALE_CLASS_ID = 0x900D;
const SClass_ID CTRL_BOOL_CLASS_ID = 0x9010;
const SClass_ID CTRL_USERTYPE_CLASS_ID = 0x900F;
// Pseudo superclasses of holder makers and the system holder.
const SClass_ID HOLDER_MAKER_CLASS_ID = 0xFFFFFF01;
// Differs in a single digit from NOTIFY_ALL, 0xFFFFFFF0, which has the same type, so the compiler
// cannot catch a mix-up.
const SClass_ID SYSTEM_HOLDER_CLASS_ID = 0xFFFFFF00;
// Superclasses of the two classes start-up requires from a plug-in.
const SClass_ID REQUIRED_MTL_SIDE_CLASS_ID = 0xC20;
const SClass_ID REQUIRED_SERVICE_CLASS_ID = 0x1110;

// ---- class ids defined by the core (part A, part B) ----
#define DERIVOB_CLASS_A 3
#define WSMDERIVOB_CLASS_A 4
#define TRIOBJ_CLASS_A 9
#define DUMMY_CLASS_A 0x876234
#define STANDIN_CLASS_A 0x4f5e0001
// The default controller classes are the team's own numbers.
#define LININTERP_FLOAT_CLASS_A 0x2001
#define LININTERP_POINT3_CLASS_A 0x2003
#define LININTERP_POSITION_CLASS_A 0x2002
#define LININTERP_ROTATION_CLASS_A 0x2004
#define LININTERP_SCALE_CLASS_A 0x2005
// The row goes on further down with 0x2007 to 0x2009 for the colour, on/off and look-at
// controllers, so 0x2007 is not free.
#define PRS_CONTROL_CLASS_A 0x2006

// ---- reference messages ----
typedef unsigned int RefMessage;

// The first five messages are written in hex and the others in decimal, so convert before looking
// for a clash: 0x80 is 128. A second group near the end of the header fills holes in this one,
// such as 265 and 266 between 263 and 268. Check both groups before adding a number.
const RefMessage REFMSG_NODE_CHANGE = 0x10;
const RefMessage REFMSG_TARGET_DELETED = 0x20;
const RefMessage REFMSG_CHANGE = 0x50;
const RefMessage REFMSG_FLAGDEPENDENTS = 0x70;
const RefMessage REFMSG_TARGET_SELECTIONCHANGE = 0x80;
const RefMessage REFMSG_NODE_DISPLAY_STATE = 242;
const RefMessage REFMSG_NODE_RECT = 243;
const RefMessage REFMSG_NODE_LINK = 246;
const RefMessage REFMSG_NODE_NAMECHANGE = 247;
const RefMessage REFMSG_CONTROLREF_CHANGE = 250;
const RefMessage REFMSG_GET_PARAM_DIM = 253;
const RefMessage REFMSG_NODE_TRANSFORM = 254;
const RefMessage REFMSG_HIERARCHY_CHANGED = 255;
const RefMessage REFMSG_SUBANIM_STRUCTURE_CHANGED = 258;
const RefMessage REFMSG_REF_DELETED = 259;
const RefMessage REFMSG_MODIFIER_STACK_CHANGED = 261;
const RefMessage REFMSG_SEL_SET_CHANGED = 262;
const RefMessage REFMSG_TEST_DEPENDENCY = 263;
const RefMessage REFMSG_GET_NODE_NAME = 268;
const RefMessage REFMSG_AFTER_DELETE = 269;
const RefMessage REFMSG_DISPLAY_MATERIAL_CHANGE = 273;
const RefMessage REFMSG_FLAGGED_OR_SELECTED = 274;
const RefMessage REFMSG_FIND_NODE_FOR_OBJECT = 304;
const RefMessage REFMSG_BEGIN_EDIT = 320;
const RefMessage REFMSG_END_EDIT = 336;
const RefMessage REFMSG_LINK_CHECK = 353;
const RefMessage REFMSG_CHANGE_LIKE = 354;
const RefMessage REFMSG_MTL_HANDED_DOWN = 384;
const RefMessage REFMSG_GET_NODE_TAB = 400;
const RefMessage REFMSG_OBJECT_REPLACED = 512;
const RefMessage REFMSG_NODE_HANDLE = 544;
const RefMessage REFMSG_NODE_WSCACHE_UPDATED = 564;
const RefMessage REFMSG_SUBOBJECT_LEVEL = 6502;

// ---- part ids (masks) ----
// Some messages carry a pointer in the part id, so it is pointer-sized.
typedef ULONG_PTR PartID;

const PartID PART_NONE = 0;
const PartID PART_TOPO = 1;
const PartID PART_GEOM = 2;
const PartID PART_TM = 0x1000;
const PartID PART_VISIBILITY = 0x40000000;
// Not every bit is set: 0x37FF covers bits 0 to 10, 12 and 13, and the leading 8 adds bit 31.
// PART_TOPO, PART_GEOM and PART_TM are therefore included, but PART_ALL & PART_VISIBILITY is 0, so
// a change of visibility has to be named separately. In a 64-bit build the upper half of the mask
// is zero.
const PartID PART_ALL = 0x800037FF;

// ---- answers of NotifyRefChanged ----
typedef int RefResult;

// The only answer that is zero. A plain true-or-false test would lump REF_STOP and REF_STOP_QUIET
// together with REF_SUCCEED, so compare with the named values.
const RefResult REF_FAIL = 0;
const RefResult REF_SUCCEED = 1;
const RefResult REF_STOP = 2;
const RefResult REF_STOP_QUIET = 3;

// The "all superclasses" filter of NotifyDependents.
const SClass_ID NOTIFY_ALL = 0xFFFFFFF0;

// ---- flag bits of Animatable's flag word the core interprets ----
const DWORD A_CORE_RESERVED = 0x1;
const DWORD A_IS_DELETED = 0x4000;
const DWORD A_DEPENDENCY_TEST = 0x04000000;
const DWORD A_LOCK_TARGET = 0x08000000;
const DWORD A_WORK1 = 0x10000000;
const DWORD A_WORK2 = 0x20000000;
const DWORD A_WORK3 = 0x40000000;
// The four work flags are the top four bits, together 0xF0000000. This one is the sign bit once
// the word is held in a signed 32-bit type, so test it with != 0 and not with > 0.
const DWORD A_WORK4 = 0x80000000;

// ---- broadcast notification codes ----
const int NOTIFY_UNITS_CHANGE = 1;
const int NOTIFY_TIMEUNITS_CHANGE = 2;
const int NOTIFY_VIEWPORT_CHANGE = 3;
const int NOTIFY_SPACEMODE_CHANGE = 4;
const int NOTIFY_SYSTEM_PRE_RESET = 5;
const int NOTIFY_SYSTEM_POST_RESET = 6;
const int NOTIFY_SYSTEM_PRE_NEW = 7;
const int NOTIFY_SYSTEM_POST_NEW = 8;
const int NOTIFY_FILE_PRE_OPEN = 9;
const int NOTIFY_FILE_POST_OPEN = 10;
const int NOTIFY_FILE_PRE_MERGE = 11;
const int NOTIFY_FILE_POST_MERGE = 12;
const int NOTIFY_FILE_PRE_SAVE = 13;
const int NOTIFY_FILE_POST_SAVE = 14;
const int NOTIFY_FILE_PRE_SAVE_OLD = 16;
const int NOTIFY_FILE_POST_SAVE_OLD = 17;
const int NOTIFY_SELECTIONSET_CHANGED = 18;
const int NOTIFY_BITMAP_CHANGED = 19;
const int NOTIFY_PRE_SCENE_TEARDOWN = 20;
const int NOTIFY_PRE_IMPORT = 24;
// Two above NOTIFY_PRE_IMPORT, while the export pair is 27 and 28. A post code therefore cannot be
// computed as the pre code plus one.
const int NOTIFY_POST_IMPORT = 26;
const int NOTIFY_PRE_EXPORT = 27;
const int NOTIFY_POST_EXPORT = 28;
const int NOTIFY_EXPORT_FAILED = 29;
const int NOTIFY_NODE_RENAMED = 30;
const int NOTIFY_PRE_PROGRESS = 31;
const int NOTIFY_POST_PROGRESS = 32;
const int NOTIFY_MODPANEL_SEL_CHANGED = 33;
const int NOTIFY_NODE_CREATED = 58;
const int NOTIFY_NODE_LINKED = 59;
const int NOTIFY_NODE_UNLINKED = 60;
const int NOTIFY_NODE_HIDE = 61;
const int NOTIFY_NODE_UNHIDE = 62;
const int NOTIFY_NODE_FREEZE = 63;
const int NOTIFY_NODE_UNFREEZE = 64;
const int NOTIFY_NODE_PRE_MTL = 65;
const int NOTIFY_NODE_POST_MTL = 66;
const int NOTIFY_SCENE_ADDED_NODE = 67;
const int NOTIFY_SCENE_PRE_DELETED_NODE = 68;
const int NOTIFY_SCENE_POST_DELETED_NODE = 69;
const int NOTIFY_SEL_NODES_PRE_DELETE = 70;
const int NOTIFY_SEL_NODES_POST_DELETE = 71;
const int NOTIFY_WM_ENABLE = 72;
const int NOTIFY_SYSTEM_SHUTDOWN = 73;
const int NOTIFY_SYSTEM_STARTUP = 80;
const int NOTIFY_MAIN_WINDOW_DESTROYED = 82;
const int NOTIFY_ANIMATE_ON = 83;
const int NOTIFY_ANIMATE_OFF = 84;
const int NOTIFY_COLOR_CHANGE = 85;
const int NOTIFY_PRE_EDIT_OBJ_CHANGE = 86;
const int NOTIFY_POST_EDIT_OBJ_CHANGE = 87;

// ---- integer extension interfaces (Animatable::GetInterface(ULONG)) ----
const ULONG I_STANDIN = 0x1000;
const ULONG I_CONTROL = 0x1001;
const ULONG I_MASTER = 0x1010;
// An object's ObjectSelDisplay (Object.h).
const ULONG I_SEL_DISPLAY = 0x1011;
const ULONG I_NODE_EXT = 0x10000;

// ---- core interface ids (GetCOREInterface(Interface_ID)) ----
// Written as constructor expressions so this header needs no types of its
// own; Interface_ID comes from BaseTypes.h where they are used.
#define ACTION_MANAGER_INTERFACE_ID Interface_ID(0x4bb71a79, 0x4e531e4f)
// Each macro builds a new Interface_ID wherever it is used, so ids have to be compared by value
// and not by address. ActionManager.h spells the pair of ACTION_MANAGER_INTERFACE_ID a second time
// as ACTION_MANAGER_INTERFACE; the two must stay equal.
#define MENU_MANAGER_INTERFACE_ID Interface_ID(0x0adc20bd, 0x7491741d)
#define NODE_SCRIPT_INTERFACE_ID Interface_ID(0x67b113ca, 0x34204b2b)
#define KIV_OPS_INTERFACE_ID Interface_ID(0x64854123, 0x7b9e551c)
#define GRID_PREFS_INTERFACE_ID Interface_ID(0x7ccc77f5, 0x344e7f37)
#define DRAG_AND_DROP_INTERFACE_ID Interface_ID(0x51163ddb, 0x2a4f1619)
#define OBJ_XREFS_INTERFACE_ID Interface_ID(0x7ede1c65, 0x353d271f)
#define CMD_PANEL_INTERFACE_ID Interface_ID(0x411753f6, 0x69a93710)
#define ROLLUP_ORDER_INTERFACE_ID Interface_ID(0x281a65e8, 0x12db025d)
#define INSTANCE_QUERY_INTERFACE_ID Interface_ID(0x296e2793, 0x247d12e4)
#define HOSTED_VIEW_FACTORY_INTERFACE_ID Interface_ID(0x65342378, 0x4c540d3b)
#define CHECK_ABORT_CALLBACK_INTERFACE_ID Interface_ID(0x00666534, 0x00050101)
#define ZIROD_INTERFACE_ID Interface_ID(0x2c7b3f6e, 0x16fb35d4)
#define RENDER_ELEMENT_MGR_INTERFACE_ID Interface_ID(0x95791767, 0x17651746)
#define SCENE_EXPOSURE_CONTROL_INTERFACE_ID Interface_ID(0x1563269c, 0x7ec41d84)
#define SCENE_RADIOSITY_INTERFACE_ID Interface_ID(0x06711e7a, 0x5b504baa)
#define STATUS_PANEL_INTERFACE_ID Interface_ID(0x094357f0, 0x623e71c2)
#define TIME_SLIDER_INTERFACE_ID Interface_ID(0x829e89e5, 0x878ef6e5)
#define TRACKBAR_INTERFACE_ID Interface_ID(0x2aff3557, 0x16aa714b)
#define TRACKVIEWS_INTERFACE_ID Interface_ID(0x531c5f2c, 0x6fdf29cf)
#define TRACKVIEW_MIXIN_INTERFACE_ID Interface_ID(0x60fb7eef, 0x1f6d6dd3)
// A service number, not a pair: Interface::GetServiceInterface.
const ULONG LIVE_RENDER_SERVICE_ID = 0xDAE01000;

// ---- superclasses of the rendering plug-ins ----
const SClass_ID RENDER_EFFECT_CLASS_ID = 0x1090;
const SClass_ID RENDER_ELEMENT_CLASS_ID = 0x1150;
const SClass_ID RADIOSITY_CLASS_ID = 0x1170;
const SClass_ID EXPOSURE_CONTROL_CLASS_ID = 0x1180;
const SClass_ID MPASS_CAM_EFFECT_CLASS_ID = 0x1190;

// ---- built-in classes: materials, sound, shadows, shapes, more controllers ----
const SClass_ID SHADOW_TYPE_CLASS_ID = REF_TARGET_CLASS_ID;
#define STDMTL_CLASS_A 2
// REF_MAKER_CLASS_ID is 0x200 as well. The two do not clash, because this is part A of a class id
// and that is a superclass id; a number means something only within its own kind.
#define MULTIMTL_CLASS_A 0x200
// The team's own numbers.
#define BITMAPTEX_CLASS_A 0x4f5e0010
#define MTLBASELIB_CLASS_A 0x4f5e0011
#define MTLLIB_CLASS_A 0x4f5e0012
#define SOUNDOBJ_DEFAULT_CLASS_A 0x4f5e0013
#define SHADOWMAP_CLASS_A 0x4f5e0014
#define SPLINESHAPE_CLASS_A 0x4f5e0015
#define LININTERP_COLOR_CLASS_A 0x2007
#define ONOFF_CONTROL_CLASS_A 0x2008
#define LOOKAT_CONTROL_CLASS_A 0x2009
// In the 0x4f5e row, 0x0001, 0x0010 to 0x0016 and 0x0040 are taken in this header; a new class
// needs a low half outside these.
#define TRACKVIEWNODE_CLASS_A 0x4f5e0016
// Interface of the sound object that draws its waveform.
const ULONG I_WAVEFORM = 94;

// ---- animatables: note tracks, custom attributes, extension interfaces ----
// The default note track class (superclass NOTETRACK_CLASS_ID); the team's own.
#define DEFNOTETRACK_CLASS_A 0x4f5e0040
const SClass_ID CUST_ATTRIB_CLASS_ID = 0x1160;
const ULONG I_IKCONTROL_UI_A = 0x1002;
const ULONG I_IKCONTROL_UI_B = 0x1003;
// 4098 is 0x1002, the same number as I_IKCONTROL_UI_A. One switch cannot have both as case labels,
// and the number alone does not say which of the two is asked for.
const ULONG I_ROT_EULER = 4098;
const ULONG I_EASE_LIST = 0x1020;
const ULONG I_MULT_LIST = 0x1030;
const ULONG I_SECOND_TRACK_KIND = 0x1040;
// 0x1090 is also RENDER_EFFECT_CLASS_ID, and I_SUBMAP shares 0x1150 with RENDER_ELEMENT_CLASS_ID.
// Interface numbers and superclass ids are both ULONG, so swapping them compiles without
// complaint.
const ULONG I_FACE_MTLID = 0x1090;
const ULONG I_SUBMAP = 0x1150;
const ULONG I_BIND_A = 0x2020;
const ULONG I_BIND_B = 0x2031;
const ULONG I_BIND_C = 0x2032;
const ULONG I_BIND_D = 0x2033;
const ULONG I_DRAWING_LINKER = 0x11738;
const ULONG I_INTERACTIVE_RENDER = 0x12345678;
const ULONG I_RENDER_ELEMENT_COMPAT = 0xCAFEFACE;

// ---- further reference messages and notification codes ----
const RefMessage REFMSG_PRE_MTL_CHANGE = 265;
const RefMessage REFMSG_POST_MTL_CHANGE = 266;
const RefMessage REFMSG_PRE_TRACK_REPLACE = 270;
const RefMessage REFMSG_RENDER_ENVIRONMENT = 368;
const RefMessage REFMSG_NAME_COLOR_REFRESH = 528;
const RefMessage REFMSG_STACK_LIST_REFRESH = 529;
// Here the end message has the lower number, the reverse of REFMSG_BEGIN_EDIT 320 and
// REFMSG_END_EDIT 336.
const RefMessage REFMSG_END_PARAM_EDIT = 560;
const RefMessage REFMSG_BEGIN_PARAM_EDIT = 561;
const RefMessage REFMSG_NODE_HANDLE_REMAP = 563;
const RefMessage REFMSG_NODE_MTL_SET = 565;
const RefMessage REFMSG_NODE_MARK_WORK1 = 567;
// Part ids used with particular messages.
const PartID PART_SELECT_FG = 1;
// 6 is bits 2 and 4, so it overlaps PART_GEOM, just as PART_SELECT_FG equals PART_TOPO. Look at
// the message first; the part id alone is ambiguous.
const PartID PART_EDIT_NOTIFY = 6;
const PartID PART_MOD_CHANGE = 64;
const PartID PART_EFFECTS_TEST = 0x10000;
// Class filters of NotifyDependents beyond NOTIFY_ALL.
const SClass_ID NOTIFY_FILTER_NODES = 1;
// The NOTIFY_ prefix covers two kinds of number. As a broadcast code 14 is NOTIFY_FILE_POST_SAVE,
// and 1 is both NOTIFY_FILTER_NODES and NOTIFY_UNITS_CHANGE.
const SClass_ID NOTIFY_FILTER_NODE_TM = 14;
// Broadcast codes again, not class filters. 36 to 41 lie in the hole between
// NOTIFY_MODPANEL_SEL_CHANGED, 33, and NOTIFY_NODE_CREATED, 58, so that hole is partly used.
const int NOTIFY_MATLIB_PRE_OPEN = 36;
const int NOTIFY_MATLIB_POST_OPEN = 37;
const int NOTIFY_MATLIB_PRE_SAVE = 38;
const int NOTIFY_MATLIB_POST_SAVE = 39;
const int NOTIFY_MATLIB_PRE_MERGE = 40;
const int NOTIFY_MATLIB_POST_MERGE = 41;
