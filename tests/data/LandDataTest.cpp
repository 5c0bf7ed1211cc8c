// The land views and the globe of the sample title as staged for data.arc: the tiles of each zone
// cover its map row by row, every hotspot sits on a tile that exists with an icon that exists,
// treasure markers name their hotspots, each zone's hazards hang on its tiles, and the hazard
// sprite packs number their anims as the hazards pick them; the globe's zones name models,
// materials, missions and activators that exist, and its aiming table faces each zone. A name
// that points nowhere is dropped without a word by the game, so these are checked here.
#include "math/Matrix4.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string const kStaging = GT_SAMPLE_DATA_DIR "staging/";

std::string Staged(std::string path) {
    std::string::size_type const dot = path.rfind(".png");
    if (dot != std::string::npos && dot + 4 == path.size()) {
        path.replace(dot, 4, ".oot");
    }
    return kStaging + path;
}

bool Exists(std::string const& path) {
    return std::ifstream(Staged(path)).good();
}

// A staged XML file, kept with its text (the document points into it).
struct File {
    std::string text;
    std::unique_ptr<xml::Document> document;

    explicit File(std::string const& path) {
        std::ifstream in(Staged(path), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        text = bytes.str();
        document = std::make_unique<xml::Document>(text.data(), static_cast<int>(text.size()),
                                                   path.c_str());
    }
    // The children of the top element (or, for a file of several top elements, those).
    std::vector<xml::Element const*> Children(bool const topLevel = false) const {
        std::vector<xml::Element const*> children;
        xml::Element const* const parent =
            topLevel ? document->m_pRoot : document->m_pRoot->m_pChild;
        if (parent == nullptr) {
            return children;
        }
        for (xml::Element const* child = parent->IterateChildren(nullptr); child != nullptr;
             child = parent->IterateChildren(child)) {
            children.push_back(child);
        }
        return children;
    }
};

std::string Name(xml::Element const* const element) {
    return element->m_pName != nullptr ? element->m_pName : "";
}

std::string Attribute(xml::Element const* const element, char const* const name) {
    char const* const value = element->GetAttribute(name);
    return value != nullptr ? value : "";
}

struct Zone {
    char const* name;
    unsigned columns;
    unsigned rows;
    // The missions of mission_structure.xml flown in the zone: their land hotspots are the
    // targets their events name.
    std::vector<std::string> missions;
};

std::vector<Zone> const kZones = {
    {"Europe", 4, 3, {"EUR_Mission_01", "EUR_Mission_02"}},
    {"Africa", 4, 4, {"AFR_Mission_01", "AFR_Mission_02"}},
    {"Asia", 5, 3, {"ASI_Mission_01", "ASI_Mission_02"}},
};
constexpr int kTile = 128;

std::string TileName(std::string const& zone, unsigned const number) {
    return zone + (number < 10 ? "_0" : "_") + std::to_string(number);
}

bool IsTile(Zone const& zone, std::string const& name) {
    for (unsigned n = 1; n <= zone.columns * zone.rows; ++n) {
        if (name == TileName(zone.name, n)) {
            return true;
        }
    }
    return false;
}

std::string Folder(std::string const& zone) {
    return "world/" + zone + "/2D/";
}

// The zone's land view scrolls between its first and last tile, so the file must run row by
// row from the top-left tile to the bottom-right one; every tile picture and the zone's
// loading picture are staged.
TEST(LandData, TilesCoverEachMapRowByRow) {
    for (Zone const& zone : kZones) {
        SCOPED_TRACE(zone.name);
        File const tiles(Folder(zone.name) + "tiles.xml");
        std::vector<xml::Element const*> const children = tiles.Children();
        ASSERT_EQ(children.size(), zone.columns * zone.rows);
        for (unsigned i = 0; i < children.size(); ++i) {
            EXPECT_EQ(Name(children[i]), "tile");
            math::Vec2D const pos = children[i]->GetAttributeVec2D("pos");
            EXPECT_EQ(pos.x, math::Fixed(static_cast<int>(i % zone.columns) * kTile)) << i;
            EXPECT_EQ(pos.y, math::Fixed(static_cast<int>(i / zone.columns) * kTile)) << i;
            std::string const picture = Folder(zone.name) + TileName(zone.name, i + 1) + ".png";
            EXPECT_TRUE(Exists(picture)) << picture;
        }
        EXPECT_FALSE(Exists(Folder(zone.name) + TileName(zone.name, children.size() + 1) + ".png"));
        EXPECT_TRUE(Exists(Folder(zone.name) + "loading.png"));
    }
    EXPECT_TRUE(Exists("world/2D/loading.png"));
}

// Every icon of icons.xml is staged, plain and lit, and so are the fixed ones of missions and
// treasure markers; the types are returned for the hotspots' check.
std::set<std::string> IconTypes() {
    std::set<std::string> types;
    File const icons("xml/design/icons.xml");
    for (xml::Element const* const icon : icons.Children()) {
        if (Name(icon) != "icon") {
            continue;
        }
        types.insert(Attribute(icon, "type"));
        EXPECT_TRUE(Exists(Attribute(icon, "reg_filename"))) << Attribute(icon, "reg_filename");
        EXPECT_TRUE(Exists(Attribute(icon, "lit_filename"))) << Attribute(icon, "lit_filename");
    }
    for (char const* const fixed :
         {"Icons/Icon_Mission.png", "Icons/Icon_Missing.png", "Icons/Icon_TreasureHunt.png",
          "Icons/Icon_TreasureHunt_lit.png"}) {
        EXPECT_TRUE(Exists(fixed)) << fixed;
    }
    return types;
}

// A hotspot the game cannot place is dropped silently: each one names a tile of its zone, a
// type with an icon, and a position inside that tile; names are unique in the zone, and a
// treasure marker's activator is one of them. Each zone has a hotspot of every kind and one
// for each of its missions.
TEST(LandData, HotspotsSitOnTilesWithIcons) {
    std::set<std::string> const types = IconTypes();
    for (Zone const& zone : kZones) {
        SCOPED_TRACE(zone.name);
        File const hotspots(Folder(zone.name) + "hotspots.xml");
        std::set<std::string> names;
        std::set<std::string> kinds;
        std::vector<std::string> activators;
        for (xml::Element const* const element : hotspots.Children()) {
            std::string const name = Attribute(element, "name");
            if (Name(element) == "treasure_hunt") {
                EXPECT_FALSE(name.empty());
                if (element->GetAttribute("activator") != nullptr) {
                    activators.push_back(Attribute(element, "activator"));
                }
                continue;
            }
            ASSERT_EQ(Name(element), "hotspot");
            EXPECT_TRUE(names.insert(name).second) << name;
            std::string const type = Attribute(element, "type");
            kinds.insert(type);
            EXPECT_EQ(types.count(type), 1u) << name << ": " << type;
            std::string const tile = Attribute(element, "parent_tile");
            EXPECT_TRUE(IsTile(zone, tile)) << name << ": " << tile;
            math::Vec2D const pos = element->GetAttributeVec2D("pos");
            EXPECT_TRUE(pos.x >= 0 && pos.x < kTile && pos.y >= 0 && pos.y < kTile) << name;
        }
        for (std::string const& activator : activators) {
            EXPECT_EQ(names.count(activator), 1u) << activator;
        }
        EXPECT_EQ(kinds, (std::set<std::string>{"mission", "balloon", "animal", "kids", "landmark",
                                                "country", "treasure_hunt"}));
        for (std::string const& mission : zone.missions) {
            EXPECT_EQ(names.count(mission), 1u) << mission;
        }
    }
}

// Each zone's missions have one hazard of each kind with a speed, going round waypoints that
// hang on the zone's tiles; the sprite packs and the lightning atlas they use are staged.
TEST(LandData, HazardsHangOnTheirZonesTiles) {
    for (Zone const& zone : kZones) {
        SCOPED_TRACE(zone.name);
        std::string lower = zone.name;
        lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
        File const hazards(Folder(zone.name) + "hazards_" + lower + ".xml");
        std::multiset<std::string> kinds;
        for (xml::Element const* const hazard : hazards.Children()) {
            ASSERT_EQ(Name(hazard), "hazard");
            std::string const type = Attribute(hazard, "type");
            kinds.insert(type);
            EXPECT_GT(hazard->GetAttributeFlt("speed"), 0) << type;
            unsigned waypoints = 0;
            for (xml::Element const* point = hazard->IterateChildren(nullptr); point != nullptr;
                 point = hazard->IterateChildren(point)) {
                ++waypoints;
                EXPECT_TRUE(IsTile(zone, Attribute(point, "parent_tile")))
                    << type << ": " << Attribute(point, "parent_tile");
            }
            EXPECT_GE(waypoints, 2u) << type;
        }
        EXPECT_EQ(kinds, (std::multiset<std::string>{"cloud", "storm_cloud", "tornado"}));
    }
    for (char const* const file :
         {"world/2D/tornado.anim", "world/2D/tornado._pack0.png", "world/2D/storm_cloud.anim",
          "world/2D/storm_cloud._pack0.png", "world/2D/Meteo_atlas_01.png"}) {
        EXPECT_TRUE(Exists(file)) << file;
    }
}

// A tornado plays anim 1 and a cloud one of anims 0 to 2, whether the number is taken as the
// anim's place or its tag: each anim's tag is its place. The storm cloud's default is the
// storm, not a white cloud.
TEST(LandData, HazardPacksNumberTheirAnims) {
    struct Case {
        char const* pack;
        unsigned anims;
        char const* defaultAnim;
    };
    Case const cases[] = {{"world/2D/tornado.anim", 2, "spin"},
                          {"world/2D/storm_cloud.anim", 4, "storm"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.pack);
        File const pack(c.pack);
        std::vector<std::string> anims;
        std::string defaultAnim;
        for (xml::Element const* const element : pack.Children(true)) {
            if (Name(element) == "anim") {
                EXPECT_EQ(element->GetAttributeInt("tag"), static_cast<int>(anims.size()));
                anims.push_back(Attribute(element, "name"));
            } else if (Name(element) == "default") {
                defaultAnim = Attribute(element, "anim");
            }
        }
        EXPECT_EQ(anims.size(), c.anims);
        EXPECT_EQ(defaultAnim, c.defaultAnim);
        EXPECT_EQ(anims.back(), c.defaultAnim);
    }
}

}  // namespace

// ---- The globe's zones -------------------------------------------------------------------------

struct GlobeFile {
    char const* path;
    bool quiz;
};
GlobeFile const kGlobeFiles[] = {
    {"xml/design/globe_zones.xml", false},
    {"xml/design/globe_zones_quizmode.xml", true},
};

// Zone elements at any depth (zones nest), in file order.
void CollectZones(xml::Element const* const parent, std::vector<xml::Element const*>& out) {
    for (xml::Element const* child = parent->IterateChildren(nullptr, "zone"); child != nullptr;
         child = parent->IterateChildren(child, "zone")) {
        out.push_back(child);
        CollectZones(child, out);
    }
}

std::vector<xml::Element const*> GlobeZones(File const& file) {
    std::vector<xml::Element const*> zones;
    if (file.document->m_pRoot != nullptr && file.document->m_pRoot->m_pChild != nullptr) {
        CollectZones(file.document->m_pRoot->m_pChild, zones);
    }
    return zones;
}

std::vector<xml::Element const*> ChildrenNamed(xml::Element const* const parent,
                                               char const* const name) {
    std::vector<xml::Element const*> out;
    for (xml::Element const* child = parent->IterateChildren(nullptr, name); child != nullptr;
         child = parent->IterateChildren(child, name)) {
        out.push_back(child);
    }
    return out;
}

// Names of the elements directly under each child of the top element, e.g. the missions of the
// mission groups.
std::set<std::string> Grandchildren(File const& file, char const* const top) {
    std::set<std::string> names;
    for (xml::Element const* const section : file.Children(true)) {
        if (Name(section) != top) {
            continue;
        }
        for (xml::Element const* group = section->IterateChildren(nullptr); group != nullptr;
             group = section->IterateChildren(group)) {
            for (xml::Element const* item = group->IterateChildren(nullptr); item != nullptr;
                 item = group->IterateChildren(item)) {
                names.insert(Name(item));
            }
        }
    }
    return names;
}

// A model description file names its POD file; both must be staged.
void ExpectModel(std::string const& description) {
    ASSERT_TRUE(Exists(description)) << description;
    File const model(description);
    xml::Element const* const top = model.document->m_pRoot->m_pChild;
    ASSERT_NE(top, nullptr) << description;
    std::string const pod = Attribute(top, "model");
    EXPECT_TRUE(Exists(pod)) << description << " names " << pod;
}

// A model binds only the first tile of its texture (the engine cuts pictures into tiles of 512
// pixels a side): a larger texture shows its top-left tile stretched over the whole model.
constexpr unsigned kModelTextureLimit = 512;

// The width and height words (1 and 2, little-endian) of a staged picture's header; 0, 0 when it
// cannot be read.
std::pair<unsigned, unsigned> PictureSize(std::string const& path) {
    std::ifstream in(Staged(path), std::ios::binary);
    unsigned char header[12] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof(header))) {
        return {0, 0};
    }
    auto const word = [&header](unsigned const n) {
        return header[4 * n] | header[4 * n + 1] << 8 | header[4 * n + 2] << 16 |
               static_cast<unsigned>(header[4 * n + 3]) << 24;
    };
    return {word(1), word(2)};
}

// The materials of xml/game/materials.xml, each with its pictures staged and small enough for a
// model.
std::set<std::string> GlobeMaterials() {
    std::set<std::string> names;
    File const materials("xml/game/materials.xml");
    for (xml::Element const* const material : materials.Children()) {
        names.insert(Attribute(material, "Name"));
        for (xml::Element const* const texture : ChildrenNamed(material, "texture")) {
            std::string const file = Attribute(texture, "file");
            EXPECT_TRUE(Exists(file)) << file;
            std::pair<unsigned, unsigned> const size = PictureSize(file);
            EXPECT_LE(size.first, kModelTextureLimit) << file;
            EXPECT_LE(size.second, kModelTextureLimit) << file;
        }
    }
    return names;
}

// Each mission's events fly to that mission's own land hotspot, once, with an ending the flight
// knows; a picture it names and the flight's own pictures are staged. A flight without its
// hotspot, or with another objective, ends without the child flying anywhere.
TEST(LandData, EachMissionFliesToItsHotspot) {
    std::map<std::string, unsigned> flights;
    File const events("xml/design/events.xml");
    for (xml::Element const* const activator : events.Children()) {
        std::string const name = Attribute(activator, "name");
        for (xml::Element const* const event : ChildrenNamed(activator, "event")) {
            if (Attribute(event, "type") != "goto") {
                continue;
            }
            SCOPED_TRACE(name);
            ++flights[name];
            EXPECT_EQ(Attribute(event, "target"), name);
            std::string const objective = Attribute(event, "objective");
            EXPECT_TRUE(objective == "picture" || objective == "drop" || objective == "land")
                << objective;
            if (event->GetAttribute("image") != nullptr) {
                EXPECT_EQ(objective, "picture");
                EXPECT_TRUE(Exists("stock/" + Attribute(event, "image")))
                    << Attribute(event, "image");
            }
        }
    }
    std::map<std::string, unsigned> missions;
    for (Zone const& zone : kZones) {
        for (std::string const& mission : zone.missions) {
            missions[mission] = 1;
        }
    }
    EXPECT_EQ(flights, missions);
    for (char const* const file : {"world/2D/Radar.png", "UI/background_white.png",
                                   "xml/game/factscreen.xml", "world/2D/poof.anim"}) {
        EXPECT_TRUE(Exists(file)) << file;
    }
}

// What the world loads and names by itself is there: the globe's five models and the materials
// it gives them or the mission icons by their state.
TEST(GlobeData, TheWorldsOwnModelsAndMaterialsAreStaged) {
    for (char const* const model : {"globesphere1", "globesphere2", "globesphere3", "globesphere4",
                                    "Equator_ring", "Plane"}) {
        ExpectModel(std::string("world/3D/") + model + ".xml");
    }
    ExpectModel("world/Australia/3D/Plane_Oceania.xml");
    std::set<std::string> const materials = GlobeMaterials();
    for (char const* const name :
         {"Earth1", "Earth2", "Earth3", "Earth4", "Titles", "Titles_Lit", "Icon_Mission",
          "Icon_Mission_Lit", "Icon_Mission_Locked", "Icon_Mission_Locked_Lit",
          "Icon_Mission_Complete", "Icon_Mission_Complete_Lit"}) {
        EXPECT_EQ(materials.count(name), 1u) << name;
    }
}

// Every title model and hotspot material the zones files name exists; mission hotspots name the
// missions of mission_structure.xml (each once, in its own zone's file), explorer hotspots the
// activators of events.xml; a zone's tile count is its land view's.
TEST(GlobeData, ZonesNameWhatExists) {
    std::set<std::string> const materials = GlobeMaterials();
    std::set<std::string> const missions =
        Grandchildren(File("xml/design/mission_structure.xml"), "mission_group");
    std::set<std::string> activators;
    File const events("xml/design/events.xml");
    for (xml::Element const* const activator : events.Children()) {
        activators.insert(Attribute(activator, "name"));
    }
    std::map<std::string, unsigned> tiles;
    std::map<std::string, std::string> zoneMissions;
    for (Zone const& zone : kZones) {
        tiles[zone.name] = zone.columns * zone.rows;
        for (std::string const& mission : zone.missions) {
            zoneMissions[mission] = zone.name;
        }
    }
    for (GlobeFile const& globe : kGlobeFiles) {
        SCOPED_TRACE(globe.path);
        File const file(globe.path);
        std::vector<xml::Element const*> const zones = GlobeZones(file);
        ASSERT_EQ(zones.size(), 12u);
        std::multiset<std::string> missionsSeen;
        for (xml::Element const* const zone : zones) {
            std::string const name = Attribute(zone, "name");
            SCOPED_TRACE(name);
            EXPECT_EQ(static_cast<unsigned>(zone->GetAttributeInt("num_tiles")), tiles[name]);
            for (xml::Element const* const title : ChildrenNamed(zone, "title")) {
                ExpectModel("world/" + name + "/3D/" + Attribute(title, "model") + ".xml");
            }
            for (xml::Element const* const hotspot : ChildrenNamed(zone, "hotspot")) {
                std::string const spot = Attribute(hotspot, "name");
                std::string const type = Attribute(hotspot, "type");
                EXPECT_EQ(materials.count(Attribute(hotspot, "material")), 1u) << spot;
                EXPECT_EQ(materials.count(Attribute(hotspot, "material_highlight")), 1u) << spot;
                if (type == "mission") {
                    EXPECT_FALSE(globe.quiz) << spot;
                    EXPECT_EQ(missions.count(spot), 1u) << spot;
                    missionsSeen.insert(spot);
                    EXPECT_EQ(zoneMissions[spot], name) << spot;
                } else if (type == "culture" || type == "country") {
                    EXPECT_EQ(activators.count(spot), 1u) << spot;
                } else {
                    EXPECT_EQ(type, "hq") << spot;
                }
            }
        }
        if (!globe.quiz) {
            EXPECT_EQ(missionsSeen, std::multiset<std::string>(missions.begin(), missions.end()));
        }
    }
}

// The world's aiming table turns the globe by RotY(turn) and tilts the camera to
// (0, 10 sin pitch, 10 cos pitch): each aim must bring its own zone's title nearest to the
// camera, which pins the globe's orientation (longitude L facing after 85 - L degrees).
TEST(GlobeData, TheAimingTableFacesEachZonesTitle) {
    struct Aim {
        char const* zone;
        double turn;
        double tilt;
    };
    Aim const aims[] = {
        {"Africa", 65, 0},       {"Europe", 65, 45},        {"Asia", -10, 35},
        {"Australia", -55, -25}, {"NorthAmerica", 185, 45}, {"SouthAmerica", 140, -15},
        {"Antarctica", 95, -55}, {"PacificOcean", -130, 0}, {"AtlanticOcean", 125, 20},
        {"ArcticOcean", -87, 72},
    };
    constexpr double kDegree = 3.14159265358979 / 180;
    File const file("xml/design/globe_zones.xml");
    std::vector<xml::Element const*> const zones = GlobeZones(file);
    for (Aim const& aim : aims) {
        SCOPED_TRACE(aim.zone);
        math::Matrix4 const turn = math::Matrix4::RotateYMatrix(math::Fixed(aim.turn * kDegree));
        math::Vec3D const camera(0, math::Fixed(10 * std::sin(aim.tilt * kDegree)),
                                 math::Fixed(10 * std::cos(aim.tilt * kDegree)));
        std::string nearest;
        double best = 1e9;
        for (xml::Element const* const zone : zones) {
            for (xml::Element const* const title : ChildrenNamed(zone, "title")) {
                math::Vec3D const p = turn.TransformPoint(title->GetAttributeVec3D("pos"));
                double const dx = (p.x - camera.x).ToFloat();
                double const dy = (p.y - camera.y).ToFloat();
                double const dz = (p.z - camera.z).ToFloat();
                double const d = dx * dx + dy * dy + dz * dz;
                if (d < best) {
                    best = d;
                    nearest = Attribute(zone, "name");
                }
            }
        }
        EXPECT_EQ(nearest, aim.zone);
        // In the picking range: nearer than the globe's centre.
        EXPECT_LT(best, 100.0);
    }
}

// ---- The balloon races ------------------------------------------------------------------------

// A balloon race (a balloon mission of mission mode, or the derby mode's race of the region) puts
// its balloons on distinct balloon hotspots of its zone: with fewer than it asks for, the race
// is shorter than the events file says.
TEST(LandData, EachBalloonRaceHasEnoughBalloonHotspots) {
    struct Race {
        char const* zone;
        char const* activator;
    };
    File const events("xml/design/events.xml");
    for (Race const& race : {Race{"Europe", "BAL_Mission_01"}, Race{"Europe", "eur_balloon"},
                             Race{"Asia", "BAL_Mission_02"}, Race{"Asia", "asi_balloon"}}) {
        SCOPED_TRACE(race.activator);
        int asked = -1;
        for (xml::Element const* const activator : events.Children()) {
            if (Attribute(activator, "name") != race.activator) {
                continue;
            }
            for (xml::Element const* const event : ChildrenNamed(activator, "event")) {
                if (Attribute(event, "type") == "derby") {
                    asked = event->GetAttributeInt("balloon_count");
                }
            }
        }
        ASSERT_GT(asked, 0);
        File const hotspots(Folder(race.zone) + "hotspots.xml");
        int balloons = 0;
        for (xml::Element const* const element : hotspots.Children()) {
            balloons += Attribute(element, "type") == "balloon" ? 1 : 0;
        }
        EXPECT_GE(balloons, asked);
    }
}
