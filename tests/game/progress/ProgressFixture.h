// A scratch title with a game data store for the progress systems' tests: design files written
// into the title, save files into the player's profile, hand-made saves with matching magic
// numbers, and an expansion pack made active by its directory.
#pragma once

#include "base/Str.h"
#include "shell/GameData.h"
#include "shell/SaveFile.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

namespace progress_test {

// A design file's text, how many items its reader keeps from it, and the debug line that names
// it.
struct DamagedFile {
    char const* m_sWhat;
    std::string m_sText;
    unsigned m_uiRead;
    std::string m_sLine;
};

// Whether text (a capture of debug lines) holds line exactly once.
inline ::testing::AssertionResult HoldsOnce(std::string const& text, std::string const& line) {
    std::size_t const at = text.find(line);
    if (at != std::string::npos && text.find(line, at + 1) == std::string::npos) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "not once: " << line << "in:\n" << text;
}

class ProgressTest : public ::testing::Test {
protected:
    ~ProgressTest() override { m_data.CleanUp(); }

    void WriteTitle(std::string const& name, std::string const& text) const {
        ASSERT_TRUE(m_title.WriteTitle(name, text.data(), text.size()));
    }
    void WriteProfile(std::string const& name, std::string const& text) const {
        ASSERT_TRUE(support::WriteFile(m_title.Profile(name), text));
    }
    std::string ReadProfile(std::string const& name) const {
        return support::ReadText(m_title.Profile(name));
    }
    bool InProfile(std::string const& name) const {
        struct stat info;
        return stat(m_title.Profile(name).c_str(), &info) == 0;
    }
    // A save that checks out: root, equal magic numbers around the lines.
    static std::string Save(std::string const& root, std::string const& lines, int first = 7,
                            int last = 7) {
        return "<" + root + ">\n\t\t<iMagicNumber value=\"" + std::to_string(first) + "\"/>\n" +
               lines + "\t\t<iOtherMagicNumber value=\"" + std::to_string(last) + "\"/>\n</" +
               root + ">\n";
    }
    static std::string Line(std::string const& key, std::string const& value) {
        return "\t\t<" + key + " value=\"" + value + "\"/>\n";
    }
    // The lines after the values the owner's writer writes once each that they lack (in any
    // case), each as 0: lines a whole save can hold.
    static std::string Whole(SaveOwner const& owner, std::string const& lines) {
        std::string const lower = Lower(lines);
        std::string lead;
        for (int k = 0; k < owner.m_iKeyCount; ++k) {
            SaveKey const& key = owner.m_pKeys[k];
            if (key.m_eFollows == SaveKey::kAlone && key.m_eCount == SaveKey::kOnce &&
                lower.find("<" + Lower(key.m_sKey) + " ") == std::string::npos) {
                lead += Line(key.m_sKey, "0");
            }
        }
        return lead + lines;
    }
    static std::string Lower(std::string text) {
        for (char& c : text) {
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        return text;
    }
    // Pack 1 active, its directory "<root>/pack1".
    std::string ActivatePack() {
        m_data.m_szPackDir = str::dup((m_title.Root() + "/pack1").c_str());
        m_data.m_iPackMdlActive = 1;
        return m_data.m_szPackDir;
    }

    support::DebugCaptureGuard m_quiet;
    support::ScratchTitle m_title{"progress"};
    GameData m_data;
};

}  // namespace progress_test
