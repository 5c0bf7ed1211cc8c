// Fuzz target: any bytes as the curriculum file, the curriculum save and its copy ("####" between
// them). Two runs of track 0 and one of track 1 read them, answer questions and save: the current
// sublevel stays on the ladder with a name, and every save written, and its copy, reads back as
// XML with the version element first.
#include "AppManagerHost.h"
#include "io/IO_KeptFile.h"
#include "learning/LevelManager.h"
#include "learning/Logger.h"
#include "support/DebugCaptureGuard.h"
#include "support/FuzzParts.h"
#include "support/ScratchTitle.h"
#include "xml/Document.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void CheckLadder(LevelManager const& manager) {
    CurricularLevel const& level = manager.GetLevel();
    int const current = level.GetSublevelNum();
    int const top = level.GetSublevelCount() > 0 ? level.GetSublevelCount() - 1 : 0;
    if (current < 0 || current > top || level.GetSublevelName() == nullptr) {
        std::abort();
    }
}

void CheckSave(std::string const& path) {
    std::string const text = support::ReadText(path);
    if (text.empty()) {
        return;
    }
    xml::Document const save(text.data(), static_cast<int>(text.size()));
    xml::Element const* const top = save.m_pRoot->m_pChild;
    if (top == nullptr || top->m_pChild == nullptr ||
        top->m_pChild->GetAttribute("value") == nullptr) {
        std::abort();
    }
}

void Run(int const track, std::string const& answers, std::string const& savePath) {
    {
        LevelManager manager(track);
        CheckLadder(manager);
        for (char const answer : answers) {
            manager.QuestionAnswered((answer & 1) != 0, "q", "a", 1, (answer & 2) == 0);
            CheckLadder(manager);
        }
    }
    CheckSave(savePath);
    CheckSave(savePath + io::KeptFile::kCopySuffix);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    static support::DebugCaptureGuard const s_quiet;
    support::ScratchTitle const& title = support::FuzzTitle("curriculumfuzz");
    std::string const input(reinterpret_cast<char const*>(data), size);
    std::string const save = title.Profile(LevelManager::kSaveName);
    std::remove(save.c_str());
    std::remove((save + io::KeptFile::kCopySuffix).c_str());
    std::remove(title.Profile("milestones.txt").c_str());
    std::remove(HostGetLearningLogPath());
    support::WriteFuzzPart(title.Title(LevelManager::kCurriculumFile), support::FuzzPart(input, 0));
    std::string const saved = support::FuzzPart(input, 1);
    if (!saved.empty()) {
        support::WriteFuzzPart(save, saved);
    }
    std::string const copy = support::FuzzPart(input, 2);
    if (!copy.empty()) {
        support::WriteFuzzPart(save + io::KeptFile::kCopySuffix, copy);
    }
    CLogger logger;
    logger.CreateSessionID(7);
    // Answers from the input's own bytes, so that the fuzzer steers the judge as well.
    std::string const answers = input.substr(0, 40);
    Run(0, answers, save);
    logger.CreateSessionID(8);
    Run(0, answers, save);
    Run(1, answers, save);
    return 0;
}
