// The pipeline listing of the debug window.
#include <orvane/PipeList.h>

#include <orvane/Object.h>

#include <baskel/CStr.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kLineSize = 256;

std::string ClassNameOf(Animatable* anim)
{
    if (!anim)
        return "(none)";
    CStr name;
    anim->GetClassName(name);
    return name.data();
}

// Emptiness is tested first, so an empty interval never reaches the number format. An interval
// unbounded at one end only is printed as numbers too, with the raw value of the infinite end.
std::string IntervalText(const Interval& iv)
{
    if (iv.Empty())
        return "never";
    if (iv.Start() == TIME_NegInfinity && iv.End() == TIME_PosInfinity)
        return "forever";
    char text[64] = {};
    std::snprintf(text, sizeof(text), "%d..%d", static_cast<int>(iv.Start()), static_cast<int>(iv.End()));
    return text;
}

} // namespace

void prOState(const ObjectState& os, char* text, int size, TimeValue)
{
    if (!text || size <= 0)
        return;
    if (!os.obj) {
        std::snprintf(text, static_cast<size_t>(size), "empty");
        return;
    }
    // The temporary strings live until the end of this full expression, so their c_str() pointers
    // hold through the call; a line longer than size - 1 is cut.
    std::snprintf(text, static_cast<size_t>(size), "%s  valid %s  tm %s%s", ClassNameOf(os.obj).c_str(),
                  IntervalText(os.objValid).c_str(), IntervalText(os.tmValid).c_str(), os.tm ? " (own)" : "");
}

void DispPipeList(DerivedObject* derived, PipeListProc* lister, TimeValue t)
{
    if (!derived || !lister)
        return;
    const bool used = lister->ShowChannelsUsed() != 0;
    for (int i = 0; i < derived->NumModifiers(); ++i) {
        Modifier* mod = derived->GetModifier(i);
        std::string line = "  Modifier: \t" + ClassNameOf(mod);
        if (mod && !mod->IsEnabled())
            line += " (off)";
        if (used && mod)
            line += "\tholds " + IntervalText(mod->LocalValidity(t));
        // The pointer dies with `line` at the end of this pass, so a receiver that keeps the text
        // must copy it.
        lister->proc(line.c_str());
    }
    Object* base = derived->GetObjRef();
    lister->proc(("  Object: \t" + ClassNameOf(base)).c_str());
    // The stack is evaluated only when the receiver asks for it and there is an object below.
    if (lister->ShowChannelsChanged() && base) {
        char state[kLineSize] = {};
        prOState(derived->Eval(t), state, sizeof(state), t);
        lister->proc((std::string("  Result: \t") + state).c_str());
    }
}
