// The bot and the consent dialog: while the dialog is open, the bot accepts it with the main
// button through the pointer, like a player who agrees, before it plays on.
#pragma once

#include "engine/math/Types.h"

#include <functional>
#include <optional>

namespace app::autoplay {

// Where the open consent dialog's main button is to be tapped; none while the dialog is shut
// (or the button cannot take a tap).
using ConsentReader = std::function<std::optional<engine::Vector2>()>;
std::optional<engine::Vector2> ConsentAcceptPoint();

} // namespace app::autoplay
