// The knife library's small services: the fast square root, wind gust records, the emission
// pulse, the fixed-rate spinners, the damper of a trigger volume and the level-driver link.
#include "KnifeTestSupport.h"

#include "knife/AutoDamper.h"
#include "knife/HDRColorBlink.h"
#include "knife/LevelDriverLink.h"
#include "knife/Rotate.h"
#include "knife/SpeedMath.h"
#include "knife/SpinController.h"
#include "knife/WindSetting.h"
#include "shell/OverlapDetection.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <string>
#include <vector>

namespace knifetest {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// -- SpeedMath ----------------------------------------------------------------------------------

struct SqrtCase {
    float value;
    float estimate;
};

TEST(SpeedMathTest, ExactOnEvenPowersOfTwoAndCloseElsewhere) {
    // Even powers of two have an even exponent and an empty mantissa: the estimate is exact.
    // Odd powers land at 1.5 times a power of two, the worst case, about 6 % off.
    const std::vector<SqrtCase> cases{{1.0f, 1.0f}, {4.0f, 2.0f}, {16.0f, 4.0f}, {0.25f, 0.5f},
                                      {2.0f, 1.5f}, {8.0f, 3.0f}, {0.5f, 0.75f}};
    // The odd powers bound the error: 8 gives 3 against a true root of 2.8284, which is 6.07 %
    // high, and 2 and 0.5 miss by the same share.
    for (const SqrtCase& c : cases) EXPECT_FLOAT_EQ(DRAV::SpeedMath::Sqrt(c.value), c.estimate) << c.value;
}

TEST(SpeedMathTest, TheRelativeErrorStaysWithinSixPercent) {
    float worst = 0.0f;
    // Steps of 1 % put about 70 samples in each doubling of v, so the sweep passes close to the
    // worst inputs, the odd powers of two, throughout the range.
    for (float v = 1e-3f; v < 1e6f; v *= 1.01f) {
        const float exact = std::sqrt(v);
        worst = std::max(worst, std::fabs(DRAV::SpeedMath::Sqrt(v) - exact) / exact);
    }
    // The largest error, 1.5 / 1.41421 - 1 = 0.0607, has to fall between the two bounds. The lower
    // one fails if Sqrt is swapped for an exact root.
    EXPECT_LT(worst, 0.062f);
    EXPECT_GT(worst, 0.05f) << "an estimate this good would not be the classic one";
}

// -- WindSetting --------------------------------------------------------------------------------

TEST(WindSettingTest, NamesAndDeviationsFollowTheRecord) {
    WindSetting gust;
    EXPECT_EQ(gust.name(), "BREEZE");
    gust.type = WindType::GUST;
    EXPECT_EQ(gust.name(), "GUST");

    // A fixed seed makes the draws repeat from run to run, so the checks on how near they come to
    // the limits cannot fail by chance.
    engine::Random::InitState(7);
    gust.forceStrength = 3.0f; // no deviation by default
    gust.duration = 2.0f;      // 20 % by default
    // Both start beyond the far side of the expected range, so the first draw replaces them both.
    float low = 10.0f, high = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_FLOAT_EQ(gust.GetNextForceStrength(), 3.0f);
        const float d = gust.GetNextDuration();
        low = std::min(low, d);
        high = std::max(high, d);
    }
    // 20 % of 2.0 is 0.4, so durations lie between 1.6 and 2.4, with a little room for rounding.
    // The two checks after these require draws within 0.05 of either end, so a constant or a
    // narrower spread fails too.
    EXPECT_GE(low, 1.6f - 1e-5f);
    EXPECT_LE(high, 2.4f + 1e-5f);
    EXPECT_LT(low, 1.65f);
    EXPECT_GT(high, 2.35f);
}

// -- HDRColorBlink ------------------------------------------------------------------------------

struct BlinkCase {
    double time;
    float weight; // share of lowColor
};

// A full cycle takes two seconds with the default settings. The share of lowColor rises from 0 to
// 1 in the first second and falls back in the next: 2.25 is a quarter second into the second cycle
// and gives 0.25, while 101.0 is fifty cycles plus half of one and gives 1.
TEST(HDRColorBlinkTest, ATriangleWaveFromHighAtWholePeriodsToLowAtHalfPeriods) {
    engine::World world;
    auto* blink = world.CreateGameObject("blink")->AddComponent<HDRColorBlink>();
    blink->highColor = Color(4.0f, 2.0f, 0.0f, 1.0f);
    blink->lowColor = Color(0.0f, 0.0f, 1.0f, 0.0f);
    const std::vector<BlinkCase> cases{{0.0, 0.0f}, {0.5, 0.5f}, {1.0, 1.0f}, {1.5, 0.5f}, {2.0, 0.0f},
                                       {3.0, 1.0f}, {4.0, 0.0f}, {2.25, 0.25f}, {101.0, 1.0f}};
    for (const BlinkCase& c : cases) {
        // The colour is asked for by time alone; this world is never stepped.
        const Color got = blink->ColorAt(c.time);
        // The two colours differ in every channel, and blue runs against the others, so a swapped
        // blend shows. At time 0.5 the result is (2, 1, 0.5, 0.5): alpha is blended as well.
        EXPECT_NEAR(got.r, 4.0f * (1.0f - c.weight), 1e-4f) << c.time;
        EXPECT_NEAR(got.g, 2.0f * (1.0f - c.weight), 1e-4f) << c.time;
        EXPECT_NEAR(got.b, c.weight, 1e-4f) << c.time;
        EXPECT_NEAR(got.a, 1.0f - c.weight, 1e-4f) << c.time;
    }
}

TEST_F(KnifeTest, TheBlinkSetsTheEmissionOnEachRenderersOwnMaterial) {
    auto shared = std::make_shared<engine::Material>();
    // 7 is neither the high nor the low colour, nor between them, so a blink written to the shared
    // material would be noticed at the end.
    shared->SetColor("_EmissionColor", Color(7.0f, 7.0f, 7.0f, 1.0f));
    auto* a = world.CreateGameObject("a")->AddComponent<engine::MeshRenderer>();
    auto* b = world.CreateGameObject("b")->AddComponent<engine::MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    AddAuthored<HDRColorBlink>(world.CreateGameObject("blink"), [&](HDRColorBlink& h) {
        // The empty entry must be passed over without harm to the renderers before it.
        h.renderers = {a, b, nullptr};
        h.highColor = Color(3.0f, 3.0f, 3.0f, 1.0f);
        h.lowColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    });
    // Half of the two-second cycle, where the red channel has gone from 3 down to 1.
    Step(60, 1.0 / 60.0); // one second: lowColor
    EXPECT_NEAR(a->material()->GetColor("_EmissionColor").r, 1.0f, 1e-3f);
    EXPECT_NEAR(b->material()->GetColor("_EmissionColor").r, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(shared->GetColor("_EmissionColor").r, 7.0f) << "the shared material is left alone";
}

// -- Spinners -----------------------------------------------------------------------------------

TEST_F(KnifeTest, SpinnersTurnTheirObjectAboutItsOwnAxes) {
    GameObject* tilted = world.CreateGameObject("tilted");
    tilted->transform()->SetRotation(engine::Euler(90.0f, 0.0f, 0.0f)); // local y now along world -z
    AddAuthored<Rotate>(tilted, [](Rotate& r) { r.angles = {0.0f, 90.0f, 0.0f}; });
    GameObject* spinner = world.CreateGameObject("spinner");
    spinner->AddComponent<SpinController>();

    Step(50, 0.02); // one second
    // The turn stands on the right of the tilt, which makes it a turn about the object's own y
    // axis. With the factors swapped it would be a turn about the world's y axis, a different
    // pose.
    const engine::Quaternion expected = engine::Euler(90.0f, 0.0f, 0.0f) * engine::Euler(0.0f, 90.0f, 0.0f);
    EXPECT_LT(engine::Angle(tilted->transform()->rotation(), expected), 0.05f);
    EXPECT_NEAR(spinner->transform()->eulerAngles().y, 1.0f, 1e-3f) << "one degree per second by default";
}

// -- AutoDamper ---------------------------------------------------------------------------------

class AutoDamperTest : public KnifeTest {
protected:
    AutoDamperTest() {
        GameObject* zone = world.CreateGameObject("zone");
        auto* box = zone->AddComponent<engine::BoxCollider>();
        box->SetSize(Vector3(10.0f));
        // As a trigger the box does not push the ball out, although both sit at the origin.
        box->SetTrigger(true);
        zone->AddComponent<engine::Rigidbody>();
        zone->AddComponent<OverlapDetection>();
        damper = zone->AddComponent<AutoDamper>();
        GameObject* ballObject = world.CreateGameObject("ball");
        ballObject->AddComponent<engine::SphereCollider>();
        ball = ballObject->AddComponent<engine::Rigidbody>();
        // Without gravity the damper is the only thing here meant to change the ball's speed.
        ball->SetUseGravity(false);
    }
    AutoDamper* damper = nullptr;
    engine::Rigidbody* ball = nullptr;
};

TEST_F(AutoDamperTest, BodiesInsideKeepTheirShareOfSpeedEachPhysicsStep) {
    // The overlap has to be known before the speeds are set, or the next step might not damp the
    // ball yet.
    Step(1, 0.02); // the ball is seen inside
    ball->SetVelocity({1.0f, 0.0f, 0.0f});
    ball->SetAngularVelocity({0.0f, 2.0f, 0.0f});
    Step(1, 0.02);
    // One step leaves 65 % of the speed by default.
    EXPECT_NEAR(ball->velocity().x, 0.65f, 1e-3f);
    EXPECT_NEAR(ball->angularVelocity().y, 2.0f, 0.05f) << "rotation is left alone by default";

    damper->shouldDampRotation = true;
    Step(1, 0.02);
    // The share applies to what the last step left: 0.65 becomes 0.4225. The spin is damped for
    // the first time here, from about 2 to 1.3.
    EXPECT_NEAR(ball->velocity().x, 0.65f * 0.65f, 1e-3f);
    EXPECT_NEAR(ball->angularVelocity().y, 2.0f * 0.65f, 0.05f);

    damper->shouldDamp = false;
    Step(1, 0.02);
    // With damping off the speed stays at 0.4225 instead of dropping to about 0.275.
    EXPECT_NEAR(ball->velocity().x, 0.65f * 0.65f, 1e-3f);
}

// -- LevelDriverLink ----------------------------------------------------------------------------

class RecordingDriver : public engine::Component, public ILevelDriver {
    PP_COMPONENT(RecordingDriver, engine::Component)
    std::vector<std::string> calls;
    // Calls are kept as strings in order of arrival, so one comparison checks their order, their
    // number and the message passed.
    void HideTutorial() override { calls.push_back("hide"); }
    void ShowTutorial(const std::string& message) override { calls.push_back("show " + message); }
    void ActionCompleted() override { calls.push_back("completed"); }
};
PP_DEFINE_TYPE(RecordingDriver)

TEST_F(KnifeTest, TheLevelDriverIsReachedWhileItLivesAndSkippedOtherwise) {
    // The fixture has reset the link, so no driver from an earlier test can be attached here.
    LevelDriverLink::HideTutorial(); // no driver: nothing happens
    EXPECT_EQ(LevelDriverLink::Current(), nullptr);

    GameObject* level = world.CreateGameObject("level");
    auto* driver = level->AddComponent<RecordingDriver>();
    LevelDriverLink::Attach(driver);
    LevelDriverLink::ShowTutorial("DRAG TO PEEL");
    LevelDriverLink::ActionCompleted();
    EXPECT_EQ(driver->calls, (std::vector<std::string>{"show DRAG TO PEEL", "completed"}));

    // The driver goes with its object and Detach is not called first. From here on the local
    // pointer dangles, so its recorded calls must be read before this line.
    engine::DestroyImmediate(level);
    EXPECT_EQ(LevelDriverLink::Current(), nullptr) << "a destroyed driver is gone without detaching";
    // The check is simply that this call returns without touching the destroyed driver.
    LevelDriverLink::ActionCompleted();
}

} // namespace
} // namespace knifetest
