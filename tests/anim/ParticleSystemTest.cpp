// Particle systems: bursts, rate emission, lifetimes, the cone of directions, gravity in world
// and local space, colour and size over life, play and stop, determinism under the seed, and
// the confetti and sparkle effects authored in a template file.
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/AnimTypes.h"
#include "engine/render/BillboardRenderer.h"

#include "engine/content/ContentFile.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorOps.h"
#include "tests/anim/AnimTestSupport.h"
#include "tests/math/MathTestUtil.h"

#include <functional>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <set>

using namespace animtest;
using engine::test::VectorNear;

namespace {

// Steps particle systems through frames of known length and checks how many particles live, where
// they are and how they look. A test builds its system through Make, runs frames and reads
// particles(). New particles have age 0 at the end of the frame that emits them, so flight and
// ageing are counted from the following frame. Fixed ranges, with both ends equal, take chance out
// where exact numbers are expected. Later tests compare seeded runs, load two effects from JSON
// and check the quads a BillboardRenderer gets from the particles.
class ParticleSystemTest : public ::testing::Test {
protected:
    // Random is shared by the whole program. Resetting it before and after keeps a seed set in one
    // test, as RunSeeded does, from reaching the next.
    void SetUp() override { Random::Reset(); }
    void TearDown() override { Random::Reset(); }

    // A system configured before it is enabled (so playOnAwake sees the settings). Defaults
    // here: no rate, a long lifetime, no spread.
    ParticleSystem* Make(const std::function<void(ParticleSystem&)>& configure) {
        GameObject* go = world.CreateGameObject("fx");
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->rateOverTime = 0;
        // Far longer than the tests here run, so a particle count does not drop unless a test sets
        // a shorter lifetime itself.
        ps->startLifetime = {100, 100};
        ps->shapeAngle = 0;
        // Runs after the defaults, so a test can override any of them, and before activation,
        // which starts the system when playOnAwake is set.
        configure(*ps);
        go->SetActive(true);
        return ps;
    }
    void Step(double dt, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Step(dt);
    }

    World world;
};

TEST_F(ParticleSystemTest, BurstEmitsItsCountWhenTheCycleReachesItsTime) {
    struct Case {
        float time;
        int count, maxParticles;
        int framesBefore; // 0.25 s frames that pass before the burst's frame
        int expected;
    };
    // A frame covers its start time but not its end. With a burst at 0.5, two frames cover 0 up to
    // 0.5 and emit nothing; the third starts at 0.5 and emits. In the last case a burst of 30 is
    // cut to the 20 that maxParticles allows.
    const Case cases[] = {{0.0f, 30, 1000, 0, 30}, {0.5f, 30, 1000, 2, 30}, {0.0f, 30, 20, 0, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.bursts = {{c.time, c.count}};
            p.maxParticles = c.maxParticles;
        });
        Step(0.25, c.framesBefore);
        EXPECT_EQ(ps->particleCount(), 0);
        Step(0.25);
        EXPECT_EQ(ps->particleCount(), c.expected);
        Step(0.25, 2);
        EXPECT_EQ(ps->particleCount(), c.expected) << "a burst fires once per cycle";
    }
}

TEST_F(ParticleSystemTest, BurstsRepeatEveryCycleOnlyWhenLooping) {
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.duration = 0.2f;
            p.loop = loop;
            p.bursts = {{0, 5}};
        });
        // 0.3 s frames: the first touches [0, 0.2) and [0, 0.1) of the next cycle.
        Step(0.3);
        // Two cycles start within the first 0.3 s, at 0 and 0.2, hence two bursts of 5. Without
        // loop, emission ends at 0.2 s while the particles live on, which is where isEmitting and
        // isPlaying differ.
        EXPECT_EQ(ps->particleCount(), loop ? 10 : 5);
        EXPECT_EQ(ps->isEmitting(), loop);
        EXPECT_TRUE(ps->isPlaying()) << "its particles still live";
        Step(0.3);
        // This frame covers 0.3 up to 0.6. One cycle starts in it, at 0.4; the one due at 0.6
        // belongs to the next frame.
        EXPECT_EQ(ps->particleCount(), loop ? 15 : 5);
    }
}

TEST_F(ParticleSystemTest, RateEmitsItsCountOverTimeCarryingFractions) {
    ParticleSystem* ps = Make([](ParticleSystem& p) { p.rateOverTime = 10; });
    // 10 per second at 1/64 s frames: 0.15625 of a particle per frame, exact in binary.
    for (int frame = 1; frame <= 128; ++frame) {
        Step(1.0 / 64);
        // The integer division gives the whole particles due so far: 60 / 64 is 0 at frame 6, 70 /
        // 64 is 1 at frame 7, and frame 128 reaches 20. If the fraction were dropped every frame,
        // none would ever be emitted.
        ASSERT_EQ(ps->particleCount(), frame * 10 / 64) << "frame " << frame;
    }
}

TEST_F(ParticleSystemTest, ParticlesDieWhenTheirAgeReachesTheirLifetime) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.loop = false;
        p.duration = 0.5f;
        p.startLifetime = {1, 1};
        p.bursts = {{0, 1}};
    });
    for (int frame = 1; frame <= 4; ++frame) {
        Step(0.25);
        ASSERT_EQ(ps->particleCount(), 1) << "frame " << frame;
        // Emitted in frame 1 at age 0, the particle is 0.75 s old in frame 4. Frame 5 brings it to
        // exactly 1 s, its lifetime, and equality is enough to remove it.
        EXPECT_FLOAT_EQ(ps->particles()[0].age, 0.25f * float(frame - 1));
    }
    Step(0.25);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying()) << "a finished system without loop stops by itself";
}

TEST_F(ParticleSystemTest, DrawnValuesStayInTheirRanges) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.startLifetime = {1, 2};
        p.startSize = {0.1f, 0.3f};
        p.startSpeed = {3, 3};
        p.shapeAngle = 30;
        p.startColors = {Color(1, 0, 0), Color(0, 0, 1)};
        p.bursts = {{0, 200}};
    });
    Step(0.01);
    std::set<float> lifetimes;
    int red = 0;
    float widest = 0;
    for (const Particle& p : ps->particles()) {
        EXPECT_GE(p.lifetime, 1.0f);
        EXPECT_LE(p.lifetime, 2.0f);
        EXPECT_GE(p.size, 0.1f);
        EXPECT_LE(p.size, 0.3f);
        // Both ends of the speed range are 3, so the spread may turn the velocity but must not
        // change its length.
        EXPECT_NEAR(Magnitude(p.velocity), 3.0f, 1e-4f);
        // The object is not rotated, so the axis of its cone is the world's forward direction.
        const float angle = Angle(p.velocity, vec3::forward);
        EXPECT_LE(angle, 30.0f + 1e-3f);
        widest = std::max(widest, angle);
        EXPECT_TRUE(p.color == Color(1, 0, 0) || p.color == Color(0, 0, 1));
        red += p.color == Color(1, 0, 0);
        lifetimes.insert(p.lifetime);
    }
    EXPECT_GT(widest, 25.0f) << "the cone is used, not just its axis";
    // Shows that particles of one burst draw their lifetimes separately; a single draw for the
    // burst would leave one value in the set.
    EXPECT_GT(lifetimes.size(), 100u);
    // An even pick gives about 100 red out of 200. The bounds lie some seven standard deviations
    // away, so chance does not fail the test, while a pick stuck on one colour does.
    EXPECT_GT(red, 50);
    EXPECT_LT(red, 150);
}

// One particle straight along the system's +Z at 2 units/s under gravity (0, -10, 0): after T
// seconds it is at origin + forward * 2T - (0, 5 T^2, 0) whatever the frame length.
TEST_F(ParticleSystemTest, GravityBendsThePathExactlyAfterAKnownTime) {
    // Two frame lengths show that the path does not depend on the step. Adding gravity to the
    // velocity first and then moving by it would drop the particle 9.375 in five frames of 0.25 s;
    // the exact fall is 7.8125.
    for (const double dt : {0.25, 0.1}) {
        SCOPED_TRACE(dt);
        ParticleSystem* ps = Make([](ParticleSystem& p) {
            p.simulationSpace = ParticleSpace::World;
            p.startSpeed = {2, 2};
            p.gravity = {0, -10, 0};
            p.bursts = {{0, 1}};
            // Position and rotation both differ from the defaults, so a start point or direction
            // that ignored the transform would miss the expected path.
            p.transform()->SetPosition({1, 2, 3});
            p.transform()->SetRotation(Euler(-30, 45, 0));
        });
        const Vector3 forward = ps->transform()->forward();
        Step(dt); // emitted at age 0
        Step(dt, 5);
        const float t = float(5 * dt);
        ASSERT_EQ(ps->particleCount(), 1);
        const Particle& p = ps->particles()[0];
        EXPECT_TRUE(VectorNear(
            p.position, Vector3(1, 2, 3) + forward * (2 * t) + Vector3(0, -5 * t * t, 0), 1e-4f));
        EXPECT_TRUE(VectorNear(p.velocity, forward * 2.0f + Vector3(0, -10 * t, 0), 1e-4f));
        Destroy(ps->gameObject());
    }
}

TEST_F(ParticleSystemTest, LocalSpaceParticlesMoveWithTheSystemAndWorldSpaceOnesDoNot) {
    for (const ParticleSpace space : {ParticleSpace::Local, ParticleSpace::World}) {
        SCOPED_TRACE(int(space));
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.simulationSpace = space;
            p.startSpeed = {1, 1};
            p.gravity = {0, -4, 0};
            p.bursts = {{0, 1}};
        });
        Step(0.25); // emitted at the origin
        // Moved after the emission and before the flight: the particle starts the same way in both
        // spaces, and what differs is whether it follows the system.
        ps->transform()->SetPosition({10, 0, 0});
        ps->transform()->SetRotation(Euler(0, 90, 0));
        Step(0.25, 2);
        // Half a second of flight along the emission direction, and of gravity in world space.
        const Vector3 start = space == ParticleSpace::Local ? Vector3(10, 0, 0) : Vector3(0.0f);
        const Vector3 along = space == ParticleSpace::Local ? vec3::right : vec3::forward;
        // WorldPosition gives one frame of reference for both spaces, so the two results can be
        // compared with world coordinates.
        EXPECT_TRUE(VectorNear(ps->WorldPosition(ps->particles()[0]),
                               start + along * 0.5f + Vector3(0, -0.5f, 0), 1e-5f));
        Destroy(ps->gameObject());
    }
}

TEST_F(ParticleSystemTest, ColourAndSizeOverLifeScaleTheStartValuesByAge) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.startLifetime = {2, 2};
        p.startSize = {2, 2};
        p.startColors = {Color(0.5f, 1, 1, 1)};
        p.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
        p.colorOverLifetime =
            Gradient({{0, Color::White()}, {0.5f, Color(1, 1, 0, 1)}, {1, Color(1, 0, 0, 0)}});
        p.bursts = {{0, 1}};
    });
    struct Case {
        int framesAfterEmission; // of 0.25 s
        float size;
        Color color;
    };
    // Colours multiply per channel. At life 0.25 the gradient is halfway from white to yellow, (1,
    // 1, 0.5, 1); times the start colour this is (0.5, 1, 0.5, 1). The size is 2 times 0.75.
    const Case cases[] = {{0, 2.0f, Color(0.5f, 1, 1, 1)},
                          {2, 1.5f, Color(0.5f, 1, 0.5f, 1)},     // life 0.25
                          {4, 1.0f, Color(0.5f, 1, 0, 1)},        // life 0.5: the middle key
                          {6, 0.5f, Color(0.5f, 0.5f, 0, 0.5f)}}; // life 0.75
    Step(0.25);
    int frames = 0;
    for (const Case& c : cases) {
        // The frame counts in the table are measured from emission, so only the difference to the
        // previous case is run.
        Step(0.25, c.framesAfterEmission - frames);
        frames = c.framesAfterEmission;
        const Particle& p = ps->particles()[0];
        // The scale applies to the start size, not to the size of the frame before. Scaling the
        // already scaled value would shrink it faster than the table expects.
        EXPECT_FLOAT_EQ(p.size, c.size) << "frame " << frames;
        EXPECT_TRUE(VectorNear(Vector4(p.color.r, p.color.g, p.color.b, p.color.a),
                               Vector4(c.color.r, c.color.g, c.color.b, c.color.a)))
            << "frame " << frames;
    }
}

TEST_F(ParticleSystemTest, PlayStopAndIsPlaying) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.rateOverTime = 4;
    });
    Step(0.25, 4);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    Step(0.25, 4);
    // A rate of 4 at 0.25 s frames gives exactly one particle per frame.
    EXPECT_EQ(ps->particleCount(), 4);
    ps->Play();
    EXPECT_FLOAT_EQ(ps->time(), 1.0f) << "Play while emitting does not start over";

    ps->Stop();
    // After Stop the system no longer counts as playing although particles are still alive, unlike
    // one that reached the end of its duration by itself.
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    Step(0.25, 2);
    EXPECT_EQ(ps->particleCount(), 4) << "stopped: no new particles, the old ones live on";
    // The oldest particle appeared in the first of the four playing frames. Three more frames and
    // two after Stop make 1.25 s: stopping does not freeze ageing.
    EXPECT_FLOAT_EQ(ps->particles()[0].age, 1.25f);

    ps->Play();
    Step(0.25);
    // Playing again after a plain Stop adds to the four survivors. Stop(true) is the form that
    // removes them, and at once, without a frame.
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);

    // Disabling ends the playback for good: enabling later does not resume this Play.
    ps->Play();
    ps->SetEnabled(false);
    EXPECT_FALSE(ps->isPlaying());
    Step(0.25, 2);
    EXPECT_EQ(ps->particleCount(), 0) << "a disabled system does nothing";
    ps->SetEnabled(true);
    EXPECT_FALSE(ps->isPlaying()) << "without playOnAwake enabling does not play";
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWhenTheObjectIsActivated) {
    ParticleSystem* ps = Make([](ParticleSystem& p) { p.bursts = {{0, 3}}; });
    EXPECT_TRUE(ps->isPlaying());
    Step(0.25);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->gameObject()->SetActive(false);
    // Deactivating removes the particles right away, with no frame in between.
    EXPECT_EQ(ps->particleCount(), 0);
    ps->gameObject()->SetActive(true);
    Step(0.25);
    EXPECT_EQ(ps->particleCount(), 3) << "activated again: plays from the start";
}

// Seeds the shared generator first, then uses a world of its own, so no other system takes part in
// the run. That world ends with the function, which is why the particles are returned as copies.
std::vector<Particle> RunSeeded(std::uint64_t seed) {
    Random::InitState(seed);
    World world;
    auto* ps = world.CreateGameObject("fx")->AddComponent<ParticleSystem>();
    ps->startLifetime = {0.5f, 1.5f};
    ps->startSpeed = {1, 4};
    ps->startSize = {0.1f, 0.2f};
    ps->startRotation = {0, 360};
    ps->angularVelocity = {-90, 90};
    ps->startColors = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
    ps->shapeAngle = 60;
    ps->shapeRadius = 0.5f;
    ps->rateOverTime = 20;
    ps->bursts = {{0, 10}};
    for (int i = 0; i < 20; ++i)
        world.Step(0.05);
    return {ps->particles().begin(), ps->particles().end()};
}

// Compares exactly, without a tolerance: the same seed must repeat the same draws and the same
// arithmetic. The length check comes first because the loop indexes both lists by the size of the
// first.
bool SameParticles(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].position != b[i].position || a[i].color != b[i].color || a[i].size != b[i].size ||
            a[i].rotation != b[i].rotation)
            return false;
    return true;
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    const std::vector<Particle> first = RunSeeded(1234);
    // Guards against a match of two empty lists. More than 10 also means that the rate, not just
    // the burst of 10, has contributed.
    ASSERT_GT(first.size(), 10u);
    EXPECT_TRUE(SameParticles(RunSeeded(1234), first));
    // A different seed must differ; otherwise the match above would also hold for a system that
    // ignores the seed.
    EXPECT_FALSE(SameParticles(RunSeeded(4321), first));
}

// The two effects the levels use, as a template file authors them.
TEST(ParticleSystemContent, ConfettiAndCoinSparkleAreAuthoredInContentFiles) {
    World world;
    ParticleSystem::StaticType();
    // Turning confetti by -90 degrees about x points its +Z axis up. colorOverLifetime appears in
    // both accepted forms, an object with "keys" and a bare list.
    const char* text = R"({"objects": [
      {"id": "confetti", "rotation": [-90, 0, 0], "components": [{"type": "ParticleSystem", "fields": {
         "duration": 1, "loop": false, "simulationSpace": 1, "rateOverTime": 0,
         "bursts": [{"time": 0, "count": 120}], "shapeAngle": 35, "shapeRadius": 0.3,
         "startLifetime": {"min": 2, "max": 3}, "startSpeed": {"min": 6, "max": 9},
         "startSize": {"min": 0.05, "max": 0.1}, "startRotation": {"min": 0, "max": 360},
         "angularVelocity": {"min": -360, "max": 360}, "gravity": [0, -9.81, 0],
         "startColors": ["#FF4060", "#FFD23F", "#3BCEAC", "#5B8CFF"],
         "colorOverLifetime": {"keys": [[0, "#FFFFFF"], [0.8, "#FFFFFF"], [1, "#FFFFFF00"]]}}}]},
      {"id": "sparkle", "components": [{"type": "ParticleSystem", "fields": {
         "duration": 0.3, "loop": false, "playOnAwake": false, "rateOverTime": 0,
         "bursts": [{"time": 0, "count": 12}], "shapeAngle": 180,
         "startLifetime": {"min": 0.3, "max": 0.5}, "startSpeed": {"min": 1, "max": 2},
         "startColors": ["#FFE680"], "sizeOverLifetime": {"keys": [[0, 1, -1, -1], [1, 0, -1, -1]]},
         "colorOverLifetime": [[0, "#FFFFFF"], [1, "#FFFFFF00"]]}}]}]})";
    std::vector<GameObject*> roots;
    std::string error;
    ASSERT_TRUE(ContentFile::LoadObjects(world, Json::parse(text), "templates/effects.json",
                                         world.activeScene().handle, roots, error))
        << error;
    // Confetti leaves playOnAwake at its default, which is on, and starts by itself; sparkle turns
    // it off and waits for the Play call below.
    world.Activate(roots[0]);
    world.Activate(roots[1]);
    auto* confetti = roots[0]->GetComponent<ParticleSystem>();
    auto* sparkle = roots[1]->GetComponent<ParticleSystem>();
    ASSERT_TRUE(confetti && sparkle);
    EXPECT_EQ(confetti->colorOverLifetime.keys.size(), 3u);
    EXPECT_EQ(sparkle->startColors.size(), 1u);

    sparkle->Play();
    world.Step(0.1);
    ASSERT_EQ(confetti->particleCount(), 120);
    ASSERT_EQ(sparkle->particleCount(), 12);
    // Counts velocities with negative z. Sparkle is not rotated, so these point more than 90
    // degrees away from its axis, which a cone of 180 degrees allows and a narrow one would not.
    int downward = 0;
    for (const Particle& p : sparkle->particles())
        downward += p.velocity.z < 0;
    EXPECT_GT(downward, 0) << "a sparkle spreads in every direction";
    // At 35 degrees from straight up and a speed of at least 6, the upward part is at least about
    // 4.9. The particles are new in this frame, so gravity has not slowed them yet.
    for (const Particle& p : confetti->particles())
        EXPECT_GT(p.velocity.y, 0.0f) << "confetti shoots up";

    // Four seconds outlast the longest confetti lifetime of 3 s, so both effects must have ended
    // without a Stop.
    for (int i = 0; i < 40; ++i)
        world.Step(0.1);
    EXPECT_FALSE(confetti->isPlaying());
    EXPECT_FALSE(sparkle->isPlaying());

    error.clear();
    EXPECT_FALSE(
        ContentFile::LoadObjects(world, Json::parse(R"({"objects": [{"id": "fx", "components": [
        {"type": "ParticleSystem", "fields": {"colorOverLifetime": [[0.5, "#FFFFFF"], [0.2, "#000000"]]}}]}]})"),
                                 "templates/bad.json", world.activeScene().handle, roots, error));
    // The error names the second key, the one whose time falls from 0.5 to 0.2. The path contains
    // "keys" although the file used the bare list.
    EXPECT_THAT(error, ::testing::HasSubstr(
                           R"(field "colorOverLifetime.keys[1]": key times must increase)"));
}

} // namespace

namespace animtest {
namespace {

TEST(ParticleBillboards, ABillboardRendererOnTheObjectShowsTheLiveParticles) {
    engine::World world;
    engine::RegisterAnimTypes();
    engine::GameObject* go = engine::GameObject::Create("confetti");
    auto* quads = go->AddComponent<engine::BillboardRenderer>();
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    // Emit creates particles directly, so the system need not be playing and the count does not
    // depend on rate or bursts.
    ps->Emit(12);
    world.Step(0.0625);
    ASSERT_EQ(quads->billboards.size(), std::size_t(ps->particleCount()));
    // Quads and particles share their order, so index 3 is the same particle in both. The object
    // stays at the origin, which lets the positions be compared directly.
    EXPECT_EQ(quads->billboards[3].position, ps->particles()[3].position);
    EXPECT_EQ(quads->billboards[3].color, ps->particles()[3].color);
    ps->Clear();
    // No frame runs after Clear, so it has to empty the renderer's list itself; waiting for the
    // next step would show dead particles until then.
    EXPECT_TRUE(quads->billboards.empty()) << "cleared particles leave no quads behind";
}

} // namespace
} // namespace animtest
