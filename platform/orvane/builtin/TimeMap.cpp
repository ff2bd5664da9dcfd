// Key reduction: a greedy walk from each kept key, removing the following
// keys for as long as the straight line from the kept key to the next one
// reproduces every key skipped.  The core's controllers interpolate
// linearly, so the skipped keys are where the line can differ most.
#include <orvane/builtin/TimeMap.h>

#include <orvane/Control.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kMaxReducedComponents = 7;
// The status hears of progress this often: it pumps messages.
constexpr int kReduceProgressStep = 64;

// The components of a value compared, by the controller's kind; 0 for a
// kind not reduced.  A scale compares its factors, not its axes.
int ReducedComponents(SClass_ID sclass)
{
    switch (sclass) {
    case CTRL_FLOAT_CLASS_ID:
        return 1;
    case CTRL_POINT3_CLASS_ID:
    case CTRL_POSITION_CLASS_ID:
    case CTRL_COLOR_CLASS_ID:
    case CTRL_SCALE_CLASS_ID:
        return 3;
    case CTRL_ROTATION_CLASS_ID:
        return 4;
    default:
        return 0;
    }
}

struct ReducedKey {
    TimeValue time;
    float v[kMaxReducedComponents];
};

// Whether the line from key a to key b passes within `threshold` of every
// key between them.  A rotation's quaternions on opposite sides stand for
// the same turn, so b is taken on a's side.
bool LineReproduces(const std::vector<ReducedKey>& keys, size_t a, size_t b, int components, bool rotation,
                    float threshold)
{
    float end[kMaxReducedComponents];
    float dot = 0.0f;
    for (int c = 0; c < components; ++c)
        dot += keys[a].v[c] * keys[b].v[c];
    const float sign = rotation && dot < 0.0f ? -1.0f : 1.0f;
    for (int c = 0; c < components; ++c)
        end[c] = keys[b].v[c] * sign;
    const float span = static_cast<float>(keys[b].time - keys[a].time);
    for (size_t k = a + 1; k < b; ++k) {
        const float u = static_cast<float>(keys[k].time - keys[a].time) / span;
        float kdot = 0.0f;
        for (int c = 0; c < components; ++c)
            kdot += keys[a].v[c] * keys[k].v[c];
        const float ksign = rotation && kdot < 0.0f ? -1.0f : 1.0f;
        for (int c = 0; c < components; ++c) {
            const float line = keys[a].v[c] + (end[c] - keys[a].v[c]) * u;
            if (std::fabs(line - keys[k].v[c] * ksign) > threshold)
                return false;
        }
    }
    return true;
}

} // namespace

int ApplyKeyReduction(Control* ctrl, Interval range, float threshold, TimeValue, KeyReduceStatus* status)
{
    if (!ctrl)
        return KEYREDUCE_CANCELLED;
    const int components = ReducedComponents(ctrl->SuperClassID());
    std::vector<int> indices;
    std::vector<ReducedKey> keys;
    if (components > 0 && !range.Empty()) {
        for (int i = 0; i < ctrl->NumKeys(); ++i) {
            const TimeValue t = ctrl->GetKeyTime(i);
            if (!range.InInterval(t))
                continue;
            ReducedKey key = {t, {}};
            Interval valid = FOREVER;
            ctrl->GetValue(t, key.v, valid, CTRL_ABSOLUTE);
            indices.push_back(i);
            keys.push_back(key);
        }
    }
    const int total = static_cast<int>(keys.size());
    if (status)
        status->Init(total);
    if (total < 3) {
        if (status)
            status->Progress(total);
        return KEYREDUCE_CONTINUE;
    }
    const bool rotation = ctrl->SuperClassID() == CTRL_ROTATION_CLASS_ID;
    std::vector<bool> removed(keys.size(), false);
    int answer = KEYREDUCE_CONTINUE;
    size_t anchor = 0;
    for (size_t next = 2; next < keys.size(); ++next) {
        // Key next - 1 goes while the line from the anchor to `next` still
        // reproduces everything between; otherwise it stays, as the anchor.
        if (LineReproduces(keys, anchor, next, components, rotation, threshold))
            removed[next - 1] = true;
        else
            anchor = next - 1;
        const int done = static_cast<int>(next);
        if (status && done % kReduceProgressStep == 0 && status->Progress(done) != KEYREDUCE_CONTINUE) {
            answer = KEYREDUCE_STOPPED;
            break;
        }
    }
    // From the end, so the indices of the keys still to go hold.
    for (size_t k = keys.size(); k-- > 0;) {
        if (removed[k])
            ctrl->DeleteKeyByIndex(indices[k]);
    }
    if (status && answer == KEYREDUCE_CONTINUE)
        status->Progress(total);
    return answer;
}
