// Instantiate: field copies, references remapped inside the copy and kept outside it.
#include "CoreTestSupport.h"

#include "engine/core/Instantiate.h"
#include "engine/math/Math.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace coretest;
using ::testing::ElementsAre;

namespace {

// Each test starts from a fresh two-level hierarchy whose references cover both sides of the rule:
// some lead to objects inside the hierarchy, others to the outsider. The raw pointers are plain
// handles for the tests to compare against.
class InstantiateTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        outsider = GameObject::Create("outsider");
        // original: root (Everything) with a child "blade" (Everything); fields point inside
        // the hierarchy, at the outsider, and at a component.
        original = GameObject::Create("knife");
        original->SetLayer(8);
        original->transform()->SetPosition({1, 2, 3});
        GameObject* blade = GameObject::Create("blade", original->transform());
        blade->transform()->SetLocalPosition({0, 0, 0.5f});
        rootFields = original->AddComponent<Everything>();
        bladeFields = blade->AddComponent<Everything>();
        // Switched off so that the test can tell whether the enabled state is copied along with
        // the fields.
        bladeFields->SetEnabled(false);

        // The flag, count, label, mood and numbers all differ from the defaults in Everything, so
        // a field that the copy skipped would show up as a mismatch.
        rootFields->flag = true;
        rootFields->count = 7;
        rootFields->label = "steel";
        rootFields->tint = {0.5f, 0.25f, 1.0f, 1.0f};
        rootFields->curve = AnimationCurve::Linear(0, 0, 1, 2);
        rootFields->mood = Mood::Angry;
        rootFields->numbers = {1, 2, 3};
        rootFields->target = blade;
        rootFields->anchor = blade->transform();
        rootFields->peer = bladeFields;
        rootFields->stats.buddy = blade;
        // One element refers outside and the other inside, so a single list shows that references
        // nested in structs are decided one by one.
        rootFields->team = {Stats{1, 2.0f, Ref<GameObject>(outsider)}, Stats{5, 6.0f, Ref<GameObject>(blade)}};
        bladeFields->target = outsider;
        // Root and blade components point at each other. Whichever is copied first, one of the two
        // references leads to a component whose copy comes later, so remapping cannot rely on
        // creation order.
        bladeFields->peer = rootFields;
    }

    World world;
    GameObject* outsider = nullptr;
    GameObject* original = nullptr;
    Everything* rootFields = nullptr;
    Everything* bladeFields = nullptr;
};

TEST_F(InstantiateTest, CopiesFieldsAndRemapsReferencesInsideTheCopy) {
    GameObject* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    Everything* cf = copy->GetComponent<Everything>();
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* copyBlade = copy->transform()->GetChild(0)->gameObject();
    Everything* cbf = copyBlade->GetComponent<Everything>();

    EXPECT_EQ(copy->name, "knife");
    EXPECT_EQ(copy->layer(), 8);
    EXPECT_TRUE(cf->flag);
    EXPECT_EQ(cf->count, 7);
    EXPECT_EQ(cf->label, "steel");
    EXPECT_EQ(cf->tint, rootFields->tint);
    EXPECT_EQ(cf->curve, rootFields->curve);
    EXPECT_EQ(cf->mood, Mood::Angry);
    EXPECT_THAT(cf->numbers, ElementsAre(1, 2, 3));
    EXPECT_FALSE(cbf->enabled());

    // Inside the copy: remapped.
    EXPECT_EQ(cf->target.get(), copyBlade);
    EXPECT_EQ(cf->anchor.get(), copyBlade->transform());
    EXPECT_EQ(cf->peer.get(), cbf);
    EXPECT_EQ(cbf->peer.get(), cf);
    EXPECT_EQ(cf->stats.buddy.get(), copyBlade);
    EXPECT_EQ(cf->team[1].buddy.get(), copyBlade);
    // Outside the copy: kept.
    EXPECT_EQ(cf->team[0].buddy.get(), outsider);
    EXPECT_EQ(cbf->target.get(), outsider);
    // The original is untouched.
    EXPECT_EQ(rootFields->target.get(), original->transform()->GetChild(0)->gameObject());
}

// The original is a root at (1, 2, 3), so an unparented copy stays there. Under the holder at x =
// 10 the same local position gives (11, 2, 3), and an explicit pose of (-4, 0, 0) replaces the
// original's position altogether.
TEST_F(InstantiateTest, PlacesTheCopyBeforeItWakes) {
    struct Case {
        bool withParent;
        bool withPose;
        Vector3 expectedWorld;
    };
    GameObject* holder = GameObject::Create("holder");
    holder->transform()->SetPosition({10, 0, 0});
    // Added before the hook below is set, so the original's own Awake is not mistaken for that of
    // a copy.
    original->AddComponent<Recorder>();
    const Case cases[] = {{false, false, {1, 2, 3}}, {true, false, {11, 2, 3}}, {false, true, {-4, 0, 0}}};
    for (const Case& c : cases) {
        // A position that no case expects, so the checks also fail if Awake never runs.
        Vector3 seenInAwake{99.0f};
        Recorder::onAnyAwake = [&](Recorder& r) { seenInAwake = r.transform()->position(); };
        if (c.withPose)
            Instantiate(original, Vector3(-4, 0, 0), quat::identity);
        else
            Instantiate(original, c.withParent ? holder->transform() : nullptr);
        // The hook captures a variable of this loop pass by reference, so it must be cleared
        // before the pass ends.
        Recorder::onAnyAwake = nullptr;
        EXPECT_NEAR(seenInAwake.x, c.expectedWorld.x, 1e-4f);
        EXPECT_NEAR(seenInAwake.y, c.expectedWorld.y, 1e-4f);
        EXPECT_NEAR(seenInAwake.z, c.expectedWorld.z, 1e-4f);
    }
}

// Given a component, Instantiate copies the object that holds it and returns the counterpart on
// the copy. Here only the blade is copied, so its peer on the root lies outside and stays,
// although the same reference is remapped when the whole knife is copied.
TEST_F(InstantiateTest, AComponentCopyReturnsTheMatchingComponent) {
    Everything* copied = Instantiate(bladeFields);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, bladeFields);
    EXPECT_EQ(copied->gameObject()->name, "blade");
    EXPECT_EQ(copied->target.get(), outsider);
    EXPECT_EQ(copied->peer.get(), rootFields); // outside the copied object: kept
}

TEST_F(InstantiateTest, TheCopyWakesWithItsFieldsInPlace) {
    std::vector<std::string> journal;
    Recorder::journal = &journal;
    original->AddComponent<Recorder>();
    // Drops the Awake and OnEnable of the original, leaving only the calls made on the copy.
    journal.clear();
    // Neither -1 nor the default count of 0 equals the expected 7, so the result tells apart a
    // hook that never ran, a copy that woke before its fields were filled, and a correct one.
    int seenCount = -1;
    Recorder::onAnyAwake = [&](Recorder& self) { seenCount = self.GetComponent<Everything>()->count; };
    Instantiate(original);
    Recorder::onAnyAwake = nullptr;
    Recorder::journal = nullptr;
    EXPECT_EQ(seenCount, 7);
    EXPECT_THAT(journal, ElementsAre("knife.Awake", "knife.OnEnable"));
}

} // namespace
