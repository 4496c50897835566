// CSVDownloadBox: an authored list of spreadsheets to fetch into CSV resources
// (content/settings/*.csvdownloadbox.json). Data only: nothing in the game fetches them.
//
//   { "baseDirectory": "tables", "dataList": [ { "title": "fruit", "googleID": "1AbC", "sheetID": "0" } ] }
#pragma once

#include "engine/core/Reflect.h"

#include <memory>
#include <string>
#include <vector>

namespace DRAV {

struct CSVDownloadData {
    std::string title;
    // The spreadsheet document's identifier at the spreadsheet service.
    std::string googleID;
    std::string sheetID = "0";

    static void Reflect(engine::TypeBuilder<CSVDownloadData>& t);
};

class CSVDownloadBox {
public:
    std::string baseDirectory;
    std::vector<CSVDownloadData> dataList;

    static void Reflect(engine::TypeBuilder<CSVDownloadBox>& t);
    static std::shared_ptr<CSVDownloadBox> FromJson(const engine::Json& document, const std::string& label,
                                                    std::string& error);
    // Registers the loader and the content check of settings/*.csvdownloadbox.json.
    static void RegisterAssetKind();
};

} // namespace DRAV
