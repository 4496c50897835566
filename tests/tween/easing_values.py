#!/usr/bin/env python3
"""Expected easing values for tests/tween/EaseTest.cpp, computed independently of the engine.

Standard library only. Each curve is written out here from Robert Penner's definitions
(normalised: time, start and change all 0..1, so f(0) = 0 and f(1) = 1), in double
precision. The first printed line is the POINTS row, the others are the rows of the
EASE_CASES table, pasted as they stand. Run: python3 tests/tween/easing_values.py
"""
import math

# The sample points: both halves of every in-out curve, and every bounce segment of the
# bounce curves (read forwards and backwards).
POINTS = [0.05, 0.1, 0.25, 0.5, 0.6, 0.8, 0.95]

BACK_OVERSHOOT = 1.70158   # Penner's s: a 10 % overshoot
ELASTIC_PERIOD = 0.3       # Penner's default period (amplitude 1)


def linear(t):
    return t


def in_sine(t):
    return 1 - math.cos(t * math.pi / 2)


def out_sine(t):
    return math.sin(t * math.pi / 2)


def in_out_sine(t):
    return -(math.cos(math.pi * t) - 1) / 2


def power_in(n):
    return lambda t: t ** n


def power_out(n):
    # Mirror of t^n about the centre: 1 - (1 - t)^n.
    return lambda t: 1 - (1 - t) ** n


def power_in_out(n):
    def f(t):
        if t < 0.5:
            return (2 * t) ** n / 2
        return 1 - (2 - 2 * t) ** n / 2
    return f


def in_expo(t):
    return 0.0 if t == 0 else 2 ** (10 * (t - 1))


def out_expo(t):
    return 1.0 if t == 1 else 1 - 2 ** (-10 * t)


def in_out_expo(t):
    if t == 0 or t == 1:
        return t
    if t < 0.5:
        return 2 ** (20 * t - 10) / 2
    return (2 - 2 ** (-20 * t + 10)) / 2


def in_circ(t):
    return 1 - math.sqrt(1 - t * t)


def out_circ(t):
    return math.sqrt(1 - (t - 1) ** 2)


def in_out_circ(t):
    if t < 0.5:
        return (1 - math.sqrt(1 - (2 * t) ** 2)) / 2
    return (math.sqrt(1 - (2 * t - 2) ** 2) + 1) / 2


def in_back(t):
    s = BACK_OVERSHOOT
    return t * t * ((s + 1) * t - s)


def out_back(t):
    s = BACK_OVERSHOOT
    u = t - 1
    return u * u * ((s + 1) * u + s) + 1


def in_out_back(t):
    s = BACK_OVERSHOOT * 1.525
    if t < 0.5:
        u = 2 * t
        return u * u * ((s + 1) * u - s) / 2
    u = 2 * t - 2
    return (u * u * ((s + 1) * u + s) + 2) / 2


def in_elastic(t):
    if t == 0 or t == 1:
        return t
    p = ELASTIC_PERIOD
    s = p / 4
    u = t - 1
    return -(2 ** (10 * u) * math.sin((u - s) * 2 * math.pi / p))


def out_elastic(t):
    if t == 0 or t == 1:
        return t
    p = ELASTIC_PERIOD
    s = p / 4
    return 2 ** (-10 * t) * math.sin((t - s) * 2 * math.pi / p) + 1


def in_out_elastic(t):
    if t == 0 or t == 1:
        return t
    p = ELASTIC_PERIOD * 1.5
    s = p / 4
    u = 2 * t - 1
    if u < 0:
        return -0.5 * 2 ** (10 * u) * math.sin((u - s) * 2 * math.pi / p)
    return 0.5 * 2 ** (-10 * u) * math.sin((u - s) * 2 * math.pi / p) + 1


def out_bounce(t):
    # Four parabolic arcs of decreasing height, the first one ending at t = 1 / 2.75.
    k = 7.5625
    if t < 1 / 2.75:
        return k * t * t
    if t < 2 / 2.75:
        u = t - 1.5 / 2.75
        return k * u * u + 0.75
    if t < 2.5 / 2.75:
        u = t - 2.25 / 2.75
        return k * u * u + 0.9375
    u = t - 2.625 / 2.75
    return k * u * u + 0.984375


def in_bounce(t):
    return 1 - out_bounce(1 - t)


def in_out_bounce(t):
    if t < 0.5:
        return in_bounce(2 * t) / 2
    return out_bounce(2 * t - 1) / 2 + 0.5


CURVES = [
    ("Linear", linear),
    ("InSine", in_sine), ("OutSine", out_sine), ("InOutSine", in_out_sine),
    ("InQuad", power_in(2)), ("OutQuad", power_out(2)), ("InOutQuad", power_in_out(2)),
    ("InCubic", power_in(3)), ("OutCubic", power_out(3)), ("InOutCubic", power_in_out(3)),
    ("InQuart", power_in(4)), ("OutQuart", power_out(4)), ("InOutQuart", power_in_out(4)),
    ("InQuint", power_in(5)), ("OutQuint", power_out(5)), ("InOutQuint", power_in_out(5)),
    ("InExpo", in_expo), ("OutExpo", out_expo), ("InOutExpo", in_out_expo),
    ("InCirc", in_circ), ("OutCirc", out_circ), ("InOutCirc", in_out_circ),
    ("InBack", in_back), ("OutBack", out_back), ("InOutBack", in_out_back),
    ("InElastic", in_elastic), ("OutElastic", out_elastic), ("InOutElastic", in_out_elastic),
    ("InBounce", in_bounce), ("OutBounce", out_bounce), ("InOutBounce", in_out_bounce),
]


def cpp_float(x):
    text = f"{x:.9g}"
    if "e" not in text and "." not in text:
        text += ".0"
    return text + "f"


def main():
    print("// points: " + ", ".join(cpp_float(p) for p in POINTS))
    for name, f in CURVES:
        values = ", ".join(cpp_float(f(p)) for p in POINTS)
        print(f'{{Ease::{name}, "{name}", {{{values}}}}},')


if __name__ == "__main__":
    main()
