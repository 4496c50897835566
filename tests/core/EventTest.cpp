// Event<...>: subscription order, removal by identity, and changes made while raising.
#include "engine/core/Event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Event;
using ::testing::ElementsAre;

namespace {

// Borrows the output vector, which must outlive every call. The two methods share a signature, so
// a removal that looked only at the object would take out both.
struct Listener {
    std::vector<std::string>* out;
    std::string tag;
    void OnScore(int n) { out->push_back(tag + std::to_string(n)); }
    void OnOther(int n) { out->push_back(tag + "other" + std::to_string(n)); }
};

TEST(Event, RunsHandlersInSubscriptionOrder) {
    std::vector<std::string> out;
    Event<int> e;
    Listener a{&out, "a"}, b{&out, "b"};
    e.Subscribe(&a, &Listener::OnScore);
    e.Subscribe([&](int n) { out.push_back("lambda" + std::to_string(n)); });
    e.Subscribe(&b, &Listener::OnScore);
    e.Invoke(1);
    EXPECT_THAT(out, ElementsAre("a1", "lambda1", "b1"));
}

TEST(Event, RemovesByObjectAndMethodOrByToken) {
    std::vector<std::string> out;
    Event<int> e;
    Listener a{&out, "a"}, b{&out, "b"};
    e.Subscribe(&a, &Listener::OnScore);
    e.Subscribe(&a, &Listener::OnOther);
    e.Subscribe(&b, &Listener::OnScore);
    // A lambda has no object and method to name it by, so the token is the only handle for
    // removing this one.
    const auto token = e.Subscribe([&](int) { out.push_back("lambda"); });
    e.Unsubscribe(&a, &Listener::OnScore); // not a's other method, not b's
    e.Unsubscribe(token);
    e.Invoke(2);
    EXPECT_THAT(out, ElementsAre("aother2", "b2"));
    // Only a's OnOther is still subscribed for a at this point, and b's handler has to survive.
    e.UnsubscribeAll(&a);
    out.clear();
    e.Invoke(3);
    EXPECT_THAT(out, ElementsAre("b3"));
}

TEST(Event, ChangesDuringInvokeApplyToLaterHandlersAndCalls) {
    std::vector<std::string> out;
    Event<> e;
    // Declared ahead of the first handler, which captures it by reference, and filled in only
    // after that handler is subscribed. The handler therefore sees the real token by the time
    // Invoke runs it.
    engine::Subscription second;
    e.Subscribe([&] {
        out.push_back("first");
        e.Unsubscribe(second);                            // not run this time
        e.Subscribe([&] { out.push_back("added"); }); // runs from the next call
    });
    second = e.Subscribe([&] { out.push_back("second"); });
    e.Invoke();
    EXPECT_THAT(out, ElementsAre("first"));
    out.clear();
    // The first handler runs again here, repeats the removal of the same token and subscribes one
    // more handler. That newest one waits for a later call, so "added" appears once, not twice.
    e.Invoke();
    EXPECT_THAT(out, ElementsAre("first", "added"));
}

} // namespace
