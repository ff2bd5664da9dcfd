// Layers: the abstract layer and layer manager plug-ins reach, declared
// here and implemented by the program.  Their operations follow those of
// ReferenceTarget in a fixed order.  Setters take an int used as a boolean;
// flag getters answer 0 or 1.  Operations the program leaves unused keep
// their places with trivial bodies.
#pragma once

#include <orvane/Reference.h>

#include <baskel/CStr.h>

// Gives callers a layer and a layer manager to drive through virtual calls, and an iterator that
// reads the manager's reference slots directly. The two interfaces hold no data of their own: a
// numbered operation that is not overridden does nothing or answers a zero, false, null or default
// value. A walk takes an iterator from the manager, calls Start, then uses Current and Next until
// AtEnd. The iterator keeps a position and no list, so it sees slots filled or cleared during the
// walk.
class INode;
class LayerIterator;

// The number after each operation is its place in the order that follows ReferenceTarget's own
// operations. Callers built against this header depend on that order, so inserting, removing or
// moving a virtual function shifts the later ones and makes such callers reach the wrong
// operation.
class LayerInterface : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return LAYER_CLASS_ID; }

    virtual BOOL AttachNode(INode*) { return FALSE; }                // 1
    virtual BOOL DetachNode(INode*) { return FALSE; }                // 2
    virtual void SetLayerName(const char*) {}                        // 3
    virtual CStr LayerName() { return CStr(); }                      // 4
    virtual void SetLayerColor(DWORD) {}                             // 5
    virtual DWORD LayerColor() { return 0; }                         // 6
    // The default bodies of a setter and its getter share no state: after SetHiddenFlag(1) the
    // default HiddenFlag still answers 0. An implementation has to override both halves of a pair
    // for a value to survive.
    virtual void SetHiddenFlag(int) {}                               // 7
    virtual int HiddenFlag() { return 0; }                           // 8
    virtual void SetFrozenFlag(int) {}                               // 9
    virtual int FrozenFlag() { return 0; }                           // 10
    virtual void SetRenderBit15(int) {}                              // 11
    virtual int RenderBit15() { return 0; }                          // 12
    virtual void SetPrimaryVisible(int) {}                           // 13
    virtual int PrimaryVisible() { return 0; }                       // 14
    virtual void SetSecondaryVisible(int) {}                         // 15
    virtual int SecondaryVisible() { return 0; }                     // 16
    virtual void SetSeeThroughFlag(int) {}                           // 17
    virtual int SeeThroughFlag() { return 0; }                       // 18
    virtual void SetIgnoreExtentsFlag(int) {}                        // 19
    virtual int IgnoreExtentsFlag() { return 0; }                    // 20
    virtual void SetBoxFlag(int) {}                                  // 21
    virtual int BoxFlag() { return 0; }                              // 22
    virtual void SetAllEdgesFlag(int) {}                             // 23
    virtual int AllEdgesFlag() { return 0; }                         // 24
    virtual void SetVertexTicksFlag(int) {}                          // 25
    virtual int VertexTicksFlag() { return 0; }                      // 26
    virtual void SetBackfaceCullFlag(int) {}                         // 27
    virtual int BackfaceCullFlag() { return 0; }                     // 28
    virtual void SetShowVertexColorsFlag(int) {}                     // 29
    virtual int ShowVertexColorsFlag() { return 0; }                 // 30
    virtual void SetShadeVertexColorsFlag(int) {}                    // 31
    virtual int ShadeVertexColorsFlag() { return 0; }                // 32
    virtual void SetRenderBit9(int) {}                               // 33
    virtual int RenderBit9() { return 0; }                           // 34
    virtual void SetRenderBit10(int) {}                              // 35
    virtual int RenderBit10() { return 0; }                          // 36
    virtual void SetAtmosphericsFlag(int) {}                         // 37
    virtual int AtmosphericsFlag() { return 0; }                     // 38
    virtual void SetThreeWayValue(int) {}                            // 39
    virtual int ThreeWayValue() { return 0; }                        // 40
    virtual DWORD ApplyDisplayMode(DWORD) { return 0; }              // 41
    virtual DWORD DisplayModeLimits() { return 0; }                  // 42
    virtual void SetDisplayMode(DWORD) {}                            // 43
    virtual DWORD DisplayMode() { return 0; }                        // 44
    // INT_PTR is as wide as a pointer, so the argument can carry an integer or an address in both
    // 32-bit and 64-bit builds.
    virtual int LayerQuery45(INT_PTR) { return 0; }                  // 45
    virtual int LayerQuery46(INT_PTR) { return 0; }                  // 46
    virtual int LayerQuery47(INT_PTR) { return 0; }                  // 47
    virtual BOOL HasNodes() { return FALSE; }                        // 48
    virtual BOOL TestDisplayBits(DWORD) { return FALSE; }            // 49
    virtual BOOL TestRenderBits(DWORD) { return FALSE; }             // 50
    virtual void LayerNoOp51() {}                                    // 51
    virtual void SetInheritVisibilityFlag(int) {}                    // 52
    virtual int InheritVisibilityFlag() { return 0; }                // 53
    virtual void SetTrajectoryFlag(int /*on*/, int /*variant*/) {}   // 54
    virtual int TrajectoryFlag() { return 0; }                       // 55
    virtual void SyncNodeA(TimeValue, INode*) {}                     // 56
    virtual void SyncNodeB(TimeValue, INode*) {}                     // 57
    virtual void SyncNodeC(TimeValue, INode*) {}                     // 58
    virtual int LayerQuery59(INT_PTR) { return 0; }                  // 59
    virtual int LayerQuery60(INT_PTR) { return 0; }                  // 60
    virtual int LayerQuery61(INT_PTR) { return 0; }                  // 61
    virtual void SelectLayerNodes() {}                               // 62
    virtual void SetFloatValue1(TimeValue, float) {}                 // 63
    // Two overloads share this name, and an override must repeat the exact parameter list. A
    // derived class that declares just one of them hides the other from calls made through the
    // derived type, though calls through LayerInterface still find both.
    virtual float FloatValue1(TimeValue, int, int) { return 0.0f; }  // 64
    virtual float FloatValue1(TimeValue, int) { return 0.0f; }       // 65
    virtual float FloatValue2(TimeValue) { return 0.0f; }            // 66
    virtual void SetFloatValue2(TimeValue, float) {}                 // 67
    virtual BYTE FlagValue(TimeValue) { return 0; }                  // 68
    virtual void SetFlagValue(TimeValue, BYTE) {}                    // 69
    virtual BOOL LayerQuery70() { return FALSE; }                    // 70
    // C++ does not allow a second member with the name and parameters of 65, so this place needs a
    // name of its own. Overriding 65 does not override this one; an implementation must supply
    // both.
    virtual float FloatValue1Second(TimeValue, int) { return 0.0f; } // 71: as 65

  protected:
    // Protected, so outside code cannot delete a layer through a LayerInterface pointer.
    ~LayerInterface() override = default;
};

// The layers themselves sit in the manager's reference slots, which LayerIterator reads without
// calling the operations below. An implementation must therefore keep nothing but layers or null
// in those slots.
class LayerManagerInterface : public ReferenceTarget {
  public:
    // False when a layer of the same name (any letter case) exists.
    virtual BOOL InsertLayer(LayerInterface*) { return FALSE; } // 1
    virtual LayerInterface* NewLayer() { return nullptr; }      // 2
    virtual int RemoveLayerByName(const char*) { return 0; }    // 3
    virtual void CurrentLayerFromSelection() {}                 // 4
    virtual void MakeLayerCurrent(const char*) {}               // 5
    virtual LayerInterface* CurrentLayer() { return nullptr; }  // 6
    virtual void LayerManagerNoOp7(INT_PTR) {}                  // 7
    virtual void LayerManagerNoOp8(INT_PTR) {}                  // 8
    // The caller deletes the iterator.
    virtual LayerIterator* NewLayerIterator() { return nullptr; }        // 9
    // Answers the base type too, so a caller handles both kinds of iterator alike.
    virtual LayerIterator* NewLayerIteratorB() { return nullptr; }       // 10
    virtual int CountLayers() { return 0; }                              // 11
    virtual LayerInterface* LayerByName(const char*) { return nullptr; } // 12
    virtual void LayerManagerNoOp13(INT_PTR) {}                          // 13
    virtual void LayerManagerNoOp14(INT_PTR, INT_PTR) {}                 // 14
    virtual void LayerManagerNoOp15(INT_PTR, INT_PTR, INT_PTR) {}        // 15
    virtual CStr EmptyLayerName(int) { return CStr(); }                  // 16
    virtual LayerInterface* FirstLayer() { return nullptr; }             // 17
    virtual void ResetLayers(int) {}                                     // 18
    virtual void LayerManagerNoOp19(INT_PTR) {}                          // 19

  protected:
    ~LayerManagerInterface() override = default;
};

// Walks the manager's layer table (its references), skipping the null
// entries deleted layers leave.  Indices stay stable while walking.
class LayerIterator {
  public:
    // Does not look at the slots, so the position may rest on an empty one until Start is called.
    // If slot 0 is null, Current answers null here although AtEnd is false.
    explicit LayerIterator(ReferenceMaker* manager) : m_manager(manager) {}
    // Virtual because iterators are handed out as LayerIterator pointers and deleted through them,
    // including a LayerIteratorB.
    virtual ~LayerIterator() = default;

    // Can be called again at any time to begin a new walk. With slots null, A, null, B it stops at
    // index 1; Next then goes to 3, and the following Next to 4, where AtEnd is true.
    void Start()
    {
        m_index = 0;
        SkipEmpty();
    }
    void Next()
    {
        ++m_index;
        SkipEmpty();
    }
    // The null test comes first so that an iterator without a manager counts as finished and the
    // pointer is not used. NumRefs is asked on each call and is not cached, so a table that grows
    // during the walk is followed to its new end.
    bool AtEnd() const { return !m_manager || m_index >= m_manager->NumRefs(); }
    LayerInterface* Current() const
    {
        // The cast is unchecked: a reference of any other type in the manager's slots would be
        // misread as a layer.
        return AtEnd() ? nullptr : static_cast<LayerInterface*>(m_manager->GetReference(m_index));
    }

  private:
    void SkipEmpty()
    {
        // AtEnd must be tested before GetReference, since it guards against both a null manager
        // and an index past the last slot.
        while (!AtEnd() && !m_manager->GetReference(m_index))
            ++m_index;
    }

    int m_index = 0;
    // A plain pointer that is not registered as a reference, so nothing here notices the manager's
    // deletion; the manager must outlive the iterator.
    ReferenceMaker* m_manager;
};

// The second iterator the manager hands out; it walks the same way.
class LayerIteratorB : public LayerIterator {
  public:
    // Overrides nothing, so a change to the walk in LayerIterator applies to both kinds.
    explicit LayerIteratorB(ReferenceMaker* manager) : LayerIterator(manager) {}
};
