// The end-of-run summary of the peel.
#include "app/autoplay/RunSummary.h"

#include "knife/PeelSandbox.h"
#include "peeling/MeshPeeler.h"
#include "peeling/PeelableController.h"
#include "peeling/TrashManager.h"

#include "engine/core/GameObject.h"

#include <fmt/format.h>

#include <fstream>
#include <system_error>

namespace app::autoplay {

namespace {

std::string SceneFruitName() {
    if (const PeelSandbox* sandbox = PeelSandbox::instance.get(); sandbox && !sandbox->activeFruit.empty())
        return sandbox->activeFruit;
    const PeelableController* peelable = PeelableController::instance.get();
    return peelable ? peelable->gameObject()->name : std::string();
}

} // namespace

RunSummary CollectRunSummary(long frames) {
    RunSummary summary;
    summary.progress = PeelSandbox::Progress();
    if (const TrashManager* bin = TrashManager::instance.get()) summary.stripsThrown = bin->thrownCount;
    if (const MeshPeeler* peeler = MeshPeeler::instance.get()) summary.longestPeel = peeler->_highestPeelLength;
    summary.frames = frames;
    summary.fruit = SceneFruitName();
    summary.complete = summary.progress >= 1.0f;
    return summary;
}

nlohmann::json ToJson(const RunSummary& summary) {
    return {{"progress", summary.progress},
            {"stripsThrown", summary.stripsThrown},
            {"longestPeel", summary.longestPeel},
            {"frames", summary.frames},
            {"fruit", summary.fruit.empty() ? nlohmann::json() : nlohmann::json(summary.fruit)},
            {"complete", summary.complete}};
}

bool WriteSummaryFile(const std::filesystem::path& file, const RunSummary& summary, std::string& error) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << ToJson(summary).dump(2) << '\n';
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
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace app::autoplay
