// The render elements of one render mode: plug-ins (super class 0x1150)
// that make the renderer write an extra image of each frame beside the main
// output.  The manager keeps the list with each element's entry data,
// whether elements are rendered and shown, each element's output file
// (named after the main output unless the user typed one), and the path of
// the compositor workspace written after a render.  It is published to
// scripts as the mixin interface "RenderElementMgr".
#pragma once

#include <holdra/ClassDesc2.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/Reference.h>
#include <orvane/services/Render.h>

#include <baskel/CStr.h>
#include <pixmor/BitmapInfo.h>

#include <vector>

class ElementsRollout;
class ILoad;
class ISave;

constexpr const char* kRenderElementMgrClassName = "RenderElementMgr";
const Class_ID kRenderElementMgrClassID(0x46576167, 0x06546546);
const Interface_ID kRenderElementMgrInterfaceID(0x95791767, 0x17651746);
constexpr int kElementColumnCount = 5;
// Largest element count a scene file may give: a damaged count is refused
// rather than sizing a huge list.
constexpr int kMaxLoadedElements = 65536;

// One element of the list.  An entry an undo record holds outlives its
// place in the list.
struct ElementEntry {
    ReferenceTarget* target = nullptr;
    Interval valid = NEVER;
    BYTE heldByUndo = 0;
    BYTE userNamed = 0; // the output file was typed by the user
};

class RenderElementMgr : public ReferenceTarget, public IRenderElementMgr, public FPMixinInterface {
  public:
    explicit RenderElementMgr(int mode = 0);

    // ---- animatable and reference ----
    void GetClassName(CStr& name) override;
    Class_ID ClassID() override { return kRenderElementMgrClassID; }
    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    void DeleteThis() override { delete this; }
    int NumSubs() override { return Count(); }
    Animatable* SubAnim(int i) override { return GetReference(i); }
    CStr SubAnimName(int i) override;
    int NumRefs() override { return Count(); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;
    int Save(ISave* isave) override;
    int Load(ILoad* iload) override;
    BaseInterface* GetInterface(Interface_ID id) override;
    using ReferenceTarget::GetInterface;

    // ---- the published interface ----
    FPInterfaceDesc* GetDescriptor() override;
    int DispatchFunction(FunctionID fid, TimeValue t, FPValue& result, FPParams* params) override;

    // ---- what renderers ask ----
    int NumRenderElements() override { return Count(); }
    IRenderElement* GetRenderElement(int i) override;
    BOOL GetElementsActive() override { return m_active; }
    BOOL GetDisplayElements() override { return m_display; }

    // ---- the list ----
    int Count() const { return static_cast<int>(m_entries.size()); }
    const ElementEntry* Entry(int i) const;
    int IndexOf(ReferenceTarget* target) const;
    // False for an element already listed or that cannot be referenced.
    // The template's user-named flag (and, when set, the element's own
    // output file) is kept.
    bool AddRenderElement(ReferenceTarget* element, const ElementEntry* templateEntry = nullptr);
    // Only render elements (super class 0x1150) are passed on.
    bool AddRenderElementChecked(ReferenceTarget* element);
    bool RemoveRenderElement(ReferenceTarget* element);
    bool RemoveRenderElementChecked(ReferenceTarget* element);
    void RemoveAllRenderElements();
    void SetElementsActive(BOOL on);
    void SetDisplayElements(BOOL on);
    void SetPyrelOutputEnabled(BOOL on);
    BOOL GetPyrelOutputEnabled() const { return m_pyrelEnabled; }
    // A path the user gave: later output changes leave it.  `show` puts it
    // in the open rollout's edit (not while the user types there).
    void SetPyrelOutputPath(const char* path, bool show = true);
    const char* GetPyrelOutputPath() const { return m_pyrelPath.data(); }
    BOOL IsPyrelPathUserSet() const { return m_pyrelUserSet; }
    int GetMode() const { return m_mode; }

    // The render output changed: elements not named by the user follow it.
    void SetMainOutput(const BitmapInfo& info);
    const BitmapInfo& GetMainOutput() const { return m_mainOutput; }
    // Removes every element and forgets the workspace path.
    void ResetElements();
    // Marks an element's output file as typed by the user.
    void SetUserNamed(int i, BOOL on);

    // ---- the rollout (render dialog's elements page) ----
    void CreateElementsRollout(IRendParams* host, int pageCategory, int elementCategory);
    void DeleteElementsRollout();
    ElementsRollout* GetRollout() const { return m_rollout; }
    int GetRolloutClosed() const { return m_rolloutClosed; }
    void SetRolloutClosed(int closed) { m_rolloutClosed = closed; }
    int GetColumnWidth(int i) const { return i >= 0 && i < kElementColumnCount ? m_columnWidths[i] : 0; }
    void SetColumnWidth(int i, int width);
    // An element's name changed.
    void NotifyElementsChanged();

    // ---- undo of adds and deletes ----
    // Takes `entry`'s target back into the list (at the end) or, without an
    // entry, takes the target's entry out and hands it back held.  The
    // manager's reference to the target follows the list.
    ElementEntry* ToggleEntry(ElementEntry* entry, ReferenceTarget* target);

  protected:
    ~RenderElementMgr() override;

  private:
    void NameElementOutput(ReferenceTarget* element, bool keepExisting);
    void ApplyDefaultPyrelPath();
    void RecordAddOrDelete(ElementEntry* entry, ReferenceTarget* target);
    void FreeEntry(ElementEntry* entry);
    void SetListedReference(int i, ReferenceTarget* target);

    std::vector<ElementEntry*> m_entries;
    int m_mode;
    ElementsRollout* m_rollout = nullptr;
    BYTE m_active = 1;
    BYTE m_display = 1;
    BYTE m_pyrelEnabled = 0;
    BYTE m_pyrelUserSet = 0;
    int m_rolloutClosed = 1;
    int m_columnWidths[kElementColumnCount] = {100, 55, 55, 70, 120};
    CStr m_pyrelPath;
    BitmapInfo m_mainOutput;
    // The manager sets a listed reference itself: taken even while undo or
    // redo runs, when the core's own records of reference changes are not.
    bool m_settingOwnReference = false;
};

ClassDesc2* GetRenderElementMgrClass();
// The workspace path beside a main output: its name without the extension
// (the '.' looked for only in the file-name part) with ".pws".
std::string MakePyrelWorkspacePath(const char* mainOutputName);
