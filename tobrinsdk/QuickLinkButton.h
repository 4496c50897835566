// QuickLinkButton: a partner link of the consent dialog. SetLink shows the address on the
// button's text, sizes the button for it and makes a click open it in the system's browser;
// an address that is not a plain web address (see WebLink.h) opens nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Button;
}

namespace TobrinSDK {

class QuickLinkButton final : public engine::Component {
    PP_COMPONENT(QuickLinkButton, engine::Component)

    static constexpr float SHORT_HEIGHT = 65.0f; // links of up to 64 characters
    static constexpr float LONG_HEIGHT = 95.0f;
    static constexpr std::size_t SHORT_LINK = 64;

    std::string link;

    void SetLink(const std::string& newLink);

    void Start() override { Init(); }

    static void Reflect(engine::TypeBuilder<QuickLinkButton>& t);

private:
    // Makes a click open the link; a missing button, an empty or an unsafe link logs
    // "Please set link properly!" and leaves the button doing nothing.
    void Init();
    void Open() const;

    engine::Ref<engine::Button> button;
};

// The object name SetLink gives a link's button: the second piece of the link split at dots
// ("https://www.example.com" -> "example"); the whole link when it has no dot.
std::string LinkButtonName(const std::string& link);

} // namespace TobrinSDK
