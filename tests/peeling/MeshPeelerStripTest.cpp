/*
 * Checks when a peeled strip starts, grows, breaks off and lands in the bin, and how its length
 * reaches the best-peel score. A test builds a scene of vertex clusters, may clear part of a
 * cluster beforehand, then puts the knife down at one point after another. Results are read from
 * the peeler's current strip, from the eject log, which names the reason, and from the bin. Length
 * passes through two fields: residuePeelLength gathers the strips of one continuous peel, and
 * _highestPeelLength is compared with that sum once a terminating break ends the peel.
 */
#include "PeelingTestSupport.h"

#include "peeling/MeshPeeler.h"
#include "peeling/PeelLengthDataGenerator.h"
#include "peeling/TrashManager.h"
#include "shell/MainGameManager.h"

#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace peelertest {
namespace {

using engine::Vector3;

// All vertices share one point, so the brush takes in the whole cluster or none of it, and the
// skin share is a plain fraction: 3 of 10 left is 0.3.
struct Cluster {
    Vector3 at;
    int count;
};

// Strip rules on skins made of clusters of coincident vertices, so that the skin share under
// the brush is set exactly; the curl is off so fibers stay where the knife put them.
class MeshPeelerStripTest : public PeelingTest {
protected:
    // Call this once per test and before the other helpers, which read the `first` and `peeler` it
    // fills; `first` is appended to, not reset. The author callback runs after the curl is
    // switched off, so its settings win.
    MeshPeeler* Scene(const std::vector<Cluster>& clusters, const std::function<void(MeshPeeler&)>& author = {}) {
        std::vector<Vector3> positions;
        for (const Cluster& c : clusters) {
            // Taken before the insert, so it is the index of the cluster's first vertex: {A, 10},
            // {B, 100} give 0 and 10.
            first.push_back(int(positions.size()));
            positions.insert(positions.end(), std::size_t(c.count), c.at);
        }
        // Ejects are logged only while this switch is on; without it Ejected and Ejects would find
        // nothing.
        ShowEjectLog();
        peeler = MakeScene({.skin = MakePointMesh(positions)}, [&](MeshPeeler& m) {
            m.rotationPerTravelUnit = 0.0f;
            m.rotationReductionMax = 0.0f;
            if (author) author(m);
        });
        return peeler;
    }
    // Leaves skin on `left` vertices of cluster `c` only.
    void LeaveSkin(int c, int left, int count) {
        // Clears the vertices from `left` up to count - 1, so count must match the size given to
        // Scene; a larger one would run into the next cluster.
        for (int i = left; i < count; ++i) peeler->vcolors[std::size_t(first[std::size_t(c)] + i)].a = 0.0f;
    }
    // Each call is an update of its own, one step after the last, and a strip carries over from
    // one call to the next.
    void KnifeAt(const Vector3& p) {
        Step(1);
        Knife(*peeler, HitLiftedTo(p));
    }
    // Zero can only mean that there is no strip here, because a strip starts with two fibers.
    std::size_t Fibers() const { return peeler->peelBuilder ? peeler->peelBuilder->fibers.size() : 0u; }
    bool Ejected(const std::string& reason) const { return log.Contains(engine::LogType::Info, "Ejected: " + reason); }
    int Ejects() const { return log.Count(engine::LogType::Info, "Ejected: "); }

    // B is 0.15 from A, more than twice the brush radius of 0.07, so a cut at A leaves the skin at
    // B whole. The distance is enough for a new fiber and too short for a jump break.
    static constexpr Vector3 A{0.0f, 0.0f, 0.0f};
    static constexpr Vector3 B{0.15f, 0.0f, 0.0f};

    std::vector<int> first;
    MeshPeeler* peeler = nullptr;
};

// -- Starting a strip -------------------------------------------------------------------------

struct StartCase {
    int skinLeft; // of 10 vertices under the brush
    bool starts;
};

class MeshPeelerStartTest : public MeshPeelerStripTest, public ::testing::WithParamInterface<StartCase> {};

// The limit is strict: 2 of 10 is exactly a fifth and starts nothing, while 3 of 10 does.
TEST_P(MeshPeelerStartTest, AStripNeedsMoreThanAFifthOfTheBrushStillSkinned) {
    Scene({{A, 10}});
    LeaveSkin(0, GetParam().skinLeft, 10);
    KnifeAt(A);
    ASSERT_EQ(peeler->IsGeneratingPeelNow(), GetParam().starts);
    if (GetParam().starts) {
        // Both first fibers sit on the same base point, so a new strip has length 0 until the
        // knife moves.
        EXPECT_EQ(Fibers(), 2u);
        EXPECT_EQ(peeler->peelBuilder->fibers[0].basePoint, peeler->peelBuilder->fibers[1].basePoint);
    }
}

INSTANTIATE_TEST_SUITE_P(Shares, MeshPeelerStartTest,
                         ::testing::Values(StartCase{0, false}, StartCase{2, false}, StartCase{3, true},
                                           StartCase{10, true}));

// -- Growing ----------------------------------------------------------------------------------

struct FiberCase {
    int skinLeftAtB; // of 100 vertices; -1: no vertex there at all
    std::size_t fibers; // 0: the strip was let go
};

class MeshPeelerNewFiberTest : public MeshPeelerStripTest, public ::testing::WithParamInterface<FiberCase> {};

// The cut at A gives two fibers and the move to B makes a third one due. With 1 of 100 vertices
// skinned, exactly one percent, the strip is let go; with 2 of 100 the fiber is added. Having no
// vertex at all under the brush ends the strip in the same way.
TEST_P(MeshPeelerNewFiberTest, ADueFiberNeedsMoreThanOnePercentSkin) {
    const FiberCase c = GetParam();
    if (c.skinLeftAtB < 0) {
        Scene({{A, 10}});
    } else {
        Scene({{A, 10}, {B, 100}});
        LeaveSkin(1, c.skinLeftAtB, 100);
    }
    KnifeAt(A);
    KnifeAt(B);
    EXPECT_EQ(Fibers(), c.fibers);
    EXPECT_EQ(Ejected("Not enough vertices for new fiber"), c.fibers == 0);
}

INSTANTIATE_TEST_SUITE_P(Shares, MeshPeelerNewFiberTest,
                         ::testing::Values(FiberCase{1, 0}, FiberCase{2, 3}, FiberCase{-1, 0}));

TEST_F(MeshPeelerStripTest, WithinTheFiberSpacingTheNewestFiberFollowsTheKnife) {
    Scene({{A, 10}});
    KnifeAt(A);
    KnifeAt({0.05f, 0.0f, 0.0f}); // no skin here, but no fiber is due either
    EXPECT_EQ(Fibers(), 2u);
    // The second fiber has moved along with the knife while the first stayed at A, hence the
    // length of 0.05.
    EXPECT_NEAR(peeler->peelBuilder->GetTotalFiberLength(), 0.05f, 1e-6f);
    EXPECT_EQ(Ejects(), 0);
}

// -- Breaking off -----------------------------------------------------------------------------

TEST_F(MeshPeelerStripTest, AJumpEndsThePeelAndStartsAgainAtTheNewPoint) {
    const Vector3 far{0.8f, 0.0f, 0.0f};
    Scene({{A, 10}, {far, 10}});
    LeaveSkin(1, 0, 10); // nothing left there: the new strip skips the start threshold
    KnifeAt(A);
    KnifeAt(far);
    // The message reports all three checks, so matching it whole also proves that the other two
    // did not fire.
    EXPECT_TRUE(Ejected("Jump break True, angle Break False, fiber count Break False"));
    ASSERT_TRUE(peeler->IsGeneratingPeelNow());
    EXPECT_EQ(Fibers(), 2u);
    EXPECT_EQ(peeler->peelBuilder->root->position(), far);
    EXPECT_EQ(TrashManager::instance->oldPeels.size(), 1u);
}

TEST_F(MeshPeelerStripTest, ACountBreakReplacesTheStripWithoutEndingThePeel) {
    Scene({{A, 10}, {B, 100}}, [](MeshPeeler& m) { m.fiberCountCutOffLimit = 3; });
    KnifeAt(A);
    KnifeAt(B);
    ASSERT_EQ(Fibers(), 3u);
    // The third fiber at B was still accepted; the limit takes effect on the next cut. A move of
    // 0.01 keeps the jump check out of it.
    KnifeAt(B + Vector3(0.01f, 0.0f, 0.0f));
    EXPECT_TRUE(Ejected("Jump break False, angle Break False, fiber count Break True"));
    EXPECT_EQ(Fibers(), 2u);
    // The peel goes on, so the 0.15 of the first strip waits in the residue and the best length
    // stays untouched.
    EXPECT_NEAR(peeler->residuePeelLength, 0.15f, 1e-5f);
    EXPECT_EQ(peeler->_highestPeelLength, 0.0f);

    // A terminating break then ends the continuous peel: both strips count.
    KnifeAt({0.9f, 0.0f, 0.0f});
    EXPECT_TRUE(Ejected("Jump break True, angle Break False, fiber count Break False"));
    // The second strip never moved and adds 0, so the sum is 0.15 + 0.
    EXPECT_NEAR(peeler->_highestPeelLength, 0.15f, 1e-5f);
    EXPECT_EQ(peeler->residuePeelLength, 0.0f);
}

struct AngleCase {
    Vector3 knife; // after fibers at A, A and B
    bool breaks;
};

class MeshPeelerAngleTest : public MeshPeelerStripTest, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(MeshPeelerAngleTest, ATurnSharperThanTheLimitBreaksTheStrip) {
    const AngleCase c = GetParam();
    Scene({{A, 10}, {B, 100}, {c.knife, 10}});
    KnifeAt(A);
    KnifeAt(B);
    KnifeAt(c.knife);
    EXPECT_EQ(Ejected("Jump break False, angle Break True, fiber count Break False"), c.breaks);
    // A permitted turn adds a fourth fiber; a break leaves the two fibers of the replacement
    // strip.
    EXPECT_EQ(Fibers(), c.breaks ? 2u : 4u);
}

// From the second-newest fiber (at A) the knife turns about 58 and 42 degrees off the strip.
INSTANTIATE_TEST_SUITE_P(Turns, MeshPeelerAngleTest,
                         ::testing::Values(AngleCase{{0.05f, 0.08f, 0.0f}, true}, AngleCase{{0.1f, 0.09f, 0.0f}, false}));

TEST_F(MeshPeelerStripTest, ATurnAwayFromTheOlderSegmentBreaksTheStripToo) {
    // Fibers at A, A, B and C, C turned 60 degrees from the segment A-B; the knife then goes
    // on straight from B through C: in line with the newest segment, 60 degrees off the older.
    const Vector3 turn{0.5f, 0.8660254f, 0.0f};
    const Vector3 C = B + turn * 0.15f;
    Scene({{A, 10}, {B, 100}, {C, 100}});
    KnifeAt(A);
    KnifeAt(B);
    // Seen from A, C lies 30 degrees off the segment A-B, which is within the limit, so this cut
    // still adds a fiber.
    KnifeAt(C);
    ASSERT_EQ(Fibers(), 4u);
    KnifeAt(C + turn * 0.01f);
    EXPECT_TRUE(Ejected("Jump break False, angle Break True, fiber count Break False"));
}

TEST_F(MeshPeelerStripTest, ATooLongStripIsLetGoForTheRestOfTheUpdate) {
    const Vector3 elsewhere{0.5f, 0.5f, 0.0f};
    Scene({{A, 10}, {B, 100}, {elsewhere, 10}});
    KnifeAt(A);
    // Shorter than the 0.15 the strip reaches at B, so the length check fires there.
    peeler->nextCutOffLength = 0.05f;
    KnifeAt(B);
    EXPECT_TRUE(Ejected("Peel too long"));
    // Unlike a jump or a count break, this one starts no replacement in the same update, and the
    // next strip has to meet the start threshold again.
    EXPECT_FALSE(peeler->IsGeneratingPeelNow());
    EXPECT_NEAR(peeler->residuePeelLength, 0.15f, 1e-5f);
    EXPECT_EQ(peeler->_highestPeelLength, 0.0f);
    EXPECT_GE(peeler->nextCutOffLength, 7500.0f); // a new cut-off length was drawn

    KnifeAt(A); // peeled already: no new strip
    EXPECT_FALSE(peeler->IsGeneratingPeelNow());
    KnifeAt(elsewhere);
    EXPECT_TRUE(peeler->IsGeneratingPeelNow());
}

// -- Ejecting ---------------------------------------------------------------------------------

TEST_F(MeshPeelerStripTest, EjectingWithoutAStripDoesNothing) {
    Scene({{A, 10}});
    peeler->Eject("No Input", true);
    EXPECT_EQ(Ejects(), 0);
    EXPECT_TRUE(TrashManager::instance->oldPeels.empty());
}

TEST_F(MeshPeelerStripTest, AnOutsideEjectThrowsTheStripIntoTheBin) {
    Scene({{A, 10}});
    KnifeAt(A);
    // Keeps hold of the strip across the eject, since the peeler gives it up and the bin's entry
    // must be compared with it.
    const std::shared_ptr<PeelBuilder> strip = peeler->peelBuilder;
    peeler->Eject("Ray cast missed", true);
    EXPECT_TRUE(Ejected("Ray cast missed"));
    EXPECT_FALSE(peeler->IsGeneratingPeelNow());
    ASSERT_EQ(TrashManager::instance->oldPeels.size(), 1u);
    EXPECT_EQ(TrashManager::instance->oldPeels[0], strip);
    EXPECT_EQ(strip->root->parent(), TrashManager::instance->transform());
}

TEST_F(MeshPeelerStripTest, TheEjectLogFollowsTheQuickSetting) {
    Scene({{A, 10}});
    // Has to come after Scene, which switches the eject log on.
    MainGameManager::ResetForTests(); // nothing published: the switches are off
    KnifeAt(A);
    peeler->Eject("No Input", true);
    EXPECT_EQ(Ejects(), 0);
}

TEST_F(MeshPeelerStripTest, TravelDirectionRunsFromTheThirdToTheSecondNewestFiber) {
    const Vector3 C{0.3f, 0.0f, 0.0f};
    Scene({{A, 10}, {B, 100}, {C, 100}});
    EXPECT_EQ(peeler->GetTravelDirectionFromPeelBuilder(), engine::vec3::down);
    KnifeAt(A);
    EXPECT_EQ(peeler->GetTravelDirectionFromPeelBuilder(), engine::vec3::down);
    KnifeAt(B);
    KnifeAt(C);
    // With three fibers (A, A, B) the third and second newest would both lie at A and give no
    // direction; the fourth makes them A and B, hence +X.
    ASSERT_EQ(Fibers(), 4u);
    const Vector3 direction = peeler->GetTravelDirectionFromPeelBuilder();
    EXPECT_NEAR(direction.x, 1.0f, 1e-5f);
    EXPECT_NEAR(direction.y, 0.0f, 1e-5f);
    EXPECT_NEAR(direction.z, 0.0f, 1e-5f);
}

// -- The best length readout ------------------------------------------------------------------

struct BestCase {
    float best;
    float running; // the continuous peel before the strip ends it (the strip adds 0)
    const char* shown;
};

class MeshPeelerBestLengthTest : public MeshPeelerStripTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(MeshPeelerBestLengthTest, OnlyAStrictlyLongerPeelIsFlownToTheDisplay) {
    const BestCase c = GetParam();
    engine::GameObject* readoutObject = world.CreateGameObject("Readout");
    auto* readout = readoutObject->AddComponent<PeelLengthDataGenerator>();
    readout->finalValueObject = world.CreateGameObject("Length Text");
    readout->targetText = world.CreateGameObject("Best")->AddComponent<engine::Text>();
    Scene({{A, 10}});
    // A strip must exist, because ejecting without one does nothing. Its two fibers coincide, so
    // the running length set below is the whole peel.
    KnifeAt(A);
    peeler->_highestPeelLength = c.best;
    peeler->residuePeelLength = c.running;
    peeler->Eject("Game Over", true);
    // Strict on purpose of the tie case: 5.0 against 5.0 launches nothing, and the display text
    // stays empty.
    const bool flies = c.running > c.best;
    EXPECT_EQ(readoutObject->transform()->childCount(), flies ? 1 : 0) << "the flying length text";
    EXPECT_EQ(peeler->_highestPeelLength, std::max(c.best, c.running));
    EXPECT_EQ(peeler->residuePeelLength, 0.0f);
    Step(70); // the one-second flight
    EXPECT_EQ(readout->targetText->text, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Lengths, MeshPeelerBestLengthTest,
                         ::testing::Values(BestCase{0.0f, 5.0f, "5.0 In."}, BestCase{3.0f, 12.9f, "12.9 In."},
                                           BestCase{5.0f, 5.0f, ""}, BestCase{7.0f, 5.0f, ""}));

} // namespace
} // namespace peelertest
