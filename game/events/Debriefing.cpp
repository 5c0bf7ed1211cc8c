/*
 * Runs the closing screen as two nested steps: m_iPhase moves from the start lines to the stats
 * and then to the end lines, and m_iStage tracks where the stats screen is. Enter builds both
 * screens, hides the stats views, picks the end set and, in mission mode, completes the mission.
 * Process updates the stage, handles the play-again prompt or an A skip, then runs the current
 * phase. Stats stages advance both by polling counts and voices in ProcessStats and by animation
 * reports in AnimFinished. The closing trunk leads into the end lines, and once those run out the
 * event is done.
 */
#include "events/Debriefing.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "progress/EventManagerBase.h"
#include "progress/MissionSystem.h"
#include "shell/GameData.h"
#include "world/CompassRose.h"
#include "world/ExplorerPoints.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

using events::StatsScreen;

namespace {

// The derby activator of each region of GameData::m_iDerbyZone.
constexpr char const* kDerbyActivators[] = {
    "afr_balloon", "nam_balloon", "sam_balloon", "ant_balloon",
    "asi_balloon", "aus_balloon", "eur_balloon",
};

// The three texts of one finale line, handed to NewLine when the finale replaces an end set.
struct FinaleLine {
    char const* m_sVo;
    char const* m_sCharacter;
    char const* m_sMood;
};
// Replace the end lines once every mission of the game is complete.
constexpr FinaleLine kFinale[] = {
    {"GG_GEN_NIS_WRAPUP_010", "tamrin", "happy"},
    {"GG_GEN_NIS_WRAPUP_011", "oleska", "happy"},
    {"GG_GEN_NIS_WRAPUP_013", "none", "none"},
    {"GG_GEN_NIS_WRAPUP_014", "oleska", "happy"},
};

// Missing game data or a negative count both give zero.
unsigned BalloonsPopped() {
    GameData const* const data = GameData::s_pData;
    return data != nullptr && data->m_iBalloonsPopped > 0
               ? static_cast<unsigned>(data->m_iBalloonsPopped)
               : 0;
}

}  // namespace

Debriefing::Debriefing(bool const balloon) : m_bBalloon(balloon) {
    DebugPrintf("Creating Debriefing Event\n");
}

// Every line still queued in any of the three lists is freed here; m_plEndLines only points at one
// of them, so it owns nothing itself.
Debriefing::~Debriefing() {
    GuideStage::DeleteLines(m_lStartLines);
    GuideStage::DeleteLines(m_lEndSet1);
    GuideStage::DeleteLines(m_lEndSet2);
}

// ---- Lines ----

void Debriefing::AddDialogToStartList(char const* const vo, char const* const character,
                                      char const* const mood) {
    m_lStartLines.PushBack(GuideStage::NewLine(vo, character, mood));
}

void Debriefing::AddDialogToEndSet01(char const* const vo, char const* const character,
                                     char const* const mood) {
    m_lEndSet1.PushBack(GuideStage::NewLine(vo, character, mood));
}

void Debriefing::AddDialogToEndSet02(char const* const vo, char const* const character,
                                     char const* const mood) {
    m_lEndSet2.PushBack(GuideStage::NewLine(vo, character, mood));
}

// Each call consumes one line. A false result is how the phases in Process learn that a list has
// run out.
bool Debriefing::SpeakNext(Wug::LinkedList& list) {
    DialogLine* const line = GuideStage::TakeFirstLine(list);
    if (line == nullptr) {
        return false;
    }
    ShowCharacterSpeaking(line);
    // A line without a sound id is shown but not heard.
    if (line->m_sVo[0] != '\0') {
        events::PlayVoice(line->m_sVo, false);
    }
    GuideStage::DeleteLine(line);
    return true;
}

void Debriefing::ShowCharacterSpeaking(DialogLine const* const line) {
    if (line != nullptr) {
        m_cStage.ShowCharacterSpeaking(*line);
    }
}

// ---- Entering and leaving ----

void Debriefing::CompleteMission() {
    MissionSystem* const missions = MissionSystem::m_pInstance;
    MissionSystem::Mission const* const mission =
        missions != nullptr ? missions->m_pCurrentMission : nullptr;
    AdventureCards* const cards = AdventureCards::m_pInstance;
    // The card is dealt only for a mission with a non-empty card name whose card is still locked,
    // so completing the mission again deals nothing.
    if (mission != nullptr && cards != nullptr && mission->m_szAdventureCard != nullptr &&
        mission->m_szAdventureCard[0] != '\0') {
        AdventureCards::AdventureCard* const card = cards->GetCard(mission->m_szAdventureCard);
        if (card != nullptr && !card->unlocked) {
            card->unlocked = true;
            cards->m_bHasUnlockedNewCard = true;
            cards->Save();
            m_bShowCard = true;
            m_pCard = card;
            char path[256];
            AdventureCards::GetImagePath(*card, path, sizeof(path));
            // A path that begins with "stock/" is passed with the full-path flag false; any other
            // path is passed with it true.
            bool const fullPath = std::strncmp(path, "stock/", 6) != 0;
            m_cStats.SetPicture("Card", path, fullPath);
        }
    }
    if (ExplorerPoints::m_pInstance != nullptr) {
        ExplorerPoints::m_pInstance->AddPoints(ExplorerPoints::kDebriefing, 1);
    }
    if (missions != nullptr) {
        missions->MissionComplete();
    }
    if (ExplorerPoints::m_pInstance != nullptr) {
        ExplorerPoints::m_pInstance->ClearZoneInfo();
    }
    // This relies on Enter having set m_plEndLines before calling CompleteMission. The chosen set
    // is emptied and refilled with the four finale lines.
    if (missions != nullptr && missions->m_bAllMissionsDone) {
        // Taken once: a later debriefing closes with its own lines.
        missions->m_bAllMissionsDone = false;
        GuideStage::DeleteLines(*m_plEndLines);
        for (FinaleLine const& line : kFinale) {
            m_plEndLines->PushBack(
                GuideStage::NewLine(line.m_sVo, line.m_sCharacter, line.m_sMood));
        }
    }
}

void Debriefing::Enter() {
    Event::Enter();
    if (CompassRose::m_pInstance != nullptr) {
        CompassRose::m_pInstance->Shutdown();
    }
    // If either screen fails to build, the event ends here; Process then returns at once because
    // the screen or the stats are missing.
    if (!m_cStage.Build(this) || !m_cStats.Load(this)) {
        DebugPrintf("Debriefing: cannot build its screens (%s, %s); ending\n", GuideStage::kLayout,
                    StatsScreen::kLayout);
        events::SetEventDone();
        return;
    }
    // The null name is the same one Process later passes to show or hide the stats as a whole, so
    // it is hidden here together with the named views.
    for (char const* const name : {static_cast<char const*>(nullptr), "Badge", "Rank", "Yes", "No",
                                   "PlayText", "PointsText", "Coins", "Balloons"}) {
        m_cStats.Show(name, false);
    }
    m_cStats.DeselectNo();
    // An empty second set forces the first. Otherwise an odd rand() picks set 1 and an even one
    // picks set 2; for example, 7 gives set 1 and 4 gives set 2.
    m_plEndLines = m_lEndSet2.First().IsEnd() || std::rand() % 2 != 0 ? &m_lEndSet1 : &m_lEndSet2;
    if (events::GameMode() == kModeMission) {
        CompleteMission();
    }
    m_cStage.StartVehicle();
}

void Debriefing::Exit() {
    m_cStage.Release();
    m_cStats.Release();
    events::StopSfx();
    events::StopVoice();
    GameData* const data = GameData::s_pData;
    if (data != nullptr) {
        data->StopBGMusic();
        // The popped count is cleared so that the next debriefing does not count the same balloons
        // again.
        data->m_iBalloonsPopped = 0;
    }
    // A null set is handled in the end-lines phase by ending the event at once.
    m_plEndLines = nullptr;
    if (CompassRose::m_pInstance != nullptr) {
        CompassRose::m_pInstance->Init();
    }
    Event::Exit();
}

void Debriefing::CheatWin() {
    events::SetEventDone();
}

void Debriefing::Render() {
    m_cStage.Render();
    if (m_cStats.Root() != nullptr) {
        m_cStats.Root()->Render(true);
    }
}

bool Debriefing::ShouldShowStats() const {
    // Evaluated once, when the start lines run out, to choose between the stats and going straight
    // to the end lines.
    return BalloonsPopped() != 0 || events::EventPoints() != 0 || StatsScreen::HasBadgeWaiting() ||
           m_bShowCard || m_bBalloon;
}

// ---- One frame ----

void Debriefing::Process(math::Fixed const dt) {
    if (m_cStage.GetScreen() == nullptr || !m_cStats.IsLoaded()) {
        return;
    }
    m_cStage.Update(dt);
    if (m_cStats.IsPlayAgainShown()) {
        // A true result means the prompt was answered. Yes plays again, which also ends in the
        // closing trunk; any other answer closes the trunk directly.
        if (m_cStats.ProcessPrompt(dt)) {
            if (m_cStats.IsYesArmed()) {
                PlayAgain();
            } else {
                m_iStage = kStageTrunkCloses;
            }
        }
    } else if (events::Pressed(io::kButtonA) && m_iStage != kStageWaiting &&
               m_iStage != kStageTrunkCloses) {
        SkipStats();
    }
    switch (m_iPhase) {
        case kPhaseStartLines:
            // The voice check comes first, so no line is taken while another is still being heard.
            if (!events::IsVoicePlaying() && !SpeakNext(m_lStartLines)) {
                bool const stats = ShouldShowStats();
                m_iPhase = stats ? kPhaseStats : kPhaseEndLines;
                m_cStats.Show(nullptr, stats);
                m_cStage.SendGuidesAway();
            }
            m_cStage.AdvanceFrames(dt);
            break;
        case kPhaseStats:
            ProcessStats(dt);
            break;
        default:
            // The end lines play out one by one; an empty or missing set ends the event on the
            // first silent frame.
            if (!events::IsVoicePlaying() &&
                (m_plEndLines == nullptr || !SpeakNext(*m_plEndLines))) {
                events::SetEventDone();
            }
            m_cStage.AdvanceFrames(dt);
            break;
    }
    m_cStage.TurnSunburst();
}

void Debriefing::SkipStats() {
    // Both the effects and the voice are stopped before skipping.
    events::StopSfx();
    events::StopVoice();
    if (!m_bBalloon) {
        // Ends at once, without the end lines.
        events::SetEventDone();
        return;
    }
    // A trunk still opening is snapped to open before the prompt appears.
    if (m_iStage == kStageTrunkOpens) {
        m_cStats.ShowTrunkOpen();
    }
    m_iStage = kStagePrompt;
    for (char const* const name : {"Badge", "Rank", "Coins", "PointsText", "Balloons"}) {
        m_cStats.Show(name, false);
    }
    m_cStats.ShowPlayAgain();
}

void Debriefing::ProcessStats(math::Fixed const dt) {
    m_cStats.Root()->Update(dt);
    switch (m_iStage) {
        case kStagePoints: {
            unsigned const points = events::EventPoints();
            // The spoken total is queued as an intro voice, then the number, then a closing voice
            // picked by count: 1 selects WRAPUP_017 and anything else selects WRAPUP_002.
            if (points == 0 || m_cStats.StepCount(points) != StatsScreen::kCountReached) {
                break;
            }
            events::PlayVoice("GG_GEN_NIS_WRAPUP_001", true);
            GameData::s_pData->QueueNumberSetVo(points);
            events::PlayVoice(points == 1 ? "GG_GEN_NIS_WRAPUP_017" : "GG_GEN_NIS_WRAPUP_002",
                              true);
            m_iStage = kStageCounted;
            break;
        }
        case kStageCounted:
            // When the voice ends the coins fade out, and the report of the Coins "disappear" in
            // AnimFinished then moves on to the badges.
            if (!events::IsVoicePlaying()) {
                events::PlaySfx("GG_GEN_NIS_SFX_007");
                m_cStats.PlayAnim("Coins", "disappear", "Splat");
                m_cStats.PlayAnim("PointsText", "disappear", "Splat");
                m_iStage = kStageWaiting;
            }
            break;
        case kStageBalloons: {
            unsigned const balloons = BalloonsPopped();
            StatsScreen::eCount const count = m_cStats.StepCount(balloons);
            // On reaching the total the count is spoken. Once the count is done and the voice has
            // ended, the count is restarted so it can be reused for the points.
            if (count == StatsScreen::kCountReached) {
                events::PlayVoice("GG_GEN_NIS_WRAPUP_015", true);
                GameData::s_pData->QueueNumberSetVo(balloons);
                events::PlayVoice("GG_GEN_NIS_WRAPUP_016", true);
            } else if (count == StatsScreen::kCountDone && !events::IsVoicePlaying()) {
                m_cStats.RestartCount();
                m_cStats.PlayAnim("Balloons", "disappear", "Splat");
                m_cStats.PlayAnim("PointsText", "disappear", "Splat");
                m_iStage = kStageWaiting;
            }
            break;
        }
        case kStageTrunkOpens:
            if (!m_cStats.StepTrunkOpen(dt)) {
                break;
            }
            // After the trunk opens, the first non-zero display is chosen: balloons, then points,
            // otherwise straight to the badges.
            if (BalloonsPopped() != 0) {
                m_iStage = kStageBalloons;
                m_cStats.Show("Balloons", true);
                m_cStats.Show("PointsText", true);
            } else if (events::EventPoints() != 0) {
                m_iStage = kStagePoints;
                m_cStats.Show("Coins", true);
                m_cStats.Show("PointsText", true);
            } else {
                GoToBadges();
            }
            break;
        case kStageTrunkCloses:
            // Once the trunk has closed, the Splat is hidden and the end lines begin.
            if (m_cStats.StepTrunkClose(dt)) {
                m_cStats.Show("Splat", false);
                m_iPhase = kPhaseEndLines;
            }
            break;
        default:
            break;
    }
}

// ---- The steps after each display ----

void Debriefing::GoToBadges() {
    if (StatsScreen::HasBadgeWaiting()) {
        m_iStage = kStageBadges;
        ShowBadge();
    } else {
        GoToCard();
    }
}

void Debriefing::GoToCard() {
    if (m_bShowCard) {
        m_iStage = kStageCard;
        ShowCard();
    } else if (m_bBalloon) {
        m_iStage = kStagePrompt;
        m_cStats.ShowPlayAgain();
    } else {
        m_iStage = kStageTrunkCloses;
    }
}

bool Debriefing::ShowBadge() {
    // A false result makes the Badge "disappear" handler in AnimFinished move on to the card, so
    // badges follow one another until there are none left.
    return m_cStats.ShowBadge();
}

void Debriefing::ShowCard() {
    m_cStats.Show("Card", true);
    m_cStats.PlayAnim("Card", "appear1");
    m_cStats.PlayAnim("Card", "appear2");
    // The card is dealt from another view's report in the screen's update, after the card had
    // its turn (views of one depth are processed in the reverse of the layout's order), or after
    // the update: either way it would be drawn once as the layout leaves it, at full size. A step
    // of no time gives it its animations' first values now, so the grow starts from nothing.
    if (gui::View* const card = m_cStats.Find("Card")) {
        card->Update(math::Fixed(0));
    }
    events::PlaySfx("GG_GEN_NIS_SFX_004");
    AdventureCards const* const cards = AdventureCards::m_pInstance;
    // No voice plays with no cards owned; one card plays WRAPUP_007 and two or more play
    // WRAPUP_008.
    unsigned const owned = cards != nullptr ? cards->GetNumCardsUnlocked() : 0;
    if (owned == 1) {
        events::PlayVoice("GG_GEN_NIS_WRAPUP_007", false);
    } else if (owned >= 2) {
        events::PlayVoice("GG_GEN_NIS_WRAPUP_008", false);
    }
}

void Debriefing::PlayAgain() {
    if (events::GameMode() == kModeDerby) {
        events::StartNewTally();
        int const region = GameData::s_pData->m_iDerbyZone;
        // The region must index kDerbyActivators; a value of -1 or 7 is only logged. In every mode
        // the trunk then closes.
        if (region >= 0 && region < static_cast<int>(sizeof(kDerbyActivators) / sizeof(char*)) &&
            EventManagerBase::s_pInstance != nullptr) {
            EventManagerBase::s_pInstance->FindEvents(kDerbyActivators[region], 0);
        } else {
            DebugPrintf("Debriefing: no derby to play again in region %d\n", region);
        }
    }
    m_iStage = kStageTrunkCloses;
}

bool Debriefing::Call(char const* const function, gui::Param const*, int) {
    // Answers are decoded by the stats screen; the call is always reported as handled.
    switch (m_cStats.Call(function)) {
        case StatsScreen::kAnswerPlayAgain:
            PlayAgain();
            break;
        case StatsScreen::kAnswerDecline:
            m_iStage = kStageTrunkCloses;
            break;
        default:
            break;
    }
    return true;
}

void Debriefing::AnimFinished(gui::View* const view, char const* const anim) {
    // Animation reports outside the stats phase are ignored.
    if (view == nullptr || anim == nullptr || m_iPhase != kPhaseStats) {
        return;
    }
    char const* const name = view->GetName();
    bool const disappear = str::cmp(anim, "disappear") == 0;
    if (str::cmp(anim, "appear") == 0 && str::cmp(name, "Splat") == 0) {
        m_iStage = kStageTrunkOpens;
        events::PlaySfx("GG_GEN_NIS_SFX_005");
    } else if (disappear && str::cmp(name, "Coins") == 0) {
        GoToBadges();
    } else if (disappear && str::cmp(name, "Balloons") == 0) {
        // After the balloons, the points reuse PointsText, with its scale set back to 1 by 1 and
        // the count restarted before counting.
        if (events::EventPoints() != 0) {
            m_cStats.Show("Coins", true);
            m_cStats.Show("PointsText", true);
            gui::View* const text = m_cStats.Find("PointsText");
            if (text != nullptr) {
                text->m_vScale = math::Vec2D(1, 1);
            }
            m_cStats.RestartCount();
            m_iStage = kStagePoints;
        } else {
            GoToBadges();
        }
    } else if (disappear && str::cmp(name, "Badge") == 0) {
        if (!ShowBadge()) {
            GoToCard();
        }
    } else if (str::cmp(anim, "delay") == 0 && str::cmp(name, "Card") == 0) {
        // The card's "delay" report fades the card and closes the trunk.
        m_cStats.PlayAnim("Card", "disappear", "Splat");
        m_iStage = kStageTrunkCloses;
    }
}
