// What a command hands the select-by-name dialog to use it as a node
// picker of its own: the caption, the button text, which nodes are listed
// and what happens to the highlighted ones.  The dialog calls it by slot,
// in this order; do not reorder.  No virtual destructor.
#pragma once

#include <baskel/Tab.h>

#include <windows.h>

class INode;

class HitByNameDlgCallback {
  public:
    virtual const char* Title() { return ""; }
    virtual const char* ButtonText() { return ""; }
    // Non-zero: only one node may be highlighted.
    virtual BOOL SingleSelection() { return FALSE; }
    // Non-zero: Filter decides, together with the dialog's type filter.
    virtual BOOL UseFilter() { return FALSE; }
    virtual BOOL Filter(INode*) { return TRUE; }
    // Non-zero: the button hands the highlighted nodes to Procedure instead
    // of selecting them.
    virtual BOOL UseProcedure() { return FALSE; }
    virtual void Procedure(Tab<INode*>&) {}
    // Non-zero: the first highlight comes from Highlight, not from the
    // selection.
    virtual BOOL CustomHighlight() { return FALSE; }
    virtual BOOL Highlight(INode*) { return FALSE; }
    // Non-zero: hidden nodes may be listed (with the filter only).
    virtual BOOL ShowHidden() { return FALSE; }

  protected:
    ~HitByNameDlgCallback() = default;
};

// What a plug-in hands the application interface's select-by-name
// position: the same ten operations in the same slot order, which the
// program forwards one to one (the node table as a copy of its own).
class SelectByNameFilter {
  public:
    virtual const char* Title() { return ""; }
    virtual const char* ButtonText() { return ""; }
    virtual BOOL SingleSelection() { return FALSE; }
    virtual BOOL UseFilter() { return FALSE; }
    virtual BOOL Filter(INode*) { return TRUE; }
    virtual BOOL UseProcedure() { return FALSE; }
    virtual void Procedure(Tab<INode*>&) {}
    virtual BOOL CustomHighlight() { return FALSE; }
    virtual BOOL Highlight(INode*) { return FALSE; }
    virtual BOOL ShowHidden() { return FALSE; }

  protected:
    ~SelectByNameFilter() = default;
};
