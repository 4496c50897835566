// GDPRFlowController: the consent dialog, four pages (Intro, Benefits, Options, Warning) on
// one card with a main button (proceed) and a secondary one (paranoia) whose labels and
// actions depend on the page (PageTable), the two permission toggles of the Options page and
// a list of partner links. Closing reports (analytics, ads) once to the callback it was opened
// with. The reopen button (disruptiveButton) sits outside the card and is the module's to show.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Text;
class Toggle;
class Transform;
} // namespace engine

namespace TobrinSDK {

class GDPRFlowController final : public engine::Component {
    PP_COMPONENT(GDPRFlowController, engine::Component)

    enum class GDPRpage : std::int32_t { Intro = 0, Benefits = 1, Options = 2, Warning = 3 };

    // What a button does on a page.
    enum class Step { CloseAccepting, CloseWithToggles, AcceptIfBothOn, Show };
    struct ButtonRow {
        std::string_view label;
        Step step;
        GDPRpage target; // for Show (and AcceptIfBothOn's page when a toggle is off)
    };
    struct PageRow {
        GDPRpage page;
        ButtonRow proceed;
        ButtonRow paranoia;
    };
    static const std::array<PageRow, 4>& PageTable();

    using ResultCallback = std::function<void(bool analytics, bool ads)>;

    engine::Ref<engine::Button> disruptiveButton;
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Transform> panelRoot;
    engine::Ref<engine::Button> proceedButton;
    engine::Ref<engine::Button> paranoiaButton;
    engine::Ref<engine::Toggle> analyticsToggle;
    engine::Ref<engine::Toggle> adsToggle;
    engine::Ref<engine::Text> proceedText;
    engine::Ref<engine::Text> paranoiaText;
    engine::Ref<engine::Transform> linkRoot;
    engine::Ref<engine::GameObject> linkTemplate;
    engine::Ref<engine::Text> introHeader;
    engine::Ref<engine::Text> introBody;
    engine::Ref<engine::Text> benefitsTitle;
    engine::Ref<engine::Text> warningBody;
    std::string currentGameName;

    // First-time entry: the toggles from the stored permissions, page Intro.
    void StartFlow(ResultCallback onComplete_analytics_ads);
    // Reopening: the same on page Options.
    void ReturnToFlow(ResultCallback onComplete_analytics_ads);
    void Disable();
    void SetName(const std::string& newGDPRname);
    // One link button per address, in order, stacked down from the top of linkRoot.
    void PopulateLinks(const std::vector<std::string>& links);

    void Proceed();
    void BeParanoid();
    void SetPage(GDPRpage page);

    GDPRpage page() const { return currentPage; }
    bool isOpen() const;

    void Start() override;

    static void Reflect(engine::TypeBuilder<GDPRFlowController>& t);

private:
    void Open(ResultCallback onComplete, GDPRpage first);
    void Run(const ButtonRow& row);
    void Close(bool analytics, bool ads);
    const PageRow* CurrentRow() const;

    ResultCallback onComplete_analytics_ads;
    GDPRpage currentPage = GDPRpage::Intro;
    bool listening_ = false;
};

// The page texts that name the product.
std::string IntroHeaderText(std::string_view name);
std::string IntroBodyText(std::string_view name);
std::string BenefitsTitleText(std::string_view name);
std::string WarningBodyText(std::string_view name);

} // namespace TobrinSDK
