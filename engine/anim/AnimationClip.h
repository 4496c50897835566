// AnimationClip: a small keyframe animation of an object and its descendants, authored as a
// content file (content/anims/<name>.json) and shared between animators.
//
//   {
//     "length": 1.0,                      // seconds; optional, default: the last key's time
//     "loop": false,                      // wrap time (true) or hold the last pose (false)
//     "tracks": [
//       { "property": "localPosition", "y": {"keys": [[0, 0], [0.5, 0.2], [1, 0]]} },
//       { "path": "Blade/Edge", "property": "localEulerAngles",
//         "z": [[0, 0, 90, 90], [1, 90, 90, 90]] },
//       { "path": "Blade", "property": "localScale", "x": ..., "y": ..., "z": ... },
//       { "path": "Blade", "property": "color", "colorProperty": "_Color",
//         "a": [[0, 1], [1, 0]] }
//     ]
//   }
//
// Track keys: "path" (a descendant by names separated by '/', as Transform::Find takes them;
// empty or absent: the animated object itself), "property" (one of "localPosition",
// "localEulerAngles" (degrees), "localScale", "color"), for colour tracks "colorProperty"
// (the name given to AnimatedColorTarget), and one curve per animated channel: "x", "y", "z"
// for the transform properties, "r", "g", "b", "a" for colours (curves as in
// engine/core/FieldCodec.h; key times in seconds). Channels a track leaves out keep the value
// the object has when the clip is sampled. A fault names the file and the field.
#pragma once

#include "engine/core/Reflect.h"
#include "engine/math/AnimationCurve.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Transform;

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale, Color };

struct AnimationTrack {
    // -- Authored --
    std::string path;
    std::string property;
    std::string colorProperty;
    AnimationCurve x, y, z;
    AnimationCurve r, g, b, a;

    // -- Resolved at load --
    AnimatedProperty kind = AnimatedProperty::LocalPosition;

    static void Reflect(TypeBuilder<AnimationTrack>& t);
};

class AnimationClip {
public:
    // The path the clip was loaded from (for messages), or the label given to FromJson.
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    // Clip time for `time` seconds of play: wrapped into [0, length) when looping (negative
    // times wrap too), clamped to [0, length] otherwise.
    float WrapTime(float time) const;

    // Called for a track whose target is missing: no object at its path, or, for a colour
    // track, no component on it implementing AnimatedColorTarget. `reason` says which.
    using MissingTarget = std::function<void(const AnimationTrack& track, const char* reason)>;

    // Poses `root` and its descendants at clip time `time` (seconds; not wrapped here). Paths
    // are looked up at every call, so children added or renamed later are found.
    void Sample(Transform& root, float time, const MissingTarget& onMissing = {}) const;

    // Parses a clip document; `label` names it in messages. Null with `error` on a fault.
    static std::shared_ptr<AnimationClip> FromJson(const Json& document, const std::string& label,
                                                   std::string& error);

    static void Reflect(TypeBuilder<AnimationClip>& t);
};

} // namespace engine
