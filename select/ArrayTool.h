// Array and Clone: one parameter record and one dialog procedure serve
// both commands.  Array lays out copies of the selection in one, two or
// three dimensions, each copy one increment of move, rotation and scale
// from its neighbour; Clone copies the selection in place with a chosen
// kind and name.  The record outlives the dialog (it reopens with the
// values last confirmed; Cancel puts them back), File Reset restores its
// defaults.  RunArray builds what OK asked for as one undo step.
#pragma once

#include <scene/NodeNames.h>

#include <orvane/INodeTab.h>

#include <tessal/Point3.h>

#include <windows.h>

class RemapDir;

namespace Selection {

struct ArrayParams {
    // ---- what one run uses (kept by RunArray) ----
    INodeTab newSelection;
    INodeTab passClones;
    INodeTab firstPassSources;
    int lightAmongSources = 0;
    NameCache nameCache;
    // Clone: the name typed for the copy of the name source.
    char name[256] = {};
    INode* nameSource = nullptr;
    // ---- the dialog's values (ResetArrayParams restores these) ----
    int cloneType = 0;        // 0 copy, 1 instance, 2 reference
    int controllerOption = 0; // Clone: 0 copy, 1 instance
    float incrMove[3] = {0.0f, 0.0f, 0.0f};
    float incrRotate[3] = {0.0f, 0.0f, 0.0f}; // degrees
    float incrScale[3] = {1.0f, 1.0f, 1.0f};  // factors
    float totalMove[3] = {0.0f, 0.0f, 0.0f};
    float totalRotate[3] = {0.0f, 0.0f, 0.0f};
    float totalScale[3] = {1.0f, 1.0f, 1.0f};
    // Per kind (move, rotate, scale): 0 the increments are edited, 1 the
    // totals.
    int totalMode[3] = {0, 0, 0};
    int dimension = 1;
    int count[3] = {10, 1, 1};
    Point3 rowOffset2D = Point3(0.0f, 0.0f, 0.0f);
    Point3 rowOffset3D = Point3(0.0f, 0.0f, 0.0f);
    int reorient = 1;
    int uniformScale = 0;
    int copies = 1;
    int cloneMode = 0; // 0 Array, 1 Clone
    RemapDir* remap = nullptr;
};

// Kinds of the derived values.
enum ArrayKind { kArrayMove = 0, kArrayRotate = 1, kArrayScale = 2 };

// The one record of the program run.
ArrayParams& GetArrayParams();
// Totals from increments (or increments from totals) by each kind's mode,
// over the first dimension's count.
void DeriveArrayValues(ArrayParams& params);
// The dialog's values back to their defaults; the tables, the name and
// its source are left alone.
void ResetArrayParams(ArrayParams& params);
// The Array (cloneMode 0) and Clone (1) commands.
void DoArray(HWND owner, int cloneMode);
// Dialog 110 (Array) or 113 (Clone) of resource module 2; the parameter is
// the record.
INT_PTR CALLBACK ArrayDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- the construction ----
void RunArray(ArrayParams& params);

namespace ArrayDialog {
constexpr int kArrayTemplate = 110;
constexpr int kCloneTemplate = 113;
constexpr int kModule = 2;
// Edit and spinner ids by kind and axis.
constexpr int kIncrEdit[3][3] = {{1079, 1085, 1091}, {1081, 1087, 1093}, {1083, 1089, 1095}};
constexpr int kIncrSpin[3][3] = {{1080, 1086, 1092}, {1082, 1088, 1094}, {1084, 1090, 1096}};
constexpr int kTotalEdit[3][3] = {{1100, 1102, 1103}, {1104, 1105, 1106}, {1107, 1108, 1109}};
constexpr int kTotalSpin[3][3] = {{1110, 1113, 1116}, {1111, 1114, 1117}, {1112, 1115, 1118}};
constexpr int kRow2DEdit[3] = {1119, 1120, 1121};
constexpr int kRow2DSpin[3] = {1125, 1127, 1129};
constexpr int kRow3DEdit[3] = {1122, 1123, 1124};
constexpr int kRow3DSpin[3] = {1126, 1128, 1130};
constexpr int kCountEdit[3] = {1131, 1132, 1133};
constexpr int kCountSpin[3] = {1134, 1135, 1136};
constexpr int kCoordLabel = 1099;
constexpr int kReorient = 1097;
constexpr int kUniformScale = 1098;
constexpr int kReset = 1101;
// Pairs (increments, totals) per kind: 1204 + 2 x kind + mode.
constexpr int kModeRadio = 1204;
// Dimension radios: 1209 + dimension.
constexpr int kDimensionRadio = 1209;
constexpr int kTotalCount = 1213;
// Clone type radios: 1073 + type.
constexpr int kTypeRadio = 1073;
// The Clone dialog's name edit, controller radios and copies spinner.
constexpr int kNameEdit = 1066;
constexpr int kControllerRadio = 1106;
constexpr int kCopiesSpin = 1077;
constexpr int kArrayHelp = 8092;
constexpr int kCloneHelp = 3350;
// Spinner change message of the core's spinners.
constexpr UINT kSpinnerChange = 1624;
} // namespace ArrayDialog

} // namespace Selection
