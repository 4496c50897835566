// A partner link button.
#include "tobrinsdk/QuickLinkButton.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/platform/OpenURL.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tobrinsdk/WebLink.h"

namespace TobrinSDK {

// Turns a button into a web link. SetLink stores the address, fits the label, height and object
// name to it, then calls Init to wire the click; Start calls Init too, so an authored link works
// without SetLink.
PP_DEFINE_TYPE_NAMED(QuickLinkButton, "TobrinSDK.QuickLinkButton")

void QuickLinkButton::Reflect(engine::TypeBuilder<QuickLinkButton>& t) { t.Field<&QuickLinkButton::link>("link"); }

std::string LinkButtonName(const std::string& link) {
    const std::size_t first = link.find('.');
    if (first == std::string::npos) return link;
    const std::size_t second = link.find('.', first + 1);
    return link.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

void QuickLinkButton::SetLink(const std::string& newLink) {
    link = newLink;
    button = GetComponent<engine::Button>();
    if (auto* label = gameObject()->GetComponentInChildren<engine::Text>(true)) label->text = link;
    if (auto* rect = GetComponent<engine::RectTransform>())
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical,
                                        link.size() <= SHORT_LINK ? SHORT_HEIGHT : LONG_HEIGHT);
    gameObject()->name = LinkButtonName(link);
    Init();
}

void QuickLinkButton::Init() {
    engine::Button* b = button.get();
    if (!b) b = GetComponent<engine::Button>();
    // Cleared before the link is checked, so a rejected link also drops the listener of an earlier
    // one, and running Init twice still leaves one listener.
    if (b) b->onClick.Clear(); // the link is the button's only job
    if (!b || link.empty() || !IsSafeWebLink(link)) {
        engine::Log::Error("Please set link properly!");
        return;
    }
    button = b;
    b->onClick.Subscribe([this] { Open(); });
}

void QuickLinkButton::Open() const { engine::OpenURL(link); }

} // namespace TobrinSDK
