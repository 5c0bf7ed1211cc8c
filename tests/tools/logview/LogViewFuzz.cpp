// Fuzz target: any bytes as a learning log, laid out as an outline.
#include "logview/LogView.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::vector<std::string> problems;
    logview::Outline(std::string(reinterpret_cast<char const*>(data), size), problems);
    return 0;
}
