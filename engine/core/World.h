// The World: the object store, the frame with its lifecycle passes, routines, time, scenes
// and the objects that survive scene loads. There is one current world per process (the one
// most recently constructed and still alive); the static facades (Time, SceneManager,
// GameObject::Create, Destroy, Instantiate) use it. Tests make a fresh World per case.
//
// Ownership: the world owns every game object (a flat store; the transform hierarchy is
// non-owning). A scene "owns" its root objects in the sense that loading another scene
// destroys them, except those marked to survive. Destroyed objects are retired at once (Refs
// read null, callbacks see them gone) and their memory is released at the end of the frame,
// so destruction inside any iteration is safe.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

#include <exception>
#include <functional>
#include <typeindex>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Phases of the frame that other modules hook into (physics, tweens, renderer, settings).
enum class FramePhase {
    Input,         // 1. poll input
    FixedStep,     // 2. after each FixedUpdate pass: physics step and trigger callbacks
    AfterRoutines, // 5. tweens and delayed calls
    Render,        // 7. render and capture
    EndOfFrame,    // 8. after deferred destroys and scene loads: settings flush
    PHASE_COUNT
};

// A per-world system owned by the World (the physics scene, the tween manager, the
// renderer's lists). Made on first use, destroyed with the world after every object, in the
// reverse order of their making.
class WorldService {
public:
    virtual ~WorldService() = default;
};

struct SceneEntry {
    std::string name; // file stem, e.g. "boot"
    std::string path; // relative to the content folder, e.g. "scenes/boot.json"
};

// Builds the objects of one scene (dormant), then activates them; returns false with an
// error message on bad content. Set by the content module.
using SceneLoader = std::function<bool(World& world, const SceneEntry& scene, std::string& error)>;

class World {
public:
    static constexpr int NO_SCENE = 0;
    static constexpr int PERSISTENT_SCENE = -1; // objects that survive scene loads
    static constexpr int ASSET_SCENE = -2;      // templates held by Resources

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* TryCurrent();

    // -- Objects -----------------------------------------------------------------------------
    // A live, active object at the root of the active scene (or under `parent`).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // A dormant object: no lifecycle calls until Activate. Loaders and Instantiate build
    // hierarchies this way; templates stay dormant for good.
    GameObject* CreateDormant(std::string name, int sceneHandle);
    // Makes a dormant hierarchy live: every object joins the frame and, where active in the
    // hierarchy, each component gets Awake then OnEnable, in hierarchy order.
    void Activate(GameObject* root);

    void Destroy(Object* object, float delay = 0.0f);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* object);
    // Moves a root object to another scene (loaders and Instantiate).
    void SetSceneHandle(GameObject* root, int sceneHandle);

    // Live root objects of a scene (the active one by default), in creation order.
    std::vector<GameObject*> RootObjects(int sceneHandle) const;
    std::vector<GameObject*> RootObjects() const { return RootObjects(activeScene_.handle); }
    // Every live (non-dormant) object, in creation order.
    std::vector<GameObject*> LiveObjects() const;
    GameObject* Find(std::string_view name) const;

    // -- Frame -------------------------------------------------------------------------------
    // One frame with `realDeltaSeconds` of real time passed since the previous one.
    void Step(double realDeltaSeconds);
    void AddHook(FramePhase phase, std::function<void()> hook);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    RoutineScheduler& routines() { return routines_; }
    // Times every phase of each step into `profile` (null: no profile, the default). The
    // profile must outlive the steps it records.
    void SetProfile(FrameProfile* profile) { profile_ = profile; }
    FrameProfile* profile() const { return profile_; }

    // -- Scenes ------------------------------------------------------------------------------
    void SetBuildScenes(std::vector<SceneEntry> scenes) { buildScenes_ = std::move(scenes); }
    const std::vector<SceneEntry>& buildScenes() const { return buildScenes_; }
    void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
    // Replaces the active scene now (outside a frame: at boot, in tests).
    bool LoadSceneNow(int buildIndex, std::string& error);
    // Replaces the active scene at the end of this frame. The last request of a frame wins.
    void RequestSceneLoad(int buildIndex);
    int BuildIndexOf(std::string_view sceneName) const;
    const Scene& activeScene() const { return activeScene_; }
    Event<Scene> sceneLoaded;

    // -- Application -------------------------------------------------------------------------
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    // A scene load that failed on bad content stops the run; the loop reports it.
    const std::string& fatalError() const { return fatalError_; }
    void RequestQuit(int exitCode = 0);
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    // -- Services ----------------------------------------------------------------------------
    // The world's service of type T (derived from WorldService, constructible from World&),
    // made on first use.
    template <class T>
    T& GetService() {
        if (T* s = FindService<T>()) return *s;
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        services_.push_back({typeid(T), std::move(made)});
        return ref;
    }
    template <class T>
    T* FindService() const {
        for (const auto& s : services_)
            if (s.type == typeid(T)) return static_cast<T*>(s.service.get());
        return nullptr;
    }

    // Releases the memory of retired objects (the end of the frame does it).
    void CollectGarbage();

    // Internal, used by GameObject and Component.
    void OnComponentAdded(Component* component);
    void OnActiveChanged(GameObject* object);
    void OnEnabledChanged(Component* component);
    void OnParentChanged(GameObject* object, bool wasActiveInHierarchy);

private:
    struct PendingDestroy {
        Ref<Object> target;
        double dueTime;
    };

    void StartPending();
    void RunPass(void (Component::*hook)(), const char* hookName);
    void RunFixedSteps();
    void EndFrame();
    void RunHooks(FramePhase phase);
    void RefreshActive(GameObject* object, bool parentActive);
    void SendEnable(Component* c);
    void SendDisable(Component* c);
    void RetireObject(GameObject* object);
    void RetireComponent(Component* component);
    void UnloadScene(int sceneHandle);
    bool LoadScene(int buildIndex, std::string& error);

    struct ServiceEntry {
        std::type_index type;
        std::unique_ptr<WorldService> service;
    };

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<ServiceEntry> services_;
    std::vector<Component*> behaviours_; // live components in creation order; null when retired
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> startSpare_; // StartPending's second list, kept for its capacity
    // RefreshActive's copies of the child lists it walks, one range per level of its recursion;
    // kept for its capacity, so that activating a pooled object allocates nothing.
    std::vector<Transform*> activeWalk_;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<std::function<void()>> hooks_[int(FramePhase::PHASE_COUNT)];
    RoutineScheduler routines_;
    FrameProfile* profile_ = nullptr;
    void MarkProfile(FrameProfile::Phase phase) {
        if (profile_) profile_->Mark(phase);
    }
    TimeState time_;

    std::vector<SceneEntry> buildScenes_;
    SceneLoader sceneLoader_;
    Scene activeScene_;
    int nextSceneHandle_ = 1;
    int requestedScene_ = -1;

    std::string fatalError_;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    bool garbage_ = false;
    World* previous_ = nullptr;
};

// Deferred: the object (with its children and components) is destroyed at the end of the
// frame, or `delay` seconds of game time later.
void Destroy(Object* object, float delay = 0.0f);
// Immediate: callbacks run and Refs read null before the call returns.
void DestroyImmediate(Object* object);
// Marks the object's root to survive scene loads.
void DontDestroyOnLoad(GameObject* object);

// Logs an exception thrown from a component's hook as "<Type>.<Hook>: <message>".
void LogHookException(const Component* component, const char* hookName, const std::exception* error);

// Calls a component's hook (any callable), logging an exception instead of letting it escape.
template <class F>
void InvokeSafely(Component* component, const char* hookName, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        LogHookException(component, hookName, &e);
    } catch (...) {
        LogHookException(component, hookName, nullptr);
    }
}

// The same for the argument-free lifecycle hooks.
inline void InvokeSafely(Component* component, void (Component::*hook)(), const char* hookName) {
    InvokeSafely(component, hookName, [&] { (component->*hook)(); });
}

} // namespace engine
