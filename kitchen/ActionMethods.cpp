// The per-type table of operations that action lists call.
#include "kitchen/ActionMethods.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

using Key = std::pair<const engine::TypeInfo*, std::string>;

// A map keeps its values in place, so Find may hand out pointers into it.
std::map<Key, ActionMethods::Call>& Table() {
    static std::map<Key, ActionMethods::Call> table;
    return table;
}

} // namespace

void ActionMethods::Add(const engine::TypeInfo& type, const std::string& name, Call call) {
    Table()[Key(&type, name)] = std::move(call);
}

const ActionMethods::Call* ActionMethods::Find(const engine::TypeInfo& type,
                                               std::string_view name) {
    for (const engine::TypeInfo* t = &type; t; t = t->base) {
        const auto it = Table().find(Key(t, std::string(name)));
        if (it != Table().end()) return &it->second;
    }
    return nullptr;
}

std::vector<std::string> ActionMethods::Names(const engine::TypeInfo& type) {
    std::vector<std::string> names;
    for (const engine::TypeInfo* t = &type; t; t = t->base)
        for (const auto& [key, call] : Table())
            if (key.first == t) names.push_back(key.second);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}
