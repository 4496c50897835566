// The content JSON layout: short values on one line, long ones opened up, number lists
// wrapped, floats as their shortest 32-bit text, and the text reads back to the same value.
#include "tools/JsonLayout.h"

#include <gtest/gtest.h>

namespace bake {
namespace {

using OrderedJson = nlohmann::ordered_json;

TEST(JsonLayout, KeepsShortValuesOnOneLineInTheirOrder) {
    const OrderedJson j = OrderedJson::parse(R"({"id": "knife", "position": [0, 1.5, 0], "active": false})");
    EXPECT_EQ(LayoutJson(j), "{ \"id\": \"knife\", \"position\": [0, 1.5, 0], \"active\": false }\n");
}

TEST(JsonLayout, WritesFloatsAsTheirShortestSingleText) {
    OrderedJson j = OrderedJson::array();
    j.push_back(0.15f);            // stored as the double 0.15000000596046448
    j.push_back(20157.12f);
    j.push_back(0.1);              // a double that is no float keeps its own text
    EXPECT_EQ(LayoutJson(j), "[0.15, 20157.12, 0.1]\n");
}

TEST(JsonLayout, OpensUpLongValuesAndWrapsNumberLists) {
    OrderedJson cells = OrderedJson::array();
    for (int i = 0; i < 200; ++i) cells.push_back(i * 37);
    const OrderedJson j = {{"objects", OrderedJson::array({OrderedJson{{"id", "fruit"}, {"vertexIndices", cells}}})}};
    const std::string text = LayoutJson(j);
    EXPECT_EQ(OrderedJson::parse(text), j);
    std::size_t longest = 0, start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start))
        longest = std::max(longest, end - start);
    EXPECT_LE(longest, 110u);
    EXPECT_NE(text.find("\"id\": \"fruit\""), std::string::npos);
}

} // namespace
} // namespace bake
