/*
 * Builds and runs one zone's land view: a map of image tiles with hotspot icons, treasure markers
 * and hazards laid over it, scrolled by the player. InitLandView reads the tile positions, creates
 * the tiles, then parses the hotspots. Hotspots attach to tiles by name, and treasure markers
 * attach to earlier hotspots, so that order matters. EnterLand centres the map, fades it in and
 * loads the mission's hazards. Update and Render act only while m_bInLand is set, and SetInput
 * scrolls the same lists. ShutdownLandView, also run by the destructor, frees everything the lists
 * own.
 */
#include "world/Zone.h"

#include "LandFiles.h"
#include "ZoneIcons.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/Material.h"
#include "gfx/TexturedQuad.h"
#include "gui/Image.h"
#include "io/IO_File.h"
#include "platform/Platform.h"
#include "progress/BadgeSystem.h"
#include "progress/EventManagerBase.h"
#include "progress/MissionSystem.h"
#include "shell/GameData.h"
#include "world/Hazard.h"
#include "xml/Document.h"

#include <cstdlib>

namespace {

constexpr char kMissionIcon[] = "Icons/Icon_Mission.png";
constexpr char kMissingIcon[] = "Icons/Icon_Missing.png";
// A tile fades in over 2 seconds when the land view opens.
constexpr math::Fixed kTileFadeSeconds = 2;

// The hazards file the current mission names (its hazards attribute); null when no mission is
// current or it names none.
char const* MissionHazardsFile() {
    MissionSystem const* const missions = MissionSystem::m_pInstance;
    char const* const hazards = missions != nullptr ? missions->GetMissionHazards() : nullptr;
    // An empty attribute counts as no file.
    return hazards != nullptr && hazards[0] != '\0' ? hazards : nullptr;
}

// Per hazard kind: the effects played when one first comes on screen (a second may be null),
// and the pair of warning lines.
struct KindWarning {
    char const* m_sEffects[2];
    char const* m_sLines[2];
};
// Indexed by Hazard::GetType(). The row order must match the kinds and the firstTime array in
// WarnOfHazard.
constexpr KindWarning kWarnings[Hazard::kKindCount] = {
    {{"MM_GEN_HAZARD_SFX_001", nullptr}, {"MM_GEN_HAZARD_WARN_001", "MM_GEN_HAZARD_WARN_002"}},
    {{"MM_GEN_HAZARD_SFX_002", "MM_GEN_HAZARD_SFX_003"},
     {"MM_GEN_HAZARD_WARN_003", "MM_GEN_HAZARD_WARN_004"}},
    {{"MM_GEN_HAZARD_SFX_004", nullptr}, {"MM_GEN_HAZARD_WARN_005", "MM_GEN_HAZARD_WARN_006"}},
};

bool Is(char const* const text, char const* const name) {
    // A null text never matches, so a missing attribute or name fails every test.
    return text != nullptr && str::cmp(text, name) == 0;
}

// Which hotspot types a game mode shows: mission mode its targets, the derby its balloons, the
// quiz and explorer modes everything else, training and the headquarters choice everything.
bool KeptInMode(int const mode, char const* const type) {
    // For example, a "balloon" hotspot is kept in mission and derby modes and dropped in quiz and
    // explorer. A "culture" one is dropped in mission and derby and kept in quiz and explorer.
    bool const target = Is(type, "mission") || Is(type, "balloon");
    switch (mode) {
    case kModeMission:
        return target;
    case kModeDerby:
        return Is(type, "balloon");
    case kModeQuiz:
    case kModeExplorer:
        return !target;
    default:
        return true;
    }
}

math::Fixed ScreenWidth() {
    grelm::Platform* const platform = grelm::Platform::m_pPlatform;
    // Without a platform, a 320 by 240 screen is assumed.
    return platform != nullptr ? platform->GetScreenWidth(0) : 320;
}

math::Fixed ScreenHeight() {
    grelm::Platform* const platform = grelm::Platform::m_pPlatform;
    return platform != nullptr ? platform->GetScreenHeight(0) : 240;
}

void MoveView(gui::View* const view, math::Fixed const dx, math::Fixed const dy) {
    view->m_vPos.x += dx;
    view->m_vPos.y += dy;
    view->PositionChanged();
}

template <typename T>
void DeleteAll(Wug::LinkedList& list) {
    // Every element is deleted as T before the list is cleared, so the list must hold only objects
    // of that type.
    for (Wug::ListIterator it = list.First(); !it.IsEnd(); ++it) {
        delete static_cast<T*>(*it);
    }
    list.Clear();
}

void FreeNames(Wug::List<char*>& names) {
    // Each name is released with delete[], and only the count is zeroed.
    for (unsigned i = 0; i < names.m_uiCount; ++i) {
        delete[] names[i];
    }
    names.m_uiCount = 0;
}

// A shown icon is there to be touched or flown to: the button prompt keeps clear of it.
void KeepPromptClearOf(gui::Image const& icon) {
    // A hidden icon, or a missing GameData, leaves the prompt alone.
    if (!icon.m_bVisible || GameData::s_pData == nullptr) {
        return;
    }
    math::Vec3D const corner = icon.GetScreenPos();
    // The far corner is the icon's (width, height) offset taken through GetScreenPos, so the
    // rectangle follows the icon's placement on screen.
    math::Vec3D const opposite = icon.GetScreenPos(math::Vec3D(icon.m_fWidth, icon.m_fHeight, 0));
    GameData::s_pData->m_cPrompt.KeepClearOf({corner.x, corner.y, opposite.x, opposite.y});
}

}  // namespace

// The zone owns the four strings and frees them with delete[] in the destructor. The tiles stay
// uncreated until InitLandView.
Zone::Zone(char const* const name, unsigned const tileCount, char const* const entranceDialogue,
           char const* const missionMusic, char const* const explorerMusic)
    : m_szName(world::CopyText(name)),
      m_szEntranceDialogue(world::CopyText(entranceDialogue)),
      m_szMissionMusic(world::CopyText(missionMusic)),
      m_szExplorerMusic(world::CopyText(explorerMusic)),
      m_lTiles(nullptr),
      m_uiTileCount(tileCount),
      m_lHotspots(nullptr),
      m_lTilePositions(nullptr),
      m_lHazards(nullptr) {}

Zone::~Zone() {
    // The land view is freed first, whether or not it was ever built.
    ShutdownLandView();
    delete[] m_szName;
    delete[] m_szEntranceDialogue;
    delete[] m_szMissionMusic;
    delete[] m_szExplorerMusic;
}

char* Zone::MakeTileName(char const* const zone, unsigned const n) {
    // Numbers below 10 get a leading zero: ("Asia", 3) gives "Asia_03" and ("Asia", 12) gives
    // "Asia_12". A null zone gives "_03". The caller frees the result with delete[].
    return world::FormatText(n < 10 ? "%s_0%u" : "%s_%u", zone != nullptr ? zone : "", n);
}

void Zone::ParseTilesFromXml() {
    char* const path = world::FormatText("world/%s/2D/tiles.xml", m_szName);
    // A missing file leaves the zone with no tile positions, and so with no tiles.
    io::File* const file = world::OpenLandFile(path);
    if (file != nullptr) {
        DebugPrintf("Parsing Tile Positions\n");
        xml::Document const document(file, path);
        xml::Element const* const top = world::TopElement(document);
        for (xml::Element const* tile = top != nullptr ? top->IterateChildren(nullptr) : nullptr;
             tile != nullptr; tile = top->IterateChildren(tile)) {
            // Only "tile" children count. The n-th one becomes tile n in InitLandView, named by
            // MakeTileName.
            if (str::cmp(tile->m_pName, "tile") == 0) {
                // m_lTilePositions owns the positions, and ShutdownLandView frees them.
                m_lTilePositions.PushBack(new math::Vec2D(tile->GetAttributeVec2D("pos")));
            }
        }
    }
    delete[] path;
}

void Zone::InitLandView() {
    ParseTilesFromXml();
    GameData const* const data = GameData::s_pData;
    // The pack directory is checked for each tile. A tile found there is loaded from the pack by
    // full path; any other comes from the base world files.
    char const* const packDir = data != nullptr ? data->m_szPackDir : nullptr;
    unsigned n = 1;
    for (Wug::ListIterator it = m_lTilePositions.First(); !it.IsEnd(); ++it, ++n) {
        math::Vec2D const& position = *static_cast<math::Vec2D*>(*it);
        char* const name = MakeTileName(m_szName, n);
        char* const picture = world::FormatText("world/%s/2D/%s.png", m_szName, name);
        char* const packPicture =
            packDir != nullptr ? world::FormatText("%s/%s", packDir, picture) : nullptr;
        bool const fromPack =
            packPicture != nullptr && io::File::ExistsOnDisk(packPicture, false, true);
        gui::Image* tile = nullptr;
        if (fromPack) {
            DebugPrintf("Creating Land Tile from expansion: %s\n", packPicture);
            tile = new gui::Image(packPicture, name, nullptr, true);
        } else {
            DebugPrintf("Creating Land Tile: %s\n", picture);
            tile = new gui::Image(picture, name, nullptr, false);
        }
        tile->SetName(name);
        tile->m_vPos.x = position.x;
        tile->m_vPos.y = position.y;
        tile->PositionChanged();
        // Tiles stay hidden until EnterLand fades them in.
        tile->m_bVisible = false;
        m_lTiles.PushBack(tile);
        delete[] name;
        delete[] picture;
        delete[] packPicture;
    }
    // Hotspots are parsed after the tiles because each one is attached to its parent tile by name.
    ParseHotspotsFromXml();
}

void Zone::ParseHotspotsFromXml() {
    char* const path = world::FormatText("world/%s/2D/hotspots.xml", m_szName);
    io::File* const file = world::OpenLandFile(path);
    if (file != nullptr) {
        xml::Document const document(file, path);
        xml::Element const* const top = world::TopElement(document);
        for (xml::Element const* element = top != nullptr ? top->IterateChildren(nullptr) : nullptr;
             element != nullptr; element = top->IterateChildren(element)) {
            // Elements are handled in file order, so a treasure_hunt finds its activator only
            // among hotspots parsed before it.
            if (str::cmp(element->m_pName, "hotspot") == 0) {
                ParseHotspotFromXml(element);
            } else if (str::cmp(element->m_pName, "treasure_hunt") == 0) {
                ParseTreasureHuntFromXml(element);
            }
        }
    }
    delete[] path;
}

void Zone::ParseHotspotFromXml(xml::Element const* const element) {
    GameData const* const data = GameData::s_pData;
    // Without GameData, mission mode is assumed.
    int const mode = data != nullptr ? data->m_iGameMode : kModeMission;
    char const* const name = element->GetAttribute("name");
    char const* const parentTile = element->GetAttribute("parent_tile");
    char const* const type = element->GetAttribute("type");
    math::Vec2D const position = element->GetAttributeVec2D("pos");
    // A hotspot lacking a name, a parent tile or a type, or one the mode does not keep, is skipped
    // without a message.
    if (name == nullptr || parentTile == nullptr || type == nullptr || !KeptInMode(mode, type)) {
        return;
    }
    gui::View* tile = nullptr;
    for (Wug::ListIterator it = m_lTiles.First(); !it.IsEnd() && tile == nullptr; ++it) {
        gui::View* const candidate = static_cast<gui::View*>(*it);
        if (Is(candidate->GetName(), parentTile)) {
            tile = candidate;
        }
    }
    // A parent_tile that names no tile also drops the hotspot.
    if (tile == nullptr) {
        return;
    }
    char const* icon = kMissingIcon;
    char const* litIcon = kMissingIcon;
    bool fullPath = false;
    // Mission mode always uses the mission icon, with the missing icon as its lit form. Other
    // modes look the type up in GameData's icon list, and fall back to the missing icon for both
    // forms.
    if (mode == kModeMission) {
        icon = kMissionIcon;
    } else if (HotspotIcon const* const found =
                   data != nullptr ? FindHotspotIcon(data->m_lIcons, type) : nullptr) {
        icon = found->m_szRegular;
        litIcon = found->m_szLit;
        fullPath = found->m_bExpansion;
    }
    Hotspot* const hotspot = new Hotspot{};
    hotspot->m_pImage = new gui::Image(icon, name, tile, fullPath);
    hotspot->m_pImage->m_vPivot =
        math::Vec2D(hotspot->m_pImage->m_fWidth / 2, hotspot->m_pImage->m_fHeight / 2);
    hotspot->m_pImage->m_vPos = math::Vec3D(position.x, position.y, 0);
    hotspot->m_pImage->PositionChanged();
    hotspot->m_szType = str::dup(type);
    hotspot->m_szIcon = str::dup(icon);
    hotspot->m_szLitIcon = str::dup(litIcon);
    hotspot->m_bIconFullPath = fullPath;
    // Balloons keep their own size; every other icon is scaled by kIconScale.
    if (!Is(type, "balloon")) {
        hotspot->m_pImage->m_vScale = math::Vec2D(kIconScale, kIconScale);
    }
    // In mission and derby modes every hotspot starts hidden and disabled. In any mode but the
    // quiz, a treasure_hunt hotspot does too; in quiz mode, no hotspot does.
    bool const hidden = mode == kModeMission || mode == kModeDerby ||
                        (mode != kModeQuiz && Is(type, "treasure_hunt"));
    if (hidden) {
        hotspot->m_pImage->m_bVisible = false;
        hotspot->m_pImage->Disable();
    }
    m_lHotspots.PushBack(hotspot);
}

void Zone::ParseTreasureHuntFromXml(xml::Element const* const element) {
    GameData const* const data = GameData::s_pData;
    char const* const name = element->GetAttribute("name");
    // Treasure hunts exist only in explorer mode; elsewhere, or without a name, the element is
    // ignored.
    if (data == nullptr || data->m_iGameMode != kModeExplorer || name == nullptr) {
        return;
    }
    char const* const activator = element->GetAttribute("activator");
    if (activator == nullptr) {
        // Without an activator, only the name is kept in m_lTreasureNames and no marker is made.
        m_lTreasureNames.Add(str::dup(name));
        return;
    }
    gui::View* parent = nullptr;
    for (Wug::ListIterator it = m_lHotspots.First(); !it.IsEnd() && parent == nullptr; ++it) {
        Hotspot const* const hotspot = static_cast<Hotspot const*>(*it);
        if (Is(hotspot->m_pImage->GetName(), activator)) {
            parent = hotspot->m_pImage;
        }
    }
    // If the activator matches no earlier hotspot, parent stays null and NewTreasureMarker
    // receives it as is.
    Hotspot* const marker = world::NewTreasureMarker(name, parent);
    // The marker is placed kFileMarkerOffset along x from its parent, and starts hidden and
    // disabled.
    marker->m_pImage->m_vPos = math::Vec3D(world::kFileMarkerOffset, 0, 0);
    marker->m_pImage->PositionChanged();
    marker->m_pImage->Disable();
    marker->m_pImage->m_bVisible = false;
    marker->m_szActivator = str::dup(activator);
    m_lHotspots.PushBack(marker);
}

void Zone::ParseHazardsFromXml(char const* const file) {
    // file is relative to the zone's 2D directory, and a null one is taken as empty.
    char* const path = world::FormatText("world/%s/2D/%s", m_szName, file != nullptr ? file : "");
    io::File* const opened = world::OpenLandFile(path);
    if (opened == nullptr) {
        DebugPrintf("Info: The specified path - %s - cannot be found\n", path);
        delete[] path;
        return;
    }
    xml::Document const document(opened, path);
    xml::Element const* const top = world::TopElement(document);
    for (xml::Element const* element = top != nullptr ? top->IterateChildren(nullptr) : nullptr;
         element != nullptr; element = top->IterateChildren(element)) {
        if (str::cmp(element->m_pName, "hazard") == 0) {
            // A hazard that Hazard::Create rejects is skipped; the others are built against the
            // tiles.
            if (Hazard* const hazard = Hazard::Create(m_lTiles, element)) {
                m_lHazards.PushBack(hazard);
            }
        }
    }
    delete[] path;
}

bool Zone::EnterLand() {
    // A zone that declares no tiles has no land view, so entering fails and nothing changes.
    if (m_uiTileCount == 0) {
        return false;
    }
    math::Fixed maxX = 0;
    math::Fixed maxY = 0;
    // The map's extent runs from the origin to the farthest unscaled tile edge.
    for (Wug::ListIterator it = m_lTiles.First(); !it.IsEnd(); ++it) {
        gui::View const* const tile = static_cast<gui::View const*>(*it);
        if (tile->m_vPos.x + tile->m_fWidth > maxX) {
            maxX = tile->m_vPos.x + tile->m_fWidth;
        }
        if (tile->m_vPos.y + tile->m_fHeight > maxY) {
            maxY = tile->m_vPos.y + tile->m_fHeight;
        }
    }
    // The centre of the map's box from (0, 0) to (maxX, maxY) goes to the screen's centre.
    math::Fixed const dx = -(maxX / 2 - ScreenWidth().ToInt() / 2);
    // The screen size is halved in whole pixels after ToInt. For example, tiles reaching (640,
    // 480) on a 320 by 240 screen give dx = -(320 - 160) = -160 and dy = -(240 - 120) = -120.
    math::Fixed const dy = -(maxY / 2 - ScreenHeight().ToInt() / 2);
    for (Wug::ListIterator it = m_lTiles.First(); !it.IsEnd(); ++it) {
        gui::View* const tile = static_cast<gui::View*>(*it);
        // Alpha is set to 0 first, so every entry fades the tiles in from nothing over
        // kTileFadeSeconds.
        tile->m_color.a = 0;
        tile->ColorChanged();
        tile->FadeIn(kTileFadeSeconds, 1, nullptr, nullptr);
        tile->m_bVisible = true;
        MoveView(tile, dx, dy);
    }
    m_bInLand = true;
    GameData* const data = GameData::s_pData;
    int const mode = data != nullptr ? data->m_iGameMode : kModeMission;
    if (mode == kModeMission) {
        // In mission mode the hazards file is parsed on every entry.
        if (char const* const hazards = MissionHazardsFile()) {
            ParseHazardsFromXml(hazards);
        } else {
            DebugPrintf("Info: There is no hazards xml file specified for this mission\n");
        }
        if (BadgeSystem::m_pInstance != nullptr) {
            BadgeSystem::m_pInstance->ContVisited(m_szName);
        }
        if (m_szMissionMusic != nullptr && data != nullptr) {
            data->PlayBGMByID(m_szMissionMusic, true);
        }
    } else if (mode == kModeExplorer) {
        if (BadgeSystem::m_pInstance != nullptr) {
            BadgeSystem::m_pInstance->ContVisited(m_szName);
        }
        // The intro line plays unless this is a first explorer visit without a pack directory; an
        // odd rand() picks the first line.
        if (data != nullptr && (data->m_szPackDir != nullptr || !data->m_bFirstTimeExplorerMode)) {
            data->PlayDialogueByID(
                std::rand() % 2 != 0 ? "EM_GEN_EMODEC_INTRO_001" : "EM_GEN_EMODEC_INTRO_002",
                true);
        }
        if (m_szExplorerMusic != nullptr && data != nullptr) {
            data->PlayBGMByID(m_szExplorerMusic, true);
        }
    }
    // The per-visit warnings are cleared on every entry, so each hazard kind can be warned about
    // again in this visit.
    for (bool& warned : m_abWarned) {
        warned = false;
    }
    return true;
}

void Zone::LeaveLand() {
    // Only the flag and the music change; tiles, hotspots and hazards stay loaded.
    m_bInLand = false;
    if (GameData::s_pData != nullptr) {
        GameData::s_pData->StopBGMusic();
    }
}

int Zone::SetInput(math::Vec2D const delta) {
    // With no tiles, the input is reported as scrolled although nothing moves.
    if (m_uiTileCount == 0 || m_lTiles.IsEmpty()) {
        return kScrolled;
    }
    // The map's bounding box over every tile, whatever order the tiles file lists them in.
    gui::View const* const first = static_cast<gui::View const*>(*m_lTiles.First());
    math::Fixed left = first->m_vPos.x;
    math::Fixed top = first->m_vPos.y;
    math::Fixed right = left;
    math::Fixed bottom = top;
    for (Wug::ListIterator it = m_lTiles.First(); !it.IsEnd(); ++it) {
        gui::View const* const tile = static_cast<gui::View const*>(*it);
        math::Fixed const scale = tile->m_vScale.x;
        // Unlike EnterLand, this extent includes each tile's x scale, applied to both width and
        // height.
        left = tile->m_vPos.x < left ? tile->m_vPos.x : left;
        top = tile->m_vPos.y < top ? tile->m_vPos.y : top;
        math::Fixed const tileRight = tile->m_vPos.x + tile->m_fWidth * scale;
        math::Fixed const tileBottom = tile->m_vPos.y + tile->m_fHeight * scale;
        right = tileRight > right ? tileRight : right;
        bottom = tileBottom > bottom ? tileBottom : bottom;
    }
    // The edges are checked before anything moves, in the order left, top, right, bottom, and only
    // the first one hit is returned. For example, a left edge at -10 with delta.x = 15 would end
    // at 5, which is above 0, so kLeftEdge comes back and nothing scrolls.
    if (left + delta.x > 0) {
        return kLeftEdge;
    }
    if (top + delta.y > 0) {
        return kTopEdge;
    }
    if (right + delta.x < ScreenWidth()) {
        return kRightEdge;
    }
    if (bottom + delta.y < ScreenHeight()) {
        return kBottomEdge;
    }
    for (Wug::ListIterator it = m_lTiles.First(); !it.IsEnd(); ++it) {
        MoveView(static_cast<gui::View*>(*it), delta.x, delta.y);
    }
    // Hazards are moved with the tiles. Hotspots are not moved here; their images have tiles as
    // parents.
    for (Wug::ListIterator it = m_lHazards.First(); !it.IsEnd(); ++it) {
        static_cast<Hazard*>(*it)->Move(delta);
    }
    return kScrolled;
}

void Zone::UpdateHotspotFlash(Hotspot* const hotspot, math::Fixed const dt,
                              bool const fullPath) const {
    // The image is processed on every update, whether it is flashing or not.
    hotspot->m_pImage->Process(dt);
    if (!hotspot->m_bFlashing) {
        return;
    }
    // An update that finds the interval spent alternates and starts the next one from 0,
    // without its own time.
    if (hotspot->m_fFlashTime < kFlashInterval) {
        // Flash time is kept in milliseconds, so a 0.05-second frame adds 50.
        hotspot->m_fFlashTime += dt * 1000;
        return;
    }
    hotspot->m_fFlashTime = 0;
    // Each flip swaps the icon between its lit and regular files through world::ShowIcon.
    hotspot->m_bLit = !hotspot->m_bLit;
    world::ShowIcon(hotspot, hotspot->m_bLit ? hotspot->m_szLitIcon : hotspot->m_szIcon,
                    fullPath);
}

void Zone::Update(math::Fixed const dt) {
    // Nothing updates outside the land view or when there are no tiles.
    if (!m_bInLand || m_lTiles.IsEmpty()) {
        return;
    }
    for (Wug::ListIterator it = m_lTiles.First(); !it.IsEnd(); ++it) {
        static_cast<gui::View*>(*it)->Process(dt);
    }
    for (Wug::ListIterator it = m_lHotspots.First(); !it.IsEnd(); ++it) {
        Hotspot* const hotspot = static_cast<Hotspot*>(*it);
        // Each hotspot uses its own full-path flag, while the spawned marker below always uses
        // false.
        UpdateHotspotFlash(hotspot, dt, hotspot->m_bIconFullPath);
        KeepPromptClearOf(*hotspot->m_pImage);
    }
    if (m_pSpawnedMarker != nullptr) {
        UpdateHotspotFlash(m_pSpawnedMarker, dt, false);
        KeepPromptClearOf(*m_pSpawnedMarker->m_pImage);
    }
    EventManagerBase const* const events = EventManagerBase::s_pInstance;
    for (Wug::ListIterator it = m_lHazards.First(); !it.IsEnd(); ++it) {
        Hazard* const hazard = static_cast<Hazard*>(*it);
        hazard->Update(dt);
        // A hazard warns only while the event manager reports a current goto and the hazard is on
        // screen.
        if (events != nullptr && events->IsCurrentGoto() && hazard->IsOnScreen()) {
            WarnOfHazard(hazard);
        }
    }
    // A tracked hazard that has left the screen frees its kind's slot, so the next one of that
    // kind to appear can warn again.
    for (Hazard*& tracked : m_apTrackedHazards) {
        if (tracked != nullptr && !tracked->IsOnScreen()) {
            tracked = nullptr;
        }
    }
}

void Zone::WarnOfHazard(Hazard* const hazard) {
    int const kind = hazard->GetType();
    // Only one hazard per kind is tracked. While it stays on screen, others of its kind do not
    // warn.
    if (m_apTrackedHazards[kind] != nullptr) {
        return;
    }
    m_apTrackedHazards[kind] = hazard;
    GameData* const data = GameData::s_pData;
    if (data == nullptr) {
        return;
    }
    KindWarning const& warning = kWarnings[kind];
    // The sound effects play each time a kind gets a tracked hazard, whatever the voice is doing.
    for (char const* const effect : warning.m_sEffects) {
        if (effect != nullptr) {
            data->PlaySFXByID(effect, false, false, 1);
        }
    }
    bool* const firstTime[Hazard::kKindCount] = {&data->m_bFirstTimeCloud,
                                                 &data->m_bFirstTimeStorm,
                                                 &data->m_bFirstTimeTornado};
    bool speak = false;
    // The line has two chances: the kind's game-wide first-time flag, or once per land visit
    // through m_abWarned. Both need a silent voice. A hazard that arrives while a voice plays is
    // still tracked, so it gets no line until it leaves the screen and comes back.
    if (*firstTime[kind] && !data->IsVoicePlaying()) {
        *firstTime[kind] = false;
        speak = true;
    } else if (!m_abWarned[kind] && !data->IsVoicePlaying()) {
        m_abWarned[kind] = true;
        speak = true;
    }
    if (speak) {
        // An odd rand() picks the first of the two lines.
        data->PlayDialogueByID(warning.m_sLines[std::rand() % 2 != 0 ? 0 : 1], true);
    }
}

void Zone::Render() {
    if (!m_bInLand) {
        return;
    }
    // Tiles are drawn first, hotspots over them, and the spawned marker last.
    for (Wug::ListIterator it = m_lTiles.First(); !it.IsEnd(); ++it) {
        static_cast<gui::View const*>(*it)->Render(true);
    }
    // With no tiles, the hotspots and the marker are not drawn.
    if (m_lTiles.IsEmpty()) {
        return;
    }
    for (Wug::ListIterator it = m_lHotspots.First(); !it.IsEnd(); ++it) {
        static_cast<Hotspot const*>(*it)->m_pImage->Render(true);
    }
    if (m_pSpawnedMarker != nullptr) {
        m_pSpawnedMarker->m_pImage->Render(true);
    }
}

void Zone::RenderHazards() const {
    // Hazards are drawn apart from Render, so their place in the drawing order is the caller's.
    for (Wug::ListIterator it = m_lHazards.First(); !it.IsEnd(); ++it) {
        static_cast<Hazard const*>(*it)->Render();
    }
}

void Zone::DeleteHotspot(Hotspot* const hotspot) {
    // A null hotspot is ignored, which ShutdownLandView relies on for m_pSpawnedMarker.
    if (hotspot == nullptr) {
        return;
    }
    // Frees the image and the four strings the hotspot owns, then the hotspot itself.
    delete hotspot->m_pImage;
    delete[] hotspot->m_szType;
    delete[] hotspot->m_szIcon;
    delete[] hotspot->m_szLitIcon;
    delete[] hotspot->m_szActivator;
    delete hotspot;
}

void Zone::ShutdownLandView() {
    // The markers and icons hang on tiles and icons by their parent pointers only: the order of
    // deletion does not matter.
    DeleteAll<gui::Image>(m_lTiles);
    for (Wug::ListIterator it = m_lHotspots.First(); !it.IsEnd(); ++it) {
        DeleteHotspot(static_cast<Hotspot*>(*it));
    }
    // The list is cleared after its hotspots are freed, so it keeps no pointers to them.
    m_lHotspots.Clear();
    DeleteAll<math::Vec2D>(m_lTilePositions);
    DeleteAll<Hazard>(m_lHazards);
    FreeNames(m_lTreasureNames);
    FreeNames(m_lUsedTreasureNames);
    DeleteHotspot(m_pSpawnedMarker);
    m_pSpawnedMarker = nullptr;
    // The tracked slots pointed into the hazards just deleted, so they are cleared as well.
    for (Hazard*& tracked : m_apTrackedHazards) {
        tracked = nullptr;
    }
}

void Zone::PlayEntranceDialog() const {
    if (m_szEntranceDialogue != nullptr && GameData::s_pData != nullptr) {
        GameData::s_pData->PlayDialogueByID(m_szEntranceDialogue, false);
    }
}

void Zone::PlayZoneMusic() const {
    GameData* const data = GameData::s_pData;
    if (data == nullptr) {
        return;
    }
    // Only mission and explorer modes have zone music; in any other mode the current music keeps
    // playing.
    char const* const music = data->m_iGameMode == kModeMission    ? m_szMissionMusic
                              : data->m_iGameMode == kModeExplorer ? m_szExplorerMusic
                                                                   : nullptr;
    if (music != nullptr) {
        data->PlayBGMByID(music, true);
    }
}
