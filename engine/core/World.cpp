/*
 * Drives component lifecycles, the frame, and scene changes for a World. New hierarchies are built
 * dormant; Activate enters their components in behaviours_ and pendingStart_, and Step then walks
 * those lists for Start and the update passes. Callbacks may create, destroy or deactivate objects
 * at nearly any point, so loops go by index or over copies and re-check state after a call.
 * Destruction has two stages: the Retire functions run callbacks and null the behaviours_ slots,
 * and CollectGarbage later frees memory and compacts the lists. EndFrame orders the closing work:
 * deferred destroys, scene load, collection, then hooks.
 */
#include "engine/core/World.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

// Head of a chain linked through previous_: a constructor pushes its world here and the destructor
// puts the former one back, so nested worlds must be destroyed in reverse order of construction.
World* g_current = nullptr;

// Lists a parent before its children and siblings in child-list order. Activate uses the result as
// a snapshot that later re-parenting cannot disturb.
void CollectPreOrder(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->transform()->children()) CollectPreOrder(child->gameObject(), out);
}

} // namespace

// ============================================================================================
// Construction and access
// ============================================================================================

World::World() : previous_(g_current) { g_current = this; }

// This world's teardown leaves g_current alone until the last line, so callbacks and service
// destructors that go through World::Current() still find a world.
World::~World() {
    // Live objects first, so their OnDisable/OnDestroy may still look at templates.
    for (GameObject* root : RootObjects(PERSISTENT_SCENE)) DestroyImmediate(root);
    // Unlike the RootObjects loop above, UnloadScene also takes dormant roots. The sweep after it
    // catches what is left, such as dormant objects held under other scene handles.
    UnloadScene(activeScene_.handle);
    for (auto& o : objects_)
        if (o && o->alive()) DestroyImmediate(o.get());
    routines_.Clear();
    // Object memory goes before the services, so component destructors run while the services
    // still exist.
    objects_.clear();
    while (!services_.empty()) services_.pop_back(); // last made, first gone
    g_current = previous_;
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no World exists");
    return *g_current;
}

World* World::TryCurrent() { return g_current; }

// A null error means that something not derived from std::exception was thrown, so there is no
// message to print.
void LogHookException(const Component* component, const char* hookName, const std::exception* error) {
    if (error)
        Log::Error("{}.{}: {}", component->type().name, hookName, error->what());
    else
        Log::Error("{}.{}: unknown exception", component->type().name, hookName);
}

// ============================================================================================
// Objects
// ============================================================================================

GameObject* World::CreateDormant(std::string name, int sceneHandle) {
    // Ownership ends up in objects_, and the returned pointer stays valid until CollectGarbage
    // frees the object after its retirement.
    auto object = std::make_unique<GameObject>(GameObject::Key{}, std::move(name));
    GameObject* go = object.get();
    go->world_ = this;
    go->sceneHandle_ = sceneHandle;
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = go;
    go->transform_ = transform.get();
    // The Transform goes straight into components_ without OnComponentAdded, so it has no
    // behaviours_ slot and gets no lifecycle calls. That is why the loops over components_ skip
    // transform_.
    go->components_.push_back(std::move(transform));
    objects_.push_back(std::move(object));
    return go;
}

// The parent is set before activation, so Awake already sees the final place in the hierarchy.
// Under a dormant parent the object stays dormant and goes live when that hierarchy is activated.
GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    GameObject* go = CreateDormant(std::move(name), activeScene_.handle);
    if (parent) go->transform()->SetParent(parent, false);
    if (!parent || !parent->gameObject()->dormant()) Activate(go);
    return go;
}

// Works in two passes: first the whole hierarchy is registered, then callbacks run. The first
// Awake therefore finds the other objects of the hierarchy already live.
void World::Activate(GameObject* root) {
    std::vector<GameObject*> order;
    CollectPreOrder(root, order);
    const Transform* parent = root->transform()->parent();
    // Runs while the objects are still dormant, so it settles the activeInHierarchy_ flags without
    // sending callbacks. The second pass below relies on those flags.
    RefreshActive(root, parent ? parent->gameObject()->activeInHierarchy() : true);

    for (GameObject* go : order) {
        go->dormant_ = false;
        for (auto& c : go->components_) {
            // Skipping components that are already live keeps each one to a single behaviours_
            // slot.
            if (c.get() == go->transform_ || c->live_) continue;
            c->live_ = true;
            c->liveSinceFrame_ = time_.frameCount;
            c->behaviourIndex_ = int(behaviours_.size());
            behaviours_.push_back(c.get());
            pendingStart_.emplace_back(c.get());
        }
    }
    // Awake then OnEnable per component, in hierarchy order. A callback may destroy or
    // deactivate what comes later, so everything is re-checked as we go.
    for (GameObject* go : order) {
        // The size is re-read on each turn because an Awake may add components to this object.
        // Those go through OnComponentAdded, and the awoken_ test then passes over them here.
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            // An object skipped as inactive keeps awoken_ false on its components; RefreshActive
            // sends Awake when the object first becomes active.
            if (!go->alive() || !go->activeInHierarchy_) break;
            Component* c = go->components_[i].get();
            if (c == go->transform_ || !c->alive() || c->awoken_) continue;
            // Set before the call, so that a nested activation from inside Awake does not send
            // Awake a second time.
            c->awoken_ = true;
            InvokeSafely(c, &Component::Awake, "Awake");
            if (c->alive() && c->enabled_ && go->activeInHierarchy_) SendEnable(c);
        }
    }
}

// Does for one component what Activate does for a hierarchy. On a dormant object it does nothing,
// since Activate will register the component later.
void World::OnComponentAdded(Component* c) {
    GameObject* go = c->gameObject_;
    if (go->dormant_) return;
    c->live_ = true;
    c->liveSinceFrame_ = time_.frameCount;
    c->behaviourIndex_ = int(behaviours_.size());
    behaviours_.push_back(c);
    pendingStart_.emplace_back(c);
    // The component is registered but not awoken; RefreshActive sends Awake once the object
    // becomes active.
    if (!go->activeInHierarchy_) return;
    c->awoken_ = true;
    InvokeSafely(c, &Component::Awake, "Awake");
    if (c->alive() && c->enabled_ && go->activeInHierarchy_) SendEnable(c);
}

// enableSent_ pairs OnEnable with OnDisable: whichever route asks, a repeated enable is dropped,
// and so is a disable with no enable before it.
void World::SendEnable(Component* c) {
    if (c->enableSent_) return;
    c->enableSent_ = true;
    InvokeSafely(c, &Component::OnEnable, "OnEnable");
}

void World::SendDisable(Component* c) {
    if (!c->enableSent_) return;
    c->enableSent_ = false;
    InvokeSafely(c, &Component::OnDisable, "OnDisable");
}

// Brings activeInHierarchy_ in line with the parent's state and the object's own activeSelf_, then
// carries the change down the tree. For example, under an active parent, activeSelf_ false gives
// false here and for all descendants.
void World::RefreshActive(GameObject* go, bool parentActive) {
    const bool now = parentActive && go->activeSelf_;
    if (now == go->activeInHierarchy_) return; // and so nothing changes below either
    go->activeInHierarchy_ = now;
    // Dormant objects have their flags updated but get no callbacks.
    const bool callbacks = !go->dormant_;
    for (std::size_t i = 0; callbacks && i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c == go->transform_ || !c->alive()) continue;
        if (now) {
            // An earlier Awake or OnEnable in this loop may have deactivated the object again.
            // That nested call has already sent the OnDisables due, so enabling must stop here.
            if (!go->activeInHierarchy_) break;
            if (!c->awoken_) {
                c->awoken_ = true;
                InvokeSafely(c, &Component::Awake, "Awake");
            }
            if (c->alive() && c->enabled_ && go->activeInHierarchy_) SendEnable(c);
        } else {
            SendDisable(c);
            // Deactivating the object also ends its components' routines, whereas OnEnabledChanged
            // leaves them running when just the component is disabled.
            routines_.StopAll(c);
        }
    }
    // Callbacks may re-parent children: walk a copy, and use the state as it is now. The copy
    // is this call's range at the end of activeWalk_ (by index: deeper calls append to it).
    const std::vector<Transform*>& children = go->transform_->children();
    // With 2 entries already held by outer calls and 3 children here, this call owns indexes 2 to
    // 4 and shrinks the list back to 2 when done.
    const std::size_t first = activeWalk_.size();
    activeWalk_.insert(activeWalk_.end(), children.begin(), children.end());
    const std::size_t last = activeWalk_.size();
    for (std::size_t i = first; i < last; ++i) {
        Transform* child = activeWalk_[i];
        // A callback may have destroyed this child or moved it elsewhere since the copy was made;
        // a moved child takes its state from its new parent.
        if (child->alive() && child->parent() == go->transform_)
            RefreshActive(child->gameObject(), go->activeInHierarchy_);
    }
    activeWalk_.resize(first);
}

// A root has no parent to inherit from, so it is treated as if under an active one.
void World::OnActiveChanged(GameObject* go) {
    const Transform* parent = go->transform_->parent();
    RefreshActive(go, parent ? parent->gameObject()->activeInHierarchy_ : true);
}

// The earlier state need not be passed on, because RefreshActive compares against the stored
// activeInHierarchy_ and returns if nothing changed.
void World::OnParentChanged(GameObject* go, bool wasActiveInHierarchy) {
    (void)wasActiveInHierarchy;
    const Transform* parent = go->transform_->parent();
    RefreshActive(go, parent ? parent->gameObject()->activeInHierarchy_ : true);
}

void World::OnEnabledChanged(Component* c) {
    // Nothing to send yet: Activate or RefreshActive reads enabled_ when the object goes live or
    // becomes active.
    if (!c->live_ || !c->gameObject_->activeInHierarchy_) return;
    if (c->enabled_) {
        // Can happen when one component's Awake enables a later one that the running loop has not
        // reached. Awake must still precede OnEnable, and the loop then skips it as awoken.
        if (!c->awoken_) {
            c->awoken_ = true;
            InvokeSafely(c, &Component::Awake, "Awake");
        }
        if (c->alive() && c->enabled_) SendEnable(c);
    } else {
        SendDisable(c);
    }
}

// ============================================================================================
// Destruction
// ============================================================================================

void World::Destroy(Object* object, float delay) {
    if (!object || !object->alive()) return;
    // The due time is in game time, so it stands still while timeScale is 0. At time 10 a delay of
    // 2 falls due in the first EndFrame with time at 12 or more; a negative delay counts as 0. The
    // Ref reads null if the object is destroyed sooner.
    pendingDestroy_.push_back({Ref<Object>(object), time_.time + double(std::max(delay, 0.0f))});
}

void World::DestroyImmediate(Object* object) {
    if (!object || !object->alive()) return;
    // The order of the casts matters: a Transform is also a Component, so it has to be caught
    // before the Component branch, which would retire it and leave its object without one.
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        RetireObject(go);
    } else if (auto* t = dynamic_cast<Transform*>(object)) {
        Log::Error("Cannot destroy the Transform of '{}'; destroy its game object instead",
                   t->gameObject()->name);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        RetireComponent(c);
    }
}

// Callbacks run while the component is still alive, and Retire comes last. Components that were
// not live get no callbacks, and OnDestroy goes just to those that had Awake.
void World::RetireComponent(Component* c) {
    if (!c->alive()) return;
    if (c->live_) {
        SendDisable(c);
        routines_.StopAll(c);
        if (c->awoken_) InvokeSafely(c, &Component::OnDestroy, "OnDestroy");
    }
    if (!c->alive()) return; // destroyed again from its own OnDestroy
    // Stops routines again, because OnDisable or OnDestroy may have started new ones.
    routines_.StopAll(c);
    // The slot is nulled and not erased, so a RunPass in progress keeps its positions.
    // CollectGarbage closes the gaps.
    if (c->behaviourIndex_ >= 0) behaviours_[std::size_t(c->behaviourIndex_)] = nullptr;
    c->behaviourIndex_ = -1;
    c->Retire();
    garbage_ = true;
}

// Retires the object's own components first, then its children, then its Transform and itself.
void World::RetireObject(GameObject* go) {
    if (!go->alive()) return;
    // Disable first (the whole subtree sees OnDisable before any OnDestroy below it runs).
    if (!go->dormant_) RefreshActive(go, false);
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c != go->transform_) RetireComponent(c);
    }
    // A copy is needed because each child detaches itself from this list as it is retired.
    const std::vector<Transform*> children = go->transform_->children();
    for (Transform* child : children) RetireObject(child->gameObject());
    // A callback above may have destroyed this same object through a nested call, which then
    // finished the job.
    if (!go->alive()) return;
    go->transform_->SetParent(nullptr, false);
    go->transform_->Retire();
    go->Retire();
    garbage_ = true;
}

// The mark goes on the root because UnloadScene looks at the handles of roots; children survive or
// go with their root.
void World::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->alive()) return;
    object->transform_->root()->gameObject()->sceneHandle_ = PERSISTENT_SCENE;
}

void World::SetSceneHandle(GameObject* root, int sceneHandle) {
    if (root && root->alive()) root->sceneHandle_ = sceneHandle;
}

// Frees memory and shifts behaviours_, so it must not run while a pass is iterating or a
// component's callback is on the stack.
void World::CollectGarbage() {
    if (!garbage_) return;
    garbage_ = false;
    std::erase(behaviours_, nullptr);
    // Indexes must match the compacted list, since RetireComponent uses them to find its slot.
    // From A, null, C the list becomes A, C, and C's index goes from 2 to 1.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->behaviourIndex_ = int(i);
    for (auto& o : objects_) {
        if (!o->alive()) continue;
        // Removes components destroyed on their own from objects that live on. Retired objects are
        // skipped, as the next erase frees them whole.
        std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return !c->alive(); });
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->alive(); });
    std::erase_if(pendingStart_, [](const Ref<Component>& r) { return !r; });
}

// ============================================================================================
// Queries
// ============================================================================================

std::vector<GameObject*> World::RootObjects(int sceneHandle) const {
    // Returns a separate list, so the caller may create or destroy objects while walking it.
    // Dormant roots are left out.
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (o->alive() && !o->dormant_ && !o->transform_->parent() && o->sceneHandle_ == sceneHandle)
            roots.push_back(o.get());
    return roots;
}

std::vector<GameObject*> World::LiveObjects() const {
    std::vector<GameObject*> live;
    for (const auto& o : objects_)
        if (o->alive() && !o->dormant_) live.push_back(o.get());
    return live;
}

// A linear search in creation order: with duplicate names the oldest match wins, and inactive or
// dormant objects are not found.
GameObject* World::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->alive() && !o->dormant_ && o->activeInHierarchy_ && o->name == name) return o.get();
    return nullptr;
}

// ============================================================================================
// The frame
// ============================================================================================

void World::AddHook(FramePhase phase, std::function<void()> hook) {
    // Hooks of one phase run in the order they were added.
    hooks_[int(phase)].push_back(std::move(hook));
}

void World::RunHooks(FramePhase phase) {
    for (std::size_t i = 0; i < hooks_[int(phase)].size(); ++i) hooks_[int(phase)][i]();
}

void World::Step(double realDeltaSeconds) {
    // A negative delta counts as zero, so the clocks do not run backwards.
    const double real = std::max(realDeltaSeconds, 0.0);
    time_.frameCount += 1;
    time_.realtimeSinceStartup += real;
    time_.unscaledDeltaTime = float(real);
    time_.unscaledTime += real;
    // Just game time is clamped and scaled. With maximumDeltaTime 0.25 and timeScale 2, a real
    // delta of 1 second gives deltaTime 0.5, while unscaledDeltaTime stays 1.
    const double clamped = std::min(real, double(time_.maximumDeltaTime));
    time_.deltaTime = float(clamped * double(time_.timeScale));
    time_.time += double(time_.deltaTime);

    using P = FrameProfile;
    if (profile_) profile_->BeginFrame();
    RunHooks(FramePhase::Input);
    MarkProfile(P::INPUT);
    // Runs before the fixed steps so that Start comes before a component's first FixedUpdate.
    StartPending();
    RunFixedSteps();
    MarkProfile(P::FIXED);
    // Second start pass: components added or enabled during the fixed steps get Start before this
    // frame's Update.
    StartPending();
    RunPass(&Component::Update, "Update");
    MarkProfile(P::UPDATE);
    // Routines resume after all Updates and before LateUpdate. They are given both game time and
    // real time.
    routines_.Tick(time_.frameCount, time_.time, time_.realtimeSinceStartup);
    MarkProfile(P::ROUTINES);
    RunHooks(FramePhase::AfterRoutines);
    MarkProfile(P::TWEENS);
    RunPass(&Component::LateUpdate, "LateUpdate");
    MarkProfile(P::LATE_UPDATE);
    RunHooks(FramePhase::Render);
    MarkProfile(P::RENDER);
    EndFrame();
    MarkProfile(P::END_OF_FRAME);
}

void World::StartPending() {
    // The queue is taken over and the spare list put in its place, so that a Start adding
    // components queues them for the next pass; both lists keep their capacity, and re-queuing
    // the components still waiting (disabled or inactive) allocates nothing frame after frame.
    std::vector<Ref<Component>> pending = std::move(startSpare_);
    pending.clear();
    // Leaves the empty spare list in pendingStart_ to collect new entries while the old ones are
    // walked.
    pending.swap(pendingStart_);
    for (const Ref<Component>& ref : pending) {
        Component* c = ref.get();
        // Drops entries of destroyed components and of those that RunPass has started in the
        // meantime.
        if (!c || c->started_) continue;
        if (!c->enabled_ || !c->gameObject_->activeInHierarchy_) {
            pendingStart_.push_back(ref); // starts when it is first enabled and active
            continue;
        }
        c->started_ = true;
        InvokeSafely(c, &Component::Start, "Start");
    }
    pending.clear();
    startSpare_ = std::move(pending);
}

void World::RunPass(void (Component::*hook)(), const char* hookName) {
    // Components added during the pass are appended and wait for the next frame.
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        // Null slots belong to components retired since the last collection.
        if (!c || !c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
        if (!c->started_) {
            // Made during this frame: it starts with the next frame's start pass.
            if (c->liveSinceFrame_ == time_.frameCount) continue;
            // Enabled during this frame, after the start pass: Start still comes first.
            c->started_ = true;
            InvokeSafely(c, &Component::Start, "Start");
            // Start may have destroyed, disabled or deactivated the component, in which case the
            // hook is skipped.
            if (!c->alive() || !c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
        }
        InvokeSafely(c, hook, hookName);
    }
}

void World::RunFixedSteps() {
    const double step = double(time_.fixedDeltaTime);
    if (step <= 0.0) return;
    // Time short of a whole step is carried to the next frame: with a step of 0.125, a delta of
    // 0.3125 runs two steps and keeps 0.0625.
    time_.fixedAccumulator += double(time_.deltaTime);
    // Tolerance keeps a frame of exactly one step from losing it to rounding.
    const double tolerance = step * 1e-6;
    // Caps the steps per frame, which matters when timeScale lifts deltaTime above
    // maximumDeltaTime. With a maximum of 0.25 and a step of 0.125 the budget is 3.
    int budget = int(std::ceil(double(time_.maximumDeltaTime) / step)) + 1;
    while (time_.fixedAccumulator + tolerance >= step && budget-- > 0) {
        time_.fixedAccumulator -= step;
        time_.fixedTime += step;
        // Stays set through the FixedStep hooks, so their callbacks also count as inside the fixed
        // step.
        time_.inFixedStep = true;
        RunPass(&Component::FixedUpdate, "FixedUpdate");
        RunHooks(FramePhase::FixedStep);
        time_.inFixedStep = false;
    }
    // Once the budget is used up the remaining time is dropped, so a slow frame does not pile up
    // steps for later ones.
    if (budget <= 0) time_.fixedAccumulator = 0.0;
}

void World::EndFrame() {
    if (!pendingDestroy_.empty()) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        // The queue is split before anything is destroyed, so a Destroy called from OnDisable or
        // OnDestroy goes into the new queue and waits for the next EndFrame.
        for (PendingDestroy& p : pendingDestroy_) (p.dueTime <= time_.time ? due : later).push_back(p);
        pendingDestroy_ = std::move(later);
        for (const PendingDestroy& p : due) DestroyImmediate(p.target.get());
    }
    if (requestedScene_ >= 0) {
        // The request is cleared before loading, so a load requested by the new scene's callbacks
        // is kept for the next frame.
        const int index = std::exchange(requestedScene_, -1);
        std::string error;
        if (!LoadScene(index, error)) {
            fatalError_ = error;
            Log::Error(error);
            RequestQuit(1);
        }
    }
    // The update passes are over and the load is done, so no loop over behaviours_ is running when
    // it is compacted.
    CollectGarbage();
    RunHooks(FramePhase::EndOfFrame);
}

// ============================================================================================
// Scenes
// ============================================================================================

void World::RequestSceneLoad(int buildIndex) { requestedScene_ = buildIndex; }

// Collects right after the load because no EndFrame follows to do it.
bool World::LoadSceneNow(int buildIndex, std::string& error) {
    const bool ok = LoadScene(buildIndex, error);
    CollectGarbage();
    return ok;
}

bool World::LoadScene(int buildIndex, std::string& error) {
    // Both checks come before the unload, so a bad index or an unset loader leaves the current
    // scene untouched.
    if (buildIndex < 0 || buildIndex >= int(buildScenes_.size())) {
        error = fmt::format("Scene {} is not in the build list ({} scenes)", buildIndex,
                            buildScenes_.size());
        return false;
    }
    if (!sceneLoader_) {
        error = "No scene loader is set";
        return false;
    }
    UnloadScene(activeScene_.handle);
    pendingDestroy_.clear();
    const SceneEntry& entry = buildScenes_[std::size_t(buildIndex)];
    // Set before the loader runs, so objects it makes through CreateGameObject get the new handle.
    // Each load takes a fresh handle, even when the same scene is loaded again.
    activeScene_ = {nextSceneHandle_++, buildIndex, entry.name};
    if (!sceneLoader_(*this, entry, error)) return false;
    // Listeners run after the loader has returned, so they can look at the scene's objects, but
    // not when loading failed.
    sceneLoaded.Invoke(activeScene_);
    return true;
}

void World::UnloadScene(int sceneHandle) {
    // Objects made before the first load (scene NO_SCENE) go with that load, as scene objects.
    std::vector<GameObject*> doomed;
    // Roots are gathered first because the callbacks of DestroyImmediate may add to objects_.
    // Dormant roots are included, unlike in RootObjects.
    for (const auto& o : objects_)
        if (o->alive() && !o->transform_->parent() && o->sceneHandle_ == sceneHandle)
            doomed.push_back(o.get());
    // A root already destroyed by another's callback is ignored; its memory is still held until
    // CollectGarbage.
    for (GameObject* go : doomed) DestroyImmediate(go);
}

// Returns the first match, or -1 for an unknown name. Handing that -1 to RequestSceneLoad loads
// nothing, as EndFrame acts on indexes from 0 up.
int World::BuildIndexOf(std::string_view sceneName) const {
    for (std::size_t i = 0; i < buildScenes_.size(); ++i)
        if (buildScenes_[i].name == sceneName) return int(i);
    return -1;
}

// ============================================================================================
// Application
// ============================================================================================

void World::SendApplicationPause(bool paused) {
    // The count is taken once, so components added by these callbacks are not notified in this
    // round.
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (!c || !c->isActiveAndEnabled()) continue;
        InvokeSafely(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

// Goes to components that have had Awake, including disabled ones and those on inactive objects.
void World::SendApplicationQuit() {
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = behaviours_[i]; c && c->awoken_)
            InvokeSafely(c, &Component::OnApplicationQuit, "OnApplicationQuit");
}

// Just records the request; the current frame runs on to its end. With several calls the last exit
// code wins.
void World::RequestQuit(int exitCode) {
    quitRequested_ = true;
    exitCode_ = exitCode;
}

// ============================================================================================
// Free functions
// ============================================================================================

void Destroy(Object* object, float delay) { World::Current().Destroy(object, delay); }
// Like its neighbours, goes through World::Current() and so throws std::logic_error when no world
// exists.
void DestroyImmediate(Object* object) { World::Current().DestroyImmediate(object); }
void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }

} // namespace engine
