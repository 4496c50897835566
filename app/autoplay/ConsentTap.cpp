// The bot's consent tap.
#include "app/autoplay/ConsentTap.h"

#include "app/autoplay/ButtonTap.h"
#include "app/autoplay/PeelBot.h"
#include "tobrinsdk/GDPRMan.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"

namespace app::autoplay {

// Finds the tap point of the open consent dialog and presses it with the finger that also peels.
// The bot's Tick asks PressConsent before it looks at the level or the fruit, and ends the frame
// when the answer is true.
std::optional<engine::Vector2> ConsentAcceptPoint() {
    const TobrinSDK::GDPRFlowController* dialog = TobrinSDK::GDPRMan::gdprCanvas();
    if (!dialog || !dialog->isOpen()) return std::nullopt;
    return TapPoint(dialog->proceedButton.get(),
                    engine::Vector2(float(engine::Screen::width()), float(engine::Screen::height())));
}

bool PeelBot::PressConsent(double now) {
    const std::optional<engine::Vector2> accept = consent_ ? consent_() : std::nullopt;
    if (!accept) {
        // With the time cleared, a dialog that opens later is tapped in its first frame, without
        // waiting for retapSeconds.
        consentTapAt_.reset();
        return false;
    }
    // Down, held a moment, up: a click on the button; again if the dialog is still there.
    if (!consentTapAt_ || (!stroke_.touching() && now - *consentTapAt_ >= settings_.retapSeconds)) {
        consentTapAt_ = now;
        engine::Log::Info("Autoplay: accepting the consent dialog at ({0:.0f}, {1:.0f})", accept->x, accept->y);
        // A finger still down from peeling yields a move here, not a press; the press comes with
        // the retry, once the finger is up.
        Send(stroke_.Step(now, true, *accept));
    } else if (now - *consentTapAt_ >= settings_.tapHoldSeconds) {
        Release(now);
    }
    return true;
}

} // namespace app::autoplay
