/*
 * Fills the playground's text readouts and, when a DemoFinger exists, plays the scene by itself.
 * Start reads the CSV once and gathers the buttons; Update refreshes the state text and calls
 * Play, which runs Script one step at a time, no earlier than nextAt_. Script puts pointer events
 * into the finger, and a tapped button acts through its PlaygroundAction, for instance on Roll,
 * which counts draws into histogram_ and redraws it.
 */
#include "economy/PlaygroundBoard.h"

#include "economy/PlaygroundAction.h"
#include "shell/DemoFinger.h"
#include "shell/GameStateManager.h"

#include "drav/CSVReader.h"
#include "drav/ChanceKeeper.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

PP_DEFINE_TYPE(PlaygroundBoard)

void PlaygroundBoard::Reflect(engine::TypeBuilder<PlaygroundBoard>& t) {
    t.Field<&PlaygroundBoard::stateText>("stateText")
        .Field<&PlaygroundBoard::csvText>("csvText")
        .Field<&PlaygroundBoard::csvPath>("csvPath")
        .Field<&PlaygroundBoard::histogramText>("histogramText")
        .Field<&PlaygroundBoard::keeper>("keeper")
        .Field<&PlaygroundBoard::rollsPerPress>("rollsPerPress")
        .Field<&PlaygroundBoard::boardCentre>("boardCentre");
}

void PlaygroundBoard::Start() {
    if (DRAV::ChanceKeeper* k = keeper.get()) k->Init();
    ShowHistogram();
    if (engine::Text* text = csvText.get()) {
        std::string lines;
        for (const DRAV::CSVRow& row : DRAV::CSVReader::ReadFromResource(csvPath, u'|')) {
            if (row.IsBlank()) continue;
            std::string line;
            for (const std::string& field : row.fields) line += (line.empty() ? "" : "  /  ") + field;
            lines += line + "\n";
        }
        text->text = lines.empty() ? "(no rows)" : lines;
    }
    // Collected once, in the order of LiveObjects, so buttons made later are not tapped. Only
    // objects with a PlaygroundAction count.
    for (engine::GameObject* object : engine::World::Current().LiveObjects())
        if (object->GetComponent<PlaygroundAction>())
            if (engine::Button* button = object->GetComponent<engine::Button>()) buttons_.push_back(button);
}

void PlaygroundBoard::Update() {
    if (engine::Text* text = stateText.get())
        text->text = "STATE  " + DRAV::EnumName(GameStateManager::State());
    Play();
}

void PlaygroundBoard::Roll() {
    DRAV::ChanceKeeper* k = keeper.get();
    if (!k) return;
    for (int i = 0; i < rollsPerPress; ++i) {
        engine::Ref<engine::GameObject> picked = k->Roll();
        // Counted by name, so elements sharing a name share a count; an empty pick counts as
        // "none".
        ++histogram_[picked ? picked->name : std::string("none")];
        ++draws_;
    }
    ShowHistogram();
}

void PlaygroundBoard::ShowHistogram() {
    engine::Text* text = histogramText.get();
    if (!text) return;
    std::string out = fmt::format("{0} DRAWS\n", draws_);
    if (const DRAV::ChanceKeeper* k = keeper.get())
        for (const DRAV::ElementChance& option : k->options) {
            // Must give the same key as Roll does, or the count is read as 0.
            const std::string name = option.element ? option.element->name : "none";
            const auto it = histogram_.find(name);
            const int n = it == histogram_.end() ? 0 : it->second;
            // The bar stops at 40 marks while the number goes on: 55 draws show 55 beside 40
            // marks.
            out += fmt::format("{0:<7} {1:>3}  {2}\n", name, n, std::string(std::size_t(std::min(n, 40)), '|'));
        }
    text->text = out;
}

void PlaygroundBoard::Play() {
    if (!DemoFinger::Get()) return;
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    if (nextAt_ < 0.0) nextAt_ = now + 0.5; // let the scene settle
    if (now < nextAt_) return;
    // The step goes up by one per call, so a late frame delays the script but skips no event.
    if (!Script(now, step_)) {
        engine::World::Current().RequestQuit(0);
        return;
    }
    ++step_;
}

bool PlaygroundBoard::Script(double now, std::size_t step) {
    using engine::InputEvent;
    using engine::InputEventType;
    engine::ScriptedInput& finger = *DemoFinger::Get();
    // Each button: down, then up a tenth of a second later.
    if (step < buttons_.size() * 2) {
        // Two steps per button: step 5 is the release on buttons_[2].
        const engine::Button* button = buttons_[step / 2].get();
        const engine::RectTransform* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
        // A button that is gone still uses up its two steps, so later steps keep their numbers.
        if (rect) {
            const auto c = rect->GetScreenCorners();
            const engine::Vector2 centre = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
            const bool down = step % 2 == 0;
            finger.Add(InputEvent::Pointer(now, down ? InputEventType::PointerDown : InputEventType::PointerUp, centre));
            taps_ += down ? 0 : 1;
        }
        nextAt_ = now + (step % 2 == 0 ? 0.1 : 0.15);
        return true;
    }
    // Then a quick swipe to the right and a slow drag up over the board, 20 moves each.
    step -= buttons_.size() * 2;
    const engine::Vector2 screen{float(engine::Screen::width()), float(engine::Screen::height())};
    const engine::Vector2 centre = boardCentre * screen;
    const std::size_t moves = 20;
    for (int gesture = 0; gesture < 2; ++gesture, step -= moves + 2) {
        // Each gesture takes 22 steps: press at 0, moves at 1 to 20, release at 21. The
        // subtraction in the loop header runs only after this continue, so the unsigned step
        // cannot wrap below zero.
        if (step >= moves + 2) continue;
        const engine::Vector2 dir = gesture == 0 ? engine::Vector2(0.25f * screen.x, 0) : engine::Vector2(0, 0.12f * screen.y);
        const engine::Vector2 from = centre - dir * 0.5f;
        // Capped at 1, so the release lands where the last move ended.
        const float f = float(std::min(step, moves)) / float(moves);
        const InputEventType type = step == 0 ? InputEventType::PointerDown
                                    : step <= moves ? InputEventType::PointerMove : InputEventType::PointerUp;
        finger.Add(InputEvent::Pointer(now, type, from + dir * f));
        nextAt_ = now + (gesture == 0 ? 0.0 : 0.05);
        return true;
    }
    // Here step counts from the end of both gestures. No new nextAt_ is set, so one step passes
    // per Update, and 60 of them make a second at 60 frames per second.
    return step < 60; // a second to show the result, then done
}
