// AppConfig: the application's settings that vary by deployment, read from
// content/config/app.json: the application identifier, the product name and the service
// tokens of the SDK layer. The program reads the file once at start and installs the result
// (before the SDK layer starts and before the data folder is first used); the modules read
// Current().
//
//   {
//     "identifier": "com.vornhale.peelplate",
//     "productName": "Peel & Plate",
//     "attribution": {
//       "appToken":        {"androidID": "<12 of a-z0-9>", "iosID": "<12 of a-z0-9>"},
//       "testAppToken":    {"androidID": "<12 of a-z0-9>", "iosID": "<12 of a-z0-9>"},
//       "startEventToken": {"androidID": "<6 of a-z0-9>",  "iosID": "<6 of a-z0-9>"}
//     },
//     "partnerLinks": ["https://www.example.com/privacy", ...]   (optional)
//   }
//
// A bad file never stops the program: a file that cannot be read or parsed gives the
// defaults, a missing, mistyped or malformed field keeps its default, and every such fault
// is a warning that names the file and the field. Unknown keys are warned about too (typos).
#pragma once

#include "tobrinsdk/IDKeeper.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace TobrinSDK {

struct AppConfig {
    static constexpr std::string_view DEFAULT_IDENTIFIER = "com.vornhale.peelplate";
    static constexpr std::string_view DEFAULT_PRODUCT_NAME = "Peel & Plate";
    static constexpr std::size_t APP_TOKEN_LENGTH = 12;
    static constexpr std::size_t EVENT_TOKEN_LENGTH = 6;

    std::string identifier{DEFAULT_IDENTIFIER};
    std::string productName{DEFAULT_PRODUCT_NAME};
    IDKeeper appToken;        // the attribution app tokens
    IDKeeper testAppToken;    // the attribution app tokens of the test build
    IDKeeper startEventToken; // the attribution event sent at start in the test build
    std::vector<std::string> partnerLinks; // the consent dialog's partner addresses

    // content/config/app.json under the content folder in force.
    static std::filesystem::path DefaultFile();

    // The settings of `file`; faults are logged as warnings (see above) or, with `problems`,
    // collected there instead (the game and the content check treat them as errors).
    static AppConfig Read(const std::filesystem::path& file, std::vector<std::string>* problems = nullptr);
    // The same from the file's text; `fileName` names it in the warnings.
    static AppConfig Parse(std::string_view text, std::string_view fileName,
                           std::vector<std::string>* problems = nullptr);

    // Makes `config` the one in force and hands its identifier (or `identifierOverride`,
    // when not empty: the command line's --app-id) and product name to engine::Application,
    // whose identifier is the one in force from then on.
    static void Install(AppConfig config, std::string_view identifierOverride = {});
    // The settings in force: the defaults until Install.
    static const AppConfig& Current();

    static void ResetForTests();
};

} // namespace TobrinSDK
