// What the curriculum tests share: a curriculum file's text parsed into a track, and the level
// records of the learning log in short form.
#pragma once

#include "learning/SublevelSet.h"
#include "support/Files.h"
#include "xml/Document.h"

#include <string>

namespace support {

inline void ReadTrack(SublevelSet& set, std::string const& text, int const track) {
    xml::Document const document(text.data(), static_cast<int>(text.size()));
    set.Init(document, track);
}

// The log's level changes and rewards in order: "up B;reward 12;down A;".
inline std::string LevelRecords(std::string const& logPath) {
    std::string const text = ReadText(logPath);
    std::string records;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        std::string const line = text.substr(start, end - start);
        start = end + 1;
        auto field = [&line](char const* key) {
            std::string const mark = std::string("\"") + key + "\":";
            std::size_t at = line.find(mark) + mark.size();
            bool const quoted = line[at] == '"';
            at += quoted ? 1 : 0;
            return line.substr(at, line.find_first_of(quoted ? "\"" : ",}", at) - at);
        };
        if (line.find("\"LevelUp\"") != std::string::npos) {
            records += "up " + field("level") + ";";
        } else if (line.find("\"LevelDown\"") != std::string::npos) {
            records += "down " + field("level") + ";";
        } else if (line.find("\"AchievementEarned\"") != std::string::npos) {
            records += "reward " + field("number") + ";";
        }
    }
    return records;
}

}  // namespace support
