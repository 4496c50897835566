// The general helpers: deviation bounds, the shuffle's draws, safe indexing and resizing,
// layers, component searches, re-parenting with local placement, delayed calls and the spin.
#include "drav/Handy.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace dravtest {
namespace {

using DRAV::Handy;
using engine::GameObject;
using engine::LogType;
using engine::Transform;
using engine::Vector3;
using ::testing::ElementsAre;

// What components may implement, to be found through any component that does.
class ISliceable {
public:
    virtual ~ISliceable() = default;
    virtual int Slices() const = 0;
};

// ISliceable is a second base unrelated to Component, so its pointer can differ from the
// component's. A search by interface therefore has to convert each component at run time.
class Fruit : public engine::Component, public ISliceable {
    PP_COMPONENT(Fruit, engine::Component)
    int Slices() const override { return 4; }
};
PP_DEFINE_TYPE_NAMED(Fruit, "dravtest.Fruit")

class Plain : public engine::Component {
    PP_COMPONENT(Plain, engine::Component)
};
PP_DEFINE_TYPE_NAMED(Plain, "dravtest.Plain")

class HandyTest : public ::testing::Test {
protected:
    // The random state, the layer names and the helpers' own state are shared by the whole
    // process. Resetting them keeps a test's result independent of the tests that ran before it.
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        Fruit::StaticType();
        Plain::StaticType();
        engine::Random::Reset();
        engine::LayerMask::Reset();
        Handy::ResetForTests();
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    static GameObject* Child(const char* name, GameObject* parent) {
        return GameObject::Create(name, parent->transform());
    }

    engine::World world;
    engine::LogCapture log;
};

// -- Random -----------------------------------------------------------------------------------

TEST_F(HandyTest, DeviateStaysWithinTheFractionEitherWay) {
    // Both start outside the possible range on the wrong side, so the first draw replaces them.
    float low = 100.0f;
    float high = -100.0f;
    for (int i = 0; i < 5000; ++i) {
        const float v = Handy::Deviate(10.0f, 0.2f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_GE(low, 8.0f);
    EXPECT_LE(high, 12.0f);
    // The lowest 0.1 is a fortieth of the range from 8 to 12, so about 125 of 5000 even draws
    // should fall there. The bound fails if the spread is too narrow, not through bad luck.
    EXPECT_LT(low, 8.1f) << "the draws spread over the whole range";
    EXPECT_GT(high, 11.9f);
    EXPECT_EQ(Handy::Deviate(10.0f, 0.0f), 10.0f);
}

TEST_F(HandyTest, ShuffleTakesOneOfTheRemainingElementsPerDraw) {
    // The order follows from the draws alone: n integer draws over the shrinking remainder.
    const std::vector<std::string> items = {"a", "b", "c", "d", "e", "f"};
    // The draws are recorded from a fixed seed and the same seed is set again before the shuffle,
    // so both see the same sequence. The upper bound of Range is exclusive for integers: six items
    // draw below 6, then below 5, down to a last draw with only 0 to choose.
    engine::Random::InitState(1234);
    std::vector<int> draws;
    for (int left = int(items.size()); left > 0; --left) draws.push_back(engine::Random::Range(0, left));
    // Serves as a marker: if the shuffle took one draw more or fewer, its next number would not
    // match this one.
    const std::uint32_t after = engine::Random::NextUInt();

    // Replays the draws by hand, keeping the rest in order. If the first two draws were both 2,
    // the first would take c and leave a, b, d, e, f, and the second would take d.
    std::vector<std::string> remaining = items;
    std::vector<std::string> expected;
    for (const int d : draws) {
        expected.push_back(remaining[std::size_t(d)]);
        remaining.erase(remaining.begin() + d);
    }

    engine::Random::InitState(1234);
    std::vector<std::string> list = items;
    Handy::Shuffle(list);
    EXPECT_EQ(list, expected);
    EXPECT_EQ(engine::Random::NextUInt(), after) << "exactly one draw per element";

    std::vector<int> empty;
    Handy::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}

// -- Lists ------------------------------------------------------------------------------------

TEST_F(HandyTest, SafeIndexGivesTheElementOrLogsAndGivesTheDefault) {
    const std::vector<int> list = {7, 8, 9};
    struct Case {
        int index;
        int expected;
        bool logs;
    };
    // The list has three elements, so 2 is the last valid index and 3 the first one outside. The
    // default for int is 0, which is not in the list and so cannot be mistaken for an element.
    for (const Case c : {Case{0, 7, false}, Case{2, 9, false}, Case{-1, 0, true}, Case{3, 0, true}, Case{99, 0, true}}) {
        SCOPED_TRACE(c.index);
        log.Clear();
        EXPECT_EQ(Handy::SafeIndex(list, c.index), c.expected);
        EXPECT_EQ(log.Count(LogType::Error, "Index out of bounds! Default is returned"), c.logs ? 1 : 0);
        EXPECT_EQ(log.lines().size(), c.logs ? 1u : 0u);
    }
}

TEST_F(HandyTest, ResizeAppendsDefaultsOrDropsFromTheEnd) {
    struct Case {
        int newSize;
        std::vector<int> expected;
    };
    // A negative size counts as zero and empties the list, while the present size changes nothing.
    const Case cases[] = {{5, {1, 2, 3, 0, 0}}, {1, {1}}, {3, {1, 2, 3}}, {0, {}}, {-2, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newSize);
        std::vector<int> list = {1, 2, 3};
        Handy::Resize(list, c.newSize);
        EXPECT_EQ(list, c.expected);
    }
}

// -- Layers -----------------------------------------------------------------------------------

TEST_F(HandyTest, SetLayerReachesInactiveDescendantsOnlyWhenAsked) {
    for (const bool includeChildren : {false, true}) {
        SCOPED_TRACE(includeChildren);
        GameObject* root = GameObject::Create("root");
        GameObject* child = Child("child", root);
        GameObject* grandchild = Child("grandchild", child);
        // Switching off the child also makes the grandchild inactive in the hierarchy, so a search
        // limited to active objects would miss both.
        child->SetActive(false);

        Handy::SetLayer(root, 4, includeChildren);
        EXPECT_EQ(root->layer(), 4);
        EXPECT_EQ(child->layer(), includeChildren ? 4 : 0);
        EXPECT_EQ(grandchild->layer(), includeChildren ? 4 : 0);
    }
}

TEST_F(HandyTest, SetLayerByNameLooksTheLayerUpAndRefusesUnknownNames) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = Child("child", root);
    Handy::SetLayer(root, "Water", true);
    EXPECT_EQ(root->layer(), 4);
    EXPECT_EQ(child->layer(), 4);

    // An unknown name must leave the layer as it was, so the 4 set above has to survive.
    Handy::SetLayer(root, "EditableMesh", true); // not a named layer here
    EXPECT_EQ(root->layer(), 4);
    EXPECT_EQ(log.Count(LogType::Error, "EditableMesh"), 1);
}

// -- Component searches -----------------------------------------------------------------------

TEST_F(HandyTest, TheFirstImplementationIsFoundOnTheFirstActiveObjectThatHasOne) {
    EXPECT_EQ(Handy::GetFirstImplementationOfType<ISliceable>(), nullptr);
    // The inactive object is created first, so a search that ignored the active state would return
    // it instead of the one shown.
    GameObject* hidden = GameObject::Create("hidden");
    hidden->AddComponent<Fruit>();
    hidden->SetActive(false);
    GameObject::Create("other")->AddComponent<Plain>();
    Fruit* shown = GameObject::Create("shown")->AddComponent<Fruit>();
    GameObject::Create("later")->AddComponent<Fruit>();

    ISliceable* found = Handy::GetFirstImplementationOfType<ISliceable>();
    // The cast moves the pointer to the ISliceable part of the same object, since comparing raw
    // addresses could fail.
    EXPECT_EQ(found, static_cast<ISliceable*>(shown));
    EXPECT_EQ(Handy::GetFirstImplementationOfType<Fruit>(), shown);
}

TEST_F(HandyTest, GetAllOfTypeWalksDepthFirstIntoOneSharedList) {
    // The tree is root with children a and b, and a1 below a. The object a carries no Fruit, so
    // the walk must pass through it to reach a1, and b is inactive but still expected.
    GameObject* root = GameObject::Create("root");
    GameObject* a = Child("a", root);
    GameObject* a1 = Child("a1", a);
    GameObject* b = Child("b", root);
    b->SetActive(false);
    GameObject* other = GameObject::Create("other");
    for (GameObject* o : {root, a1, b}) o->AddComponent<Fruit>();
    a->AddComponent<Plain>();
    other->AddComponent<Fruit>();
    const auto names = [](const std::vector<engine::Component*>& list) {
        std::vector<std::string> out;
        for (const engine::Component* c : list) out.push_back(c->name());
        return out;
    };

    const std::vector<engine::Component*>& withRoot = Handy::GetAllOfType(root->transform(), Fruit::StaticType(), true);
    EXPECT_THAT(names(withRoot), ElementsAre("root", "a1", "b"));
    // Every object has a transform, so this lists the whole tree in walking order. The last
    // argument decides whether the starting object itself counts, and here it is left out.
    EXPECT_THAT(names(Handy::GetAllOfType(root->transform(), Transform::StaticType(), false)),
                ElementsAre("a", "a1", "b"));

    // Each call refills the same list, so the reference taken earlier now shows this result. A
    // caller that needs a result after the next call has to copy it.
    const std::vector<engine::Component*>& second = Handy::GetAllOfType(other->transform(), Fruit::StaticType(), true);
    EXPECT_EQ(&second, &withRoot) << "one shared list";
    EXPECT_THAT(names(withRoot), ElementsAre("other")) << "holding only the latest result";
}

// -- Re-parenting -----------------------------------------------------------------------------

class HandyParentTest : public HandyTest {
protected:
    // The two parents differ in position and rotation, so keeping the world placement and keeping
    // the local one give different answers. The sample lies at (1, 2, 3) below a parent at (5, 0,
    // 0), which is (6, 2, 3) in the world, and a helper that kept that point would end up with
    // other local values under the new parent.
    void SetUp() override {
        HandyTest::SetUp();
        from = GameObject::Create("from")->transform();
        from->SetPosition(Vector3(5, 0, 0));
        to = GameObject::Create("to")->transform();
        to->SetPosition(Vector3(0, 7, 0));
        to->SetEulerAngles(Vector3(0, 90, 0));
        sample = GameObject::Create("sample", from)->transform();
        sample->SetLocalPosition(Vector3(1, 2, 3));
        sample->SetLocalEulerAngles(Vector3(0, 30, 0));
        sample->SetLocalScale(Vector3(2.0f));
        sample->gameObject()->AddComponent<Plain>();
    }
    static void ExpectLocalsOf(const Transform* t, const Transform* like) {
        EXPECT_NEAR(glm::distance(t->localPosition(), like->localPosition()), 0.0f, 1e-5f);
        // A quaternion and its negative describe the same rotation, so the absolute value of the
        // dot product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(t->localRotation(), like->localRotation())), 1.0f, 1e-5f);
    }

    Transform* from = nullptr;
    Transform* to = nullptr;
    Transform* sample = nullptr;
};

TEST_F(HandyParentTest, DuplicateWithLocalValsCopiesNameAndLocalPlacement) {
    for (const bool isEmpty : {false, true}) {
        SCOPED_TRACE(isEmpty);
        Transform* copy = Handy::Duplicate_WithLocalVals(sample, to, isEmpty);
        ASSERT_NE(copy, sample);
        EXPECT_EQ(copy->gameObject()->name, "sample");
        EXPECT_EQ(copy->parent(), to);
        ExpectLocalsOf(copy, sample);
        // An empty duplicate is a bare object with the name and placement, while a full one brings
        // the components along.
        EXPECT_EQ(copy->gameObject()->GetComponent<Plain>() != nullptr, !isEmpty);
        if (isEmpty) {
            EXPECT_EQ(copy->localScale(), Vector3(1.0f)) << "the scale is not copied";
        }
    }
}

TEST_F(HandyParentTest, SetParentWithSameLocalsKeepsTheLocalPlacement) {
    Transform* target = GameObject::Create("target", from)->transform();
    target->SetLocalPosition(Vector3(0, 1, 0));
    target->SetLocalEulerAngles(Vector3(10, 0, 0));
    const Vector3 position = target->localPosition();
    Handy::SetParent_WithSameLocals(target, to);
    EXPECT_EQ(target->parent(), to);
    EXPECT_NEAR(glm::distance(target->localPosition(), position), 0.0f, 1e-5f);
    // The angle is looser than the position because it is read back from a stored rotation.
    EXPECT_NEAR(target->localEulerAngles().x, 10.0f, 1e-3f);
}

TEST_F(HandyParentTest, SetParentWithLocalsLikeAnotherTakesTheSamplesLocals) {
    Transform* target = GameObject::Create("target")->transform();
    Handy::SetParentWithLocalsLikeAnother(target, to, sample);
    EXPECT_EQ(target->parent(), to);
    ExpectLocalsOf(target, sample);
}

// -- Delayed calls ----------------------------------------------------------------------------

TEST_F(HandyTest, DoAfterWaitsWhileAskedThenForTheDelay) {
    Plain* host = GameObject::Create("host")->AddComponent<Plain>();
    int waits = 0;
    std::vector<float> calls;
    const auto handle = Handy::DoAfter(host, [&calls] { calls.push_back(engine::Time::time()); }, 0.5f,
                                       [&waits] { return ++waits <= 3; });
    EXPECT_TRUE(handle);
    // A step of 0.125 is exact in binary, so the times add up without rounding and the call can be
    // expected at exactly 0.375 + 0.5 = 0.875. Twelve steps reach 1.5 s, long enough to show that
    // it runs only once.
    for (int i = 0; i < 12; ++i) world.Step(0.125);
    // Asked at start and after frames 1, 2, 3 (false at 0.375); then 0.5 s from there.
    EXPECT_EQ(waits, 4);
    EXPECT_THAT(calls, ElementsAre(0.875f));
}

TEST_F(HandyTest, DoAfterDropsTheActionOfAMissingOrInactiveOwner) {
    struct Case {
        const char* name;
        std::function<void(Plain*)> affect; // before or after the call
        bool before;
    };
    const Case cases[] = {
        {"InactiveObject", [](Plain* p) { p->gameObject()->SetActive(false); }, true},
        {"DestroyedOwner", [](Plain* p) { engine::DestroyImmediate(p->gameObject()); }, true},
        {"DeactivatedWhileWaiting", [](Plain* p) { p->gameObject()->SetActive(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plain* host = GameObject::Create("host")->AddComponent<Plain>();
        int calls = 0;
        if (c.before) c.affect(host);
        Handy::DoAfter(host, [&calls] { ++calls; }, 0.25f);
        if (!c.before) c.affect(host);
        // Six steps make 0.75 s, three times the delay, so an action that had not been dropped
        // would have run by now.
        for (int i = 0; i < 6; ++i) world.Step(0.125);
        EXPECT_EQ(calls, 0);
    }
    // With no owner nothing is scheduled, and the returned handle tests as false.
    EXPECT_FALSE(Handy::DoAfter(nullptr, [] {}, 0.0f));
}

// -- Physics helpers --------------------------------------------------------------------------

TEST_F(HandyTest, HorizontalSpinFollowsTheVelocity) {
    // The helper is given a plain struct with just these two members, so it needs no real physics
    // body.
    struct Body {
        Vector3 velocity;
        Vector3 angularVelocity;
    };
    Body body{Vector3(2, 9, 3), Vector3(7, 5, 7)};
    Handy::SetHorizontalSpinByVelocity(body, 0.5f);
    // The horizontal axes are swapped and scaled: x becomes 3 * 0.5 = 1.5 from the velocity's z,
    // and z becomes 2 * 0.5 = 1 from its x. The vertical speed of 9 plays no part, and the spin of
    // 5 about y is kept.
    EXPECT_EQ(body.angularVelocity, Vector3(1.5f, 5.0f, 1.0f));
    EXPECT_EQ(body.velocity, Vector3(2, 9, 3));
}

} // namespace
} // namespace dravtest
