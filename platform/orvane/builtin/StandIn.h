// Stand-ins for objects whose class is missing when a scene loads.
//
// The class directory holds one stand-in class (standinClassID) per
// superclass.  The loader makes the stand-in of the missing class's
// superclass, hands it the bytes of the object chunk it cannot read
// (through interface I_STANDIN), and the stand-in keeps them with the
// identity of the class it stands for, its reference slots and the index of
// the unknown library.  Saving writes the kept bytes back unchanged, so the
// object survives a load and save without its plug-in.
#pragma once

#include <orvane/Reference.h>
#include <orvane/SceneFile.h>

const Class_ID standinClassID(STANDIN_CLASS_A, 0);

// More reference slots than this is damage, not an object.
const int kMaxStandInRefs = 1 << 16;

class ORVANE_API IStandIn {
  public:
    // The class the stand-in stands for.
    virtual SClass_ID StandInSuperClassID() = 0;
    virtual Class_ID StandInClassID() = 0;
    // The index the loader's unknown-class registration answered.
    virtual int UnknownLibIndex() = 0;

    // Reads `length` bytes from the chunk the loader has open and keeps
    // them with the identity of the missing class and `numRefs` empty
    // reference slots.  Reading stops at the first short read: nothing is
    // kept then, and the answer is IO_ERROR.
    virtual IOResult ReadKept(ILoad* iload, ULONG length, SClass_ID sclass, Class_ID cid, int numRefs,
                              int unknownLibIndex) = 0;
    // The same with bytes already read.  FALSE (nothing changed) for a
    // slot count out of range.
    virtual BOOL SetKept(SClass_ID sclass, Class_ID cid, int numRefs, int unknownLibIndex, const BYTE* bytes,
                         ULONG length) = 0;
    virtual ULONG KeptLength() = 0;
    virtual const BYTE* KeptBytes() = 0;
    // Writes the kept bytes into the chunk the writer has open; IO_ERROR
    // when fewer bytes were written than kept.
    virtual IOResult WriteKept(ISave* isave) = 0;

  protected:
    ~IStandIn() = default;
};

// The stand-in interface of an object, or null when it is no stand-in.
ORVANE_API IStandIn* GetStandInInterface(Animatable* anim);
