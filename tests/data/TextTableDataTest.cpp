// The sample title's text table as staged for data.arc: the game finds a row by a binary search
// over the keys, so a row out of byte order is never found and its label shows the raw key.
// Every key of every language column must come back with its own text.
#include "core/TextTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(TextData, EveryRowIsFoundByItsKeyInEveryLanguage) {
    std::ifstream file(GT_SAMPLE_DATA_DIR "staging/Font/text.csv", std::ios::binary);
    ASSERT_TRUE(file.good());
    std::stringstream read;
    read << file.rdbuf();
    std::string const text = read.str();
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '\t');) {
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    ASSERT_GT(rows.size(), 1u);
    std::vector<std::string> const& header = rows[0];
    for (std::size_t column = 1; column < header.size(); ++column) {
        SCOPED_TRACE(header[column]);
        grelm::TextTable::LoadFromBuffer(text.data(), static_cast<int>(text.size()),
                                         header[column].c_str());
        for (std::size_t row = 1; row < rows.size(); ++row) {
            if (rows[row].size() <= column) {
                continue;
            }
            char const* const found = grelm::TextTable::GetContent(rows[row][0].c_str());
            EXPECT_TRUE(found != nullptr && rows[row][column] == found) << rows[row][0];
        }
    }
    grelm::TextTable::Unload();
}

}  // namespace
