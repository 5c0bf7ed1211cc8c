// The micromods: the vehicles and themes that downloadable content adds, read from
// "xml/design/micromods.xml", with which of them are owned and which are switched on.
#pragma once

#include "core/List.h"
#include "gui/ViewController.h"
#include "math/Fixed.h"

namespace xml {
struct Element;
}

// A progress singleton: the state manager's parts make it with new and delete it as the states
// come and go (m_pInstance). It keeps no save of its own: the owned flags come from the game data
// store, and the store saves the active vehicle and theme as their indexes in the catalogue
// (GetActiveIndex), which the constructor switches on again.
class MicromodSystem final : public gui::ViewController {
public:
    // Hangar motion of a vehicle.
    static constexpr int kMotionNone = 0;
    static constexpr int kMotionHover = 1;
    static constexpr int kMotionShake = 2;

    // The kinds' type texts; types compare exactly, so any other text (even "vehicle") is
    // listed but never counts as either kind.
    static constexpr char const* kVehicle = "Vehicle";
    static constexpr char const* kTheme = "Theme";

    // Texts are heap copies owned by the micromod. A text whose element ("textures", "audio")
    // is missing, or that the kind does not read, stays null; a present element without the
    // attribute gives an empty text. Sound ids name entries of the sound-id table.
    struct Micromod {
        Micromod();
        ~Micromod();
        Micromod(Micromod const&) = delete;
        Micromod& operator=(Micromod const&) = delete;

        char* m_szName;
        char* m_szType;
        // Owned; a locked micromod cannot be switched on from the menu.
        bool m_bUnlocked;
        bool m_bActive;
        // Vehicle: image atlas, hangar picture, loading picture.
        char* m_szAtlas;
        char* m_szHangarImage;
        char* m_szLoadImage;
        // Vehicle: sound ids while flying, on landing, in story screens flying and leaving, and
        // starting up in the hangar.
        char* m_szFlyingSfx;
        char* m_szLandingSfx;
        char* m_szNisFlyingSfx;
        char* m_szNisLeavingSfx;
        char* m_szStartingUpSfx;
        // Vehicle: the pictures story screens show for it, in file order.
        Wug::List<char*> m_lNisFrames;
        // Vehicle: the flip animations; null for "none" or missing, and the second is read only
        // when the first was kept.
        char* m_szFlipAnim01;
        char* m_szFlipAnim02;
        // Drawing scale of a vehicle; 1.0 for a theme and for a vehicle that gives none.
        math::Fixed m_fScale;
        int m_iMotion;
        // Vehicle: the hangar's animation frames (the propeller), those present in order.
        Wug::List<char*> m_lHangarAnims;
        // Theme: the hangar's and the monitor's textures.
        char* m_szHangar;
        char* m_szMonitor;
    };

    // Reads the catalogue, then switches on the vehicle and the theme at the list indexes the game
    // data store keeps (GameData::s_pData must exist). An index that names no owned micromod of
    // its kind (past the list, locked, or of the other kind) switches nothing on and becomes -1
    // in the store, which cannot tell these apart without the catalogue.
    MicromodSystem();
    ~MicromodSystem();
    MicromodSystem(MicromodSystem const&) = delete;
    MicromodSystem& operator=(MicromodSystem const&) = delete;

    // Switches the micromod at index on and every other of the same type text off; an index
    // outside the list does nothing. Neither saves.
    void Activate(unsigned index);
    void Deactivate(unsigned index);

    // The first active micromod of that kind in list order; null when none.
    Micromod* GetActiveVehicle() const;
    Micromod* GetActiveTheme() const;

    // The list index of the last active micromod whose type is exactly type; -1 when none is.
    int GetActiveIndex(char const* type) const;
    // The active vehicle's and theme's list indexes (GetActiveIndex) as the game save keeps them;
    // false, leaving both as they are, while no micromod system exists.
    static bool GetActiveIndexes(int& vehicle, int& theme);

    // The catalogue in file order; callers address micromods by their index here.
    Wug::List<Micromod*> m_lMicromods;

    static MicromodSystem* m_pInstance;

private:
    // A file that gives no micromod, or holds other elements or micromods of neither kind, gets
    // one debug line naming it.
    void ParseMicromodsFromXml();
    static void ParseVehicleFromXml(xml::Element const* element, Micromod* micromod);
    static void ParseThemeFromXml(xml::Element const* element, Micromod* micromod);
    static void ParseNisFrames(xml::Element const* element, Micromod* micromod);
    Micromod* GetActive(char const* type) const;
    // Switches on the micromod at the kept index when it is an owned one of that type; otherwise
    // the kept index becomes -1.
    void SwitchOnKept(char const* type, int& index);
};
