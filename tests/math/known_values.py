#!/usr/bin/env python3
"""Expected values for tests/math, computed independently of the engine's C++ code.

Standard library only; the quaternion, Euler and projection math below is written out by hand
in double precision. The printed lines are C++ initialisers pasted into the tables of the
tests in this folder, each table under the heading the script prints for it (between
"clang-format off" markers, so the rows stay as printed). Run: python3 tests/math/known_values.py
"""
import math
import struct

# ---- hand-written quaternion math (w, x, y, z), standard Hamilton product -------------------


def qmul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz,
            aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw)


def qconj(q):
    return (q[0], -q[1], -q[2], -q[3])


def qnorm(q):
    n = math.sqrt(sum(c * c for c in q))
    return tuple(c / n for c in q)


def axis_angle(deg, axis):
    n = math.sqrt(sum(c * c for c in axis))
    h = math.radians(deg) / 2
    return (math.cos(h),) + tuple(math.sin(h) * c / n for c in axis)


def rotate(q, v):
    """q v q* on the pure quaternion (0, v)."""
    r = qmul(qmul(q, (0.0,) + tuple(v)), qconj(q))
    return r[1:]


def euler(x, y, z):
    """Roll about Z first, then pitch about X, then yaw about Y: q = qy * qx * qz."""
    return qmul(qmul(axis_angle(y, (0, 1, 0)), axis_angle(x, (1, 0, 0))),
                axis_angle(z, (0, 0, 1)))


def canonical(q):
    """q and -q are one rotation: print the one with w >= 0 (first non-zero part positive)."""
    for c in q:
        if abs(c) > 1e-12:
            return q if c > 0 else tuple(-d for d in q)
    return q


def wrap360(a):
    a = a % 360.0
    return 0.0 if abs(a - 360.0) < 1e-9 or abs(a) < 1e-9 else a


def euler_angles(q):
    """Decompose by undoing: forward gives yaw and pitch, what is left is the roll."""
    f = rotate(q, (0, 0, 1))
    if abs(f[1]) > 1 - 1e-12:   # straight up or down: everything goes into yaw
        r = rotate(q, (1, 0, 0))
        return (wrap360(-90.0 * f[1]), wrap360(math.degrees(math.atan2(-r[2], r[0]))), 0.0)
    yaw = math.degrees(math.atan2(f[0], f[2]))
    pitch = math.degrees(math.asin(-f[1]))
    rest = qmul(qconj(euler(pitch, yaw, 0)), q)
    roll = math.degrees(2 * math.atan2(rest[3], rest[0]))
    return (wrap360(pitch), wrap360(yaw), wrap360(roll))


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalized(v):
    n = math.sqrt(dot(v, v))
    return tuple(c / n for c in v)


def num(c):
    """A C++ float literal with 7 significant digits."""
    if abs(c) < 5e-8:
        return "0.0f"
    text = f"{c:.7g}"
    return text + (".0f" if "." not in text and "e" not in text else "f")


def fmt(v):
    return "{" + ", ".join(num(c) for c in v) + "}"


def row(*parts):
    """One table row as a C++ initialiser, wrapped to 100 columns."""
    lines, line = [], "    {"
    for i, part in enumerate(parts):
        text = part + (", " if i + 1 < len(parts) else "},")
        if len(line) + len(text.rstrip()) > 100:
            lines.append(line.rstrip())
            line = "        "
        line += text
    lines.append(line)
    print("\n".join(lines))


# ---- tables ----------------------------------------------------------------------------------

def euler_rotations():
    print("// EULER_CASES: {euler}, {w, x, y, z}, forward', up', right', (1, 2, 3)'")
    triples = [(0, 90, 0), (90, 0, 0), (0, 0, 90), (30, 45, 60), (-20, 170, 35),
               (90, 30, 0), (45, 0, 45), (10, 200, -100)]
    for t in triples:
        q = euler(*t)
        images = [rotate(q, v) for v in [(0, 0, 1), (0, 1, 0), (1, 0, 0), (1, 2, 3)]]
        row(fmt(t), fmt(canonical(q)), *[fmt(i) for i in images])


def euler_round_trips():
    print("// EULER_ANGLES_CASES: {euler in}, {EulerAngles out}")
    triples = [(0, 0, 0), (30, 45, 60), (-20, 170, 35), (120, 30, 40), (10, -90, 200),
               (90, 30, 0), (90, 30, 20), (-90, 30, 20), (270, 0, 45), (0, 359.5, 0)]
    for t in triples:
        row(fmt(t), fmt(euler_angles(euler(*t))))


def look_rotation_case(forward, up):
    f = normalized(forward)
    yaw = math.degrees(math.atan2(f[0], f[2]))
    pitch = math.degrees(math.atan2(-f[1], math.hypot(f[0], f[2])))
    q_yp = euler(pitch, yaw, 0)
    # Roll: where the wanted up (up made perpendicular to forward) sits in the turned frame.
    wanted = normalized(tuple(u - dot(up, f) * c for u, c in zip(up, f)))
    local = rotate(qconj(q_yp), wanted)
    roll = math.degrees(math.atan2(-local[0], local[1]))
    return euler(pitch, yaw, roll), wanted


def look_rotations():
    print("// LOOK_CASES: forward, up, {w, x, y, z}, image of +Y")
    cases = [((0, 0, 1), (0, 1, 0)), ((1, 0, 1), (0, 1, 0)), ((0, 0, -2), (0, 1, 0)),
             ((1, -1, 0.5), (0, 1, 0)), ((0, 0, 1), (1, 1, 0)), ((2, 3, -1), (0.2, 0.5, 1))]
    for forward, up in cases:
        q, wanted = look_rotation_case(forward, up)
        row(fmt(forward), fmt(up), fmt(canonical(q)), fmt(wanted))
    # Parallel to up: the shortest turn from +Z onto forward (pitch -90 for straight up).
    print("// LOOK_PARALLEL_CASES: forward, up, {w, x, y, z}")
    for forward, pitch in [((0, 1, 0), -90), ((0, -3, 0), 90)]:
        row(fmt(forward), fmt((0, 1, 0)), fmt(canonical(euler(pitch, 0, 0))))
    row(fmt((0, 0, -1)), fmt((0, 0, 2)), fmt(canonical(euler(0, 180, 0))))


def from_to(a, b):
    a, b = normalized(a), normalized(b)
    d = max(-1.0, min(1.0, dot(a, b)))
    c = cross(a, b)
    if math.sqrt(dot(c, c)) < 1e-12:
        if d > 0:
            return (1.0, 0.0, 0.0, 0.0)
        # Opposite: half turn about the part of up perpendicular to a (of right if a is vertical).
        axis = tuple(u - dot((0, 1, 0), a) * x for u, x in zip((0, 1, 0), a))
        if math.sqrt(dot(axis, axis)) < 1e-3:
            axis = tuple(u - dot((1, 0, 0), a) * x for u, x in zip((1, 0, 0), a))
        return axis_angle(180, axis)
    return axis_angle(math.degrees(math.acos(d)), c)


def from_to_rotations():
    print("// FROM_TO_CASES: from, to, {w, x, y, z}")
    cases = [((0, 0, 1), (1, 0, 0)), ((1, 0, 0), (0, 1, 0)), ((1, 2, 3), (-2, 0.5, 1)),
             ((0, 0, 1), (0, 0, 1)), ((0, 0, 1), (0, 0, -3)), ((1, 0, 0), (-1, 0, 0)),
             ((0, 1, 0), (0, -1, 0)), ((1, 0, 0), (1, 1e-3, 0))]
    for a, b in cases:
        row(fmt(a), fmt(b), fmt(canonical(from_to(a, b))))


def angles():
    print("// QUATERNION_ANGLE_CASES: euler a, euler b, degrees")
    cases = [((0, 0, 0), (0, 90, 0)), ((0, 0, 0), (0, 270, 0)), ((30, 45, 60), (30, 45, 60)),
             ((10, 20, 30), (-40, 100, 5)), ((0, 0, 0), (0, 180, 0)), ((0, 0, 0), (0.05, 0, 0))]
    for a, b in cases:
        rel = qmul(qconj(euler(*a)), euler(*b))
        deg = math.degrees(2 * math.acos(min(1.0, abs(rel[0]))))
        row(fmt(a), fmt(b), num(deg))
    print("// VECTOR_ANGLE_CASES: from, to, degrees")
    cases = [((1, 0, 0), (0, 1, 0)), ((1, 0, 0), (-1, 0, 0)), ((1, 2, 3), (1, 2, 3)),
             ((1, 2, 3), (-2, 0.5, 1)), ((3, 0, 0), (1, 1, 0)), ((1, 0, 0), (1, 1e-3, 0))]
    for a, b in cases:
        deg = math.degrees(math.acos(dot(a, b) / math.sqrt(dot(a, a) * dot(b, b))))
        row(fmt(a), fmt(b), num(deg))


def interpolations():
    print("// QUATERNION_LERP_CASES: euler a, euler b, t, Lerp, Slerp, LerpUnclamped, "
          "SlerpUnclamped")
    cases = [((0, 0, 0), (0, 90, 0), 0.5), ((0, 0, 0), (0, 90, 0), 0.25),
             ((30, 0, 0), (0, 0, 80), 0.7), ((0, 0, 0), (0, 90, 0), 1.5),
             ((0, 0, 0), (0, 90, 0), -1.0), ((0, 10, 0), (0, 350, 0), 0.5),
             ((0, 0, 0), (0, 450, 0), 0.5)]  # 450 degrees: the quaternion of 90 negated
    for a, b, t in cases:
        qa, qb = euler(*a), euler(*b)
        if dot(qa, qb) < 0:
            qb = tuple(-c for c in qb)
        theta = math.acos(min(1.0, dot(qa, qb)))

        def nlerp(u):
            return qnorm(tuple((1 - u) * x + u * y for x, y in zip(qa, qb)))

        def slerp(u):
            if theta < 1e-9:
                return qa
            return qnorm(tuple((math.sin((1 - u) * theta) * x + math.sin(u * theta) * y)
                               / math.sin(theta) for x, y in zip(qa, qb)))
        tc = max(0.0, min(1.0, t))
        results = [nlerp(tc), slerp(tc), nlerp(t), slerp(t)]
        row(fmt(a), fmt(b), num(t), *[fmt(canonical(r)) for r in results])


def rounding():
    print("// ROUND_CASES: value, RoundToInt (Python's round is to even on halves)")
    values = [2.5, 3.5, -2.5, -3.5, 0.5, -0.5, 1.5, 2.4999998, 2.6, -2.6, 0.0, 1e6 + 0.5]
    # Rounded to float first: the C++ side sees the float nearest to each literal.
    floats = [struct.unpack("f", struct.pack("f", v))[0] for v in values]
    for v, f in zip(values, floats):
        row(f"{v!r}f", str(round(f)))


def perspective():
    fov, aspect, near, far = 60.0, 16.0 / 9.0, 0.3, 1000.0
    half_h = math.tan(math.radians(fov) / 2)
    print(f"// PERSPECTIVE_CASES for fov {fov}, aspect 16/9, near {near}, far {far}: view, ndc")

    def ndc(p):
        x, y, z = p
        # depth is affine in 1/z with near -> -1 and far -> +1
        depth = -1 + 2 * (1 / near - 1 / z) / (1 / near - 1 / far)
        return (x / (z * half_h * aspect), y / (z * half_h), depth)

    points = [(0, 0, near), (0, 0, far), (10 * half_h * aspect, 0, 10), (0, 10 * half_h, 10),
              (1, 2, 5), (-3, -1, 50)]
    for p in points:
        row(fmt(p), fmt(ndc(p)))


def trs():
    print("// TRS_CASES: position, euler, scale, local point, world point, world of the vector")
    cases = [((1, 2, 3), (30, 45, 60), (2, 0.5, -1), (1, 1, 1)),
             ((0, -4, 0), (0, 90, 0), (3, 3, 3), (1, 0, 2))]
    for pos, e, sc, p in cases:
        v = rotate(euler(*e), tuple(a * b for a, b in zip(sc, p)))
        world = tuple(a + b for a, b in zip(pos, v))
        row(fmt(pos), fmt(e), fmt(sc), fmt(p), fmt(world), fmt(v))


def view_matrix():
    print("// VIEW_CASES: camera position, camera euler, world point, view point")
    cases = [((1, 2, 3), (0, 90, 0), (4, 2, 3)), ((1, 2, 3), (0, 90, 0), (1, 2, 0)),
             ((0, 5, -10), (30, 0, 0), (0, 0, 0)), ((-2, 1, 4), (20, -35, 10), (3, -1, 2))]
    for pos, e, p in cases:
        v = rotate(qconj(euler(*e)), tuple(a - b for a, b in zip(p, pos)))
        row(fmt(pos), fmt(e), fmt(p), fmt(v))


def hermite_by_solving(t0, v0, out0, t1, v1, in1, t):
    """The cubic p with p(t0) = v0, p'(t0) = out0, p(t1) = v1, p'(t1) = in1, in time units."""
    d = t1 - t0
    # p(t0 + u) = v0 + out0 u + c u^2 + e u^3; the two end conditions give c and e.
    r1 = v1 - v0 - out0 * d          # c d^2 + e d^3
    r2 = in1 - out0                  # 2 c d + 3 e d^2
    e = (r2 * d - 2 * r1) / d ** 3
    c = (r1 - e * d ** 3) / d ** 2
    u = t - t0
    return v0 + out0 * u + c * u * u + e * u ** 3


def curves():
    print("// CURVE_CASES: time, value of the shaped curve (see the test for the keys)")
    print("    // linear (0, 0) -> (1, 10)")
    for t in [-1, 0, 0.25, 0.5, 1, 2]:
        v = 0 if t <= 0 else (10 if t >= 1 else hermite_by_solving(0, 0, 10, 1, 10, 10, t))
        row(num(t), num(v))
    print("    // ease (2, 1) -> (4, 3)")
    for t in [2, 2.5, 3, 3.5, 4]:
        row(num(t), num(hermite_by_solving(2, 1, 0, 4, 3, 0, t)))
    print("    // tangents: (0, 0, out 2) -> (2, 1, in -1, out 0) -> (3, 5, in 0)")
    for t in [0.5, 1, 1.5, 2, 2.5]:
        v = (hermite_by_solving(0, 0, 2, 2, 1, -1, t) if t <= 2
             else hermite_by_solving(2, 1, 0, 3, 5, 0, t))
        row(num(t), num(v))
    print("    // step: (0, 0, out infinite) -> (1, 1); and (1, 1) -> (2, 3, in infinite)")
    for t, v in [(0.0, 0), (0.5, 0), (0.999, 0), (1.0, 1), (1.5, 1), (2.0, 3)]:
        row(num(t), num(v))


def clamp01(t):
    return max(0.0, min(1.0, t))


def scalars():
    print('// SCALAR_CASES: {"function", a, b, c, expected} (see the test for the argument order)')

    def delta_angle(a, b):
        d = (b - a) % 360.0      # Python's % is floored: always in [0, 360)
        return d - 360.0 if d > 180.0 else d

    def move_towards(c, t, d):
        return t if abs(t - c) <= d else c + math.copysign(d, t - c)

    def move_towards_angle(c, t, d):
        delta = delta_angle(c, t)
        return t if abs(delta) < d else move_towards(c, c + delta, d)

    functions = {
        "Clamp": lambda v, lo, hi: max(lo, min(hi, v)),
        "Clamp01": lambda v, _, __: clamp01(v),
        "Lerp": lambda a, b, t: a + (b - a) * clamp01(t),
        "LerpUnclamped": lambda a, b, t: a + (b - a) * t,
        "InverseLerp": lambda a, b, v: clamp01((v - a) / (b - a)) if a != b else 0.0,
        "Repeat": lambda t, length, _: t % length,
        "PingPong": lambda t, length, _: length - abs(t % (2 * length) - length),
        "DeltaAngle": lambda a, b, _: delta_angle(a, b),
        "LerpAngle": lambda a, b, t: a + delta_angle(a, b) * clamp01(t),
        "MoveTowards": move_towards,
        "MoveTowardsAngle": move_towards_angle,
        "SmoothStep": lambda a, b, t: a + (b - a) * (3 * clamp01(t) ** 2 - 2 * clamp01(t) ** 3),
    }
    cases = [("Clamp", 5, 0, 3), ("Clamp", -1, 0, 3), ("Clamp", 2, 0, 3), ("Clamp01", 1.5, 0, 0),
             ("Clamp01", -0.5, 0, 0), ("Clamp01", 0.25, 0, 0),
             ("Lerp", 2, 10, -0.5), ("Lerp", 2, 10, 0.25), ("Lerp", 2, 10, 1.5),
             ("LerpUnclamped", 2, 10, 1.5), ("LerpUnclamped", 2, 10, -0.5),
             ("InverseLerp", 2, 10, 4), ("InverseLerp", 10, 2, 4), ("InverseLerp", 2, 10, 12),
             ("InverseLerp", 3, 3, 3), ("Repeat", 7.5, 3, 0), ("Repeat", -1, 3, 0),
             ("Repeat", 6, 3, 0), ("PingPong", 5, 3, 0), ("PingPong", 7, 3, 0),
             ("PingPong", -1, 3, 0), ("DeltaAngle", 10, 350, 0), ("DeltaAngle", 1080, 90, 0),
             ("DeltaAngle", 0, 180, 0), ("DeltaAngle", -30, 200, 0), ("LerpAngle", 350, 10, 0.5),
             ("LerpAngle", 10, 350, 2), ("MoveTowards", 1, 5, 1.5), ("MoveTowards", 1, 5, 10),
             ("MoveTowards", 5, 1, 1.5), ("MoveTowardsAngle", 350, 20, 10),
             ("MoveTowardsAngle", 350, 5, 30), ("SmoothStep", 2, 10, 0.25),
             ("SmoothStep", 2, 10, 1.5), ("SmoothStep", 10, 2, 0.5)]
    for name, a, b, c in cases:
        row(f'"{name}"', num(a), num(b), num(c), num(functions[name](a, b, c)))


def vector_ops():
    print('// VECTOR_CASES: {"function", a, b, s, expected}')

    def scale(v, k):
        return tuple(c * k for c in v)

    def sub(a, b):
        return tuple(x - y for x, y in zip(a, b))

    def length(v):
        return math.sqrt(dot(v, v))

    def project(v, n):
        return scale(n, dot(v, n) / dot(n, n)) if dot(n, n) > 0 else (0.0, 0.0, 0.0)

    def move_towards(c, t, d):
        delta = sub(t, c)
        dist = length(delta)
        return t if dist <= d else tuple(x + y for x, y in zip(c, scale(delta, d / dist)))

    functions = {
        "Lerp": lambda a, b, t: tuple(x + (y - x) * clamp01(t) for x, y in zip(a, b)),
        "LerpUnclamped": lambda a, b, t: tuple(x + (y - x) * t for x, y in zip(a, b)),
        "MoveTowards": move_towards,
        "Project": lambda v, n, _: project(v, n),
        "ProjectOnPlane": lambda v, n, _: sub(v, project(v, n)),
        "Reflect": lambda v, n, _: sub(v, scale(n, 2 * dot(v, n))),
        "ClampMagnitude": lambda v, _, m: scale(v, min(1.0, m / length(v))),
    }
    zero = (0, 0, 0)
    cases = [("Lerp", (1, 2, 3), (3, -2, 7), -1), ("Lerp", (1, 2, 3), (3, -2, 7), 0.25),
             ("Lerp", (1, 2, 3), (3, -2, 7), 2), ("LerpUnclamped", (1, 2, 3), (3, -2, 7), 2),
             ("MoveTowards", (1, 1, 1), (4, 5, 1), 2), ("MoveTowards", (1, 1, 1), (4, 5, 1), 7),
             ("Project", (2, 3, 4), (0, 2, 0), 0), ("Project", (1, 2, 3), (1, 1, 0), 0),
             ("Project", (1, 2, 3), zero, 0), ("ProjectOnPlane", (1, 2, 3), (0, 5, 0), 0),
             ("ProjectOnPlane", (1, 2, 3), (1, 1, 0), 0), ("Reflect", (1, -1, 0), (0, 1, 0), 0),
             ("Reflect", (2, 1, 0), normalized((-1, 1, 0)), 0),
             ("ClampMagnitude", (3, 4, 0), zero, 2.5), ("ClampMagnitude", (3, 4, 0), zero, 10)]
    for name, a, b, c in cases:
        row(f'"{name}"', fmt(a), fmt(b), num(c), fmt(functions[name](a, b, c)))


def smooth_damp():
    print("// SMOOTH_DAMP_CASES: time, exact critically damped position (0 -> 10, smoothTime 0.5)")
    omega = 2 / 0.5
    for t in [0.25, 0.5, 1.0, 2.0]:
        x = 10 - 10 * (1 + omega * t) * math.exp(-omega * t)
        row(num(t), num(x))


if __name__ == "__main__":
    for table in [euler_rotations, euler_round_trips, look_rotations, from_to_rotations, angles,
                  interpolations, rounding, scalars, vector_ops, perspective, trs, view_matrix,
                  curves, smooth_damp]:
        table()
