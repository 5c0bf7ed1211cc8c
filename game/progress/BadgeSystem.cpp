/*
 * Keeps the badge list read from the design XML, counts the distinct names that gameplay reports
 * to each counter, and awards badges when a counter reaches its threshold, when a win streak
 * reaches five, or when Update finds explorer points, quizzes or adventure cards complete. Every
 * award goes through AwardBadge, which marks the badge, queues it in m_lJustEarned, saves, shows
 * it in the pop-up box and records it in a non-guest player's profile. The save holds each counter
 * with its names, the two streaks, each badge name with its unlock flag, and the new-badge count.
 * The pop-up box follows its animations: ShowBadge starts "appear", a touch at rest starts
 * "disappear", and AnimFinished disables the box when that ends.
 */
#include "progress/BadgeSystem.h"

#include "Qorv/CPlayerProfile.h"
#include "Qorv/CSystem.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/Material.h"
#include "gfx/TexturedQuad.h"
#include "gui/Image.h"
#include "gui/View.h"
#include "io/IO_File.h"
#include "progress/AdventureCards.h"
#include "progress/DesignFile.h"
#include "progress/ExplorerPointsBase.h"
#include "progress/FunFacts.h"
#include "progress/QuizSystem.h"
#include "shell/GameData.h"
#include "shell/SaveFile.h"
#include "shell/SoundIDs.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <limits>

namespace {

// Each name counter heads the list of its names; the two counters of wins in a row sit among
// them.
constexpr SaveKey kBadgeKeys[] = {
    SaveKey::Value("m_uiNumMinigamesPlayed", SaveKey::kUInt),
    SaveKey::Item("strMGPlayed"),
    SaveKey::Value("m_uiNumMinigamesWon", SaveKey::kUInt),
    SaveKey::Item("strMGWon"),
    SaveKey::Value("m_uiMiniGameWonInRow", SaveKey::kUInt),
    SaveKey::Value("m_uiNumContinentsDiscovered", SaveKey::kUInt),
    SaveKey::Item("strContDiscovered"),
    SaveKey::Value("m_uiQuizzesWonInRow", SaveKey::kUInt),
    SaveKey::Value("m_uiNumAnimalsAfr", SaveKey::kUInt),
    SaveKey::Item("strAnimalFoundAfr"),
    SaveKey::Value("m_uiNumLandmarksNam", SaveKey::kUInt),
    SaveKey::Item("strLandmarkFoundNam"),
    SaveKey::Value("m_uiNumAnimalsSam", SaveKey::kUInt),
    SaveKey::Item("strAnimalFoundSam"),
    SaveKey::Value("m_uiNumLandmarksAsi", SaveKey::kUInt),
    SaveKey::Item("strLandmarkFoundAsi"),
    SaveKey::Value("m_uiNumAnimalsAnt", SaveKey::kUInt),
    SaveKey::Item("strAnimalFoundAnt"),
    SaveKey::Value("m_uiNumAnimalsAus", SaveKey::kUInt),
    SaveKey::Item("strAnimalFoundAus"),
    SaveKey::Value("m_uiNumLandmarksEur", SaveKey::kUInt),
    SaveKey::Item("strLandmarkFoundEur"),
    SaveKey::Value("m_uiNumOceansDiscovered", SaveKey::kUInt),
    SaveKey::Item("strOceanName"),
    SaveKey::Value("m_uiNumKidsDiscovered", SaveKey::kUInt),
    SaveKey::Item("strKidName"),
    SaveKey::Value("m_uiNumMissionsCompleteAfr", SaveKey::kUInt),
    SaveKey::Item("strMissionCompleteAfr"),
    SaveKey::Value("m_uiNumMissionsCompleteNam", SaveKey::kUInt),
    SaveKey::Item("strMissionCompleteNam"),
    SaveKey::Value("m_uiNumMissionsCompleteSam", SaveKey::kUInt),
    SaveKey::Item("strMissionCompleteSam"),
    SaveKey::Value("m_uiNumMissionsCompleteEur", SaveKey::kUInt),
    SaveKey::Item("strMissionCompleteEur"),
    SaveKey::Value("m_uiNumMissionsCompleteAsi", SaveKey::kUInt),
    SaveKey::Item("strMissionCompleteAsi"),
    SaveKey::Value("m_uiNumMissionsCompleteAus", SaveKey::kUInt),
    SaveKey::Item("strMissionCompleteAus"),
    SaveKey::Value("m_uiNumMissionsCompleteAnt", SaveKey::kUInt),
    SaveKey::Item("strMissionCompleteAnt"),
    SaveKey::Repeated("strBadgeName", SaveKey::kText),
    SaveKey::Field("bUnlocked", SaveKey::kUInt).Within(0, 1),
    SaveKey::Value("m_uiNumNewBadgesEarned", SaveKey::kUInt),
};

}  // namespace

// The key table passed here lists every key Save writes, in the order Save writes them. The two
// long texts are the debug lines for a missing save and for a damaged one.
SaveOwner const BadgeSystem::kSave = {
    "badgesave.save",
    "savebadges",
    false,
    "BadgeSystem::Load() Badge save NOT FOUND - this isn't a problem, I'm just letting you know\n",
    "BadgeSystem::Load() badge save CORRUPT - this isn't a problem, I'm just letting you know\n",
    "BadgeSystem::Load",
    "BadgeSystem: Save data wiped: %s\n",
    kBadgeKeys,
    SaveOwner::CountOf(kBadgeKeys),
};

BadgeSystem* BadgeSystem::m_pInstance = nullptr;

namespace {

constexpr char kDesignFile[] = "xml/design/badges.xml";
constexpr char kAppear[] = "appear";
constexpr char kDisappear[] = "disappear";
// The function name that a touch on the box sends to Call; Call ignores any other name.
constexpr char kBoxTouched[] = "BadgeBoxTouched";

// Badges awarded by rules outside the name counters.
constexpr int kAllCardsBadge = 7;
constexpr int kMinigamesInRowBadge = 10;
constexpr int kAllFunFactsBadge = 11;
constexpr int kQuizzesInRowBadge = 12;
constexpr int kAllQuizzesBadge = 36;
// The streak must equal this for the award, so a sixth straight win awards nothing new.
constexpr unsigned kWinsInRow = 5;

// One name counter: its save keys, and the badge its count earns on reaching the threshold.
struct CounterRule {
    char const* m_sKey;
    char const* m_sNameKey;
    int m_iBadge;
    // CountName compares the count with == here, so the badge comes at the moment the count
    // reaches this value; a count loaded from the save already above it never triggers it.
    unsigned m_uiThreshold;
};

// In the order of BadgeSystem::eCounter, which is the save order.
constexpr CounterRule kCounterRules[BadgeSystem::kCounterCount] = {
    {"m_uiNumMinigamesPlayed", "strMGPlayed", 8, 4},
    {"m_uiNumMinigamesWon", "strMGWon", 9, 4},
    {"m_uiNumContinentsDiscovered", "strContDiscovered", 33, 7},
    {"m_uiNumAnimalsAfr", "strAnimalFoundAfr", 14, 3},
    {"m_uiNumLandmarksNam", "strLandmarkFoundNam", 13, 3},
    {"m_uiNumAnimalsSam", "strAnimalFoundSam", 15, 3},
    {"m_uiNumLandmarksAsi", "strLandmarkFoundAsi", 16, 3},
    {"m_uiNumAnimalsAnt", "strAnimalFoundAnt", 17, 3},
    {"m_uiNumAnimalsAus", "strAnimalFoundAus", 18, 3},
    {"m_uiNumLandmarksEur", "strLandmarkFoundEur", 19, 3},
    {"m_uiNumOceansDiscovered", "strOceanName", 20, 4},
    {"m_uiNumKidsDiscovered", "strKidName", 21, 3},
    {"m_uiNumMissionsCompleteAfr", "strMissionCompleteAfr", 24, 4},
    {"m_uiNumMissionsCompleteNam", "strMissionCompleteNam", 22, 4},
    {"m_uiNumMissionsCompleteSam", "strMissionCompleteSam", 23, 4},
    {"m_uiNumMissionsCompleteEur", "strMissionCompleteEur", 25, 4},
    {"m_uiNumMissionsCompleteAsi", "strMissionCompleteAsi", 26, 4},
    {"m_uiNumMissionsCompleteAus", "strMissionCompleteAus", 27, 4},
    {"m_uiNumMissionsCompleteAnt", "strMissionCompleteAnt", 35, 4},
};

// A completed mission's zone and the counter it counts for, in the order zones are tried.
struct ZoneCounter {
    char const* m_sZone;
    BadgeSystem::eCounter m_eCounter;
};

// Zone names are compared whole and case-sensitively; a zone that is not in this table counts for
// no counter.
constexpr ZoneCounter kZoneCounters[] = {
    {"NorthAmerica", BadgeSystem::kMissionsCompleteNam},
    {"SouthAmerica", BadgeSystem::kMissionsCompleteSam},
    {"Africa", BadgeSystem::kMissionsCompleteAfr},
    {"Europe", BadgeSystem::kMissionsCompleteEur},
    {"Asia", BadgeSystem::kMissionsCompleteAsi},
    {"Australia", BadgeSystem::kMissionsCompleteAus},
    {"Antarctica", BadgeSystem::kMissionsCompleteAnt},
};

// Explorer-point badges in award order, each earned once the total passes its bound.
struct PointsRule {
    int m_iBadge;
    unsigned m_uiAbove;
};

// Example: a total of 250 passes 99 and 199, so Update awards badges 28 and 29 and no others. It
// tries them again each frame, and AwardBadge ignores them once they are unlocked.
constexpr PointsRule kPointsRules[] = {{28, 99}, {29, 199}, {30, 999}, {31, 1999}, {32, 4999}};

// Frees the texts that str::dup made in ParseBadgesFromXml, then the badge itself; use it only on
// badges that m_lBadges owns.
void FreeBadge(BadgeSystem::Badge* const badge) {
    delete[] badge->m_szName;
    delete[] badge->m_szImage;
    delete[] badge->m_szVoName;
    delete[] badge->m_szVoLocked;
    delete[] badge->m_szVoOpen;
    delete badge;
}

// With no game data this is false, so the minigame counters and the minigame streak stay as they
// are.
bool InMissionMode() {
    GameData const* const data = GameData::s_pData;
    return data != nullptr && data->m_iGameMode == kModeMission;
}

// True while an expansion pack directory is set; Update holds back the all-cards badge then.
bool PackActive() {
    GameData const* const data = GameData::s_pData;
    return data != nullptr && data->m_szPackDir != nullptr;
}

// Exact, case-sensitive match against the stored names, in a linear walk of the list.
bool ListHolds(Wug::LinkedList const& names, char const* const name) {
    for (Wug::ListIterator it = names.First(); !it.IsEnd(); ++it) {
        if (str::cmp(static_cast<char const*>(*it), name) == 0) {
            return true;
        }
    }
    return false;
}

// The last entry of the key (ignoring case) under root, as SaveReader::Find picks its value.
xml::Element const* LastEntry(xml::Element const& root, char const* const key) {
    xml::Element const* found = nullptr;
    for (xml::Element const* entry = root.IterateChildren(nullptr, key); entry != nullptr;
         entry = root.IterateChildren(entry, key)) {
        found = entry;
    }
    return found;
}

// Walks the view's running animation instances and looks for one whose animation has this name.
bool IsRunning(gui::View const& view, char const* const name) {
    for (Wug::ListIterator it = view.m_lAnimations.First(); !it.IsEnd(); ++it) {
        auto const* const instance = static_cast<gui::Animation::Instance const*>(*it);
        if (str::cmp(instance->m_pAnim->GetName(), name) == 0) {
            return true;
        }
    }
    return false;
}

// A badge's number: one or more decimal digits, at most the largest int; false for anything else
// (missing, empty, signed, padded, trailing text or too large), which no rule could award.
bool ReadBadgeNumber(char const* const text, int& number) {
    // Example: "007" gives 7, while "12a", "-3" and "2147483648" give false. The value is checked
    // after each digit, so it stays within int range before the cast.
    if (text == nullptr || *text == '\0') {
        return false;
    }
    long long value = 0;
    for (char const* digit = text; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9') {
            return false;
        }
        value = value * 10 + (*digit - '0');
        if (value > std::numeric_limits<int>::max()) {
            return false;
        }
    }
    number = static_cast<int>(value);
    return true;
}

// A voice id that is empty, or longer than the sound-id table keeps an id, names no line.
bool IsPlayableVoiceId(char const* const id) {
    int const length = str::len(id);
    // The id must be shorter than kTextSize, so an id whose length equals it is rejected too.
    return length != 0 && static_cast<unsigned>(length) < SoundIDRecord::kTextSize;
}

}  // namespace

BadgeSystem::BadgeSystem() {
    m_pBadgeBox = gui::View::LoadFromXml(kBoxLayout);
    if (m_pBadgeBox != nullptr) {
        // Setting the view's controller to this object links the box to Call and AnimFinished.
        m_pBadgeBox->m_pController = this;
    } else {
        DebugPrintf("BadgeSystem: no badge box in %s; awards show no pop-up\n", kBoxLayout);
    }
    DebugPrintf("BadgeSystem: parsing badges from xml\n");
    // ParseBadgesFromXml must run before Load, because Load applies saved unlock flags by matching
    // names in m_lBadges; with an empty list those flags would be lost.
    ParseBadgesFromXml();
    Load();
}

BadgeSystem::~BadgeSystem() {
    delete m_pBadgeBox;
    for (unsigned i = 0; i < m_lBadges.m_uiCount; ++i) {
        FreeBadge(m_lBadges[i]);
    }
    m_lBadges.m_uiCount = 0;
    // m_lJustEarned points at the same badges that were just freed, so it is only emptied.
    m_lJustEarned.m_uiCount = 0;
    for (NameCounter& counter : m_aCounters) {
        for (Wug::ListIterator it = counter.m_lNames.First(); !it.IsEnd(); ++it) {
            // Each counted name was made by str::dup and is freed before the list nodes are
            // cleared.
            delete[] static_cast<char*>(*it);
        }
        counter.m_lNames.Clear();
    }
}

void BadgeSystem::ParseBadgesFromXml() {
    xml::Document const document(kDesignFile, false);
    // The badges are the children of the root's first child. A file without that element reads no
    // badges and gets the "gives no badges" line.
    xml::Element const* const top = document.m_pRoot->m_pChild;
    // Records the count first, so the report counts only badges that this call adds.
    unsigned const before = m_lBadges.m_uiCount;
    unsigned others = 0;
    unsigned voiceless = 0;
    for (xml::Element const* child = top != nullptr ? top->IterateChildren(nullptr) : nullptr;
         child != nullptr; child = top->IterateChildren(child)) {
        if (str::cmp(child->m_pName, "badge") != 0) {
            DebugPrintf("Invalid node name %s in badges.xml. Expected 'badge'.\n", child->m_pName);
            // Any element other than "badge" is counted as an other for the damage report.
            ++others;
            continue;
        }
        char const* const name = child->GetAttribute("name");
        char const* const logid = child->GetAttribute("logid");
        int number = 0;
        if (!ReadBadgeNumber(logid, number)) {
            DebugPrintf(
                "BadgeSystem: badge \"%s\" in %s has no usable logid (\"%s\"); it is left "
                "out\n",
                name != nullptr ? name : "", kDesignFile, logid != nullptr ? logid : "");
            // A badge with no usable log id is skipped and counted neither as read nor as an
            // other.
            continue;
        }
        // The fields follow Badge in order: name, image, log id, not unlocked, then the three
        // voice ids. Each text is duplicated so the badge owns its copy.
        Badge* const badge =
            new Badge{str::dup(name), str::dup(child->GetAttribute("image")), number, false,
                      str::dup(child->GetAttribute("vo_name")),
                      str::dup(child->GetAttribute("vo_locked")),
                      str::dup(child->GetAttribute("vo_open"))};
        // A badge with an unusable voice id is still kept; it only raises the count of voiceless
        // badges in the report.
        if (!IsPlayableVoiceId(badge->m_szVoName) || !IsPlayableVoiceId(badge->m_szVoLocked) ||
            !IsPlayableVoiceId(badge->m_szVoOpen)) {
            ++voiceless;
        }
        m_lBadges.Add(badge);
    }
    // The read count is the number of badges this call added, so an empty file or one with only
    // invalid badges gets the short "gives no" line.
    progress::ReportDamage("BadgeSystem", kDesignFile, "badge", m_lBadges.m_uiCount - before,
                           others, "with an empty or overlong voice id", voiceless);
}

bool BadgeSystem::CountName(eCounter const counter, char const* const name, bool const save) {
    NameCounter& names = m_aCounters[counter];
    // A null name, or one already in the list, changes nothing and saves nothing, so repeated
    // reports of the same find count once.
    if (name == nullptr || ListHolds(names.m_lNames, name)) {
        return false;
    }
    ++names.m_uiCount;
    names.m_lNames.PushBack(str::dup(name));
    // Example: the third distinct Africa animal makes the count 3, which equals its threshold, so
    // badge 14 is awarded; the fourth makes the count 4 and awards nothing.
    if (names.m_uiCount == kCounterRules[counter].m_uiThreshold) {
        AwardBadge(kCounterRules[counter].m_iBadge);
    }
    // A caller that passes false saves once itself after its other changes, as MinigameWon does.
    if (save) {
        Save();
    }
    return true;
}

void BadgeSystem::KidFound(char const* const name) {
    CountName(kKidsDiscovered, name, true);
}

void BadgeSystem::OceanFound(char const* const name) {
    CountName(kOceansDiscovered, name, true);
}

void BadgeSystem::AfricaAnimalFound(char const* const name) {
    CountName(kAnimalsAfr, name, true);
}

void BadgeSystem::SamAnimalFound(char const* const name) {
    CountName(kAnimalsSam, name, true);
}

void BadgeSystem::AntAnimalFound(char const* const name) {
    CountName(kAnimalsAnt, name, true);
}

void BadgeSystem::AusAnimalFound(char const* const name) {
    CountName(kAnimalsAus, name, true);
}

void BadgeSystem::NamLandmarkFound(char const* const name) {
    CountName(kLandmarksNam, name, true);
}

void BadgeSystem::AsiLandmarkFound(char const* const name) {
    CountName(kLandmarksAsi, name, true);
}

void BadgeSystem::EurLandmarkFound(char const* const name) {
    CountName(kLandmarksEur, name, true);
}

void BadgeSystem::ContVisited(char const* const name) {
    CountName(kContinentsDiscovered, name, true);
}

void BadgeSystem::MissionComplete(char const* const mission, char const* const zone) {
    for (ZoneCounter const& entry : kZoneCounters) {
        // The first matching zone is counted and the method returns at once. The mission name is
        // what is counted, so one mission completed twice counts once.
        if (zone != nullptr && str::cmp(zone, entry.m_sZone) == 0) {
            CountName(entry.m_eCounter, mission, true);
            return;
        }
    }
    // Reached for a null zone or for a zone missing from kZoneCounters.
    DebugPrintf("BadgeSystem: A zone cannot be found for this mission\n");
}

void BadgeSystem::MinigamePlayed(char const* const name) {
    if (InMissionMode()) {
        CountName(kMinigamesPlayed, name, true);
    }
}

void BadgeSystem::MinigameWon(char const* const name) {
    if (!InMissionMode()) {
        return;
    }
    // The streak below grows even when this minigame name was already counted, and a single Save
    // covers both changes.
    CountName(kMinigamesWon, name, false);
    // Pre-increment: the fifth straight win makes the streak 5 and awards badge 10.
    if (++m_uiMiniGameWonInRow == kWinsInRow) {
        AwardBadge(kMinigamesInRowBadge);
    }
    Save();
}

void BadgeSystem::MinigameLost(char const*) {
    // Unlike MinigameWon, this resets the streak in any game mode, and it saves the reset.
    m_uiMiniGameWonInRow = 0;
    Save();
}

void BadgeSystem::QuizWon() {
    // Quiz wins count in any game mode; the fifth in a row awards badge 12.
    if (++m_uiQuizzesWonInRow == kWinsInRow) {
        AwardBadge(kQuizzesInRowBadge);
    }
    Save();
}

void BadgeSystem::QuizLost() {
    m_uiQuizzesWonInRow = 0;
}

void BadgeSystem::FunFactFound(char const* const name) {
    FunFacts* const facts = FunFacts::m_pInstance;
    if (facts == nullptr) {
        DebugPrintf("BadgeSystem: no fun facts to unlock %s in\n", name != nullptr ? name : "");
        return;
    }
    facts->UnlockFunFact(name);
    // The all-found check runs after each unlock; AwardBadge ignores it once the badge is earned.
    if (facts->CompletedAllFunFacts()) {
        AwardBadge(kAllFunFactsBadge);
    }
}

void BadgeSystem::AwardBadge(int const id) {
    Badge* const badge = GetBadgeById(id);
    // An unknown id or an earned badge returns before any change, which lets Update call this
    // every frame.
    if (badge == nullptr || badge->m_bUnlocked) {
        return;
    }
    // The badge is marked and queued before Save, so the file records both the unlock and the new
    // count; the pop-up comes after the save.
    badge->m_bUnlocked = true;
    ++m_uiNumNewBadgesEarned;
    m_lJustEarned.Add(badge);
    Save();
    ShowBadge(*badge);
    Qorv::tPlayerID const player = Qorv::CSystem().GetCurrentPlayerID();
    // Guests get no profile record. The profile stores the log id as unsigned long, and
    // ReadBadgeNumber keeps log ids non-negative.
    if (player != Qorv::kGuestPlayerID) {
        Qorv::CPlayerProfile(player).AddBadge(static_cast<unsigned long>(badge->m_iLogId));
    }
}

bool BadgeSystem::HasBeenAwarded(int const id) const {
    Badge const* const badge = GetBadgeById(id);
    return badge != nullptr && badge->m_bUnlocked;
}

// Linear search in file order; when log ids repeat, the first badge wins.
BadgeSystem::Badge* BadgeSystem::GetBadgeById(int const id) const {
    for (unsigned i = 0; i < m_lBadges.m_uiCount; ++i) {
        if (m_lBadges[i]->m_iLogId == id) {
            return m_lBadges[i];
        }
    }
    return nullptr;
}

BadgeSystem::Badge* BadgeSystem::GetNextBadgeJustEarned() {
    if (m_lJustEarned.m_uiCount == 0) {
        return nullptr;
    }
    // Takes the first entry and moves the last one into its place. With A, B and C queued, the
    // calls return A, then C, then B.
    Badge* const next = m_lJustEarned[0];
    --m_lJustEarned.m_uiCount;
    m_lJustEarned[0] = m_lJustEarned[m_lJustEarned.m_uiCount];
    return next;
}

void BadgeSystem::UnlockAllBadges() {
    for (unsigned i = 0; i < m_lBadges.m_uiCount; ++i) {
        m_lBadges[i]->m_bUnlocked = true;
    }
}

void BadgeSystem::Update(math::Fixed const seconds) {
    if (m_pBadgeBox != nullptr) {
        m_pBadgeBox->Process(seconds);
    }
    // Every points bound the total passes is tried in table order.
    if (ExplorerPointsBase::s_pInstance != nullptr) {
        unsigned const total = ExplorerPointsBase::s_pInstance->GetTotalPoints();
        for (PointsRule const& rule : kPointsRules) {
            if (total > rule.m_uiAbove) {
                AwardBadge(rule.m_iBadge);
            }
        }
    }
    // HasBeenAwarded is checked first, so CompletedAllQuizzes is no longer asked once the badge is
    // earned.
    if (QuizSystem::m_pInstance != nullptr && !HasBeenAwarded(kAllQuizzesBadge) &&
        QuizSystem::m_pInstance->CompletedAllQuizzes()) {
        AwardBadge(kAllQuizzesBadge);
    }
    AdventureCards const* const cards = AdventureCards::m_pInstance;
    // All cards count as unlocked when the unlocked count equals the size of the card list, so an
    // empty card list also counts as complete.
    if (cards != nullptr && !PackActive() && !HasBeenAwarded(kAllCardsBadge) &&
        cards->GetNumCardsUnlocked() == cards->cards.m_uiCount) {
        AwardBadge(kAllCardsBadge);
    }
}

void BadgeSystem::Render() const {
    if (m_pBadgeBox != nullptr) {
        m_pBadgeBox->Render(true);
    }
}

void BadgeSystem::ShowBadge(Badge const& badge) {
    if (m_pBadgeBox == nullptr) {
        return;
    }
    // Only an image view has a quad whose texture can be swapped. Any other view keeps its picture
    // but still animates in.
    if (str::cmp(m_pBadgeBox->GetTypeName(), "image") == 0) {
        gfx::TexturedQuad* const quad = static_cast<gui::Image*>(m_pBadgeBox)->m_pQuad;
        if (quad != nullptr) {
            // The old textures are removed first, so the quad shows only the badge's image.
            quad->m_pMaterial->RemoveAllTextures();
            quad->m_pMaterial->AddTexture(badge.m_szImage, false, false);
        }
    }
    // A box on its way out turns back: its end would disable it under the new badge.
    m_pBadgeBox->RemoveAnimation(kDisappear);
    // A running "appear" goes on from where it is.
    if (!IsRunning(*m_pBadgeBox, kAppear)) {
        // Clearing the flag stops a touch from dismissing the box until the new "appear" ends.
        m_bAppearFinished = false;
        m_pBadgeBox->AddAnimation(m_pBadgeBox->FindAnim(kAppear));
    }
    m_pBadgeBox->Enable();
}

bool BadgeSystem::IsBoxAtRest() const {
    // The caller must have checked m_pBadgeBox for null, as Call does.
    return m_bAppearFinished && !IsRunning(*m_pBadgeBox, kDisappear);
}

bool BadgeSystem::Call(char const* const function, gui::Param const*, int) {
    // A touch while the box is appearing or already leaving is ignored.
    if (m_pBadgeBox != nullptr && str::cmp(function, kBoxTouched) == 0 && IsBoxAtRest()) {
        m_pBadgeBox->RemoveAllAnimations();
        // Clearing the flag makes further touches do nothing until the box has appeared again.
        m_bAppearFinished = false;
        m_pBadgeBox->AddAnimation(m_pBadgeBox->FindAnim(kDisappear));
    }
    // Reports every function name as handled, including unknown ones.
    return true;
}

void BadgeSystem::AnimFinished(gui::View* const view, char const* const anim) {
    // Animation ends from other views, or when there is no box, are ignored. ShowBadge removes
    // "disappear" before it can end, so a badge shown while the box is leaving keeps the box
    // enabled.
    if (view != m_pBadgeBox || m_pBadgeBox == nullptr) {
        return;
    }
    if (str::cmp(anim, kDisappear) == 0) {
        m_pBadgeBox->Disable();
    } else if (str::cmp(anim, kAppear) == 0) {
        m_bAppearFinished = true;
    }
}

bool BadgeSystem::Save() const {
    DebugPrintf("BadgeSystem: Saving\n");
    GameData const* const data = GameData::s_pData;
    // Guest sessions pass true to the writer; with no game data the flag is false.
    SaveWriter writer(BadgeSystem::kSave, BadgeSystem::kSave.m_sFile,
                      data != nullptr && data->m_bGuest);
    DebugPrintf("BadgeSystem: Creating File\n");
    // The write order must match kBadgeKeys: each counter's value, then its names. The minigame
    // streak follows the minigames-won names and the quiz streak follows the continent names.
    for (int i = 0; i < kCounterCount; ++i) {
        NameCounter const& counter = m_aCounters[i];
        writer.WriteUInt(kCounterRules[i].m_sKey, counter.m_uiCount);
        for (Wug::ListIterator it = counter.m_lNames.First(); !it.IsEnd(); ++it) {
            writer.WriteText(kCounterRules[i].m_sNameKey, static_cast<char const*>(*it));
        }
        // The two counters of wins in a row sit among the name counters.
        if (i == kMinigamesWon) {
            writer.WriteUInt("m_uiMiniGameWonInRow", m_uiMiniGameWonInRow);
        } else if (i == kContinentsDiscovered) {
            writer.WriteUInt("m_uiQuizzesWonInRow", m_uiQuizzesWonInRow);
        }
    }
    DebugPrintf("BadgeSystem: Saving Badge List\n");
    for (unsigned i = 0; i < m_lBadges.m_uiCount; ++i) {
        // A name that cannot be written is left out with its flag, which then reads as unsaved.
        if (writer.WriteText("strBadgeName", m_lBadges[i]->m_szName)) {
            writer.WriteUInt("bUnlocked", m_lBadges[i]->m_bUnlocked ? 1 : 0);
        }
    }
    writer.WriteUInt("m_uiNumNewBadgesEarned", m_uiNumNewBadgesEarned);
    // Save returns Finish's result; no caller in this file uses it.
    bool const written = writer.Finish();
    DebugPrintf("BadgeSystem: Done saving\n");
    return written;
}

// The counter's own value, and its names: the entries of its name key right after it, no more
// than the value says and none past the file's last element.
void BadgeSystem::ReadCounter(xml::Element const& root, eCounter const counter) {
    CounterRule const& rule = kCounterRules[counter];
    xml::Element const* const entry = LastEntry(root, rule.m_sKey);
    if (entry == nullptr) {
        return;
    }
    NameCounter& names = m_aCounters[counter];
    // Example: a saved value of 3 followed by two strMGPlayed entries and then a different key
    // gives a count of 3 with two names. The next new minigame name then makes the count 4 and
    // awards badge 8.
    names.m_uiCount = entry->GetAttributeUInt("value");
    unsigned read = 0;
    // Name keys are compared ignoring case, like the counter key that LastEntry looks up.
    for (xml::Element const* name = root.IterateChildren(entry);
         name != nullptr && read < names.m_uiCount &&
         str::icmp(name->m_pName, rule.m_sNameKey) == 0;
         name = root.IterateChildren(name), ++read) {
        names.m_lNames.PushBack(str::dup(name->GetAttribute("value")));
    }
}

void BadgeSystem::Load() {
    char const* const name = BadgeSystem::kSave.m_sFile;
    // This check only prints a debug line; SaveReader reads the file either way.
    if (io::File::ExistsOnDisk(name, true, false)) {
        DebugPrintf("Loading Badge Save File\n");
    }
    SaveReader const reader(BadgeSystem::kSave, name);
    xml::Element const* const root = reader.GetRoot();
    // With no readable save, the counters, streaks and flags keep the values they had.
    if (root == nullptr) {
        return;
    }
    for (int i = 0; i < kCounterCount; ++i) {
        ReadCounter(*root, static_cast<eCounter>(i));
    }
    // A key that is absent leaves its field unchanged.
    if (char const* const value = reader.Find("m_uiMiniGameWonInRow")) {
        m_uiMiniGameWonInRow = str::toUInt(value);
    }
    if (char const* const value = reader.Find("m_uiQuizzesWonInRow")) {
        m_uiQuizzesWonInRow = str::toUInt(value);
    }
    if (char const* const value = reader.Find("m_uiNumNewBadgesEarned")) {
        // Only the low eight bits are kept, so a saved 300 reads as 44.
        m_uiNumNewBadgesEarned = static_cast<std::uint8_t>(str::toUInt(value));
    }
    // Each badge pair wherever it stands.
    for (xml::Element const* entry = root->IterateChildren(nullptr, "strBadgeName");
         entry != nullptr; entry = root->IterateChildren(entry, "strBadgeName")) {
        // The flag must be the element right after the name. A name followed by anything else, or
        // last in the file, leaves its badge locked.
        xml::Element const* const flag = root->IterateChildren(entry);
        char const* const badge = entry->GetAttribute("value");
        if (badge != nullptr && flag != nullptr && str::icmp(flag->m_pName, "bUnlocked") == 0 &&
            flag->GetAttributeInt("value") != 0) {
            UnlockSavedBadge(badge);
        }
    }
}

// A saved pair unlocks every badge of its name.
void BadgeSystem::UnlockSavedBadge(char const* const name) {
    for (unsigned i = 0; i < m_lBadges.m_uiCount; ++i) {
        // Badge names are compared case-sensitively, unlike the save keys.
        if (str::cmp(m_lBadges[i]->m_szName, name) == 0) {
            m_lBadges[i]->m_bUnlocked = true;
        }
    }
}

void BadgeSystem::ClearSaveData() {
    // Static, so it wipes only the file that kSave describes; the counters and flags in memory
    // stay as they are.
    SaveFile::Wipe(BadgeSystem::kSave);
}
