// The transform command modes (move, rotate and the scales) and the mouse
// procedure each of them hands its drags to.  Both are positional: the
// program's modes implement them and other modules call them by slot.
#pragma once

#include <orvane/Export.h>
#include <orvane/interact/CommandMode.h>

class Transformer;

// SuperClass() of every transform mode; callers check it before they use
// the ninth slot.
const int TRANSFORM_MODE_SUPERCLASS = 1;

// The drag procedure of a transform mode.  After MouseCallBack's
// operations: the option-flag setter, then the transformer accessor.  The
// program's procedures add their own operations after these two.
class ORVANE_API TransformModeProc : public MouseCallBack {
  public:
    // While the flag is set the right-click procedure shows no menu on a
    // right-button release in this mode.
    virtual void SetOptionFlag(BYTE flag) { m_optionFlag = flag; }
    virtual Transformer* GetTransformer() = 0;

    BYTE GetOptionFlag() const { return m_optionFlag; }

  private:
    BYTE m_optionFlag = 0;
};

// A transform mode: CommandMode's eight slots, then a ninth (raw slot 8)
// that answers the mode's drag procedure.
class ORVANE_API TransformCommandMode : public CommandMode {
  public:
    int SuperClass() override { return TRANSFORM_MODE_SUPERCLASS; }
    virtual TransformModeProc* GetTransformModeProc() = 0;

  protected:
    ~TransformCommandMode() = default;
};

// The drag procedure of `mode` when it is a transform mode, else null.
ORVANE_API TransformModeProc* TransformModeProcOf(CommandMode* mode);
