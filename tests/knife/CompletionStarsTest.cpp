// The completion card lights the stars the peel earned and dims the rest, and pops them in
// one by one, each after its delay.
#include "KnifeTestSupport.h"

#include "knife/CompletionStars.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace knifetest {
namespace {

// The tests give a card three star images, show it either through Show or by activating it, and
// read the colours and scales that follow. Activation shows the stars by itself and starts the
// pops, so the fixture keeps the card inactive until its list is filled. Colour tells an earned
// star from a dim one, and scale over time tells when each pops.
class CompletionStarsTest : public KnifeTest {
protected:
    CompletionStarsTest() {
        card = world.CreateGameObject("card");
        card->SetActive(false);
        stars = card->AddComponent<CompletionStars>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* star = world.CreateGameObject("star");
            star->AddComponent<engine::RectTransform>();
            stars->stars.emplace_back(star->AddComponent<engine::Image>());
        }
    }
    int LitCount() const {
        int lit = 0;
        for (const auto& star : stars->stars) lit += star->color == stars->litColor ? 1 : 0;
        return lit;
    }

    engine::GameObject* card = nullptr;
    CompletionStars* stars = nullptr;
};

TEST_F(CompletionStarsTest, LightsTheEarnedStarsOnly) {
    // The same card is shown again with a rising count, so each pass also checks that the colours
    // left by the pass before are replaced.
    for (int earned : {0, 1, 2, 3}) {
        stars->Show(earned);
        EXPECT_EQ(earned, LitCount()) << earned;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(i < earned ? stars->litColor : stars->dimColor, stars->stars[std::size_t(i)]->color);
    }
}

TEST_F(CompletionStarsTest, WithoutAPeelStageTheCardShowsEveryStar) {
    // The zero given here must not survive: activation works out the count anew, and without a
    // peel stage that gives all three.
    stars->Show(0);
    card->SetActive(true);
    EXPECT_EQ(3, LitCount());
}

TEST_F(CompletionStarsTest, TheStarsPopInOneByOneInOrderAndSettleAtTheirSize) {
    card->SetActive(true); // shows them: every star starts from nothing
    std::vector<engine::Transform*> shapes;
    for (const auto& star : stars->stars) shapes.push_back(star->transform());
    for (engine::Transform* shape : shapes) EXPECT_EQ(shape->localScale().x, 0.0f);
    // The later checks rely on distinct, rising start times, so the test stops here if the order
    // is wrong.
    ASSERT_LT(stars->PopStart(0), stars->PopStart(1));
    ASSERT_LT(stars->PopStart(1), stars->PopStart(2));

    // A value of -1 means that the star has not grown yet, which keeps only the first frame with a
    // scale above zero.
    std::vector<double> grewAt(3, -1.0);
    std::vector<float> peak(3, 0.0f);
    // The start times are compared directly with the world clock, which works because the card is
    // activated before this test takes its first step.
    const double end = stars->PopStart(2) + stars->popDuration + 0.1;
    while (world.time().time < end) {
        Step();
        for (std::size_t i = 0; i < 3; ++i) {
            const float scale = shapes[i]->localScale().x;
            if (scale > 0.0f && grewAt[i] < 0.0) grewAt[i] = world.time().time;
            peak[i] = std::max(peak[i], scale);
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(grewAt[i], stars->PopStart(i), 2 * FRAME) << "each star waits for its turn";
        EXPECT_GT(peak[i], 1.02f) << "a pop overshoots";
        EXPECT_FLOAT_EQ(shapes[i]->localScale().x, 1.0f);
    }
}

} // namespace
} // namespace knifetest
