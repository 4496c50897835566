// The CSV reader: rows, keyed tables and the substitute comma over any bytes.
#include "fuzz/FuzzSupport.h"

#include "drav/CSVReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    DRAV::CSVReader::ReadCSVAsset(text, u',', true, "fuzz.csv");
    DRAV::CSVReader::ReadCSVAsset(text, 0, u',', "fuzz.csv");
    DRAV::CSVReader::ReadCSVAsset(text, 2, u'|', "fuzz.csv");
    return 0;
}
