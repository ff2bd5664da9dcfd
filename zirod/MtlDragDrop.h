// Materials and maps dragged between the sample slots and the type button
// (which stands for the edited material), and between the editor and the
// rest of the program.  A drop from outside is carried out later, when the
// editor window takes the message the drop posts.
#pragma once

#include <orvane/interact/DADWindow.h>

#include <windows.h>

class MtlBase;

// The editor's messages to its window that carry out a pending drop: into a
// slot, in place of the edited material, in place of the edited map.
constexpr UINT kZirodMsgSlotDrop = 0x4402;
constexpr UINT kZirodMsgReplaceMtl = 0x4610;
constexpr UINT kZirodMsgReplaceMap = 0x4620;

class MtlEditorDropHandler : public DADMgr {
  public:
    // The windows the handler serves: the slot area and the type button.
    void SetWindows(HWND slotArea, HWND typeButton);

    SClass_ID GetDragType(HWND window, POINT point) override;
    BOOL OkToDrop(ReferenceTarget* object, HWND from, HWND to, POINT point, SClass_ID type, BOOL isNew) override;
    ReferenceTarget* GetInstance(HWND window, POINT point, SClass_ID type) override;
    void Drop(ReferenceTarget* object, HWND window, POINT point, SClass_ID type) override;
    void SameWindowDrop(HWND window, POINT from, POINT to) override;
    void LocalDrop(HWND from, HWND to, POINT start, POINT end) override;
    BOOL OkToDropForeign(ReferenceTarget* object, HWND from, HWND to, POINT point, SClass_ID type) override;

    int DragSourceSlot() const { return m_dragSourceSlot; }

  private:
    int SlotAt(HWND window, POINT point) const;

    HWND m_slotArea = nullptr;
    HWND m_typeButton = nullptr;
    int m_dragSourceSlot = -1;
    BOOL m_dropIsNew = FALSE;
};

// The editor's one drop handler.
MtlEditorDropHandler& GetMtlEditorDropHandler();

// Carries out the pending drop of a posted drop message (the message's
// kind), if one is still pending.
void ZirodTakePendingDrop(UINT message);
// Forgets a pending drop (the window closes).
void ZirodForgetPendingDrop();
