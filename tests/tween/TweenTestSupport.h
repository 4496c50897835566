// Shared by the tween tests: a fresh world with one object per case, frames of a time step
// exact in binary (so that expected values are exact too), and a probe component whose frame
// hooks and fields the tests drive.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Types.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace tweentest {

using namespace engine;

class Probe : public Component {
    PP_COMPONENT(Probe, Component)

    std::function<void()> onUpdate, onLateUpdate;
    Color tint{0.0f, 0.0f, 0.0f, 1.0f};
    Vector2 anchor{0.0f};

    void Update() override {
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

class TweenTest : public ::testing::Test {
protected:
    static constexpr double DT = 0.125;

    void Frames(int n, double dt = DT) {
        for (int i = 0; i < n; ++i)
            world.Step(dt);
    }
    // `read` after each of `n` frames.
    template <class F> std::vector<float> AfterEachFrame(int n, F&& read, double dt = DT) {
        std::vector<float> values;
        for (int i = 0; i < n; ++i) {
            world.Step(dt);
            values.push_back(read());
        }
        return values;
    }
    std::vector<float> XAfterEachFrame(Transform* t, int n, double dt = DT) {
        return AfterEachFrame(
            n, [t] { return t->position().x; }, dt);
    }

    World world;
    GameObject* object = GameObject::Create("object");
    Transform* transform = object->transform();
};

} // namespace tweentest
