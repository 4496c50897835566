// The application configuration (content/config/app.json).
#include "fuzz/FuzzSupport.h"

#include "tobrinsdk/AppConfig.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> problems;
    // The same bytes are parsed twice, with a problems list and without one, so that each input
    // goes through both ways of calling Parse.
    TobrinSDK::AppConfig::Parse(fuzz::Text(data, size), "app.json", &problems);
    TobrinSDK::AppConfig::Parse(fuzz::Text(data, size), "app.json");
    return 0;
}
