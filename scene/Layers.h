// Layers: every node belongs to one layer (its reference 6), a named
// bundle of display and render settings with a wire colour.  The one layer
// manager holds the scene's layers as its references (the scene holds the
// manager as its reference 10, so layers travel with the scene file), knows
// the current layer new nodes join, and offers a pick mode that makes the
// layer of a clicked node current.
//
// A layer's settings are stored, saved and answered; a node does not read
// them when drawn.  What a layer changes on its nodes is the wire colour
// (pushed when the layer's colour is set) and the membership.
#pragma once

#include <orvane/Hold.h>
#include <orvane/interact/PickMode.h>
#include <orvane/services/Layer.h>

#include <baskel/Tab.h>

class BaseNode;
class ClassDesc;

// ---- layer settings: the bits of the node's flag words they mirror ----
constexpr DWORD kLayerHidden = 0x00100000;
constexpr DWORD kLayerFrozen = 0x00200000;
constexpr DWORD kLayerBox = 0x00400000;
constexpr DWORD kLayerBackfaceCull = 0x00800000;
constexpr DWORD kLayerAllEdges = 0x01000000;
constexpr DWORD kLayerTrajectory = 0x08000000;
constexpr DWORD kLayerTrajectoryMotion = 0x10000000;
constexpr DWORD kLayerVertexTicks = 0x20000000;
constexpr DWORD kLayerSeeThrough = 0x40000000;
constexpr DWORD kLayerIgnoreExtents = 0x80000000;
constexpr DWORD kLayerRenderBit9 = 0x00000200;
constexpr DWORD kLayerRenderBit10 = 0x00000400;
constexpr DWORD kLayerThreeWayOne = 0x00000800;
constexpr DWORD kLayerInheritVisibility = 0x00004000;
constexpr DWORD kLayerRenderBit15 = 0x00008000;
constexpr DWORD kLayerShowVertexColors = 0x00010000;
constexpr DWORD kLayerShadeVertexColors = 0x00020000;
constexpr DWORD kLayerThreeWayTwo = 0x00040000;
constexpr DWORD kLayerAtmospherics = 0x02000000;
constexpr DWORD kLayerPrimaryOff = 0x10000000;
constexpr DWORD kLayerSecondaryOff = 0x20000000;

constexpr DWORD kLayerDefaultColor = 0x00FCFCFC;
constexpr DWORD kLayerDefaultRenderFlags = 0x02008600;

// Scene-file chunks of a layer, in writing order.
constexpr USHORT kLayerChunkVersion = 0x1000;
constexpr USHORT kLayerChunkName = 0x1010;
constexpr USHORT kLayerChunkColor = 0x1030;
constexpr USHORT kLayerChunkDisplay = 0x1020;
constexpr USHORT kLayerChunkMode = 0x1040;
constexpr USHORT kLayerChunkRender = 0x1050;
constexpr USHORT kLayerChunkValues = 0x1060;

extern const Class_ID kBaseLayerClassID;
extern const Class_ID kLayerManagerClassID;

class BaseLayer : public LayerInterface {
  public:
    explicit BaseLayer(const char* name = "0");

    // ---- the scene core's operations ----
    void GetClassName(CStr& name) override { name = "BaseLayer"; }
    Class_ID ClassID() override { return kBaseLayerClassID; }
    void DeleteThis() override { delete this; }
    int Save(ISave* isave) override;
    int Load(ILoad* iload) override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    RefTargetHandle Clone(RemapDir& remap) override;

    // ---- the layer operations ----
    BOOL AttachNode(INode* node) override;
    void SetLayerName(const char* name) override { m_name = name ? name : ""; }
    CStr LayerName() override { return m_name; }
    void SetLayerColor(DWORD color) override;
    DWORD LayerColor() override { return m_wireColor; }
    void SetHiddenFlag(int on) override { SetDisplayBit(kLayerHidden, on); }
    int HiddenFlag() override { return DisplayBit(kLayerHidden); }
    void SetFrozenFlag(int on) override { SetDisplayBit(kLayerFrozen, on); }
    int FrozenFlag() override { return DisplayBit(kLayerFrozen); }
    void SetRenderBit15(int on) override { SetRenderBit(kLayerRenderBit15, on); }
    int RenderBit15() override { return RenderBit(kLayerRenderBit15); }
    void SetPrimaryVisible(int on) override { SetRenderBit(kLayerPrimaryOff, !on); }
    int PrimaryVisible() override { return !RenderBit(kLayerPrimaryOff); }
    void SetSecondaryVisible(int on) override { SetRenderBit(kLayerSecondaryOff, !on); }
    int SecondaryVisible() override { return !RenderBit(kLayerSecondaryOff); }
    void SetSeeThroughFlag(int on) override { SetDisplayBit(kLayerSeeThrough, on); }
    int SeeThroughFlag() override { return DisplayBit(kLayerSeeThrough); }
    void SetIgnoreExtentsFlag(int on) override { SetDisplayBit(kLayerIgnoreExtents, on); }
    int IgnoreExtentsFlag() override { return DisplayBit(kLayerIgnoreExtents); }
    void SetBoxFlag(int on) override { SetDisplayBit(kLayerBox, on); }
    int BoxFlag() override { return DisplayBit(kLayerBox); }
    void SetAllEdgesFlag(int on) override { SetDisplayBit(kLayerAllEdges, on); }
    int AllEdgesFlag() override { return DisplayBit(kLayerAllEdges); }
    void SetVertexTicksFlag(int on) override { SetDisplayBit(kLayerVertexTicks, on); }
    int VertexTicksFlag() override { return DisplayBit(kLayerVertexTicks); }
    void SetBackfaceCullFlag(int on) override { SetDisplayBit(kLayerBackfaceCull, on); }
    int BackfaceCullFlag() override { return DisplayBit(kLayerBackfaceCull); }
    void SetShowVertexColorsFlag(int on) override { SetRenderBit(kLayerShowVertexColors, on); }
    int ShowVertexColorsFlag() override { return RenderBit(kLayerShowVertexColors); }
    void SetShadeVertexColorsFlag(int on) override { SetRenderBit(kLayerShadeVertexColors, on); }
    int ShadeVertexColorsFlag() override { return RenderBit(kLayerShadeVertexColors); }
    void SetRenderBit9(int on) override { SetRenderBit(kLayerRenderBit9, on); }
    int RenderBit9() override { return RenderBit(kLayerRenderBit9); }
    void SetRenderBit10(int on) override { SetRenderBit(kLayerRenderBit10, on); }
    int RenderBit10() override { return RenderBit(kLayerRenderBit10); }
    void SetAtmosphericsFlag(int on) override { SetRenderBit(kLayerAtmospherics, on); }
    int AtmosphericsFlag() override { return RenderBit(kLayerAtmospherics); }
    void SetThreeWayValue(int value) override;
    int ThreeWayValue() override;
    DWORD ApplyDisplayMode(DWORD limits) override;
    DWORD DisplayModeLimits() override;
    void SetDisplayMode(DWORD mode) override { m_displayMode = mode; }
    DWORD DisplayMode() override { return m_displayMode; }
    BOOL HasNodes() override;
    BOOL TestDisplayBits(DWORD mask) override { return (m_displayFlags & mask) != 0; }
    BOOL TestRenderBits(DWORD mask) override { return (m_renderFlags & mask) != 0; }
    void SetInheritVisibilityFlag(int on) override { SetRenderBit(kLayerInheritVisibility, on); }
    int InheritVisibilityFlag() override { return RenderBit(kLayerInheritVisibility); }
    void SetTrajectoryFlag(int on, int variant) override;
    int TrajectoryFlag() override { return DisplayBit(kLayerTrajectory); }
    void SelectLayerNodes() override;
    void SetFloatValue1(TimeValue, float value) override { m_floatValue1 = value; }
    float FloatValue1(TimeValue, int, int) override { return m_floatValue1; }
    float FloatValue1(TimeValue, int) override { return m_floatValue1; }
    float FloatValue2(TimeValue) override { return m_floatValue2; }
    void SetFloatValue2(TimeValue, float value) override { m_floatValue2 = value; }
    BYTE FlagValue(TimeValue) override { return m_flagValue; }
    void SetFlagValue(TimeValue, BYTE value) override { m_flagValue = value; }
    float FloatValue1Second(TimeValue, int) override { return m_floatValue1; }

    // The nodes on the layer (its dependents that are nodes).
    Tab<BaseNode*> LayerNodes();
    DWORD DisplayFlags() const { return m_displayFlags; }
    DWORD RenderFlags() const { return m_renderFlags; }

  protected:
    ~BaseLayer() override = default;

  private:
    void SetDisplayBit(DWORD bit, int on) { m_displayFlags = on ? (m_displayFlags | bit) : (m_displayFlags & ~bit); }
    int DisplayBit(DWORD bit) const { return (m_displayFlags & bit) ? 1 : 0; }
    void SetRenderBit(DWORD bit, int on) { m_renderFlags = on ? (m_renderFlags | bit) : (m_renderFlags & ~bit); }
    int RenderBit(DWORD bit) const { return (m_renderFlags & bit) ? 1 : 0; }

    CStr m_name;
    DWORD m_wireColor = kLayerDefaultColor;
    DWORD m_displayFlags = 0;
    DWORD m_renderFlags = kLayerDefaultRenderFlags;
    DWORD m_displayMode = 0;
    BYTE m_flagValue = 1;
    float m_floatValue1 = 1.0f;
    float m_floatValue2 = 1.0f;
};

// The undo record of a node's change of layer: the reference restore the
// change records does the work; this one names the step.
class LayerChangeRestore : public RestoreObj {
  public:
    void Restore(int) override {}
    void Redo() override {}
    void Description(CStr& text) override { text = "LayerChangeRestore"; }
};

class LayerManager : public LayerManagerInterface, public PickModeCallback, public PickNodeCallback {
  public:
    LayerManager();
    ~LayerManager() override;

    // ---- the scene core's operations ----
    void GetClassName(CStr& name) override { name = "LayerManager"; }
    Class_ID ClassID() override { return kLayerManagerClassID; }
    SClass_ID SuperClassID() override { return 0; }
    void DeleteThis() override;
    int Save(ISave*) override { return IO_OK; }
    int Load(ILoad* iload) override;
    int NumRefs() override { return m_layers.Count(); }
    int RemapRefOnLoad(int savedIndex) override;
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    // ---- the manager's operations ----
    BOOL InsertLayer(LayerInterface* layer) override;
    LayerInterface* NewLayer() override;
    int RemoveLayerByName(const char* name) override;
    void CurrentLayerFromSelection() override;
    void MakeLayerCurrent(const char* name) override;
    LayerInterface* CurrentLayer() override { return m_current; }
    LayerIterator* NewLayerIterator() override { return new LayerIterator(this); }
    LayerIterator* NewLayerIteratorB() override { return new LayerIteratorB(this); }
    int CountLayers() override;
    LayerInterface* LayerByName(const char* name) override;
    CStr EmptyLayerName(int) override { return CStr(); }
    LayerInterface* FirstLayer() override { return LayerAt(0); }
    void ResetLayers(int) override;

    // ---- the pick mode: a click makes the clicked node's layer current ----
    BOOL HitTest(Interface* ip, HWND hwnd, ViewExp* vpt, IPoint2 m, int flags) override;
    BOOL Pick(Interface* ip, ViewExp* vpt) override;
    BOOL RightClick(Interface*, ViewExp*) override { return TRUE; }
    void EnterMode(Interface*) override;
    void ExitMode(Interface*) override;
    PickNodeCallback* GetFilter() override { return this; }
    BOOL Filter(INode*) override { return TRUE; }

    // The index of the layer of that name (any letter case), -1 when none.
    int IndexOfLayer(const char* name);
    LayerInterface* LayerAt(int i) { return i >= 0 && i < m_layers.Count() ? m_layers[i] : nullptr; }
    PickModeCallback* PickMode() { return this; }

  private:
    void MakeDefaultLayer();

    Tab<LayerInterface*> m_layers;
    LayerInterface* m_current = nullptr;
};

// The single manager, made (with its default layer) on the first call.
LayerManagerInterface* GetLayerManager();
// The class descriptors of the layer (0) and the manager (1), handed to the
// built-in class registration.
ClassDesc* GetLayerClassDesc(int which);
// The layer a node is on (its reference 6), null when none.
LayerInterface* GetNodeLayer(BaseNode* node);
