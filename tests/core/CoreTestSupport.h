// Test components shared by the core tests: a recorder of lifecycle calls and a component
// with every kind of authored field.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/AnimationCurve.h"

#include <functional>
#include <string>
#include <vector>

namespace coretest {

using namespace engine;

// Appends "<object>.<Hook>" for every lifecycle call; optional actions run inside hooks.
class Recorder : public Component {
    PP_COMPONENT(Recorder, Component)

    static std::vector<std::string>* journal;
    // Runs in every recorder's Awake (copies do not carry the per-object actions below).
    static std::function<void(Recorder&)> onAnyAwake;
    std::function<void(Recorder&)> onAwake, onStart, onUpdate, onDestroy;
    int updates = 0;

    void Awake() override {
        Note("Awake", onAwake);
        if (onAnyAwake) onAnyAwake(*this);
    }
    void OnEnable() override { Note("OnEnable", nullptr); }
    void Start() override { Note("Start", onStart); }
    void FixedUpdate() override { Note("FixedUpdate", nullptr); }
    void Update() override {
        ++updates;
        Note("Update", onUpdate);
    }
    void LateUpdate() override { Note("LateUpdate", nullptr); }
    void OnDisable() override { Note("OnDisable", nullptr); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    void Note(const char* hook, const std::function<void(Recorder&)>& action) {
        if (journal) journal->push_back(name() + "." + hook);
        if (action) action(*this);
    }
};

struct Stats {
    int hp = 3;
    float speed = 1.5f;
    Ref<GameObject> buddy;
    static void Reflect(TypeBuilder<Stats>& t);
    friend bool operator==(const Stats& a, const Stats& b) {
        return a.hp == b.hp && a.speed == b.speed && a.buddy == b.buddy;
    }
};

enum class Mood { Calm = 0, Angry = 2 };

class Everything : public Component {
    PP_COMPONENT(Everything, Component)

    bool flag = false;
    int count = 0;
    float ratio = 0.0f;
    std::string label;
    Vector3 offset{0.0f};
    Quaternion turn{1.0f, 0.0f, 0.0f, 0.0f};
    Color tint;
    AnimationCurve curve;
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    Stats stats;
    std::vector<Stats> team;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Everything> peer;

    static void Reflect(TypeBuilder<Everything>& t);
};

void RegisterTestTypes();

} // namespace coretest
