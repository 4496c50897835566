/*
 * Evaluates a colour gradient and converts it to and from JSON. Reading collects the keys in a
 * local list and builds the Gradient through its constructor, whose sort gives Evaluate the order
 * its binary search needs. Writing emits the object form, one of the two forms Read accepts.
 */
#include "engine/anim/Gradient.h"

#include "engine/anim/GradientCodec.h"
#include "engine/math/VectorOps.h"

#include <algorithm>

namespace engine {

Gradient::Gradient(std::vector<GradientKey> colorKeys) : keys(std::move(colorKeys)) {
    // Stable, so keys with equal times keep the order they were given in.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    // Written as a negation so that a NaN time also ends here and never reaches the search.
    if (!(t > keys.front().time)) return keys.front().color;
    if (t >= keys.back().time) return keys.back().color;
    // The returns above guarantee a key on each side of t, so right - 1 exists and the divisor is
    // positive. With keys at 0, 0.5 and 1, t = 0.75 blends the last two by 0.25 / 0.5 = 0.5.
    const auto right =
        std::upper_bound(keys.begin(), keys.end(), t,
                         [](float time, const GradientKey& k) { return time < k.time; });
    const GradientKey& left = *(right - 1);
    return LerpUnclamped(left.color, right->color, (t - left.time) / (right->time - left.time));
}

void FieldCodec<Gradient>::Read(const Json& j, Gradient& v, ReadContext& ctx) {
    const Json* keys = &j;
    if (j.is_object()) {
        if (!j.contains("keys") || j.size() != 1) ctx.Fail("expected a gradient {\"keys\": [...]}");
        keys = &j["keys"];
    }
    if (!keys->is_array())
        ctx.Fail("expected a gradient's list of keys, got " + DescribeJson(*keys));
    std::vector<GradientKey> read;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        FieldScope scope(ctx, fmt::format("keys[{}]", i));
        if (!k.is_array() || k.size() != 2)
            ctx.Fail("expected [time, colour], got " + DescribeJson(k));
        GradientKey key;
        double time = 0;
        codec::ReadFloat(k[0], time, ctx);
        key.time = float(time);
        codec::ReadColor(k[1], key.color, ctx);
        // Compared after narrowing to float, so two times that differ only in double precision
        // count as equal and are refused.
        if (!read.empty() && !(key.time > read.back().time)) ctx.Fail("key times must increase");
        read.push_back(key);
    }
    v = Gradient(std::move(read));
}

void FieldCodec<Gradient>::Write(const Gradient& v, Json& j, WriteContext&) {
    Json keys = Json::array();
    for (const GradientKey& k : v.keys)
        keys.push_back(
            Json::array({k.time, Json::array({k.color.r, k.color.g, k.color.b, k.color.a})}));
    j = Json{{"keys", std::move(keys)}};
}

} // namespace engine
