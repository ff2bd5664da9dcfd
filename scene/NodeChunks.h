// The chunk ids and the file version of a node's own run of chunks in the
// scene file (Node::Save and Node::Load, NodeChunks.cpp).  The ids are the
// file format's: never renumber one.
#pragma once

#include <windows.h>

// The version this writer puts in NODE_VERSION_CHUNK.  A run without that
// chunk was written before it existed and counts as kNodeFileVersionOldest.
constexpr DWORD kNodeFileVersion = 400;
constexpr DWORD kNodeFileVersionOldest = 100;
// Below each of these versions the loader repairs what older writers did
// not store: flag B's render bit 15 and the on/off visibility track; the
// wire colour of nodes that display links; handles and the atmospherics bit.
constexpr DWORD kNodeVersionRenderBit15 = 200;
constexpr DWORD kNodeVersionLinkColour = 300;
constexpr DWORD kNodeVersionHandles = 400;

constexpr USHORT NODE_PARENT_CHUNK = 2400;       // i32 parent reference id, u32 flag word A
constexpr USHORT NODE_NAME_CHUNK = 2402;         // UTF-16 text
constexpr USHORT NODE_OBJECT_CLASS_CHUNK = 2403; // u32 superclass id, twice
constexpr USHORT NODE_OFFSET_POS_CHUNK = 2410;   // 3 x f32
constexpr USHORT NODE_OFFSET_ROT_CHUNK = 2411;   // 4 x f32 (x, y, z, w)
constexpr USHORT NODE_OFFSET_SCALE_CHUNK = 2412; // 3 x f32 factors, 4 x f32 axes
constexpr USHORT NODE_WIRE_COLOUR_CHUNK = 2420;  // u32 RGB, red in the low byte
constexpr USHORT NODE_HIDDEN_CHUNK = 2421;       // flag chunks: no payload
constexpr USHORT NODE_FROZEN_CHUNK = 2422;
constexpr USHORT NODE_BOX_MODE_CHUNK = 2423;
constexpr USHORT NODE_BACKCULL_CHUNK = 2424;
constexpr USHORT NODE_IK_BIND_ORIENT_CHUNK = 2425;
constexpr USHORT NODE_IK_BIND_POS_CHUNK = 2426;
constexpr USHORT NODE_IK_TERMINATOR_CHUNK = 2427;
constexpr USHORT NODE_WORD_PROP_CHUNK = 2428;         // 4 bytes
constexpr USHORT NODE_ALL_EDGES_OLD_CHUNK = 2429;     // read only: older writers' all-edges flag
constexpr USHORT NODE_ALL_EDGES_CHUNK = 2450;         // written, skipped by the reader
constexpr USHORT NODE_FLAGS2_CHUNK = 2460;            // u32 flag word B
constexpr USHORT NODE_THREE_WORDS_PROP_CHUNK = 2470;  // 12 bytes
constexpr USHORT NODE_FOUR_WORDS_PROP_CHUNK = 2480;   // 16 bytes
constexpr USHORT NODE_USER_PROPS_CHUNK = 2490;        // UTF-16 text
constexpr USHORT NODE_SHORT_A_CHUNK = 2500;           // u16
constexpr USHORT NODE_VERSION_CHUNK = 2510;           // u32
constexpr USHORT NODE_POS_TASK_WEIGHT_CHUNK = 2520;   // f32
constexpr USHORT NODE_ROT_TASK_WEIGHT_CHUNK = 2530;   // f32
constexpr USHORT NODE_TASK_AXIS_MASK_CHUNK = 2540;    // u32
constexpr USHORT NODE_RESERVED_CHUNK = 2600;          // 2 x i32
constexpr USHORT NODE_HANDLE_CHUNK = 2610;            // u32
constexpr USHORT NODE_BONE_CHUNK = 2700;              // container of the two below
constexpr USHORT NODE_BONE_VECTOR_CHUNK = 256;        // 3 x f32
constexpr USHORT NODE_BONE_FLAGS_CHUNK = 272;         // u32
constexpr USHORT NODE_VERTEX_COLOR_TYPE_CHUNK = 2750; // i32

// Chunk NODE_PARENT_CHUNK stores flag word A with this bit set exactly when
// the node carries a bone record.
constexpr DWORD kNodeFlagSavedBone = 0x04;
