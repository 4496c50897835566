// ActionMethods: the table of operations an authored action list may call, per component
// type, by name. Each type offers a few argument-free operations (the level driver's, the
// level interface's, a level script's); the action list resolves its calls against this table
// when the scene loads, so a misspelt name fails the load instead of doing nothing later.
// There is no reflection of arbitrary methods: a type's offer is exactly what it registers.
//
//   ActionMethods::Register<Level1Actions>("BringPlate", &Level1Actions::BringPlate);
//
// Registration happens in the modules' Register...Types functions; registering a name again
// for the same type replaces it, so those functions may run more than once. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ActionMethods {
public:
    using Call = std::function<void(engine::Component&)>;

    ActionMethods() = delete;

    template <class T> static void Register(const std::string& name, void (T::*method)()) {
        Add(T::StaticType(), name,
            [method](engine::Component& c) { (static_cast<T&>(c).*method)(); });
    }
    // An operation that is not a member function of its own (a static switch, say).
    template <class T> static void Register(const std::string& name, std::function<void(T&)> call) {
        Add(T::StaticType(), name,
            [call = std::move(call)](engine::Component& c) { call(static_cast<T&>(c)); });
    }

    // The operation `name` offered by `type` or, failing that, by the nearest of its bases;
    // null when none offers it. The pointer stays valid for the process.
    static const Call* Find(const engine::TypeInfo& type, std::string_view name);
    // The names `type` and its bases offer, sorted, for messages.
    static std::vector<std::string> Names(const engine::TypeInfo& type);

private:
    static void Add(const engine::TypeInfo& type, const std::string& name, Call call);
};
