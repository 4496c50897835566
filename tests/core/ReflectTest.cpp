// Field codecs: what authored JSON reads as, and that writing then reading gives back the same
// values (the tools write content through the same descriptions).
#include "CoreTestSupport.h"

#include "engine/core/FieldCodec.h"
#include "engine/math/Math.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace coretest;
using ::testing::HasSubstr;

namespace {

// Ids are object names; no assets or templates.
class NameContext final : public ReadContext, public WriteContext {
public:
    // The location is the prefix that each refused value must carry in its message; the refusal
    // test looks for this exact text.
    explicit NameContext(World& w) : world(w) { location = "test.json: object \"o\", component Everything"; }
    GameObject* FindObject(std::string_view id) override { return world.Find(id); }
    // Fails for every path: a null result together with the filled error tells the reader that the
    // asset could not be had.
    std::shared_ptr<void> LoadAsset(std::type_index, const std::string& path, std::string& error) override {
        error = "no asset " + path;
        return nullptr;
    }
    GameObject* LoadTemplate(const std::string& path, std::string& error) override {
        error = "no template " + path;
        return nullptr;
    }
    // The inverse of FindObject: a name written here is looked up again on reading, so the objects
    // a test refers to need distinct names. A null object becomes an empty id.
    std::string IdOf(const GameObject* o) override { return o ? o->name : ""; }
    std::string AssetPath(std::type_index, const void*) override { return {}; }
    std::string TemplatePath(const GameObject*) override { return {}; }
    World& world;
};

class ReflectTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(); }
    Everything* Make(const char* name) { return GameObject::Create(name)->AddComponent<Everything>(); }
    // The field descriptions work on an untyped address, which carries no base class offset. The
    // pointer therefore becomes a Component* before it becomes void*, and the writing test does
    // the same, so both sides start from the same address.
    void Read(const char* json, Everything* target) {
        ReadFields(Everything::StaticType(), Json::parse(json), static_cast<void*>(static_cast<Component*>(target)), ctx);
    }
    World world;
    // ctx keeps a reference to world, so it has to be declared after it.
    NameContext ctx{world};
};

TEST_F(ReflectTest, ReadsTheAuthoredForms) {
    Everything* e = Make("o");
    Make("friend");
    // One id serves several kinds of reference: "friend" fills a GameObject reference and a
    // Transform reference, and "o" finds the Everything component on the object being read.
    Read(R"({"flag": true, "count": -4, "ratio": 2, "label": "zest", "offset": [1, 2, 3],
             "turn": [0, 90, 0], "tint": "#FF800040", "mood": 2, "numbers": [5, 6],
             "curve": {"keys": [[0, 0, 0, "inf"], [1, 1]]},
             "stats": {"hp": 9, "buddy": "friend"}, "target": "friend", "anchor": "friend", "peer": "o"})",
         e);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, -4);
    EXPECT_EQ(e->ratio, 2.0f);
    EXPECT_EQ(e->label, "zest");
    EXPECT_EQ(e->offset, Vector3(1, 2, 3));
    // Three numbers are Euler angles in degrees; 90 about +Y takes forward from +Z to +X.
    EXPECT_NEAR((e->turn * vec3::forward).x, 1.0f, 1e-6f);
    // The digits of #FF800040 pair up as red FF, green 80, blue 00 and alpha 40, so green is 128
    // and alpha 64 out of 255.
    EXPECT_NEAR(e->tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(e->tint.a, 64.0f / 255.0f, 1e-6f);
    EXPECT_EQ(e->mood, Mood::Angry);
    EXPECT_EQ(e->curve.Evaluate(0.5f), 0.0f) << "an infinite tangent holds the value (a step)";
    EXPECT_EQ(e->stats.hp, 9);
    EXPECT_EQ(e->stats.speed, 1.5f) << "fields left out keep their defaults";
    EXPECT_EQ(e->stats.buddy->name, "friend");
    EXPECT_EQ(e->anchor.get(), world.Find("friend")->transform());
    EXPECT_EQ(e->peer.get(), e);
}

TEST_F(ReflectTest, WritingThenReadingGivesTheSameValues) {
    Everything* a = Make("o");
    Make("friend");
    a->flag = true;
    // The lowest int has no positive counterpart, so a reader that parsed the digits first and
    // negated them as int would overflow.
    a->count = std::numeric_limits<int>::min();
    // 0.1 has no exact float form; the exact comparison below passes only if enough digits are
    // written.
    a->ratio = 0.1f;
    a->label = "quote \" and \n newline";
    a->offset = {1e-7f, -3.5f, 1e7f};
    // The squares add up to 0.95, so without Normalize this would not be a unit rotation.
    a->turn = Normalize(Quaternion(0.3f, 0.1f, -0.9f, 0.2f));
    // A channel of 4.0 is beyond what two hex digits can say, so this colour must be written as
    // numbers.
    a->tint = {4.0f, 0.5f, 0.0f, 1.0f}; // HDR
    // JSON has no number for infinity, so the tangent has to travel in another form, as the
    // authored "inf" does.
    a->curve = AnimationCurve({{0, 1, 0, std::numeric_limits<float>::infinity()}, {2, 3, 0.5f, -0.5f}});
    a->mood = Mood::Angry;
    a->numbers = {1, 2, 3};
    a->stats = {7, 0.25f, Ref<GameObject>(world.Find("friend"))};
    a->team = {a->stats, Stats{}};
    a->target = world.Find("friend");
    a->anchor = world.Find("friend")->transform();
    a->peer = a;

    Json written;
    WriteFields(Everything::StaticType(), static_cast<const void*>(static_cast<const Component*>(a)), written, ctx);
    // The second object has another name so that the id "o" still leads to the first one when peer
    // is read.
    Everything* b = Make("copy");
    // The values go through text and not just through the Json tree, so string escapes and printed
    // floats are tested too.
    Read(written.dump().c_str(), b);
    EXPECT_EQ(b->flag, a->flag);
    EXPECT_EQ(b->count, a->count);
    EXPECT_EQ(b->ratio, a->ratio);
    EXPECT_EQ(b->label, a->label);
    EXPECT_EQ(b->offset, a->offset);
    EXPECT_EQ(b->turn, a->turn);
    EXPECT_EQ(b->tint, a->tint);
    EXPECT_EQ(b->curve, a->curve);
    EXPECT_EQ(b->mood, a->mood);
    EXPECT_EQ(b->numbers, a->numbers);
    EXPECT_EQ(b->stats, a->stats);
    EXPECT_EQ(b->team, a->team);
    EXPECT_EQ(b->target, a->target);
    EXPECT_EQ(b->anchor, a->anchor);
    EXPECT_EQ(b->peer.get(), a) << "the reference names the same object";
}

TEST_F(ReflectTest, RefusesValuesThatDoNotFit) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each entry breaks one rule: 3000000000 is above the int limit of 2147483647, "#12345" has
    // five digits, and the key times run from 1 back to 0. The team entry shows that the message
    // gives the whole path to a nested field, index included.
    const Case cases[] = {
        {R"({"count": 3000000000})", "number out of range"},
        {R"({"flag": 1})", "expected true or false, got 1"},
        {R"({"tint": "#12345"})", "expected a colour"},
        {R"({"tint": [1, 2]})", "expected a list of 3 to 4 numbers"},
        {R"({"turn": [0, 0, 0, 0]})", "a quaternion of length zero"},
        {R"({"curve": {"keys": [[1, 0], [0, 1]]}})", "key times must increase"},
        {R"({"team": [{"hp": 1, "mana": 2}]})", "field \"team[0].mana\""},
        {R"({"target": 5})", "expected an object id or {\"asset\": path}"},
    };
    for (const Case& c : cases) {
        Everything* e = Make("o");
        try {
            Read(c.json, e);
            // Reached only when nothing was thrown; the loop then goes on, so one accepted value
            // does not hide the other cases.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const ContentError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.json;
            EXPECT_THAT(error.what(), HasSubstr("test.json: object \"o\", component Everything")) << c.json;
        }
    }
}

} // namespace
