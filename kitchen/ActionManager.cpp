// The action list: authored entries, their binding at load, and the sequence.
#include "kitchen/ActionManager.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "kitchen/Actions.h"
#include "kitchen/LevelManager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace {

// "A, B" for the operations the components of `object` offer, for messages.
std::string OfferedMethods(const engine::GameObject& object) {
    // Names removes duplicates within one component's type only, so two components with the same
    // operation list it twice.
    std::vector<std::string> names;
    for (const auto& c : object.components())
        for (std::string& n : ActionMethods::Names(c->type()))
            names.push_back(std::move(n));
    return names.empty() ? "none" : fmt::format("{}", fmt::join(names, ", "));
}

} // namespace

// A call is read as its two authored fields and bound at once, so that the load fails on a
// method nobody offers; a copy (Instantiate) binds again to the copied component.
template <> struct engine::FieldCodec<ActionCall> {
    static void Read(const Json& j, ActionCall& v, ReadContext& ctx) {
        ReadFields(RecordType<ActionCall>(), j, &v, ctx);
        // Checked before binding because the message below reads the target's name.
        if (!v.target) ctx.Fail("an action call needs a target object");
        if (!v.Bind())
            ctx.Fail(fmt::format(
                "no component of object \"{}\" offers the action method \"{}\" (offered: {})",
                v.target->name, v.method, OfferedMethods(*v.target)));
    }

    static void Write(const ActionCall& v, Json& j, WriteContext& ctx) {
        WriteFields(RecordType<ActionCall>(), &v, j, ctx);
    }
    static void Copy(const ActionCall& s, ActionCall& d, CopyContext& ctx) {
        RecordType<ActionCall>().CopyFields(&s, &d, ctx);
        // The result is ignored here: a copy that finds no operation stays unbound, and its Invoke
        // only logs the warning.
        d.Bind();
    }
};

PP_DEFINE_TYPE(ActionManager)

void ActionCall::Reflect(engine::TypeBuilder<ActionCall>& t) {
    t.Field<&ActionCall::target>("target").Field<&ActionCall::method>("method");
}

void ActionEntry::Reflect(engine::TypeBuilder<ActionEntry>& t) {
    t.Field<&ActionEntry::activate>("activate").Field<&ActionEntry::calls>("calls");
}

void ActionManager::Reflect(engine::TypeBuilder<ActionManager>& t) {
    t.Field<&ActionManager::actionList>("actionList");
}

bool ActionCall::Bind() {
    // Cleared first, so that a failed rebind cannot leave the previous component and operation in
    // place.
    component = nullptr;
    call = nullptr;
    if (!target) return false;
    for (const auto& c : target->components()) {
        if (!c->alive()) continue;
        // Find also searches base types, so an earlier component that inherits the operation wins
        // over a later one that registers it itself.
        if (const ActionMethods::Call* found = ActionMethods::Find(c->type(), method)) {
            component = c.get();
            call = found;
            return true;
        }
    }
    return false;
}

void ActionCall::Invoke() const {
    engine::Component* c = component.get();
    if (!c || !call) {
        engine::Log::Warning("ActionManager: the target of \"{0}\" is gone; the call is skipped",
                             method);
        return;
    }
    (*call)(*c);
}

void ActionEntry::Invoke() const {
    // Objects are activated before any call runs, so the operations find them active; null
    // references are passed over.
    for (const engine::Ref<engine::GameObject>& object : activate)
        if (object) object->SetActive(true);
    for (const ActionCall& c : calls)
        c.Invoke();
}

Actions* ActionManager::Script() const {
    // An unbound call holds a null component, for which dynamic_cast yields null, so the search
    // simply moves on.
    for (const ActionEntry& entry : actionList)
        for (const ActionCall& call : entry.calls)
            if (auto* script = dynamic_cast<Actions*>(call.component.get())) return script;
    return nullptr;
}

void ActionManager::Start() {
    InvokeCurrent();
}

void ActionManager::ActionCompleted() {
    const int count = static_cast<int>(actionList.size());
    // The serial equals the count once the level is done. With three entries it runs 0, 1, 2; the
    // third completion makes it 3 and completes the level, and a fourth finds 3 >= 3 and is
    // ignored.
    if (currentActionSerial >= count) {
        engine::Log::Warning(
            "ActionManager: ActionCompleted after the last action of the level; ignored");
        return;
    }
    // Advanced before the next entry is invoked, because an operation may complete at once and
    // re-enter this method, which must then see the new serial.
    currentActionSerial += 1;
    if (currentActionSerial == count) {
        if (LevelManager* level = LevelManager::Instance.get())
            level->LevelComplete();
        else
            engine::Log::Warning(
                "ActionManager: the last action completed without a LevelManager in the scene");
        return;
    }
    InvokeCurrent();
}

void ActionManager::InvokeCurrent() {
    if (currentActionSerial >= static_cast<int>(actionList.size())) {
        engine::Log::Error("ActionManager on {0}: the action list is empty", name());
        return;
    }
    // Held by reference while the entry runs, so operations must not add or remove entries of the
    // list.
    const ActionEntry& entry = actionList[static_cast<std::size_t>(currentActionSerial)];
    // Recorded before anything runs: if entry 0 calls X, which completes at once, and entry 1
    // calls Y, the record reads X, Y; recording afterwards would give Y, X. Calls that Invoke then
    // skips are listed too.
    for (const ActionCall& c : entry.calls) {
        actionsRun.push_back(c.method);
        engine::Log::Info("Level action {0} at {1:.1f} s: {2}", currentActionSerial, engine::Time::time(), c.method);
    }
    entry.Invoke();
}
