// A zone of the globe (a continent or an ocean) with its land view: the flat map of picture tiles
// the child flies over, the land hotspots drawn on it as icons, the treasure-hunt markers of
// explorer mode and, in mission mode, the mission's hazards drifting over it.
#pragma once

#include "core/LinkedList.h"
#include "core/List.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"

class Hazard;
namespace gui {
class Image;
}
namespace xml {
struct Element;
}

// One land hotspot. Owned by its zone; the event manager's events read the fields directly
// (through the zone's hotspot list, which holds ZoneHotspot pointers).
struct ZoneHotspot {
    // The icon, named with the hotspot's name. Its parent is the tile it sits on (it is not in
    // the tile's children), so its position is relative to that tile and it scrolls with it.
    gui::Image* m_pImage;
    // Selections so far, cycling 1, 2, 3, 1, ...; 0 until first selected.
    unsigned m_uiTouches;
    char* m_szType;
    // The icon alternates with its lit icon every kFlashInterval.
    bool m_bFlashing;
    // Milliseconds as 16.16 since the last alternation.
    math::Fixed m_fFlashTime;
    // The lit icon is the one shown.
    bool m_bLit;
    char* m_szIcon;
    char* m_szLitIcon;
    // The icon paths are full disk paths (an expansion pack's icons).
    bool m_bIconFullPath;
    bool m_bTreasureMarker;
    // A marker placed by the hotspots file: the name of the hotspot that reveals it; else null.
    char* m_szActivator;
};

class Zone {
public:
    using Hotspot = ZoneHotspot;

    // What SetInput reports: the map scrolled, or which edge of the map would have come into
    // view (nothing moved then).
    enum eScrollResult {
        kScrolled = 0,
        kLeftEdge = 1,
        kTopEdge = 2,
        kRightEdge = 3,
        kBottomEdge = 4,
    };

    // Time a flashing icon shows each of its two pictures: 250 ms, as 16.16 milliseconds.
    static constexpr math::Fixed kFlashInterval = math::Fixed::FromRaw(0xFA0000);
    // Scale of every hotspot icon but a balloon's (0.7).
    static constexpr math::Fixed kIconScale = math::Fixed::FromRaw(0xB333);
    static constexpr unsigned kTreasureNameGrow = 20;

    // Any text may be null; tileCount 0 means the zone has no land view.
    Zone(char const* name, unsigned tileCount, char const* entranceDialogue,
         char const* missionMusic, char const* explorerMusic);
    // ShutdownLandView, then the texts.
    virtual ~Zone();
    Zone(Zone const&) = delete;
    Zone& operator=(Zone const&) = delete;

    // The world's operations on the land view, in the order the world calls them:
    // InitLandView, EnterLand; each frame Update, SetInput, Render (and RenderHazards after the
    // plane); on leaving ShutdownLandView, LeaveLand.
    // Icons flash, hazards move and warn; only while in land with tiles.
    virtual void Update(math::Fixed dt);
    // Tiles, hotspot icons and the spawned marker, while in land.
    virtual void Render();
    // Centres the map on the screen, fades the tiles in, starts the mode's hazards, badge and
    // music; false (doing nothing) for a zone without a land view.
    virtual bool EnterLand();
    // Leaves the land view and stops the music.
    virtual void LeaveLand();
    // Scrolls the map, hazards included, by delta pixels: an eScrollResult. The scroll is all or
    // nothing: it is refused when an edge of the whole map would come into view.
    virtual int SetInput(math::Vec2D delta);
    // Reads the tiles file, makes the tile views (hidden) and reads the hotspots file.
    virtual void InitLandView();
    // Deletes everything the land view made; the in-land flag stays.
    virtual void ShutdownLandView();

    void RenderHazards() const;
    void PlayEntranceDialog() const;
    void PlayZoneMusic() const;

    // The readers of the land files. The tiles and hotspots files are the zone's own
    // ("world/<zone>/2D/tiles.xml" and "hotspots.xml", an active pack's copy first); the hazards
    // file is named by the mission and lives in the same folder.
    void ParseTilesFromXml();
    void ParseHotspotsFromXml();
    void ParseHotspotFromXml(xml::Element const* element);
    void ParseTreasureHuntFromXml(xml::Element const* element);
    void ParseHazardsFromXml(char const* file);

    // The land hotspot interaction (ZoneHotspots.cpp).
    // The hotspot whose icon was touched this frame (the spawned marker first), counted toward
    // its badge in explorer mode; null when none.
    Hotspot* ProcessHotspotInput();
    // Starts or stops the flashing of every hotspot of that type (or of all).
    void FlashHotspots(char const* type, bool on);
    void FlashAllHotspots(bool on);
    // Replaces the spawned marker by a new one beside target, named from the treasure names.
    void SpawnTreasureHunt(Hotspot* target);
    // Reveals the file's marker whose activator is hotspot, on its third selection.
    bool FindTreasureHunt(Hotspot const* hotspot);
    // The first hotspot of that name back to opaque white.
    void UnhighlightHotspot(char const* name);
    void EnabledHotspots(bool enable);

    char const* GetName() const { return m_szName; }
    bool IsInLand() const { return m_bInLand; }
    unsigned GetTileCount() const { return m_uiTileCount; }
    // The name of tile n (1-based): "<zone>_01" to "<zone>_09", then "<zone>_10" on; a heap
    // copy the caller frees.
    static char* MakeTileName(char const* zone, unsigned n);

    char* m_szName;
    char* m_szEntranceDialogue;
    char* m_szMissionMusic;
    char* m_szExplorerMusic;
    bool m_bInLand = false;
    // Of gui::Image*, owned, in file order.
    Wug::LinkedList m_lTiles;
    unsigned m_uiTileCount;
    // Of Hotspot*, owned, in file order.
    Wug::LinkedList m_lHotspots;
    // Of math::Vec2D*, owned: the tiles file's positions.
    Wug::LinkedList m_lTilePositions;
    // Of Hazard*, owned.
    Wug::LinkedList m_lHazards;
    // Per hazard kind: the hazard whose warning played last and that is still on screen.
    Hazard* m_apTrackedHazards[3] = {};
    // Treasure names of the hotspots file not drawn yet in this cycle, and those drawn; owned.
    Wug::List<char*> m_lTreasureNames{kTreasureNameGrow};
    Wug::List<char*> m_lUsedTreasureNames{kTreasureNameGrow};
    // The marker SpawnTreasureHunt placed, owned; not in the hotspot list.
    Hotspot* m_pSpawnedMarker = nullptr;
    // Per hazard kind: its warning line was played during this visit.
    bool m_abWarned[3] = {};

private:
    // The per-frame steps of Update.
    void UpdateHotspotFlash(Hotspot* hotspot, math::Fixed dt, bool fullPath) const;
    void WarnOfHazard(Hazard* hazard);
    static void DeleteHotspot(Hotspot* hotspot);
};
