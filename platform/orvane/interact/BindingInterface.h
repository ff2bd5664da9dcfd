// What an object offers the bind mode when it binds on its own rather than
// through the command panel: an object answering GetInterface with
// I_SELF_BINDING hands out this interface; objects answering one of
// I_BINDING_TARGET_FIRST..I_BINDING_TARGET_LAST accept being the node a
// selected self-binding object binds to.
#pragma once

#include <windows.h>

class INode;

const ULONG I_SELF_BINDING = 0x2020;
const ULONG I_BINDING_TARGET_FIRST = 0x2031;
const ULONG I_BINDING_TARGET_LAST = 0x2033;

class SelfBindingObject {
  public:
    // Binds the object of `node` in its own way; non-zero when it did.
    virtual int BindNode(INode* node) = 0;

  protected:
    ~SelfBindingObject() = default;
};
