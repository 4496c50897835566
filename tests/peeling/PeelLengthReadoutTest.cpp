// The peel length readout: markers at a steady rate while a strip is cut, the flight of a new
// best length to the display, and the timed return of markers and texts to the pool.
#include "PeelTestSupport.h"
#include "drav/Centralizer.h"
#include "drav/PooledItem.h"
#include "engine/core/Time.h"
#include "engine/math/VectorOps.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "peeling/PeelFloatTextController.h"
#include "peeling/PeelLengthDataGenerator.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace peeltest;
using engine::GameObject;
using engine::LogType;
using engine::Vector3;

// A pooled template with its floating-text component and a text element.
GameObject* FloatingTemplate(engine::World& world, const char* name) {
    // The template is not a child of the generator, so Active and FirstActive, which walk the
    // generator's children, count only the copies made from it.
    GameObject* object = world.CreateDormant(name, engine::World::ASSET_SCENE);
    auto* floatText = object->AddComponent<PeelFloatTextController>();
    floatText->text = object->AddComponent<engine::Text>();
    return object;
}

// Places the spawn point at (1, 2, 3) and the display at (11, 2, 3), so a flight runs along x
// alone and its progress can be read as (x - 1) / 10. The generator is wired by hand to two
// separate templates, one for markers and one for length texts.
class PeelLengthReadoutTest : public PeelWorldTest {
protected:
    void SetUp() override {
        PeelWorldTest::SetUp();
        // The pool state is reached through a static call rather than through the fixture, so it
        // is cleared before and after each test to keep one test's items out of the next.
        DRAV::Centralizer::ResetForTests();
        spawnPoint = world.CreateGameObject("Length Spawn")->transform();
        spawnPoint->SetPosition(Vector3(1, 2, 3));
        GameObject* display = world.CreateGameObject("Best Length");
        target = display->AddComponent<engine::RectTransform>();
        display->transform()->SetPosition(Vector3(11, 2, 3)); // after the rect has placed it
        targetText = display->AddComponent<engine::Text>();
        // A recognisable starting text: finding it unchanged later shows that the display was not
        // written.
        targetText->text = "7 In.";
        marker = FloatingTemplate(world, "+1");
        lengthText = FloatingTemplate(world, "Length Text");

        generator = world.CreateGameObject("Readout")->AddComponent<PeelLengthDataGenerator>();
        generator->plus1Prefab = marker;
        generator->positioningTrans = spawnPoint;
        generator->finalValueObject = lengthText;
        generator->target = target;
        generator->targetText = targetText;
    }
    void TearDown() override {
        DRAV::Centralizer::ResetForTests();
        PeelWorldTest::TearDown();
    }

    // The generator's children made from `original` that are out of the pool (active).
    int Active(const GameObject* original) const {
        int n = 0;
        for (const engine::Transform* child : generator->transform()->children()) {
            const DRAV::PooledItem* item = DRAV::PooledItem::Of(*child->gameObject());
            // Markers and length texts share one parent, so the original tells them apart, and the
            // active flag leaves out copies already returned to the pool.
            if (item && item->original.get() == original && child->gameObject()->activeSelf()) ++n;
        }
        return n;
    }
    GameObject* FirstActive(const GameObject* original) const {
        for (const engine::Transform* child : generator->transform()->children()) {
            const DRAV::PooledItem* item = DRAV::PooledItem::Of(*child->gameObject());
            if (item && item->original.get() == original && child->gameObject()->activeSelf())
                return child->gameObject();
        }
        // Null means no copy is out, so tests check the result or the count before relying on it.
        return nullptr;
    }
    // A peeler that holds a peel builder is what counts as a strip being cut. Tests end the cut by
    // resetting peelBuilder and keep the peeler itself.
    void CuttingAStrip() {
        peeler = MakePeeler();
        peeler->peelBuilder = std::make_shared<PeelBuilder>(
            peelable, Hit(Vector3(0.0f)), ROTATION_RATE, ROTATION_REDUCTION, TRAVEL_LIMIT, ARC);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    std::string TextOf(GameObject* object) const {
        return object->GetComponent<PeelFloatTextController>()->text->text;
    }

    engine::Transform* spawnPoint = nullptr;
    engine::RectTransform* target = nullptr;
    engine::Text* targetText = nullptr;
    GameObject* marker = nullptr;
    GameObject* lengthText = nullptr;
    PeelLengthDataGenerator* generator = nullptr;
    MeshPeeler* peeler = nullptr;
};

// -- Markers ----------------------------------------------------------------------------------

TEST_F(PeelLengthReadoutTest, TheGeneratorIsTheSceneInstanceWithItsDefaults) {
    EXPECT_EQ(PeelLengthDataGenerator::instance.get(), generator);
    EXPECT_EQ(generator->generationRate, 3.0f);
    EXPECT_EQ(generator->touchTime, 0.0f);
}

TEST_F(PeelLengthReadoutTest, MarkersComeAtMostThreeASecondWhileAStripIsCut) {
    CuttingAStrip();
    // 1/3 s is gathered after 17 frames of 0.02 s (0.34 s); the count then restarts at 0, so
    // a second brings two markers, not three.
    Frames(16);
    EXPECT_EQ(Active(marker), 0);
    Frame();
    EXPECT_EQ(Active(marker), 1);
    // The surplus of 0.34 s over 1/3 s is dropped rather than carried over, which is why markers
    // come every 17 frames.
    EXPECT_FLOAT_EQ(generator->touchTime, 0.0f);
    ExpectNear(spawnPoint->position(), FirstActive(marker)->transform()->position());
    Frames(33); // one second in all
    EXPECT_EQ(Active(marker), 2);
    // Frame 51 completes the third run of 17 frames, at 1.02 s. The first marker appeared at 0.34
    // s and is still within its lifetime, so all three are counted.
    Frame();
    EXPECT_EQ(Active(marker), 3);
}

TEST_F(PeelLengthReadoutTest, AMarkerRisesWhereItAppearsThenFliesToTheDisplay) {
    CuttingAStrip();
    Frames(17);
    GameObject* first = FirstActive(marker);
    ASSERT_NE(first, nullptr);
    // Ending the cut stops further markers while this one is followed.
    peeler->peelBuilder.reset();
    const auto* floatText = first->GetComponent<PeelFloatTextController>();
    // The marker appeared in the frame just run, so the current time is the start of its life.
    const float released = engine::Time::time();
    // Stops 0.05 s short of the delay, so that rounding in the summed frame times cannot let the
    // flight begin before the position is checked.
    while (engine::Time::time() < released + floatText->flyDelay - 0.05f)
        Frame();
    ExpectNear(spawnPoint->position(), first->transform()->position()); // still where it appeared
    float last = 0.0f;
    bool nearing = true;
    // Stops before the lifetime runs out, because the marker then goes back to the pool and its
    // position no longer belongs to this flight.
    while (engine::Time::time() < released + floatText->lifeTime - FRAME) {
        Frame();
        const float covered = first->transform()->position().x - spawnPoint->position().x;
        // Equal values are accepted because the marker does not move for the rest of its delay.
        nearing = nearing && covered >= last;
        last = covered;
    }
    EXPECT_TRUE(nearing) << "it only comes nearer";
    EXPECT_GT(last, 8.0f) << "most of the way to the display, 10 units away, by the end of its life";
    // The fraction runs from 0 at flyDelay to 1 at lifeTime, so the flight fills exactly the part
    // of the life left after the delay.
    EXPECT_FLOAT_EQ(floatText->FlightFraction(floatText->lifeTime), 1.0f);
    EXPECT_FLOAT_EQ(floatText->FlightFraction(floatText->flyDelay), 0.0f);
}

TEST_F(PeelLengthReadoutTest, WithoutAStripNoTimeIsGathered) {
    Frames(5);
    EXPECT_EQ(generator->touchTime, 0.0f);
    CuttingAStrip();
    Frames(5);
    const float gathered = generator->touchTime;
    // Five frames gather 0.1 s, well under the 1/3 s a marker needs, so none appears in this test.
    EXPECT_NEAR(gathered, 5 * FRAME, 1e-5f);
    peeler->peelBuilder.reset();
    Frames(5);
    EXPECT_EQ(generator->touchTime, gathered) << "kept, not reset";
    EXPECT_EQ(Active(marker), 0);
}

TEST_F(PeelLengthReadoutTest, MarkersGoBackToThePoolAfterTheirLifetime) {
    CuttingAStrip();
    Frames(17);
    GameObject* first = FirstActive(marker);
    ASSERT_NE(first, nullptr);
    peeler->peelBuilder.reset();
    const float released = engine::Time::time();
    // The checks at 1.9 s and 2.1 s bracket a lifetime of about two seconds without depending on
    // the exact frame of the return.
    while (engine::Time::time() < released + 1.9f)
        Frame();
    EXPECT_TRUE(first->activeSelf());
    while (engine::Time::time() < released + 2.1f)
        Frame();
    EXPECT_FALSE(first->activeSelf());
    // The return deactivates the object and clears its alive flag but does not destroy it, so the
    // pointer can still be read here.
    EXPECT_FALSE(DRAV::PooledItem::Of(*first)->alive);
}

TEST_F(PeelLengthReadoutTest, ATextReturnedEarlyIsLeftAloneByItsTimedRemoval) {
    GameObject* text = DRAV::Pool::Instantiate(lengthText, generator->transform());
    auto* floatText = text->GetComponent<PeelFloatTextController>();
    floatText->Init();
    // Returns the text while the timed removal started by Init is still pending.
    floatText->DestroyNow();
    EXPECT_FALSE(text->activeSelf());
    // 110 frames are 2.2 s, past the two-second lifetime, so the pending removal has had its
    // chance to act on the returned text.
    Frames(110);
    EXPECT_EQ(log.Count(LogType::Error), 0) << "no second return";
    EXPECT_EQ(log.Count(LogType::Warning), 0);
}

// -- The flight of a new best length ----------------------------------------------------------

struct FlightCase {
    // The best length before this strip; the display changes only when fresh is greater.
    float previous;
    float fresh;
    const char* flown;   // text of the flying object, or null when none flies
    const char* display; // the best-length display after the flight
};

class LengthFlight : public PeelLengthReadoutTest,
                     public ::testing::WithParamInterface<FlightCase> {};

TEST_P(LengthFlight, ShowsTheWholeLengthAndWritesTheDisplayOnlyForANewBestAtTheEnd) {
    const FlightCase& c = GetParam();
    // The routine runs up to its first wait inside StartRoutine, so the text can be looked up
    // below before any frame has passed.
    generator->StartRoutine(generator->Flier(1.0f, c.previous, c.fresh));
    if (!c.flown) {
        EXPECT_EQ(Active(lengthText), 0);
        // 60 frames are 1.2 s, longer than the one-second flight, so a late write to the display
        // would be caught.
        Frames(60);
        EXPECT_EQ(targetText->text, "7 In.");
        return;
    }
    GameObject* flying = FirstActive(lengthText);
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(TextOf(flying), c.flown);
    ExpectNear(spawnPoint->position(), flying->transform()->position());

    // 25 frames of 0.02 s give a fraction of 0.5, and the flight is linear: x = 1 + 0.5 * 10 = 6.
    Frames(25); // half of the one-second flight
    ExpectNear(Vector3(6, 2, 3), flying->transform()->position(), 1e-4f);
    EXPECT_EQ(targetText->text, "7 In.") << "written only when the text arrives";
    // The time limit ends the loop if the text never returns, so the test fails instead of
    // hanging.
    while (Active(lengthText) > 0 && engine::Time::time() < 5.0f)
        Frame();
    EXPECT_EQ(Active(lengthText), 0) << "the text goes back to the pool at the end";
    EXPECT_EQ(targetText->text, c.display);
}

// Lengths are cut to one decimal, not rounded: 12.96 shows as 12.9, and 0.04 would show as 0.0 and
// flies nothing. A length below or equal to the previous best still flies but leaves the display
// alone.
INSTANTIATE_TEST_SUITE_P(PeelLengthDataGenerator, LengthFlight,
                         ::testing::Values(FlightCase{0.0f, 0.04f, nullptr, "7 In."},
                                           FlightCase{0.0f, 0.9f, "0.9 In.", "0.9 In."},
                                           FlightCase{3.0f, 12.96f, "12.9 In.", "12.9 In."},
                                           FlightCase{3.0f, 1.0f, "1.0 In.", "7 In."},
                                           FlightCase{12.9f, 12.9f, "12.9 In.", "7 In."}));

TEST_F(PeelLengthReadoutTest, TheTextFollowsADisplayThatMoves) {
    generator->StartRoutine(generator->Flier(1.0f, 0.0f, 4.0f));
    GameObject* flying = FirstActive(lengthText);
    ASSERT_NE(flying, nullptr);
    Frames(25);
    // Moves the display halfway through the flight, when the text is at x = 6.
    target->transform()->SetPosition(Vector3(1, 12, 3));
    Frame();
    const float fraction = 26 * FRAME;
    // The position is worked out afresh from the fixed start and the display's current place, not
    // stepped from the last position. At fraction 0.52 the text is therefore at (1, 7.2, 3), with
    // x back at 1.
    ExpectNear(engine::Lerp(Vector3(1, 2, 3), Vector3(1, 12, 3), fraction),
               flying->transform()->position(), 1e-4f);
}

TEST_F(PeelLengthReadoutTest, ACompletedPeelFliesOnlyANewBest) {
    // An equal length is stopped here, before any flight, although Flier called directly would fly
    // it.
    generator->OnPeelCompleted(5.0f, 5.0f);
    EXPECT_EQ(Active(lengthText), 0);
    generator->OnPeelCompleted(5.0f, 8.0f);
    ASSERT_EQ(Active(lengthText), 1);
    EXPECT_EQ(TextOf(FirstActive(lengthText)), "8.0 In.");
}

} // namespace
