// The save callbacks plug-ins register through the application interface
// (its command codes 1001-1004): the scene save calls the pre-save list
// before it writes and the post-save list after, each entry's first
// operation in registration order.
#pragma once

// What a registered object is taken for: a plug-in's own class whose first
// virtual operation is the callback.  Declared here, with external linkage,
// because inside one file the compiler sees that nothing derives from it and
// may turn the call into a call of the pure operation itself.
class InterfaceSaveCallback {
  public:
    virtual void Run() = 0;

  protected:
    ~InterfaceSaveCallback() = default;
};

void CallInterfaceSaveCallbacks(bool beforeSave);
// Forgets both lists (at exit).
void ClearInterfaceSaveCallbacks();
