// The end-of-run summaries of the peel sandbox and of the game.
#include "app/autoplay/RunSummary.h"

#include "knife/PeelSandbox.h"
#include "peeling/MeshPeeler.h"
#include "peeling/PeelableController.h"
#include "peeling/TrashManager.h"
#include "shell/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <system_error>

namespace app::autoplay {

namespace {

// Gathers end-of-run figures from the scene's singletons into plain structs, turns those into JSON
// and writes the JSON to disk. The two collecting functions read live instances, so they belong
// before the scene is torn down; a missing bin, peeler or game manager leaves its fields at their
// defaults. They leave timing unset, so frame times have to be put in between collecting and
// ToJson. ToJson and WriteJsonFile work from their arguments alone.
std::string SceneFruitName() {
    if (const PeelSandbox* sandbox = PeelSandbox::instance.get(); sandbox && !sandbox->activeFruit.empty())
        return sandbox->activeFruit;
    // Reached with no sandbox, or with one whose activeFruit is empty. With no peelable either,
    // the name is empty and ToJson writes null.
    const PeelableController* peelable = PeelableController::instance.get();
    return peelable ? peelable->gameObject()->name : std::string();
}

template <class T>
nlohmann::json OrNull(const std::optional<T>& value) {
    // A default-constructed json is null, so an absent value still appears under its key. Both
    // branches are spelled as json because the conditional needs one common type.
    return value ? nlohmann::json(*value) : nlohmann::json();
}

nlohmann::json PeelSecondsJson(float seconds) {
    // A negative time stands for no time and becomes null, while 0 stays a number.
    if (seconds < 0.0f) return nullptr;
    // Widened to double before rounding, so that the float's own error does not show as extra
    // digits: 12.3456 becomes round(1234.56) / 100 = 12.35.
    return std::round(static_cast<double>(seconds) * 100.0) / 100.0;
}

double Microsecond(double milliseconds) {
    // Milliseconds in and out, kept to three decimals: 16.66667 becomes 16667 / 1000 = 16.667.
    return std::round(milliseconds * 1000.0) / 1000.0;
}

// Added only when there are frame times: an unprofiled summary stays as it was.
void AddTiming(nlohmann::json& json, const std::optional<engine::FrameProfile::Percentiles>& timing) {
    if (!timing) return;
    json["timing"] = {{"p50", Microsecond(timing->p50)},
                      {"p95", Microsecond(timing->p95)},
                      {"p99", Microsecond(timing->p99)},
                      {"max", Microsecond(timing->max)},
                      {"worstFrame", timing->worstFrame}};
}

} // namespace

RunSummary CollectRunSummary(long frames) {
    RunSummary summary;
    summary.progress = PeelSandbox::Progress();
    if (const TrashManager* bin = TrashManager::instance.get()) {
        summary.stripsThrown = bin->thrownCount;
        summary.stripsLanded = bin->landedCount;
    }
    if (const MeshPeeler* peeler = MeshPeeler::instance.get()) summary.longestPeel = peeler->_highestPeelLength;
    summary.frames = frames;
    summary.fruit = SceneFruitName();
    // Compared without a tolerance: 0.999 is not complete.
    summary.complete = summary.progress >= 1.0f;
    return summary;
}

GameSummary CollectGameSummary(const LevelTally& tally, long frames) {
    GameSummary summary;
    summary.levels = tally.levels();
    summary.frames = frames;
    // The game manager knows the key its level is stored under; a level scene run on its own
    // has none and stores nothing.
    const GameManager* game = GameManager::Instance.get();
    // Leaves storedLevel and coins empty, which the JSON shows as null, distinct from a balance of
    // 0.
    if (!game) return summary;
    // HasKey comes first so that an unstored level stays empty instead of taking on whatever
    // GetInt gives for an absent key.
    if (engine::Prefs::HasKey(game->LEVEL)) summary.storedLevel = engine::Prefs::GetInt(game->LEVEL);
    summary.coins = game->coinAmount;
    return summary;
}

nlohmann::json ToJson(const RunSummary& summary) {
    nlohmann::json json = {{"progress", summary.progress},
                           {"stripsThrown", summary.stripsThrown},
                           {"stripsLanded", summary.stripsLanded},
                           {"longestPeel", summary.longestPeel},
                           {"frames", summary.frames},
                           {"fruit", summary.fruit.empty() ? nlohmann::json() : nlohmann::json(summary.fruit)},
                           {"complete", summary.complete}};
    AddTiming(json, summary.timing);
    return json;
}

nlohmann::json ToJson(const GameSummary& summary) {
    // Made an array from the start, so a run without a completed level writes [] and not null.
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelResult& level : summary.levels)
        levels.push_back({{"level", level.level},
                          {"stars", level.stars},
                          {"peelSeconds", PeelSecondsJson(level.peelSeconds)},
                          {"coins", level.coins},
                          {"actions", level.actions},
                          {"zonesFilled", level.zonesFilled},
                          {"slicesLanded", level.slicesLanded},
                          {"coinsPaid", level.coinsPaid}});
    nlohmann::json json = {{"levels", std::move(levels)},
                           {"storedLevel", OrNull(summary.storedLevel)},
                           {"coins", OrNull(summary.coins)},
                           {"frames", summary.frames}};
    AddTiming(json, summary.timing);
    return json;
}

bool WriteJsonFile(const std::filesystem::path& file, const nlohmann::json& json, std::string& error) {
    std::filesystem::path temporary = file;
    // Appends to the whole name, run.json to run.json.tmp, which keeps both files in one directory
    // for the rename.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << json.dump(2) << '\n';
        // Pushes buffered bytes out before the check below; a failure first met in the destructor
        // would go unreported. The enclosing block then closes the file before it is renamed.
        out.flush();
        if (!out) {
            error = fmt::format("cannot write {0}", temporary.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = fmt::format("cannot write {0}: {1}", file.string(), ec.message());
        // Reuses ec, so the message has to be built before this call overwrites it.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace app::autoplay
