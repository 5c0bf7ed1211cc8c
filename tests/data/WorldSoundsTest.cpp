// Every line, effect and piece of music the globe world, a flight, the hangar's menus and the
// minigames play by id, against the sample title's sound table as the build writes it: each id
// has a record in the US section, and the file it names was made (beside data.arc, or among the
// platform's stock sounds). An id without a record or a file plays nothing and says nothing, so
// it is checked here.
#include "xml/Document.h"
#include "xml/Element.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

char const* const kWorldSounds[] = {
    // Effects and music.
    "GG_GEN_ZOOM_SFX_001",
    "GG_GEN_CONT_SFX_001",
    "EM_GEN_CYICON_SFX_001",
    "EM_GEN_FFICON_SFX_001",
    "MM_GEN_MMICON_SFX_001",
    "FE_GEN_CHANGE_HQ_028",
    "PESK_HintButtonSfx_6",
    "PESK_MenuSelectSfx_6",
    "MM_GEN_GLOBEV_MUSIC_001",
    "GG_GEN_GLOBEV_MUSIC_001",
    "MG_GEN_MINIG_MUSIC_003",
    // Mission mode.
    "MM_GEN_MMODE_INTRO_001",
    "MM_GEN_MMODE_INTRO_002",
    "MM_GEN_MMODE_INTRO_003",
    "MM_GEN_MMODE_INACTV_001",
    "MM_GEN_MMODE_INACTV_002",
    "MM_GEN_MISSN_LOCKED_001",
    "MM_GEN_MISSN_UNLOCK_001",
    "MM_GEN_MISSN_UNLOCK_002",
    "MM_GEN_MISSN_UNLOCK_003",
    "MM_GEN_BDERBY_UNLOCK_001",
    "MM_GEN_BDERBY_UNLOCK_002",
    "MM_GEN_BDERBY_UNLOCK_003",
    "MM_GEN_BDERBY_UNLOCK_004",
    // The wrong control in each mode.
    "GG_GEN_WRONG_CONTRL_001",
    "GG_GEN_WRONG_CONTRL_002",
    "MM_GEN_WRONG_CONTRL_001",
    "MM_GEN_WRONG_CONTRL_002",
    "QM_GEN_WRONG_CONTRL_001",
    "QM_GEN_WRONG_CONTRL_002",
    "EM_GEN_WRONG_CONTRL_001",
    "EM_GEN_WRONG_CONTRL_002",
    // Quiz and explorer modes.
    "QM_GEN_QMODE_INACTV_001",
    "QM_GEN_QMODE_INACTV_002",
    "EM_GEN_EMODEG_INTRO_001",
    "EM_GEN_EMODEG_INTRO_002",
    "EM_GEN_EMODEG_INTRO_003",
    "EM_GEN_EMODEG_INTRO_004",
    "EM_GEN_EMODEG_INACTV_001",
    "EM_GEN_EMODEG_INACTV_002",
    "EM_GEN_EMODEC_INTRO_001",
    "EM_GEN_EMODEC_INTRO_002",
    "EM_GEN_EMODEC_INACTV_001",
    "EM_GEN_EMODEC_INACTV_002",
    // The tutorials.
    "TT_GEN_MMODE_GLOBE_001",
    "TT_GEN_MMODE_GLOBE_002",
    "TT_GEN_MMODE_GLOBE_003",
    "TT_GEN_MMODE_GLOBE_004",
    "TT_GEN_MMODE_GLOBE_005",
    "TT_GEN_MMODE_GLOBE_006",
    "TT_GEN_MMODE_GLOBE_007",
    "TT_GEN_MMODE_GLOBE_009",
    "TT_GEN_MMODE_GLOBE_010",
    "TT_GEN_QUIZ_MODE_003",
    "TT_GEN_EMODE_GLOBE_001",
    "TT_GEN_EMODE_GLOBE_002",
    "TT_GEN_EMODE_GLOBE_003",
    "TT_GEN_EMODE_GLOBE_004",
    "TT_GEN_EMODE_GLOBE_006",
    "TT_GEN_EMODE_GLOBE_007",
    "TT_GEN_EMODE_GLOBE_008",
    "TT_GEN_EMODE_GLOBE_009",
    "TT_GEN_EMODE_GLOBE_010",
    "TT_GEN_EMODE_CONT_001",
    "TT_GEN_EMODE_CONT_002",
    "TT_GEN_EMODE_CONT_003",
    "TT_GEN_EMODE_CONT_004",
    "TT_GEN_EMODE_CONT_005",
    "TT_GEN_EMODE_CONT_006",
    "TT_GEN_EMODE_CONT_007",
    "TT_GEN_EMODE_CONT_008",
    "TT_GEN_EMODE_CONT_009",
    "TT_GEN_EMODE_CONT_010",
    "TT_GEN_EMODE_CONT_011",
    // The headquarters: moving it, each place's two lines, the first choice.
    "FE_GEN_CHANGE_HQ_001",
    "FE_GEN_CHANGE_HQ_002",
    "FE_GEN_CHANGE_HQ_003",
    "FE_GEN_CHANGE_HQ_004",
    "FE_GEN_CHANGE_HQ_005",
    "FE_GEN_CHANGE_HQ_006",
    "FE_GEN_CHANGE_HQ_007",
    "FE_GEN_CHANGE_HQ_008",
    "FE_GEN_CHANGE_HQ_009",
    "FE_GEN_CHANGE_HQ_010",
    "FE_GEN_CHANGE_HQ_011",
    "FE_GEN_CHANGE_HQ_012",
    "FE_GEN_CHANGE_HQ_013",
    "FE_GEN_CHANGE_HQ_014",
    "FE_GEN_CHANGE_HQ_015",
    "FE_GEN_CHANGE_HQ_018",
    "FE_GEN_CHANGE_HQ_019",
    "FE_GEN_CHANGE_HQ_020",
    "FE_GEN_CHANGE_HQ_021",
    "FE_GEN_CHANGE_HQ_022",
    "FE_GEN_CHANGE_HQ_023",
    "FE_GEN_CHANGE_HQ_024",
    "FE_GEN_CHANGE_HQ_025",
    "FE_GEN_CHANGE_HQ_026",
    "FE_GEN_CHANGE_HQ_027",
    "FE_GEN_CHANGE_HQ_031",
    "FE_GEN_CHANGE_HQ_032",
    "FE_GEN_CHANGE_HQ_033",
    "FE_GEN_CHANGE_HQ_034",
    "FE_GEN_CHANGE_HQ_035",
    "FE_GEN_CHANGE_HQ_036",
    "FE_GEN_CHANGE_HQ_037",
    "FE_GEN_CHANGE_HQ_039",
    "FE_GEN_CHANGE_HQ_040",
    // A flight to a mission's target: the way, a miss, the first flight's tutorial, the engine,
    // the landing, the picture, the crate and its puff, the picture's dismissal.
    "MM_GEN_TARGET_NORTH_001",
    "MM_GEN_TARGET_NORTH_002",
    "MM_GEN_TARGET_SOUTH_001",
    "MM_GEN_TARGET_SOUTH_002",
    "MM_GEN_TARGET_EAST_001",
    "MM_GEN_TARGET_EAST_002",
    "MM_GEN_TARGET_WEST_001",
    "MM_GEN_TARGET_WEST_002",
    "GG_GEN_COMPAS_ROSE_012",
    "GG_GEN_COMPAS_ROSE_013",
    "GG_GEN_COMPAS_ROSE_014",
    "GG_GEN_COMPAS_ROSE_015",
    "MM_GEN_OBJ_MISS_001",
    "MM_GEN_OBJ_MISS_002",
    "TT_GEN_MMODE_CONT_001",
    "TT_GEN_MMODE_CONT_002",
    "TT_GEN_MMODE_CONT_003",
    "TT_GEN_MMODE_CONT_006",
    "TT_GEN_MMODE_CONT_007",
    "TT_GEN_MMODE_CONT_012",
    "MM_GEN_BPLANE_SFX_001",
    "MM_GEN_BPLANE_SFX_002",
    "MM_GEN_OBJCTV_SFX_001",
    "MM_GEN_OBJCTV_SFX_002",
    "MM_GEN_OBJCTV_SFX_003",
    "EM_GEN_FFICON_SFX_003",
};

std::string ReadText(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool Exists(std::string const& path) {
    return std::ifstream(path).good();
}

// The hangar's menus: the music, the rows' names, the greetings, the prompts, the quit question
// and the effects of choosing, moving, going back and Home; the badges menu's lines and effects;
// the journal's lines, the sample cards' and their chime; the options menu's greeting and rows;
// the quiz menu's lines and effects; the micromods menu's lines and effects.
char const* const kMenuSounds[] = {
    "FE_GEN_MMENU_MUSIC_001",
    "FE_GEN_MAIN_MENU_001",
    "FE_GEN_MAIN_MENU_004",
    "FE_GEN_MAIN_MENU_006",
    "FE_GEN_MAIN_MENU_007",
    "FE_GEN_CHOOSE_OPTION_001",
    "FE_GEN_CHOOSE_OPTION_004",
    "FE_GEN_CHOOSE_OPTION_005",
    "FE_GEN_CHOOSE_OPTION_006",
    "FE_GEN_CHOOSE_OPTION_007",
    "FE_GEN_CHOOSE_OPTION_008",
    "FE_GEN_MMENU_PROMPT_001",
    "FE_GEN_MMENU_PROMPT_002",
    "FE_GEN_MMENU_PROMPT_003",
    "FE_GEN_MMENU_PROMPT_004",
    "FE_GEN_MMENU_PROMPT_005",
    "FE_GEN_PLAY_MENU_001",
    "FE_GEN_PLAY_MENU_002",
    "FE_GEN_PLAY_MENU_003",
    "FE_GEN_TRAIN_MGMENU_002",
    "FE_GEN_TRAIN_MGMENU_004",
    "FE_GEN_TRAIN_MENU_002",
    "FE_GEN_MM_EXIT_001",
    "FE_GEN_GLOBAL_YES_001",
    "FE_GEN_GLOBAL_NO_001",
    "FE_GEN_BADGES_INTRO_001",
    "FE_GEN_BADGES_INTRO_002",
    "FE_GEN_BADGES_INTRO_003",
    "FE_GEN_BADGES_INTRO_004",
    "FE_GEN_BADGES_INTRO_005",
    "FE_GEN_BADGE_OPENT_001",
    "FE_GEN_BADGE_OPENT_002",
    "FE_GEN_BADGE_OPENT_003",
    "FE_GEN_BADGE_OPENT_004",
    "FE_GEN_BADGE_OPENO_001",
    // The options menu.
    "FE_GEN_OPTION_INTRO_001",
    "FE_GEN_MAIN_MENU_002",
    "FE_GEN_MAIN_MENU_003",
    "FE_GEN_OPTION_MENU_003",
    "FE_GEN_OPTION_MENU_004",
    "FE_GEN_FEND_SFX_003",
    "BM_GEN_BADGE_LOCKED_001",
    "BM_GEN_BADGE_OPEN_001",
    "FE_GEN_JOURNL_INTRO_001",
    "FE_GEN_JOURNL_INTRO_002",
    "FE_GEN_JOURNL_INTRO_003",
    "FE_GEN_JOURNL_INTRO_005",
    "FE_GEN_JOURNL_INTRO_007",
    "FE_GEN_JOURNL_INTRO_008",
    "FE_GEN_JOURNL_CARD_001",
    "FE_GEN_JOURNL_CARD_002",
    "FE_GEN_JOURNL_CARD_003",
    "FE_GEN_JOURNL_CARD_004",
    "FE_GEN_JOURNL_CARD_005",
    "FE_GEN_JOURNL_CARD_006",
    "FE_GEN_JOURNL_CARD_007",
    "FE_GEN_JOURNL_SFX_001",
    "FE_GEN__QUIZM_INTRO_001",
    "FE_GEN__QUIZM_INTRO_002",
    "FE_GEN__QUIZM_INTRO_003",
    "FE_GEN__QUIZM_INTRO_004",
    "FE_GEN__QUIZM_INTRO_005",
    "FE_GEN__QUIZM_INTRO_006",
    "FE_GEN__QUIZM_INTRO_007",
    "FE_GEN__QUIZM_INTRO_008",
    "FE_GEN__QUIZM_INTRO_010",
    "FE_GEN_QUIZ_MENU_001",
    "QM_GEN_QUIZM_UNLOCK_001",
    "QM_GEN_QUIZM_UNLOCK_002",
    "QM_GEN_QUIZM_UNLOCK_003",
    "QM_GEN_QUIZM_UNLOCK_004",
    "FE_GEN_FEND_SFX_004",
    "PESK_FieldHighlight_6",
    "PESK_MenuSelectSfx_6",
    "PESK_HomeSfx_6",
    // The vehicles-and-themes menu's lines for the sample micromods, and the vehicles' start-up.
    "FE_GEN_MMOD_INTRO_001",
    "FE_GEN_MMOD_INTRO_002",
    "FE_GEN_MMOD_INTRO_003",
    "FE_GEN_MMOD_INTRO_004",
    "FE_GEN_MMOD_MENU_001",
    "FE_GEN_MMOD_NAME_001",
    "FE_GEN_MMOD_NAME_002",
    "FE_GEN_MMOD_NAME_003",
    "FE_GEN_MMOD_NAME_004",
    "FE_GEN_MMOD_NAME_005",
    "FE_GEN_MMOD_NAME_006",
    "FE_GEN_MMOD_NAME_007",
    "FE_GEN_MMOD_INFO_001",
    "FE_GEN_MMOD_INFO_002",
    "FE_GEN_MMOD_INFO_003",
    "FE_GEN_MMOD_INFO_004",
    "FE_GEN_MMOD_INFO_005",
    "FE_GEN_MMOD_INFO_006",
    "FE_GEN_MMOD_INFO_007",
    "FE_GEN_MMOD_INFON_001",
    "FE_GEN_MMOD_INFON_002",
    "FE_GEN_MMOD_INFON_003",
    "FE_GEN_MMOD_INFON_004",
    "FE_GEN_MMOD_INFON_005",
    "FE_GEN_MMOD_INFON_006",
    "FE_GEN_MMOD_INFON_007",
    "FE_GEN_MMOD_INFON_010",
    "VEH_BIPLANE_START",
    "VEH_SEAPLANE_START",
    "VEH_BALLOON_START",
};

// The quizzes' start, which the minigames and the treasure hunt speak around the number of
// questions, and a minigame's first wrong answer, which sends the child back to the question.
char const* const kMinigameSounds[] = {
    "QM_GEN_QUIZ_INTRO_001",
    "QM_GEN_QUIZ_INTRO_002",
    "MG_GEN_WRONG_ANS1_001",
    "MG_GEN_WRONG_ANS1_002",
};

// Each id of the list has a record in the US section and its file was made.
template <std::size_t N>
void ExpectRecordsAndFiles(char const* const (&ids)[N]) {
    std::string const text = ReadText(GT_SAMPLE_DATA_DIR "audio/soundid.conf");
    ASSERT_FALSE(text.empty());
    xml::Document const document(text.data(), static_cast<int>(text.size()), "soundid.conf");
    std::map<std::string, std::string> files;
    xml::Element const* const root = document.m_pRoot;
    for (xml::Element const* section = root->IterateChildren(nullptr, "sound_id");
         section != nullptr; section = root->IterateChildren(section, "sound_id")) {
        for (xml::Element const* sound = section->IterateChildren(nullptr); sound != nullptr;
             sound = section->IterateChildren(sound)) {
            char const* const id = sound->GetAttribute("id");
            char const* const file = sound->GetAttribute("filename");
            if (id != nullptr && file != nullptr) {
                files.emplace(id, file);
            }
        }
    }
    for (char const* const id : ids) {
        auto const record = files.find(id);
        if (record == files.end()) {
            ADD_FAILURE() << id << " has no record";
            continue;
        }
        EXPECT_TRUE(Exists(GT_SAMPLE_DATA_DIR + record->second) ||
                    Exists(GT_SAMPLE_SYSTEM_AUDIO_DIR + record->second))
            << id << ": " << record->second;
    }
}

TEST(WorldSounds, EveryIdTheWorldPlaysHasARecordAndAFile) {
    ExpectRecordsAndFiles(kWorldSounds);
}

TEST(WorldSounds, EveryIdTheMenusPlayHasARecordAndAFile) {
    ExpectRecordsAndFiles(kMenuSounds);
}

TEST(WorldSounds, EveryQuizStartAndFirstMissLineHasARecordAndAFile) {
    ExpectRecordsAndFiles(kMinigameSounds);
}

}  // namespace
