// Shared pieces of the knife tests: a fresh world per case with the knife's and the shell's
// statics, the stored settings and the log reset, a scripted pointer polled at the start of
// every frame, and components authored before their Awake as a scene load does.
#pragma once

#include "tests/support/Authored.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Types.h"

#include <gtest/gtest.h>

#include <ostream>

namespace glm {
inline void PrintTo(const vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
} // namespace glm

namespace knifetest {

using testsupport::AddAuthored;

inline void ExpectNear(const engine::Vector3& expected, const engine::Vector3& actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

class KnifeTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    KnifeTest();
    ~KnifeTest() override;

    void Step(int frames = 1, double seconds = FRAME);
    // Queues a pointer event (or a key press) for the next frame.
    void Pointer(engine::InputEventType type, engine::Vector2 position);
    void PressKey(engine::KeyCode key);

    engine::World world;
    engine::ScriptedInput script;
    engine::LogCapture log;
};

} // namespace knifetest
