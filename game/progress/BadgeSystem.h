// The badges: the list of "xml/design/badges.xml", the counts of what the child has done that
// earn them, the awards (saved at once, queued for the debriefing and quiz wrap-up screens,
// shown in the badge pop-up and recorded in the player's profile), kept in "badgesave.save".
#pragma once

#include "core/LinkedList.h"
#include "core/List.h"
#include "gui/ViewController.h"
#include "math/Fixed.h"

#include <cstdint>

namespace gui {
class View;
}
namespace xml {
struct Element;
}

struct SaveOwner;

// A progress singleton made and deleted with the states (m_pInstance). It is the controller of
// its pop-up view, which the game object updates and draws above every state.
class BadgeSystem final : public gui::ViewController {
public:
    // Its save file, with the table of the keys its writer writes, which the check follows.
    static SaveOwner const kSave;

    // One badge of the list; texts are owned copies, "" for an absent attribute.
    struct Badge {
        char* m_szName;
        // The picture the pop-up shows.
        char* m_szImage;
        // The number the rules award it by and the player's profile records.
        int m_iLogId;
        bool m_bUnlocked;
        // Voice ids of its name, and of the line for a badge not yet earned and for one earned.
        char* m_szVoName;
        char* m_szVoLocked;
        char* m_szVoOpen;
    };

    // The name counters in save order; each counts the distinct names reported to it.
    enum eCounter {
        kMinigamesPlayed,
        kMinigamesWon,
        kContinentsDiscovered,
        kAnimalsAfr,
        kLandmarksNam,
        kAnimalsSam,
        kLandmarksAsi,
        kAnimalsAnt,
        kAnimalsAus,
        kLandmarksEur,
        kOceansDiscovered,
        kKidsDiscovered,
        kMissionsCompleteAfr,
        kMissionsCompleteNam,
        kMissionsCompleteSam,
        kMissionsCompleteEur,
        kMissionsCompleteAsi,
        kMissionsCompleteAus,
        kMissionsCompleteAnt,
        kCounterCount,
    };

    // The layout of the pop-up: an image view with the animations "appear" and "disappear" and
    // a touch that calls "BadgeBoxTouched".
    static constexpr char kBoxLayout[] = "xml/game/badge_box.xml";

    // Empties the counters, loads the pop-up, reads badges.xml and the save.
    BadgeSystem();
    ~BadgeSystem();
    BadgeSystem(BadgeSystem const&) = delete;
    BadgeSystem& operator=(BadgeSystem const&) = delete;

    // What the land view and the globe report, each counted once per distinct name.
    void KidFound(char const* name);
    void OceanFound(char const* name);
    void AfricaAnimalFound(char const* name);
    void SamAnimalFound(char const* name);
    void AntAnimalFound(char const* name);
    void AusAnimalFound(char const* name);
    void NamLandmarkFound(char const* name);
    void AsiLandmarkFound(char const* name);
    void EurLandmarkFound(char const* name);
    void ContVisited(char const* name);
    // A completed mission, counted for its zone's continent; a null zone counts for none.
    void MissionComplete(char const* mission, char const* zone);
    // Mission mode only; other modes change nothing.
    void MinigamePlayed(char const* name);
    void MinigameWon(char const* name);
    void MinigameLost(char const* name);
    void QuizWon();
    // Resets the quizzes won in a row; saves nothing.
    void QuizLost();
    // Unlocks that fun fact and awards the fun-fact badge once all are found.
    void FunFactFound(char const* name);

    // Earns the first badge of that log id unless it is earned or there is none.
    void AwardBadge(int id);
    bool HasBeenAwarded(int id) const;
    Badge* GetBadgeById(int id) const;
    // Takes the next badge earned and not yet shown off the list, or null.
    Badge* GetNextBadgeJustEarned();
    // Cheat: earns every badge, with no save, pop-up or profile record.
    void UnlockAllBadges();

    // One frame of the pop-up, then the rules on explorer points, quizzes and cards.
    void Update(math::Fixed seconds);
    void Render() const;

    bool Save() const;
    void Load();
    static void ClearSaveData();
    // A file that gives no badge, or holds other elements or badges with a voice id that names
    // no line, gets one debug line naming it.
    void ParseBadgesFromXml();

    // gui::ViewController: the pop-up's touch and the end of its animations.
    bool Call(char const* function, gui::Param const* params, int count) override;
    void AnimFinished(gui::View* view, char const* anim) override;

    unsigned GetCount(eCounter counter) const { return m_aCounters[counter].m_uiCount; }
    // The pop-up's view (an image view), null when its layout could not be loaded.
    gui::View* GetBadgeBox() const { return m_pBadgeBox; }

    // The badges in file order, owned.
    Wug::List<Badge*> m_lBadges{10};
    // Earned and not yet shown by a debriefing or quiz wrap-up; not owned.
    Wug::List<Badge*> m_lJustEarned{3};
    // Earned since the badges menu last announced them.
    std::uint8_t m_uiNumNewBadgesEarned = 0;
    // Reset by a lost minigame or quiz.
    unsigned m_uiMiniGameWonInRow = 0;
    unsigned m_uiQuizzesWonInRow = 0;

    static BadgeSystem* m_pInstance;

private:
    struct NameCounter {
        unsigned m_uiCount = 0;
        // Owned name texts (new[] char), in the order they were counted.
        Wug::LinkedList m_lNames{nullptr};
    };

    // Counts a name not yet in the counter's list, awards its badge at its threshold; true when
    // the name was new. Saves only when asked to.
    bool CountName(eCounter counter, char const* name, bool save);
    // Replaces the pop-up's picture with the badge's and brings the box in.
    void ShowBadge(Badge const& badge);
    // Whether the box has come to rest: "appear" ended and "disappear" not running.
    bool IsBoxAtRest() const;
    void ReadCounter(xml::Element const& root, eCounter counter);
    void UnlockSavedBadge(char const* name);

    NameCounter m_aCounters[kCounterCount];
    gui::View* m_pBadgeBox = nullptr;
    bool m_bAppearFinished = false;
};
