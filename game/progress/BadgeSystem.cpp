#include "progress/BadgeSystem.h"

// Until the badges are counted: every report is dropped and nothing is ever earned.

BadgeSystem* BadgeSystem::m_pInstance = nullptr;

BadgeSystem::BadgeSystem() = default;
BadgeSystem::~BadgeSystem() = default;
void BadgeSystem::KidFound(char const*) {}
void BadgeSystem::OceanFound(char const*) {}
void BadgeSystem::AfricaAnimalFound(char const*) {}
void BadgeSystem::SamAnimalFound(char const*) {}
void BadgeSystem::AntAnimalFound(char const*) {}
void BadgeSystem::AusAnimalFound(char const*) {}
void BadgeSystem::NamLandmarkFound(char const*) {}
void BadgeSystem::AsiLandmarkFound(char const*) {}
void BadgeSystem::EurLandmarkFound(char const*) {}
void BadgeSystem::ContVisited(char const*) {}
void BadgeSystem::MissionComplete(char const*, char const*) {}
void BadgeSystem::MinigamePlayed(char const*) {}
void BadgeSystem::MinigameWon(char const*) {}
void BadgeSystem::MinigameLost(char const*) {}
void BadgeSystem::QuizWon() {}
void BadgeSystem::QuizLost() {}
void BadgeSystem::FunFactFound(char const*) {}
void BadgeSystem::AwardBadge(int) {}
bool BadgeSystem::HasBeenAwarded(int) const { return false; }
BadgeSystem::Badge* BadgeSystem::GetBadgeById(int) const { return nullptr; }
BadgeSystem::Badge* BadgeSystem::GetNextBadgeJustEarned() { return nullptr; }
void BadgeSystem::UnlockAllBadges() {}
void BadgeSystem::Update(math::Fixed) {}
void BadgeSystem::Render() const {}
bool BadgeSystem::Save() const { return false; }
void BadgeSystem::Load() {}
void BadgeSystem::ClearSaveData() {}
void BadgeSystem::ParseBadgesFromXml() {}
bool BadgeSystem::Call(char const*, gui::Param const*, int) { return true; }
void BadgeSystem::AnimFinished(gui::View*, char const*) {}
