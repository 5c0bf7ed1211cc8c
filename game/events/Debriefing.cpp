#include "events/Debriefing.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/Material.h"
#include "gfx/Texture.h"
#include "gfx/TextureManager.h"
#include "gfx/TexturedQuad.h"
#include "gui/Image.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "progress/BadgeSystem.h"
#include "progress/EventManagerBase.h"
#include "progress/MicromodSystem.h"
#include "progress/MissionSystem.h"
#include "shell/GameData.h"
#include "world/CompassRose.h"
#include "world/ExplorerPoints.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

using events::StatsScreen;

namespace {

// The sunburst's turn per frame, in 16.16 radians, whatever the frame's length.
constexpr math::Fixed kSunburstStep = math::Fixed::FromRaw(-113);
constexpr char kBiplaneFlying[] = "MM_GEN_BPLANE_SFX_004";
constexpr int kBiplaneFrames = 5;

// The derby activator of each region of GameData::m_iDerbyZone.
constexpr char const* kDerbyActivators[] = {
    "afr_balloon", "nam_balloon", "sam_balloon", "ant_balloon",
    "asi_balloon", "aus_balloon", "eur_balloon",
};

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

// The two pictures of each mood; rand() odd takes the first.
struct MoodPictures {
    char const* m_sMood;
    char const* m_aTamrin[2];
    char const* m_aOleska[2];
};
constexpr MoodPictures kMoods[] = {
    {"normal",
     {"nis/tamrin_normal.png", "nis/tamrin_normal_2.png"},
     {"nis/oleska_normal.png", "nis/oleska_normal_2.png"}},
    {"happy",
     {"nis/tamrin_happy.png", "nis/tamrin_happy_2.png"},
     {"nis/oleska_happy.png", "nis/oleska_happy_2.png"}},
    {"concerned",
     {"nis/tamrin_concerned.png", "nis/tamrin_concerned_2.png"},
     {"nis/oleska_concerned.png", "nis/oleska_concerned_2.png"}},
    {"explain",
     {"nis/tamrin_explain.png", "nis/tamrin_explain_2.png"},
     {"nis/oleska_explain.png", "nis/oleska_explain_2.png"}},
};

unsigned BalloonsPopped() {
    GameData const* const data = GameData::s_pData;
    return data != nullptr && data->m_iBalloonsPopped > 0
               ? static_cast<unsigned>(data->m_iBalloonsPopped)
               : 0;
}

// The image view's material gets only this picture.
void SetImagePicture(gui::View* const view, char const* const path, bool const fullPath) {
    if (view == nullptr || str::cmp(view->GetTypeName(), "image") != 0) {
        return;
    }
    gfx::TexturedQuad* const quad = static_cast<gui::Image*>(view)->m_pQuad;
    if (quad != nullptr) {
        quad->m_pMaterial->RemoveAllTextures();
        quad->m_pMaterial->AddTexture(path, false, fullPath);
    }
}

gfx::TexturedQuad* MakeQuad(char const* const path) {
    gfx::Texture* const texture = gfx::TextureManager::CreateTexture(path, false, false, false);
    return new gfx::TexturedQuad(texture);
}

void DeleteQuad(gfx::TexturedQuad*& quad) {
    if (quad == nullptr) {
        return;
    }
    gfx::Texture* const texture = quad->GetTexture();
    delete quad;
    quad = nullptr;
    gfx::TextureManager::ReleaseTexture(texture);
}

}  // namespace

Debriefing::Debriefing(bool const balloon) : m_bBalloon(balloon) {
    DebugPrintf("Creating Debriefing Event\n");
}

Debriefing::~Debriefing() {
    FreeLines(m_lStartLines);
    FreeLines(m_lEndSet1);
    FreeLines(m_lEndSet2);
    for (unsigned i = 0; i < m_aVehicleFrames.m_uiCount; ++i) {
        delete[] m_aVehicleFrames[i];
    }
    m_aVehicleFrames.m_uiCount = 0;
    gui::View::Destroy(m_pScreen);
    DeleteQuad(m_pParallax);
    DeleteQuad(m_pBackground);
}

// ---- Lines ----

void Debriefing::AddLine(Wug::LinkedList& list, char const* const vo, char const* const character,
                         char const* const mood) {
    DialogLine* const line = new DialogLine;
    line->m_szVo = str::dup(vo != nullptr ? vo : "");
    line->m_szCharacter = str::dup(character != nullptr ? character : "");
    line->m_szMood = str::dup(mood != nullptr ? mood : "");
    list.PushBack(line);
}

void Debriefing::FreeLines(Wug::LinkedList& list) {
    for (Wug::ListIterator it = list.First(); !it.IsEnd(); ++it) {
        DialogLine* const line = static_cast<DialogLine*>(*it);
        delete[] line->m_szVo;
        delete[] line->m_szCharacter;
        delete[] line->m_szMood;
        delete line;
    }
    list.Clear();
}

void Debriefing::AddDialogToStartList(char const* const vo, char const* const character,
                                      char const* const mood) {
    AddLine(m_lStartLines, vo, character, mood);
}

void Debriefing::AddDialogToEndSet01(char const* const vo, char const* const character,
                                     char const* const mood) {
    AddLine(m_lEndSet1, vo, character, mood);
}

void Debriefing::AddDialogToEndSet02(char const* const vo, char const* const character,
                                     char const* const mood) {
    AddLine(m_lEndSet2, vo, character, mood);
}

bool Debriefing::SpeakNext(Wug::LinkedList& list) {
    Wug::ListIterator const first = list.First();
    if (first.IsEnd()) {
        return false;
    }
    DialogLine* const line = static_cast<DialogLine*>(*first);
    ShowCharacterSpeaking(line);
    events::PlayVoice(line->m_szVo, false);
    list.Remove(first);
    delete[] line->m_szVo;
    delete[] line->m_szCharacter;
    delete[] line->m_szMood;
    delete line;
    return true;
}

// ---- The stage ----

gui::View* Debriefing::StageView(char const* const name) const {
    return m_pScreen != nullptr ? m_pScreen->GetSubview(name) : nullptr;
}

bool Debriefing::StartStageAnim(char const* const view, char const* const anim) const {
    gui::View* const target = StageView(view);
    Wug::sptr<gui::Animation> const animation =
        target != nullptr ? target->FindAnim(anim) : Wug::sptr<gui::Animation>();
    if (animation.Get() == nullptr) {
        return false;
    }
    target->AddAnimation(animation);
    return true;
}

void Debriefing::ShowCharacterSpeaking(DialogLine const* const line) {
    bool const tamrin = str::cmp(line->m_szCharacter, "tamrin") == 0;
    bool const oleska = str::cmp(line->m_szCharacter, "oleska") == 0;
    if (!tamrin && !oleska) {
        return;
    }
    for (MoodPictures const& mood : kMoods) {
        if (str::cmp(line->m_szMood, mood.m_sMood) == 0) {
            char const* const* const pair = tamrin ? mood.m_aTamrin : mood.m_aOleska;
            SetImagePicture(StageView(tamrin ? "Tamrin" : "Oleska"),
                            pair[std::rand() % 2 != 0 ? 0 : 1], false);
            break;
        }
    }
    gui::View const* const tamrinView = StageView("Tamrin");
    gui::View const* const oleskaView = StageView("Oleska");
    if (tamrin) {
        if (tamrinView != nullptr && tamrinView->m_vPos.x > 232) {
            StartStageAnim("Tamrin", "appear");
        }
        if (oleskaView != nullptr && oleskaView->m_vPos.x > -100) {
            StartStageAnim("Oleska", "disappear");
        }
    } else {
        if (oleskaView != nullptr && oleskaView->m_vPos.x < -10) {
            StartStageAnim("Oleska", "appear");
        }
        if (tamrinView != nullptr && tamrinView->m_vPos.x < 320) {
            StartStageAnim("Tamrin", "disappear");
        }
    }
}

void Debriefing::SetVehicleFrame(int const frame) const {
    if (frame >= 0 && static_cast<unsigned>(frame) < m_aVehicleFrames.m_uiCount) {
        SetImagePicture(StageView("Vehicle"), m_aVehicleFrames[static_cast<unsigned>(frame)],
                        false);
    }
}

void Debriefing::SetUpVehicle() {
    MicromodSystem const* const micromods = MicromodSystem::m_pInstance;
    MicromodSystem::Micromod const* const vehicle =
        micromods != nullptr ? micromods->GetActiveVehicle() : nullptr;
    if (vehicle == nullptr) {
        events::PlaySfx(kBiplaneFlying, true);
        for (int i = 1; i <= kBiplaneFrames; ++i) {
            char path[32];
            str::print(path, sizeof(path), "vehicles/biplane_%d.png", i);
            m_aVehicleFrames.Add(str::dup(path));
        }
        return;
    }
    if (vehicle->m_szNisFlyingSfx != nullptr) {
        events::PlaySfx(vehicle->m_szNisFlyingSfx, true);
    }
    for (unsigned i = 0; i < vehicle->m_lNisFrames.m_uiCount; ++i) {
        m_aVehicleFrames.Add(str::dup(vehicle->m_lNisFrames[i]));
    }
    SetVehicleFrame(0);
}

void Debriefing::StepVehicle(math::Fixed const dt) {
    if (m_fFrameTimer < m_fFramePeriod) {
        m_fFrameTimer = m_fFrameTimer + dt * 1000;
        return;
    }
    m_fFrameTimer = 0;
    if (m_aVehicleFrames.m_uiCount == 0) {
        return;
    }
    m_iFrame = (m_iFrame + 1) % static_cast<int>(m_aVehicleFrames.m_uiCount);
    SetVehicleFrame(m_iFrame);
}

// ---- Entering and leaving ----

void Debriefing::CompleteMission() {
    MissionSystem* const missions = MissionSystem::m_pInstance;
    MissionSystem::Mission const* const mission =
        missions != nullptr ? missions->m_pCurrentMission : nullptr;
    AdventureCards* const cards = AdventureCards::m_pInstance;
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
            bool const fullPath = std::strncmp(path, "stock/", 6) != 0;
            SetImagePicture(m_cStats.Find("Card"), path, fullPath);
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
    if (missions != nullptr && missions->m_bAllMissionsDone) {
        // Taken once: a later debriefing closes with its own lines.
        missions->m_bAllMissionsDone = false;
        FreeLines(*m_plEndLines);
        for (FinaleLine const& line : kFinale) {
            AddLine(*m_plEndLines, line.m_sVo, line.m_sCharacter, line.m_sMood);
        }
    }
}

void Debriefing::Enter() {
    Event::Enter();
    if (CompassRose::m_pInstance != nullptr) {
        CompassRose::m_pInstance->Shutdown();
    }
    m_pScreen = gui::View::LoadFromXml(kStageLayout);
    if (m_pScreen == nullptr || !m_cStats.Load(this)) {
        DebugPrintf("Debriefing: cannot build its screens (%s, %s); ending\n", kStageLayout,
                    StatsScreen::kLayout);
        events::SetEventDone();
        return;
    }
    m_pScreen->m_pController = this;
    for (char const* const name : {static_cast<char const*>(nullptr), "Badge", "Rank", "Yes", "No",
                                   "PlayText", "PointsText", "Coins", "Balloons"}) {
        m_cStats.Show(name, false);
    }
    m_cStats.DeselectNo();
    m_pParallax = MakeQuad(kParallax);
    m_pParallax->m_vPosition = math::Vec3D(-96, 140, 0);
    m_pParallax->m_vTiltOrigin = math::Vec2D(256, 256);
    m_pBackground = MakeQuad(kBackground);
    m_plEndLines = m_lEndSet2.First().IsEnd() || std::rand() % 2 != 0 ? &m_lEndSet1 : &m_lEndSet2;
    if (events::GameMode() == kModeMission) {
        CompleteMission();
    }
    SetUpVehicle();
}

void Debriefing::Exit() {
    gui::View::Destroy(m_pScreen);
    m_pScreen = nullptr;
    m_cStats.Release();
    DeleteQuad(m_pParallax);
    DeleteQuad(m_pBackground);
    for (unsigned i = 0; i < m_aVehicleFrames.m_uiCount; ++i) {
        delete[] m_aVehicleFrames[i];
    }
    m_aVehicleFrames.m_uiCount = 0;
    events::StopSfx();
    events::StopVoice();
    GameData* const data = GameData::s_pData;
    if (data != nullptr) {
        data->StopBGMusic();
        data->m_iBalloonsPopped = 0;
    }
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
    if (m_pBackground != nullptr) {
        m_pBackground->Render();
    }
    if (m_pParallax != nullptr) {
        m_pParallax->Render();
    }
    if (m_pScreen != nullptr) {
        m_pScreen->Render(true);
    }
    if (m_cStats.Root() != nullptr) {
        m_cStats.Root()->Render(true);
    }
}

bool Debriefing::ShouldShowStats() const {
    return BalloonsPopped() != 0 || events::EventPoints() != 0 || StatsScreen::HasBadgeWaiting() ||
           m_bShowCard || m_bBalloon;
}

// ---- One frame ----

void Debriefing::Process(math::Fixed const dt) {
    if (m_pScreen == nullptr || !m_cStats.IsLoaded()) {
        return;
    }
    m_pScreen->Update(dt);
    if (m_cStats.IsPlayAgainShown()) {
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
            if (!events::IsVoicePlaying() && !SpeakNext(m_lStartLines)) {
                bool const stats = ShouldShowStats();
                m_iPhase = stats ? kPhaseStats : kPhaseEndLines;
                m_cStats.Show(nullptr, stats);
                gui::View const* const oleska = StageView("Oleska");
                gui::View const* const tamrin = StageView("Tamrin");
                if (oleska != nullptr && oleska->m_vPos.x > -100) {
                    StartStageAnim("Oleska", "disappear");
                }
                if (tamrin != nullptr && tamrin->m_vPos.x < 320) {
                    StartStageAnim("Tamrin", "disappear");
                }
            }
            StepVehicle(dt);
            break;
        case kPhaseStats:
            ProcessStats(dt);
            break;
        default:
            if (!events::IsVoicePlaying() &&
                (m_plEndLines == nullptr || !SpeakNext(*m_plEndLines))) {
                events::SetEventDone();
            }
            StepVehicle(dt);
            break;
    }
    m_pParallax->m_fTilt = m_pParallax->m_fTilt + kSunburstStep;
}

void Debriefing::SkipStats() {
    events::StopSfx();
    events::StopVoice();
    if (!m_bBalloon) {
        // Ends at once, without the end lines.
        events::SetEventDone();
        return;
    }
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
    return m_cStats.ShowBadge();
}

void Debriefing::ShowCard() {
    m_cStats.Show("Card", true);
    m_cStats.PlayAnim("Card", "appear1");
    m_cStats.PlayAnim("Card", "appear2");
    events::PlaySfx("GG_GEN_NIS_SFX_004");
    AdventureCards const* const cards = AdventureCards::m_pInstance;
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
        m_cStats.PlayAnim("Card", "disappear", "Splat");
        m_iStage = kStageTrunkCloses;
    }
}
