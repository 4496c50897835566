// The object pool: handing out and returning, the free list as a stack, the default parents,
// double returns, strangers, authored free entries, and instances that die while pooled.
#include "drav/DravTypes.h"
#include "drav/Pool.h"
#include "drav/PooledItem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using DRAV::Pool;
using DRAV::PooledItem;
using engine::GameObject;
using engine::LogType;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using engine::World;

// Drives the static Pool with a dormant template: HandOut asks for an instance, Pool::Destroy
// gives it back, and the PooledItem on the instance tells whether it is in use and how often it
// was handed out. The pool's state is static while the World is new for each test, so the fixture
// resets the pool on both sides of a test. The later tests let instances die outside the pool, or
// put entries on the free list by hand, and check what the next hand-out makes of them.
const Quaternion IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        DRAV::RegisterTypes();
        Pool::ResetForTests();
        // Made under the asset handle instead of in a loaded scene, so the template outlives scene
        // loads; the scene unload test hands out from it after a second load.
        marker = world.CreateDormant("Marker", World::ASSET_SCENE);
    }
    // The members are destroyed only after TearDown, so the pool lets go of its instances while
    // their world still exists.
    void TearDown() override {
        Pool::ResetForTests();
        engine::Log::SetConsoleEnabled(true);
    }

    // Without a parent the pool chooses one itself, an object named PoolKeeper. The position is in
    // world space even when a parent is given.
    GameObject* HandOut(const Vector3& position = Vector3(0.0f), Transform* parent = nullptr) {
        return Pool::Instantiate(marker, position, IDENTITY, parent);
    }
    static std::string ParentName(const GameObject* o) {
        const Transform* p = o->transform()->parent();
        return p ? p->gameObject()->name : "<root>";
    }
    // The loader adds nothing and reports success, so each call gives an empty scene. A second
    // call unloads the first scene together with the objects made in it.
    bool LoadScene() {
        world.SetBuildScenes({{"level", "scenes/level.json"}});
        world.SetSceneLoader([](World&, const engine::SceneEntry&, std::string&) { return true; });
        std::string error;
        return world.LoadSceneNow(0, error);
    }

    World world;
    engine::LogCapture log;
    GameObject* marker = nullptr; // the template, as Resources holds one
};

TEST_F(PoolTest, TheFirstHandOutMakesAnInstanceUnderPoolKeeperAndAReturnedOneIsReused) {
    GameObject* first = HandOut(Vector3(1, 2, 3));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first, marker);
    const PooledItem* item = PooledItem::Of(*first);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->alive);
    EXPECT_EQ(item->useCount, 1);
    EXPECT_EQ(item->original.get(), marker);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(ParentName(first), "PoolKeeper");
    EXPECT_EQ(first->transform()->position(), Vector3(1, 2, 3));
    EXPECT_TRUE(Pool::IsPooled(first));
    // The template is the key to its instances and does not count as one of them.
    EXPECT_FALSE(Pool::IsPooled(marker));

    // A return only deactivates the instance, which is why item can still be read afterwards and
    // compared across both uses.
    Pool::Destroy(first, false);
    EXPECT_FALSE(item->alive);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(Pool::IsPooled(first));

    const Quaternion turned(0.0f, 0.0f, 1.0f, 0.0f);
    GameObject* again = Pool::Instantiate(marker, Vector3(4, 5, 6), turned, nullptr);
    EXPECT_EQ(again, first);
    EXPECT_EQ(item->useCount, 2);
    EXPECT_TRUE(item->alive);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform()->position(), Vector3(4, 5, 6));
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1;
    // the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(again->transform()->rotation(), turned)), 1.0f, 1e-6f);
    EXPECT_EQ(log.lines().size(), 0u);
}

// Returned in the order a, b and handed out as b, a: last in, first out. The third request finds
// nothing free and has to make an instance.
TEST_F(PoolTest, TheMostRecentlyReturnedInstanceIsHandedOutFirst) {
    GameObject* a = HandOut();
    GameObject* b = HandOut();
    ASSERT_NE(a, b);
    Pool::Destroy(a, true);
    Pool::Destroy(b, true);
    EXPECT_EQ(HandOut(), b);
    EXPECT_EQ(HandOut(), a);
    EXPECT_NE(HandOut(), a) << "the free list is empty again: a new instance";
}

TEST_F(PoolTest, ASecondReturnIsWarnedAboutAndChangesNothing) {
    GameObject* a = HandOut();
    Pool::Destroy(a, false);
    // The instance is already marked as free, so this call may only warn. A second entry on the
    // free list would later give the same object to two owners, which the two hand-outs below rule
    // out.
    Pool::Destroy(a, false);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, LogType::Warning);
    EXPECT_EQ(log.lines()[0].text, "Tried to destroy an object twice - Marker");
    EXPECT_EQ(HandOut(), a);
    EXPECT_NE(HandOut(), a) << "it was on the free list once";
}

// An object without a pool entry is destroyed like an ordinary one, and null is accepted quietly.
// Neither creates a pool.
TEST_F(PoolTest, AnObjectThePoolDoesNotKnowIsDestroyedOutright) {
    const Ref<GameObject> stranger = GameObject::Create("stranger");
    Pool::Destroy(stranger.get(), true);
    Pool::Destroy(nullptr, true);
    // Destruction takes effect during a step; after it the Ref tests false.
    world.Step(0.1);
    EXPECT_FALSE(stranger);
    EXPECT_EQ(Pool::poolCount(), 0);
}

// Three live instances of one template still make one pool. Only the first use of a second
// template raises the count.
TEST_F(PoolTest, PoolCountCountsTemplatesNotInstances) {
    GameObject* other = world.CreateDormant("Text", World::ASSET_SCENE);
    for (int i = 0; i < 3; ++i) HandOut();
    EXPECT_EQ(Pool::poolCount(), 1);
    Pool::Instantiate(other, nullptr);
    EXPECT_EQ(Pool::poolCount(), 2);
}

TEST_F(PoolTest, AnExplicitParentIsUsedAndAnExistingPoolKeeperIsFound) {
    // Created before the first hand-out, so the pool finds it by name and adopts it as the default
    // parent, even though this hand-out names another parent.
    GameObject* keeper = GameObject::Create("PoolKeeper");
    GameObject* holder = GameObject::Create("holder");
    holder->transform()->SetPosition(Vector3(10, 0, 0));
    GameObject* a = HandOut(Vector3(1, 0, 0), holder->transform());
    EXPECT_EQ(ParentName(a), "holder");
    // The holder stands at x = 10, so a result of x = 1 means the child's local x was set to -9.
    EXPECT_EQ(a->transform()->position(), Vector3(1, 0, 0)) << "the position is a world position";
    EXPECT_EQ(Pool::UnmanagedPooledObjectParent.get(), keeper->transform());
    EXPECT_EQ(GameObject::Find("PoolKeeper"), keeper) << "no second keeper";
}

TEST_F(PoolTest, WhereAReturnedInstanceGoes) {
    struct Case {
        const char* name;
        bool shouldTrash;
        bool dropDefaultParent;
        const char* parentAfter;
    };
    // The second flag removes the default parent before the return, so that the pool has to make a
    // replacement, which has a different name.
    const Case cases[] = {
        {"KeptUnderItsParent", false, false, "holder"},
        {"TrashedUnderTheDefaultParent", true, false, "PoolKeeper"},
        {"TrashedUnderANewPoolManager", true, true, "PoolManager"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* holder = GameObject::Create("holder");
        GameObject* a = HandOut(Vector3(0.0f), holder->transform());
        // The instance already hangs under the holder here, even when it was taken from under the
        // keeper, so it does not die together with the keeper.
        if (c.dropDefaultParent) engine::DestroyImmediate(Pool::UnmanagedPooledObjectParent->gameObject());
        Pool::Destroy(a, c.shouldTrash);
        EXPECT_EQ(ParentName(a), c.parentAfter);
        EXPECT_FALSE(a->activeSelf());
    }
}

TEST_F(PoolTest, AnInstanceDestroyedByASceneUnloadWhileInUseIsNotHandedOutAgain) {
    // Without this load the instances would belong to no scene, and the second load would leave
    // them alive.
    ASSERT_TRUE(LoadScene()); // objects made before the first scene belong to none
    const Ref<GameObject> inUse = HandOut();
    const Ref<GameObject> free = HandOut();
    // One instance is out and one is on the free list when the scene goes, so both kinds of dead
    // entry are covered. The next hand-out has to pass over the dead free one without logging
    // anything.
    Pool::Destroy(free.get(), true);
    ASSERT_TRUE(LoadScene());
    EXPECT_FALSE(inUse);
    EXPECT_FALSE(free);

    GameObject* next = HandOut();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(PooledItem::Of(*next)->useCount, 1) << "a new instance";
    EXPECT_EQ(ParentName(next), "PoolKeeper") << "the keeper is made again";
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(PoolTest, AFreeEntryStillMarkedInUseIsReportedAndHandedOutAnyway) {
    GameObject* loose = GameObject::Create("Loose");
    PooledItem* item = loose->AddComponent<PooledItem>(); // alive: in use
    item->original = marker;
    // Puts the item on the free list and deactivates its object, while the item still says it is
    // in use. The hand-out reports that contradiction but uses the entry, and its use count goes
    // from 0 to 1.
    Pool::RegisterToPool(item);
    EXPECT_FALSE(loose->activeSelf());

    EXPECT_EQ(HandOut(), loose);
    EXPECT_EQ(log.Count(LogType::Error, "Pool Error On - Loose"), 1);
    EXPECT_EQ(item->useCount, 1);
    EXPECT_TRUE(loose->activeInHierarchy());
}

// An entry registers itself only if it is free and has a template. Registering also deactivates
// it, so activeSelf is the opposite of registers.
TEST_F(PoolTest, AnAuthoredFreeEntryRegistersItselfWhenItIsCreated) {
    struct Case {
        const char* name;
        bool alive;
        bool withTemplate;
        bool registers;
    };
    const Case cases[] = {
        {"FreeWithTemplate", false, true, true},
        {"InUse", true, true, false},
        {"NoTemplate", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pool::ResetForTests();
        // Created dormant so that the flag and the template are set before Activate runs the
        // item's own start-up, which reads them.
        GameObject* placed = world.CreateDormant("Placed", world.activeScene().handle);
        PooledItem* item = placed->AddComponent<PooledItem>();
        item->alive = c.alive;
        if (c.withTemplate) item->original = marker;
        world.Activate(placed);

        EXPECT_EQ(Pool::IsPooled(placed), c.registers);
        EXPECT_EQ(Pool::poolCount(), c.registers ? 1 : 0);
        EXPECT_EQ(placed->activeSelf(), !c.registers);
        if (c.registers) {
            EXPECT_EQ(HandOut(), placed);
        }
    }
}

TEST_F(PoolTest, RegisteringAMissingItemIsAnError) {
    Pool::RegisterToPool(nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, LogType::Error);
    EXPECT_EQ(log.lines()[0].text, "Pre pooled item is null");
}

// No pool may be opened under a null key, so the count stays 0 and the caller gets null along with
// one error.
TEST_F(PoolTest, AMissingTemplateGivesNothing) {
    EXPECT_EQ(Pool::Instantiate(nullptr, nullptr), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(Pool::poolCount(), 0);
}

// Slots are reused, so a slot number alone does not identify an instance. The pool must notice
// that the object it knew is dead and treat the newcomer as a stranger.
TEST_F(PoolTest, ALaterObjectInTheSlotOfADeadInstanceIsNotTakenForIt) {
    GameObject* dead = HandOut();
    const std::uint32_t slot = dead->slot();
    engine::DestroyImmediate(dead);
    world.Step(0.1); // releases the memory
    GameObject* later = GameObject::Create("later");
    // If the slot were not reused, the checks below would pass without testing anything, so the
    // test stops here instead.
    ASSERT_EQ(later->slot(), slot) << "precondition: the store reuses the freed slot";
    EXPECT_FALSE(Pool::IsPooled(later));
    Pool::Destroy(later, false);
    world.Step(0.1);
    EXPECT_EQ(GameObject::Find("later"), nullptr) << "destroyed as a stranger";
}

} // namespace
