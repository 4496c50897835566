// Ref<T>: weak handles that read null once their target is gone, even when the slot is reused.
#include "CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace coretest;

namespace {

TEST(Ref, ReadsNullAfterDestructionAndDoesNotFollowAReusedSlot) {
    World world;
    GameObject* first = GameObject::Create("first");
    Ref<GameObject> ref = first;
    Ref<Transform> transformRef = first->transform();
    EXPECT_EQ(ref.get(), first);
    DestroyImmediate(first);
    world.CollectGarbage();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref.expired());
    EXPECT_FALSE(transformRef);
    // The freed slot goes to the next object; the old handle must still read null.
    GameObject* second = GameObject::Create("second");
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ref<GameObject>(second).get(), second);
}

TEST(Ref, DeferredDestroyKeepsTheTargetUntilTheEndOfTheFrame) {
    World world;
    Ref<GameObject> ref = GameObject::Create("doomed");
    Destroy(ref.get());
    EXPECT_TRUE(ref);
    world.Step(0.01);
    EXPECT_FALSE(ref);
}

TEST(Ref, ConvertsToABaseAndComparesByTarget) {
    World world;
    RegisterTestTypes();
    Recorder* r = GameObject::Create("a")->AddComponent<Recorder>();
    Ref<Recorder> derived = r;
    Ref<Component> base = derived;
    EXPECT_EQ(base.get(), static_cast<Component*>(r));
    EXPECT_TRUE(derived == r);
    EXPECT_FALSE(Ref<Recorder>() == r);
}

TEST(Ref, DelayedDestroyWaitsForGameTime) {
    World world;
    Ref<GameObject> ref = GameObject::Create("later");
    Destroy(ref.get(), 0.5f);
    for (int i = 0; i < 20; ++i) world.Step(0.02); // 0.4 s
    EXPECT_TRUE(ref);
    for (int i = 0; i < 6; ++i) world.Step(0.02);
    EXPECT_FALSE(ref);
}

} // namespace
