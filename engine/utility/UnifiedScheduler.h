// UnifiedScheduler<Derived, Traits>: the process-wide scheduler component behind a library's
// `Centralizer`. It runs, once per frame from its Update, repeating actions tied to an owner
// component (at most once per frame, at a minimum interval of game time) and then one-shot
// delayed actions (on game or real time, optionally dropped when their owner is destroyed).
// The manager creates itself on first use as a scene object named "Centralization Manager"
// that survives scene loads.
//
// The algorithms are written once here; a library instantiates them with CRTP:
//
//   class Centralizer final : public engine::UnifiedScheduler<Centralizer, MyTraits> {
//       PP_COMPONENT(Centralizer, engine::Component)   // the base has no authored fields
//       static engine::Ref<Centralizer>& InstanceSlot(); // where the single manager is kept
//   };
//
// Traits say how the copies differ:
//   static constexpr bool MARK_PERSISTENT_AT_CREATION;  // else when the manager starts
//   static constexpr bool REMOVE_UPDATE_CREATES_MANAGER; // Remove_Update with no manager
//   static constexpr bool REMOVE_DUE_ACT_BEFORE_RUN;     // else run, then remove
//   static std::string DescribeDelayedFailure(const std::exception&);
//
// Changing the registrations from inside a repeating action is allowed. An action registered
// during the pass is stored at once (an initial gap <= 0 runs it inside Add_Update, as always)
// and first visited by the next frame's pass. An action removed during the pass (itself or
// another) never runs again; Remove_Update returns true once, and the entry is erased after
// the pass. Delayed acts added during the delayed pass wait for the next frame.
//
// Exceptions from actions run by the passes are caught and logged as errors, and the action
// is dropped; an exception from the immediate run inside Add_Update reaches its caller and
// nothing is registered. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

template <class Derived, class Traits>
class UnifiedScheduler : public Component {
public:
    using Action = std::function<void()>;

    // A repeating action and the owner whose life and enabled state govern it.
    class UpdateableAction {
    public:
        UpdateableAction(Component* owner, Action action, float gap, float last)
            : mono(owner), act(std::move(action)), timeGap(gap), lastTime(last) {}

        // The owner's object, looked up once.
        GameObject* go() {
            if (!_go) _go = mono->gameObject();
            return _go.get();
        }

        Ref<GameObject> _go;
        Ref<Component> mono;
        Action act;
        float timeGap;  // seconds of game time between two runs, at least
        float lastTime; // game time of the last run (or of the virtual one before the first)
        bool removed = false; // removed by key during a pass; erased after it
    };

    // A one-shot action and its due time on its clock.
    class DelayedAct {
    public:
        DelayedAct(Action action, float dueTime, bool realTime, bool tiedToOwner, Component* owner)
            : act(std::move(action)), time(dueTime), useRealTime(realTime), needsMono(tiedToOwner),
              monoRef(owner) {
            if (!act) Log::Error("act is null!");
        }

        Action act;
        float time;       // due time, seconds on the chosen clock
        bool useRealTime; // real time since start (unaffected by the time scale), else game time
        bool needsMono;   // dropped unrun when `monoRef` is destroyed first
        Ref<Component> monoRef;
    };

    // Registers `act` to run whenever `timeGap` seconds of game time have passed since its
    // last run, while `mono` is enabled and its object active. With `initialGap` <= 0 it runs
    // at once, inside this call; otherwise its first run falls due `initialGap` seconds from
    // now. Returns the key (0, 1, 2, ... in registration order, never reused), or -1 with an
    // error logged when `mono` or `act` is missing.
    static int Add_Update(Component* mono, Action act, float timeGap, float initialGap) {
        if (!mono || !mono->alive()) {
            Log::Error("Tried to add null mono behaviour on unified update manager!");
            return -1;
        }
        if (!act) {
            Log::Error("Tried to add null action on unified update manager!");
            return -1;
        }
        Ensure();
        const float now = Time::time();
        UpdateableAction entry(mono, std::move(act), timeGap, now);
        if (initialGap <= 0.0f) entry.act(); // may throw: then nothing is registered
        else entry.lastTime = now - timeGap + initialGap;
        // The key is taken after the immediate run, so that an action registering another
        // one from inside that run cannot take the same key.
        Derived& manager = Ensure();
        const int key = manager.actCount++;
        manager.updateableActionDictionary.emplace(key, std::move(entry));
        return key;
    }

    // Removes the repeating action with this key; false when there is none.
    static bool Remove_Update(int key) {
        Derived* manager = Traits::REMOVE_UPDATE_CREATES_MANAGER ? &Ensure() : Existing();
        return manager && manager->Remove(key);
    }

    // Runs `act` once, `delay` seconds from now on the chosen clock, unless `mono` is
    // destroyed first (a disabled owner does not stop it).
    static void Add_DelayedMonoAct(Component* mono, Action act, float delay, bool useRealTime) {
        Schedule(std::move(act), delay, useRealTime, true, mono);
    }
    // Runs `act` once, `delay` seconds from now on the chosen clock.
    static void Add_DelayedAct(Action act, float delay, bool useRealTime) {
        Schedule(std::move(act), delay, useRealTime, false, nullptr);
    }

    // Tests only: forgets the manager (its object, if still alive, is left alone).
    static void ResetForTests() { Derived::InstanceSlot().reset(); }

    void Start() override {
        if constexpr (!Traits::MARK_PERSISTENT_AT_CREATION) DontDestroyOnLoad(gameObject());
    }

    void Update() override {
        RepeatingPass();
        DelayedPass();
    }

protected:
    // The manager, created when there is none.
    static Derived& Ensure() {
        Ref<Derived>& slot = Derived::InstanceSlot();
        if (!slot) {
            GameObject* object = GameObject::Create("Centralization Manager");
            slot = object->AddComponent<Derived>();
            if constexpr (Traits::MARK_PERSISTENT_AT_CREATION) DontDestroyOnLoad(object);
        }
        return *slot.get();
    }
    static Derived* Existing() { return Derived::InstanceSlot().get(); }

private:
    static void Schedule(Action act, float delay, bool useRealTime, bool tiedToOwner, Component* owner) {
        if (!act) {
            Log::Error("Tried to add null action on delayed act manager!");
            return;
        }
        Derived& manager = Ensure();
        const float now = useRealTime ? Time::realtimeSinceStartup() : Time::time();
        manager.delayedActions.emplace_back(std::move(act), now + delay, useRealTime, tiedToOwner, owner);
    }

    bool Remove(int key) {
        const auto it = updateableActionDictionary.find(key);
        if (it == updateableActionDictionary.end() || it->second.removed) return false;
        if (!passing_) {
            updateableActionDictionary.erase(it);
            return true;
        }
        // The entry may be the one running right now: erasing it would destroy the action
        // under its own feet, so it waits for the end of the pass.
        it->second.removed = true;
        trashList.push_back(key);
        return true;
    }

    // -- Repeating pass ----------------------------------------------------------------------
    // Allocates nothing once the trash list has grown to its working size: the map is only
    // walked, the trash list is cleared (keeping its capacity), and owners' objects are cached.
    void RepeatingPass() {
        trashList.clear();
        passing_ = true;
        // Keys only grow, so entries registered during the pass sort after this bound; the
        // map's iterators survive insertion, and nothing is erased until the pass is over.
        const int end = actCount;
        for (auto& [key, entry] : updateableActionDictionary) {
            if (key >= end) break;
            Visit(key, entry);
        }
        passing_ = false;
        for (const int key : trashList) updateableActionDictionary.erase(key);
    }

    void Visit(int key, UpdateableAction& entry) {
        if (entry.removed) return;
        if (!entry.mono) {
            trashList.push_back(key);
            return;
        }
        if (!entry.mono->enabled() || !entry.go()->activeInHierarchy()) return;
        const float now = Time::time();
        if (now < entry.lastTime + entry.timeGap) return;
        entry.lastTime = now;
        if (!RunCaught(entry.act, &MessageOf)) trashList.push_back(key);
    }

    // -- Delayed pass ------------------------------------------------------------------------
    void DelayedPass() {
        const std::size_t count = delayedActions.size(); // later additions wait a frame
        std::size_t i = 0;
        for (std::size_t visited = 0; visited < count; ++visited) {
            DelayedAct& d = delayedActions[i];
            if (d.needsMono && !d.monoRef) {
                delayedActions.erase(delayedActions.begin() + std::ptrdiff_t(i));
                continue;
            }
            const float now = d.useRealTime ? Time::realtimeSinceStartup() : Time::time();
            if (now < d.time) {
                ++i;
                continue;
            }
            RunDue(i);
        }
    }

    // Runs the due act at `i` once and removes it. The act is moved out first: it may add
    // acts, which can move the list's storage while it runs. Only appends can happen
    // meanwhile, so `i` still names the same entry afterwards.
    void RunDue(std::size_t i) {
        const Action act = std::move(delayedActions[i].act);
        const auto at = [this, i] { return delayedActions.begin() + std::ptrdiff_t(i); };
        if constexpr (Traits::REMOVE_DUE_ACT_BEFORE_RUN) delayedActions.erase(at());
        RunCaught(act, &Traits::DescribeDelayedFailure);
        if constexpr (!Traits::REMOVE_DUE_ACT_BEFORE_RUN) delayedActions.erase(at());
    }

    static std::string MessageOf(const std::exception& e) { return e.what(); }

    // Runs `act`; an exception is logged as an error, described by `describe`. True when the
    // action returned normally.
    static bool RunCaught(const Action& act, std::string (*describe)(const std::exception&)) {
        try {
            if (act) act();
            return true;
        } catch (const std::exception& e) {
            Log::Error(std::string_view(describe(e)));
        } catch (...) {
            Log::Error("unknown exception");
        }
        return false;
    }

    int actCount = 0; // next key to hand out; only grows
    std::map<int, UpdateableAction> updateableActionDictionary;
    std::vector<int> trashList; // keys to erase after the current pass
    std::vector<DelayedAct> delayedActions;
    bool passing_ = false;
};

} // namespace engine
