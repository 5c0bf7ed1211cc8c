// The land views of the sample title as staged for data.arc: the tiles of each zone cover its
// map row by row, every hotspot sits on a tile that exists with an icon that exists, treasure
// markers name their hotspots, each zone's hazards hang on its tiles, and the hazard sprite packs
// number their anims as the hazards pick them. A name that points nowhere is dropped without a
// word by the game, so these are checked here.
#include "xml/Document.h"
#include "xml/Element.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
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
