// Animation clips: the file format and its faults, sampling of transform and colour tracks on
// an object and its descendants, and the mapping of play time to clip time.
#include "engine/anim/AnimationClip.h"

#include "engine/content/Assets.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "tests/anim/AnimTestSupport.h"
#include "tests/math/MathTestUtil.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

using namespace animtest;
using engine::test::SameRotation;
using engine::test::VectorNear;
using ::testing::HasSubstr;

namespace {

// Json::parse throws on malformed text, so the texts given here must be valid JSON even when they
// are faulty clips. The path is just the name that the messages quote; no file is read.
std::shared_ptr<AnimationClip> Parse(const std::string& text, std::string& error) {
    return AnimationClip::FromJson(Json::parse(text), "anims/test.json", error);
}

// ASSERT cannot be used in a function that returns a value, so a failure is recorded here and null
// goes back. The tests therefore assert the clip again before using it.
std::shared_ptr<AnimationClip> MustParse(const std::string& text) {
    std::string error;
    auto clip = Parse(text, error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// knife -> Blade -> Edge
class ClipTest : public AnimContentTest {
protected:
    void SetUp() override {
        // The base fixture registers the types and prepares the content folder before the objects
        // are made.
        AnimContentTest::SetUp();
        knife = world.CreateGameObject("knife");
        blade = world.CreateGameObject("Blade", knife->transform());
        edge = world.CreateGameObject("Edge", blade->transform());
    }
    GameObject* knife = nullptr;
    GameObject* blade = nullptr;
    GameObject* edge = nullptr;
};

// Linear keys carry their slope as both tangents; keys without tangents are flat (ease).
const char* POSE_CLIP = R"({"length": 1, "tracks": [
    {"property": "localPosition", "x": [[0, 0, 2, 2], [1, 2, 2, 2]], "y": [[0, 0], [1, 1]]},
    {"path": "Blade/Edge", "property": "localEulerAngles", "z": [[0, 0, 90, 90], [1, 90, 90, 90]]},
    {"path": "Blade", "property": "localScale", "x": [[0, 1, 2, 2], [1, 3, 2, 2]],
     "y": [[0, 1, 2, 2], [1, 3, 2, 2]], "z": [[0, 1, 2, 2], [1, 3, 2, 2]]}]})";

TEST_F(ClipTest, PosesTheObjectAndDescendantsByPathAtChosenTimes) {
    const auto clip = MustParse(POSE_CLIP);
    ASSERT_TRUE(clip);
    // The clip has no curve for this z or for the edge's x angle, so 5 and 30 must survive each
    // sample.
    knife->transform()->SetLocalPosition({0, 0, 5});
    edge->transform()->SetLocalEulerAngles({30, 0, 0});
    // 0.25 is the time that tells eased from linear motion: at 0, 0.5 and 1 the two curves agree.
    for (const float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        SCOPED_TRACE(t);
        clip->Sample(*knife->transform(), t);
        // At 0.25 this is 0.1875 - 0.03125 = 0.15625, where a straight line would give 0.25.
        const float ease = 3 * t * t - 2 * t * t * t; // Hermite span with flat tangents
        EXPECT_TRUE(VectorNear(knife->transform()->localPosition(), Vector3(2 * t, ease, 5)))
            << "z is not animated and keeps its value";
        // The z angle runs straight from 0 to 90, so at 0.25 the edge should stand at (30, 0,
        // 22.5).
        EXPECT_TRUE(SameRotation(edge->transform()->localRotation(), Euler(30, 0, 90 * t), 1e-5f))
            << "x is not animated and keeps its value";
        EXPECT_TRUE(VectorNear(blade->transform()->localScale(), Vector3(1 + 2 * t)));
    }
}

TEST_F(ClipTest, ColorTrackReachesEveryTargetOnTheObjectKeepingUnanimatedChannels) {
    const auto clip =
        MustParse(R"({"tracks": [{"path": "Blade", "property": "color", "colorProperty": "_Color",
                                               "a": [[0, 1, -1, -1], [1, 0, -1, -1]]}]})");
    ASSERT_TRUE(clip);
    // Two probes on one object show that the track does not stop at the first target it finds.
    auto* first = blade->AddComponent<ColorProbe>();
    auto* second = blade->AddComponent<ColorProbe>();
    // The second probe is left without entries, so it reports white when asked for its current
    // colour.
    first->colors = {{"_Color", Color(0.2f, 0.4f, 0.6f, 1)}, {"_Other", Color(0, 0, 0, 1)}};
    clip->Sample(*knife->transform(), 0.5f);
    // Alpha falls from 1 to 0 with slope -1, so halfway it is 0.5, while red, green and blue keep
    // the probe's own values.
    EXPECT_EQ(first->colors[0].color, Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(first->colors[1].color, Color(0, 0, 0, 1)) << "another property is left alone";
    ASSERT_EQ(second->colors.size(), 1u);
    EXPECT_EQ(second->colors[0].property, "_Color");
    EXPECT_EQ(second->colors[0].color, Color(1, 1, 1, 0.5f))
        << "starts from the target's current colour";
}

TEST_F(ClipTest, MissingTargetsAreReportedAndTheOtherTracksStillApply) {
    const auto clip = MustParse(R"({"tracks": [
        {"path": "Handle", "property": "localPosition", "x": [[0, 1]]},
        {"property": "color", "colorProperty": "_Color", "r": [[0, 0]]},
        {"path": "Blade", "property": "localPosition", "x": [[0, 7]]}]})");
    ASSERT_TRUE(clip);
    std::vector<std::string> reports;
    // The callback receives the track and a reason for each target not found, and sampling goes on
    // to the next track.
    clip->Sample(*knife->transform(), 0.0f, [&](const AnimationTrack& track, const char* reason) {
        reports.push_back(track.path + ": " + reason);
    });
    // Reports come in track order. The second track has no path, meaning the knife itself, so its
    // line starts with the colon.
    EXPECT_THAT(reports, ::testing::ElementsAre("Handle: no object at this path",
                                                ": no component on it takes animated colours"));
    // The last track has a single key at time 0, so its value 7 proves that the two failures
    // before it did not end the sampling.
    EXPECT_EQ(blade->transform()->localPosition().x, 7.0f);
}

TEST(ClipTime, LoopingWrapsAndClampedHolds) {
    struct Case {
        bool loop;
        float time, expected;
    };
    // With length 2, a looping 2.5 wraps to 0.5, 4.0 lands on the start and not the end, and -0.5
    // counts back from the end to 1.5. Without looping, 2.5 holds at 2 and -1 at 0.
    const Case cases[] = {{true, 0.5f, 0.5f},  {true, 2.5f, 0.5f},  {true, 4.0f, 0.0f},
                          {true, -0.5f, 1.5f}, {false, 0.5f, 0.5f}, {false, 2.5f, 2.0f},
                          {false, -1.0f, 0.0f}};
    for (const Case& c : cases) {
        AnimationClip clip;
        clip.length = 2.0f;
        clip.loop = c.loop;
        EXPECT_FLOAT_EQ(clip.WrapTime(c.time), c.expected)
            << "loop " << c.loop << " time " << c.time;
    }
    // A floating-point remainder by 0 is NaN, so a looping clip without length needs an answer of
    // its own.
    AnimationClip empty;
    empty.loop = true;
    EXPECT_EQ(empty.WrapTime(3.0f), 0.0f) << "a clip of length 0 has only time 0";
}

TEST(ClipFile, LengthDefaultsToTheLastKeyOverAllTracks) {
    std::string error;
    const auto clip = Parse(R"({"loop": true, "tracks": [
        {"property": "localPosition", "x": [[0, 0], [0.5, 1]]},
        {"property": "localScale", "y": [[0, 1], [1.5, 2]]}]})",
                            error);
    ASSERT_TRUE(clip) << error;
    // The tracks end at 0.5 and 1.5, and the later one sets the length although the text gives
    // none.
    EXPECT_FLOAT_EQ(clip->length, 1.5f);
    EXPECT_TRUE(clip->loop);
    EXPECT_EQ(clip->tracks[1].kind, AnimatedProperty::LocalScale);
}

TEST(ClipFile, FaultsNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each text carries one fault, and the message must name the place as a path into the file.
    // Indices count from 0, so keys[1] is the second key, whose time 0 comes after 1. A misspelt
    // field is refused, not ignored.
    const Case cases[] = {
        {R"({"tracks": [{"property": "position", "x": [[0, 0]]}]})",
         R"(anims/test.json, field "tracks[0].property": unknown property "position")"},
        {R"({"tracks": [{"x": [[0, 0]]}]})",
         R"(field "tracks[0].property": a track needs a property)"},
        {R"({"tracks": [{"property": "color", "colorProperty": "_Color", "x": [[0, 0]]}]})",
         R"(field "tracks[0].x": a color track animates r, g, b and a)"},
        {R"({"tracks": [{"property": "color", "a": [[0, 0]]}]})",
         R"(field "tracks[0]": a color track needs a "colorProperty")"},
        {R"({"tracks": [{"property": "localScale", "r": [[0, 0]]}]})",
         R"(field "tracks[0].r": a localScale track animates x, y and z)"},
        {R"({"tracks": [{"property": "localPosition", "colorProperty": "_Color", "x": [[0, 0]]}]})",
         R"(field "tracks[0].colorProperty": only a color track has a colour property)"},
        {R"({"tracks": [{"property": "localPosition"}]})",
         R"(field "tracks[0]": a track needs at least one curve with keys)"},
        {R"({"tracks": [{"path": "Blade//Edge", "property": "localPosition", "x": [[0, 0]]}]})",
         R"(field "tracks[0].path": a path is child names separated by single '/')"},
        {R"({"tracks": [{"property": "localPosition", "x": [[1, 0], [0, 1]]}]})",
         R"(field "tracks[0].x.keys[1]": key times must increase)"},
        {R"({"length": -1, "tracks": []})",
         R"(field "length": a clip's length cannot be negative)"},
        {R"({"lenght": 1})", R"(field "lenght": AnimationClip has no field of this name)"},
        {R"({"loop": 1})", R"(field "loop": expected true or false, got 1)"},
        {R"([1, 2])", R"(anims/test.json: expected an object of fields, got a list)"},
    };
    for (const Case& c : cases) {
        // A fresh string per case keeps an earlier message from satisfying a later check.
        std::string error;
        EXPECT_FALSE(Parse(c.text, error)) << c.text;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.text;
        // Most expected messages leave out the file name, so it is checked here for all of them.
        EXPECT_THAT(error, ::testing::StartsWith("anims/test.json")) << c.text;
    }
}

TEST_F(ClipTest, LoadsThroughAssetsByPathAndCaches) {
    Write("anims/pose.json", POSE_CLIP);
    const auto clip = Load<AnimationClip>("anims/pose.json");
    ASSERT_TRUE(clip);
    // A clip loaded through Assets takes its content path as its name.
    EXPECT_EQ(clip->name, "anims/pose.json");
    EXPECT_EQ(clip->tracks.size(), 3u);
    // This compares pointers, not contents: the second load must hand back the same object. `clip`
    // keeps the first one alive, so a new clip could not share its address.
    EXPECT_EQ(Load<AnimationClip>("anims/pose.json"), clip);

    struct Case {
        const char* path;
        const char* text;
        const char* message;
    };
    // The last case has no text because it asks for a part of the good file written above.
    const Case faults[] = {
        {"anims/bad.json", R"({"tracks": [{"property": "size", "x": [[0, 1]]}]})",
         R"(anims/bad.json, field "tracks[0].property": unknown property "size")"},
        {"anims/broken.json", "{\"tracks\": [", "anims/broken.json: not valid JSON"},
        {"anims/pose.json#blade", nullptr, "anims/pose.json: a file of this kind has no parts"},
    };
    for (const Case& c : faults) {
        if (c.text) Write(c.path, c.text);
        std::string error;
        // Assets is called directly because the fixture's Load would fail the test on the very
        // errors expected here.
        EXPECT_FALSE(Assets::Load<AnimationClip>(c.path, error));
        EXPECT_THAT(error, HasSubstr(c.message));
    }
}

} // namespace
