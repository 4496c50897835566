// Shared pieces of the shell tests: a fresh world per case with the shell's statics, the
// stored settings and the log reset, a scripted pointer polled at the start of every frame,
// and scene loads that replace the active scene.
#pragma once

#include "tests/support/Authored.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Types.h"

#include <gtest/gtest.h>

namespace shelltest {

using testsupport::AddAuthored;

class ShellTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    ShellTest();
    ~ShellTest() override;

    void Step(int frames = 1, double seconds = FRAME);
    // Replaces the active scene with an empty one, as a level change does.
    void LoadEmptyScene();
    // Queues a pointer event for the next frame.
    void Pointer(engine::InputEventType type, engine::Vector2 position);

    engine::World world;
    engine::ScriptedInput script;
    engine::LogCapture log;
};

} // namespace shelltest
