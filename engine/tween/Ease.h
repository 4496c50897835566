// Easing curves of the tweening facility: linear and Robert Penner's set (sine, quad, cubic,
// quart, quint, expo, circ, back, elastic, bounce), each as in, out and in-out.
#pragma once

namespace engine {

// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

// The eased fraction at progress t (clamped to [0, 1]). Every curve gives exactly 0 at t = 0
// and exactly 1 at t = 1, so a finished tween lands on its end value; back and elastic leave
// [0, 1] in between.
float EvaluateEase(Ease ease, float t);

} // namespace engine
