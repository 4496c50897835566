// The completion card lights the stars the peel earned and dims the rest.
#include "KnifeTestSupport.h"

#include "knife/CompletionStars.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace knifetest {
namespace {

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
    for (int earned : {0, 1, 2, 3}) {
        stars->Show(earned);
        EXPECT_EQ(earned, LitCount()) << earned;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(i < earned ? stars->litColor : stars->dimColor, stars->stars[std::size_t(i)]->color);
    }
}

TEST_F(CompletionStarsTest, WithoutAPeelStageTheCardShowsEveryStar) {
    stars->Show(0);
    card->SetActive(true);
    EXPECT_EQ(3, LitCount());
}

} // namespace
} // namespace knifetest
