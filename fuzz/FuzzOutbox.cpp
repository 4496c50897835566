// The outbox file (outbox.sqlite of the data folder): opened, written to, read back and
// printed as --events does.
#include "fuzz/FuzzSupport.h"

#include "engine/services/Outbox.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fuzz::DataFolder(), ec)) fs::remove_all(entry.path(), ec);
    const fs::path file = fuzz::WriteData("outbox.sqlite", data, size);
    std::ostringstream printed;
    std::string error;
    engine::PrintOutbox(file, printed, error);
    {
        engine::Outbox outbox(file, 8);
        outbox.Record("analytics", "LevelCompleted", nlohmann::ordered_json{{"level", 3}});
        outbox.Events();
    }
    return 0;
}
