// Event<Args...>: a multicast list of handlers. Handlers are removable by identity: a member
// function on an object (Subscribe(obj, &T::Method) / Unsubscribe(obj, &T::Method)) or the
// token returned for a lambda. Invoke runs the handlers in subscription order over a snapshot,
// so handlers may subscribe or unsubscribe while it runs (a handler removed during the call
// that has not run yet is skipped; one added runs from the next call on).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

struct Subscription {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Subscription Subscribe(Handler handler) {
        auto h = std::make_shared<Entry>();
        h->id = ++lastId_;
        h->fn = std::move(handler);
        entries_.push_back(std::move(h));
        return {lastId_};
    }

    template <class T>
    Subscription Subscribe(T* object, void (T::*method)(Args...)) {
        Subscription s = Subscribe([object, method](Args... a) { (object->*method)(a...); });
        Entry& e = *entries_.back();
        e.object = object;
        e.method = MethodKey(method);
        return s;
    }

    void Unsubscribe(Subscription s) {
        Remove([&](const Entry& e) { return e.id == s.id; }, true);
    }

    // Removes the most recent subscription of this member function on this object.
    template <class T>
    void Unsubscribe(T* object, void (T::*method)(Args...)) {
        const auto key = MethodKey(method);
        Remove([&](const Entry& e) { return e.object == object && e.method == key; }, true);
    }

    // Removes every subscription made for `object`.
    void UnsubscribeAll(const void* object) {
        Remove([&](const Entry& e) { return e.object == object; }, false);
    }

    void Clear() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }

    void Invoke(Args... args) const {
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& e : snapshot)
            if (!e->removed) e->fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    int count() const { return int(entries_.size()); }
    bool empty() const { return entries_.empty(); }

private:
    using MethodBytes = std::vector<unsigned char>;

    struct Entry {
        std::uint64_t id = 0;
        Handler fn;
        const void* object = nullptr;
        MethodBytes method;
        bool removed = false;
    };

    // Member-function pointers of different classes cannot be compared directly; their bytes
    // identify them for one class, which is all removal needs (the object pointer is compared
    // too).
    template <class M>
    static MethodBytes MethodKey(M method) {
        MethodBytes bytes(sizeof(M));
        std::memcpy(bytes.data(), &method, sizeof(M));
        return bytes;
    }

    template <class P>
    void Remove(P match, bool onlyLast) {
        for (auto it = entries_.end(); it != entries_.begin();) {
            --it;
            if (!match(**it)) continue;
            (*it)->removed = true;
            it = entries_.erase(it);
            if (onlyLast) return;
        }
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    std::uint64_t lastId_ = 0;
};

} // namespace engine
