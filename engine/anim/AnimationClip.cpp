/*
 * Turns a clip document into checked tracks and poses an object tree from them. FromJson fills the
 * clip through the reflected fields, then resolves each property name to a kind and rejects faulty
 * tracks, so sampling can switch on the kind alone. Sample takes a clip time the caller has
 * already wrapped, finds each track's target by path and hands it to the colour or the transform
 * branch. Both branches overwrite just the keyed channels. The clip itself stays unchanged, so
 * animators can share it.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/AnimatedColorTarget.h"
#include "engine/anim/AssetFile.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "engine/math/Scalar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>

namespace engine {
namespace {

struct PropertyName {
    const char* name;
    AnimatedProperty kind;
};
// A new property needs an entry here, a mention in PROPERTY_LIST and a case in the sampling code.
// Names are matched exactly, case included.
constexpr PropertyName PROPERTIES[] = {{"localPosition", AnimatedProperty::LocalPosition},
                                       {"localEulerAngles", AnimatedProperty::LocalEulerAngles},
                                       {"localScale", AnimatedProperty::LocalScale},
                                       {"color", AnimatedProperty::Color}};
constexpr const char* PROPERTY_LIST = "localPosition, localEulerAngles, localScale or color";

// Same order as ColorCurves, since SampleColor pairs the two by index.
constexpr float Color::*COLOR_CHANNELS[] = {&Color::r, &Color::g, &Color::b, &Color::a};

// Pointers into the track itself, valid only while it lives and is not moved. The order matches
// the XYZ names and the vector's indices.
std::array<const AnimationCurve*, 3> VectorCurves(const AnimationTrack& t) {
    return {&t.x, &t.y, &t.z};
}
std::array<const AnimationCurve*, 4> ColorCurves(const AnimationTrack& t) {
    return {&t.r, &t.g, &t.b, &t.a};
}

// ============================================================================================
// Loading
// ============================================================================================

// Every curve of `curves` is empty; otherwise fails at the first keyed one.
template <std::size_t N>
void RequireUnkeyed(const std::array<const AnimationCurve*, N>& curves, const char* const names[],
                    const std::string& why, ReadContext& ctx) {
    for (std::size_t i = 0; i < N; ++i) {
        if (curves[i]->keys.empty()) continue;
        FieldScope scope(ctx, names[i]);
        ctx.Fail(why);
    }
}

template <std::size_t N> bool AnyKeyed(const std::array<const AnimationCurve*, N>& curves) {
    return std::any_of(curves.begin(), curves.end(),
                       [](const AnimationCurve* c) { return !c->keys.empty(); });
}

// Sets the kind that CheckChannels and Sample branch on, so it has to run before them. An empty
// and an unknown property get different messages, both listing the choices.
void ResolveProperty(AnimationTrack& track, ReadContext& ctx) {
    FieldScope scope(ctx, "property");
    if (track.property.empty())
        ctx.Fail(fmt::format("a track needs a property: {}", PROPERTY_LIST));
    for (const PropertyName& p : PROPERTIES) {
        if (track.property == p.name) {
            track.kind = p.kind;
            return;
        }
    }
    ctx.Fail(fmt::format("unknown property \"{}\"; expected {}", track.property, PROPERTY_LIST));
}

// Empty is valid and means the animated object itself. "Blade/Edge" passes, while "/Blade",
// "Blade/" and "Blade//Edge" fail, because each would hold an empty child name.
void CheckPath(const std::string& path, ReadContext& ctx) {
    if (path.empty()) return;
    if (path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos) {
        FieldScope scope(ctx, "path");
        ctx.Fail("a path is child names separated by single '/'");
    }
}

// Requires kind to be resolved. Keys on the other group of channels are a fault, since sampling
// would silently ignore them; within the right group one keyed curve is enough.
void CheckChannels(const AnimationTrack& track, ReadContext& ctx) {
    static const char* const XYZ[] = {"x", "y", "z"};
    static const char* const RGBA[] = {"r", "g", "b", "a"};
    if (track.kind == AnimatedProperty::Color) {
        RequireUnkeyed(VectorCurves(track), XYZ, "a color track animates r, g, b and a", ctx);
        if (track.colorProperty.empty()) ctx.Fail("a color track needs a \"colorProperty\"");
        if (!AnyKeyed(ColorCurves(track))) ctx.Fail("a track needs at least one curve with keys");
        return;
    }
    RequireUnkeyed(ColorCurves(track), RGBA,
                   fmt::format("a {} track animates x, y and z", track.property), ctx);
    if (!track.colorProperty.empty()) {
        FieldScope scope(ctx, "colorProperty");
        ctx.Fail("only a color track has a colour property");
    }
    if (!AnyKeyed(VectorCurves(track))) ctx.Fail("a track needs at least one curve with keys");
}

// Reads just the last key of each curve, so it counts on keys being in time order. With x ending
// at 0.5 and a at 1.5 the result is 1.5; without a key later than 0 it is 0.
float LastKeyTime(const std::vector<AnimationTrack>& tracks) {
    float last = 0.0f;
    for (const AnimationTrack& t : tracks)
        for (const AnimationCurve* c : {&t.x, &t.y, &t.z, &t.r, &t.g, &t.b, &t.a})
            if (!c->keys.empty()) last = std::max(last, c->keys.back().time);
    return last;
}

// ============================================================================================
// Sampling
// ============================================================================================

Vector3 SampleVector(const AnimationTrack& track, Vector3 value, float time) {
    // A channel without keys passes its incoming value through: with only y keyed, (3, 5, 7)
    // becomes (3, y at this time, 7).
    const auto curves = VectorCurves(track);
    for (int i = 0; i < 3; ++i)
        if (!curves[std::size_t(i)]->keys.empty())
            value[i] = curves[std::size_t(i)]->Evaluate(time);
    return value;
}

void SampleTransform(const AnimationTrack& track, Transform& target, float time) {
    switch (track.kind) {
    case AnimatedProperty::LocalPosition:
        target.SetLocalPosition(SampleVector(track, target.localPosition(), time));
        break;
    case AnimatedProperty::LocalScale:
        target.SetLocalScale(SampleVector(track, target.localScale(), time));
        break;
    case AnimatedProperty::LocalEulerAngles: {
        // Reading angles back from the rotation is only needed for channels the track leaves
        // out; a full track must not depend on how a rotation decomposes.
        const auto curves = VectorCurves(track);
        const bool full = std::all_of(curves.begin(), curves.end(),
                                      [](const AnimationCurve* c) { return !c->keys.empty(); });
        target.SetLocalEulerAngles(
            SampleVector(track, full ? Vector3(0.0f) : target.localEulerAngles(), time));
        break;
    }
    case AnimatedProperty::Color:
        break;
    }
}

void SampleColor(const AnimationTrack& track, GameObject& object, float time,
                 const AnimationClip::MissingTarget& onMissing) {
    // Straight over the object's components rather than into a list of targets: a clip is
    // sampled every frame, and the list would be an allocation each time.
    const auto curves = ColorCurves(track);
    bool found = false;
    const auto& components = object.components();
    for (std::size_t c = 0; c < components.size(); ++c) {
        // A component that does not implement the interface gives null, as does an empty slot, so
        // the null test has to come before alive() is called.
        auto* target = dynamic_cast<AnimatedColorTarget*>(components[c].get());
        if (!target || !components[c]->alive()) continue;
        found = true;
        // Every live target on the object is coloured, each starting from its own current colour,
        // so an alpha-only track fades them all without changing their r, g or b.
        Color color = target->GetAnimatedColor(track.colorProperty);
        for (std::size_t i = 0; i < 4; ++i)
            if (!curves[i]->keys.empty()) color.*COLOR_CHANNELS[i] = curves[i]->Evaluate(time);
        target->SetAnimatedColor(track.colorProperty, color);
    }
    if (!found && onMissing) onMissing(track, "no component on it takes animated colours");
}

} // namespace

// kind is left out: it is derived from property at load, never authored.
void AnimationTrack::Reflect(TypeBuilder<AnimationTrack>& t) {
    t.Field<&AnimationTrack::path>("path")
        .Field<&AnimationTrack::property>("property")
        .Field<&AnimationTrack::colorProperty>("colorProperty")
        .Field<&AnimationTrack::x>("x")
        .Field<&AnimationTrack::y>("y")
        .Field<&AnimationTrack::z>("z")
        .Field<&AnimationTrack::r>("r")
        .Field<&AnimationTrack::g>("g")
        .Field<&AnimationTrack::b>("b")
        .Field<&AnimationTrack::a>("a");
}

void AnimationClip::Reflect(TypeBuilder<AnimationClip>& t) {
    t.Field<&AnimationClip::length>("length")
        .Field<&AnimationClip::loop>("loop")
        .Field<&AnimationClip::tracks>("tracks");
}

// A length of zero gives 0 and never reaches fmod. For a looping clip of length 2, time 5 gives 1;
// fmod keeps the sign, so -0.5 stays -0.5 and is lifted to 1.5. Without loop, 5 is held at 2.
float AnimationClip::WrapTime(float time) const {
    if (!(length > 0.0f)) return 0.0f;
    if (!loop) return Clamp(time, 0.0f, length);
    const float wrapped = std::fmod(time, length);
    return wrapped < 0.0f ? wrapped + length : wrapped;
}

// Tracks apply in file order, so where two key the same channel of one target the later one wins.
// A missing target skips its own track and the rest still play.
void AnimationClip::Sample(Transform& root, float time, const MissingTarget& onMissing) const {
    for (const AnimationTrack& track : tracks) {
        Transform* target = track.path.empty() ? &root : root.Find(track.path);
        if (!target) {
            if (onMissing) onMissing(track, "no object at this path");
            continue;
        }
        if (track.kind == AnimatedProperty::Color)
            SampleColor(track, *target->gameObject(), time, onMissing);
        else
            SampleTransform(track, *target, time);
    }
}

std::shared_ptr<AnimationClip>
AnimationClip::FromJson(const Json& document, const std::string& label, std::string& error) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = label;
    const bool ok = ReadAssetFile(label, error, [&](AssetFileContext& ctx) {
        ReadFields(RecordType<AnimationClip>(), document, clip.get(), ctx);
        for (std::size_t i = 0; i < clip->tracks.size(); ++i) {
            FieldScope tracksScope(ctx, "tracks");
            FieldScope trackScope(ctx, fmt::format("[{}]", i));
            AnimationTrack& track = clip->tracks[i];
            ResolveProperty(track, ctx);
            CheckPath(track.path, ctx);
            CheckChannels(track, ctx);
        }
        // Asks the document, not the value, so an authored length of 0 stays 0 and only an absent
        // one is derived from the keys.
        if (!document.contains("length")) {
            clip->length = LastKeyTime(clip->tracks);
        } else if (clip->length < 0.0f) {
            FieldScope scope(ctx, "length");
            ctx.Fail("a clip's length cannot be negative");
        }
    });
    return ok ? clip : nullptr;
}

} // namespace engine
