// The lists of views the user chooses from: the scene's cameras and the
// lights a view can look along (spot and directional lights), in scene
// order, as menu items (ten at most, then a "more" item) or list box
// entries; the n-th of them for a menu id.
#pragma once

#include <windows.h>

class INode;
class Object;

constexpr UINT kFirstCameraMenuId = 160;
constexpr UINT kFirstLightMenuId = 228;
constexpr UINT kMoreCamerasMenuId = 317;
constexpr UINT kMoreLightsMenuId = 316;
constexpr int kViewsMenuMaxItems = 10;

// A light of type 1 (spot) or 2 (directional) at the current time.
bool IsViewLightObject(Object* object);
// Appends the cameras, a separator when there were any, the lights and,
// with `standardViews`, a separator after lights and the standard views.
// Answers the counts: cameras in the low word, lights in the high word.
// A null menu only counts.
DWORD FillViewsMenuItems(HMENU menu, bool standardViews);
INode* FindNthViewCamera(int index);
INode* FindNthViewLight(int index);
// Appends the names to a list box, in scene order.
void FillListWithViewNodes(HWND list, bool lights);

// Choose a View (dialog 304): the cameras, or the lights with `lights`, in
// a list.  True when an entry was chosen; its index is then the chosen
// view index (-1 after a cancel).
bool ChooseViewDialog(HWND owner, HINSTANCE instance, bool lights);
int GetChosenViewIndex();
