// The globe's objects: the sphere models and the equator ring, the zones file with the zones,
// their titles and hotspots, flashing, and aiming the globe at a zone.
#include "world/World.h"

#include "LandFiles.h"
#include "WorldParts.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/3D/Model.h"
#include "gfx/Material.h"
#include "io/IO_File.h"
#include "math/Trig.h"
#include "progress/EventManagerBase.h"
#include "progress/GlobeHotspot.h"
#include "progress/MissionSystem.h"
#include "scene/3D/Entity.h"
#include "scene/3D/Scene3D.h"
#include "shell/GameData.h"
#include "shell/SoundIDs.h"
#include "xml/Document.h"

namespace {

// Loaded at most once per load/unload pair: LoadGlobeMaterials and UnloadGlobeMaterials both check
// m_bMaterialsLoaded, so repeated InitGlobe or shutdown calls never load or unload this file
// twice.
constexpr char kMaterialsFile[] = "xml/game/materials.xml";
// Every globe hotspot is this one plane model. Hotspots differ only by the material that
// ParseHotspotFromXml puts on it.
constexpr char kHotspotModel[] = "world/3D/Plane.xml";
// pi as 16.16: degrees to radians is degrees x kPi / 180.
constexpr math::Fixed kPi = math::Fixed::FromRaw(205887);

// The scene name for the actor, the model description it is built from, and the material from the
// materials file that is applied once the actor exists.
struct GlobeActor {
    char const* m_sName;
    char const* m_sModel;
    char const* m_sMaterial;
};
// In the order of World::m_apGlobeActors.
constexpr GlobeActor kGlobeActors[5] = {
    {"GlobeSphere1", "world/3D/globesphere1.xml", "Earth1"},
    {"GlobeSphere2", "world/3D/globesphere2.xml", "Earth2"},
    {"GlobeSphere3", "world/3D/globesphere3.xml", "Earth3"},
    {"GlobeSphere4", "world/3D/globesphere4.xml", "Earth4"},
    {"GlobeEquator", "world/3D/Equator_ring.xml", "Titles"},
};

// How LookAtZone aims the globe at a zone: the turn as 16.16 radians, the same in whole degrees
// for the yaw, and the camera's tilt in degrees (0: none).
struct ZoneAim {
    char const* m_sZone;
    int m_iTurn;
    int m_iYaw;
    int m_iTilt;
};
// AimAt uses only the first entry whose name matches. A zone not listed here, such as IndianOcean
// or any nested zone, leaves the globe unturned and the camera at pitch 0. In Africa's entry,
// 74345 raw is about 1.13 radians, or about 65 degrees, and that is the yaw it adds.
constexpr ZoneAim kZoneAims[] = {
    {"Africa", 74345, 65, 0},          {"Europe", 74345, 65, 45},
    {"Asia", -11436, -10, 35},         {"Australia", -62908, -55, -25},
    {"NorthAmerica", 211604, 185, 45}, {"SouthAmerica", 160132, 140, -15},
    {"Antarctica", 108661, 95, -55},   {"PacificOcean", -148695, -130, 0},
    {"AtlanticOcean", 142976, 125, 20}, {"ArcticOcean", -99510, -87, 72},
};

// These are the titles FlashTitles treats as oceans. The list includes IndianOcean, which
// kZoneAims has no entry for.
char const* const kOceans[] = {"PacificOcean", "AtlanticOcean", "IndianOcean", "ArcticOcean"};

// Dereferences the global game data without a check, so it assumes GameData::s_pData is set
// whenever these functions run.
GameData& Data() { return *GameData::s_pData; }
// A pack counts as active whenever its directory is set. OpenZonesFile and OpenTitleModel then
// switch to full disk paths under that directory.
bool PackActive() { return Data().m_szPackDir != nullptr; }

// A null on either side never compares equal, so missing attributes and names simply fail to
// match.
bool Same(char const* const a, char const* const b) {
    return a != nullptr && b != nullptr && str::equals(a, b, true);
}

// Multiplies before dividing. For 90 degrees, 90 × pi ≈ 282.7, and dividing by 180 gives ≈ 1.571.
math::Fixed Radians(math::Fixed const degrees) { return degrees * kPi / 180; }

// The loaded materials file's record of a material of that name (as the manager looks names up).
bool IsLoadedMaterial(char const* const name) {
    // With a null name or no loaded list at all, the material counts as not loaded.
    Wug::LinkedList const* const loaded = gfx::MaterialManager::m_plLoadedMaterials;
    if (name == nullptr || loaded == nullptr) {
        return false;
    }
    for (Wug::ListIterator it = loaded->First(); !it.IsEnd(); ++it) {
        auto const* const record = static_cast<gfx::MaterialManager::tLoadedMaterial const*>(*it);
        // pcmp returns 0 on a match, the same comparison the manager uses for its lookups.
        if (str::pcmp(record->m_pMaterial->m_sName, name) == 0) {
            return true;
        }
    }
    return false;
}

// Does nothing for a null actor or an actor without a model. The material is looked up by name on
// every call.
void SetModelMaterial(scene::Actor* const actor, char const* const name) {
    if (actor != nullptr && actor->GetModel() != nullptr) {
        actor->GetModel()->SetMaterial(gfx::MaterialManager::GetMaterial(name));
    }
}

// The zones file of the game mode, the active pack's copy while a pack is active (by full disk
// path; no fallback to the title's). Null when it does not open. path receives the name the file
// is opened by (the caller delete[]s it), for the reader's messages.
io::File* OpenZonesFile(char*& path) {
    // Quiz mode reads its own zones file; every other mode reads the shared one.
    char const* const file =
        Data().m_iGameMode == kModeQuiz ? "globe_zones_quizmode.xml" : "globe_zones.xml";
    // The pack's copy is opened by full disk path in text mode. If it does not open, the result is
    // null.
    if (PackActive()) {
        path = world::FormatText("%s/xml/%s", Data().m_szPackDir, file);
        return io::File::OpenFullPath(path, io::File::kRead);
    }
    // Binary: the title's archive serves no other mode.
    path = world::FormatText("xml/design/%s", file);
    return io::File::Open(path, io::File::kReadBinary, false);
}

// Reads the zones of the open zones file (reload: titles and hotspots only) and lends the lists.
// path is what the file was opened by, for the messages.
void ReadZones(World& world, io::File* const file, char const* const path, bool const reload) {
    // The path only labels the document's messages.
    xml::Document const document(file, path);
    // An empty document, or a top element with no children, stops here. The lists are then not
    // lent to the event manager.
    xml::Element const* const top = world::TopElement(document);
    if (top == nullptr || top->IterateChildren(nullptr) == nullptr) {
        DebugPrintf("World: %s: empty, no zones read\n", path);
        return;
    }
    // The name is set only for the length of the loop, because ReadZonesFile frees path right
    // afterwards. ZonesFileName falls back to a generic text whenever it is null.
    world.m_sZonesFile = path;
    for (xml::Element const* zone = top->IterateChildren(nullptr); zone != nullptr;
         zone = top->IterateChildren(zone)) {
        // Only "zone" elements at the top level are read. Any other element there is ignored.
        if (Same(zone->m_pName, "zone")) {
            world.ParseZoneFromXml(zone, nullptr, reload);
        }
    }
    world.m_sZonesFile = nullptr;
    // From here on, the event manager holds the addresses of the world's own lists, not copies. So
    // the lists must stay alive, and keep their records, for as long as the manager reads them.
    EventManagerBase* const events = EventManagerBase::s_pInstance;
    if (events != nullptr) {
        events->m_plGlobeHotspots = &world.m_lGlobeHotspots;
        events->m_plGlobeTitles = &world.m_lTitles;
    }
}

// OpenZonesFile allocates path before it tries to open the file, so path is freed here even when
// the open fails.
void ReadZonesFile(World& world, bool const reload) {
    char* path = nullptr;
    io::File* const file = OpenZonesFile(path);
    if (file != nullptr) {
        ReadZones(world, file, path, reload);
    }
    delete[] path;
}

// The zones file being read, for the element readers' messages.
char const* ZonesFileName(World const& world) {
    // The fallback name is used for messages outside ReadZones.
    return world.m_sZonesFile != nullptr ? world.m_sZonesFile : "the zones file";
}

// Which hotspot types the game mode shows on the globe.
bool ModeKeepsHotspot(int const mode, char const* const type) {
    // Mission mode keeps mission and hq hotspots. Quiz keeps everything except missions. Explorer
    // keeps everything except missions and hq. Headquarters keeps only hq. Any other mode keeps
    // none. A hotspot with no type is neither "mission" nor "hq", so only quiz and explorer keep
    // it.
    bool const mission = Same(type, "mission");
    bool const hq = Same(type, "hq");
    switch (mode) {
    case kModeMission: return mission || hq;
    case kModeQuiz: return !mission;
    case kModeExplorer: return !mission && !hq;
    case kModeHeadquarters: return hq;
    default: return false;
    }
}

// The title's model description: the UK's Oceania plane for Australia, a pack's model for a
// leading "EXPN_" while a pack is active, else the zone's own.
io::File* OpenTitleModel(char const* const zone, char const* const model) {
    char* path = nullptr;
    io::File* file = nullptr;
    // Outside the US and Canada locale, Australia always gets the Plane_Oceania model, whatever
    // its model attribute says.
    if (!Data().m_bLocaleUSorCA && Same(zone, "Australia")) {
        path = world::FormatText("world/%s/3D/%s.xml", zone, "Plane_Oceania");
        file = io::File::Open(path, io::File::kReadBinary, false);
    } else if (PackActive() && IsExpansionSoundFile(model)) {
        path = world::FormatText("%s/world/%s/3D/%s.xml", Data().m_szPackDir, zone,
                                 model + kExpansionPrefixLength);
        file = io::File::OpenFullPath(path, io::File::kRead);
    } else {
        // A title without a model attribute asks for a file named ".xml" in the zone's 3D folder.
        path = world::FormatText("world/%s/3D/%s.xml", zone, model != nullptr ? model : "");
        file = io::File::Open(path, io::File::kReadBinary, false);
    }
    // The path is freed whether or not the file opened.
    delete[] path;
    return file;
}

// Frees every string the record owns, including each entry of both voice lists. It never touches
// the actor, so RemoveRecordActors has to run first while m_pActor is still valid.
void FreeTitle(GlobeTitle* const title) {
    delete[] title->m_szIntroVoice;
    for (unsigned i = 0; i < title->m_lFirstVoices.m_uiCount; ++i) {
        delete[] title->m_lFirstVoices[i];
    }
    for (unsigned i = 0; i < title->m_lSecondVoices.m_uiCount; ++i) {
        delete[] title->m_lSecondVoices[i];
    }
    delete[] title->m_szParentZone;
    delete title;
}

// Frees the strings the hotspot record owns, then the record itself. The actor is left alone, as
// in FreeTitle.
void FreeHotspot(GlobeHotspot* const hotspot) {
    delete[] hotspot->m_szType;
    delete[] hotspot->m_szMaterial;
    delete[] hotspot->m_szHighlightMaterial;
    delete[] hotspot->m_szZone;
    delete hotspot;
}

// Takes the actors of a list of globe records (titles or hotspots) out of the active scene,
// which deletes them.
template <class Record>
void RemoveRecordActors(Wug::LinkedList const& records) {
    // Record must have an m_pActor member. The pointer is nulled after removal, so a second pass
    // over the same list removes nothing.
    for (Wug::ListIterator it = records.First(); !it.IsEnd(); ++it) {
        Record* const record = static_cast<Record*>(*it);
        if (record->m_pActor != nullptr) {
            scene::Scene3D::m_pActiveScene->RemoveActor(record->m_pActor);
            record->m_pActor = nullptr;
        }
    }
}

// Camera pitch 0 at (0, 0, 10), the globe unturned; then the zone's turn and tilt.
void AimAt(World& world, char const* const zone) {
    // The view is reset first, so an aim never builds on the previous one. The exception is the
    // yaw: it is added to, not reset (LookAtHq zeroes it beforehand).
    world.m_fPitch = 0;
    world.m_pCamera->SetPos(0, 0, World::kCameraDistance);
    world.m_mGlobeRotation.SetIdentity();
    for (ZoneAim const& aim : kZoneAims) {
        if (!Same(zone, aim.m_sZone)) {
            continue;
        }
        // Prepended, the same way TurnGlobe composes its turns.
        world.m_mGlobeRotation =
            math::Matrix4::RotateYMatrix(math::Fixed::FromRaw(aim.m_iTurn)) * world.m_mGlobeRotation;
        world.m_fYaw += aim.m_iYaw;
        // The camera moves on a circle of radius 10 in the y-z plane, keeping its x. For Europe's
        // 45, y and z both become 10 × 0.707 ≈ 7.07.
        if (aim.m_iTilt != 0) {
            world.m_fPitch += aim.m_iTilt;
            math::Fixed const angle = Radians(world.m_fPitch);
            world.m_pCamera->SetPos(world.m_pCamera->GetPos().x,
                                    World::kCameraDistance * math::Sin(angle),
                                    World::kCameraDistance * math::Cos(angle));
        }
        return;
    }
}

}  // namespace

namespace world {

// Frees the records but not their actors, which must already be gone from the scene. Both pressed
// pointers are cleared because they pointed into the freed records.
void FreeGlobeRecords(World& world) {
    DebugPrintf("\n****Deleting Globe Hotspot****\n");
    for (Wug::ListIterator it = world.m_lGlobeHotspots.First(); !it.IsEnd(); ++it) {
        FreeHotspot(static_cast<GlobeHotspot*>(*it));
    }
    world.m_lGlobeHotspots.Clear();
    world.m_pPressedGlobeHotspot = nullptr;
    DebugPrintf("\n****Deleting Globe Titles****\n");
    for (Wug::ListIterator it = world.m_lTitles.First(); !it.IsEnd(); ++it) {
        FreeTitle(static_cast<GlobeTitle*>(*it));
    }
    world.m_lTitles.Clear();
    world.m_pPressedTitle = nullptr;
}

// Paired with UnloadGlobeMaterials through the flag, so the manager sees exactly one load per
// unload.
void LoadGlobeMaterials(World& world) {
    if (!world.m_bMaterialsLoaded) {
        gfx::MaterialManager::LoadMaterials(kMaterialsFile, nullptr);
        world.m_bMaterialsLoaded = true;
    }
}

void UnloadGlobeMaterials(World& world) {
    if (world.m_bMaterialsLoaded) {
        gfx::MaterialManager::UnloadMaterials(kMaterialsFile);
        world.m_bMaterialsLoaded = false;
    }
}

}  // namespace world

// The materials are loaded before the actors are added, so SetModelMaterial can find Earth1 to
// Earth4 and Titles. The scene owns the five actors, which are stored in kGlobeActors order.
void World::InitGlobe() {
    DebugPrintf("\n****Loading the World****\n");
    world::LoadGlobeMaterials(*this);
    for (int i = 0; i < 5; ++i) {
        GlobeActor const& globe = kGlobeActors[i];
        m_apGlobeActors[i] = scene::Scene3D::m_pActiveScene->AddActor(globe.m_sName, globe.m_sModel,
                                                                      true);
        SetModelMaterial(m_apGlobeActors[i], globe.m_sMaterial);
    }
}

// The first read builds the zones as well as the titles and hotspots.
void World::LoadGlobeZones() { ReadZonesFile(*this, false); }

// The reload keeps the existing zones and builds only the titles and hotspots again. This is why
// ShutdownGlobe removes those first.
void World::LoadZoneData() { ReadZonesFile(*this, true); }

void World::ParseZoneFromXml(xml::Element const* const zone, char const* const parent,
                             bool const reload) {
    // A nameless zone is skipped together with all its children, including nested zones, titles
    // and hotspots.
    char const* const name = zone->GetAttribute("name");
    if (name == nullptr) {
        DebugPrintf("World: %s: a zone without a name is skipped\n", ZonesFileName(*this));
        return;
    }
    // On a reload the zones already exist, so m_lZones keeps its one entry per zone, in file
    // order.
    if (!reload) {
        m_lZones.Add(new Zone(name, static_cast<unsigned>(zone->GetAttributeInt("num_tiles")),
                              zone->GetAttribute("entrance_dialog"),
                              zone->GetAttribute("mission_music"),
                              zone->GetAttribute("explorer_music")));
    }
    // Titles receive this zone's own parent. Nested zones receive this zone's name as their
    // parent, so a nested zone's title records the zone that encloses it.
    for (xml::Element const* child = zone->IterateChildren(nullptr); child != nullptr;
         child = zone->IterateChildren(child)) {
        if (Same(child->m_pName, "title")) {
            ParseTitleFromXml(child, name, parent);
        } else if (Same(child->m_pName, "hotspot")) {
            ParseHotspotFromXml(child, name);
        } else if (Same(child->m_pName, "zone")) {
            ParseZoneFromXml(child, name, reload);
        }
    }
}

void World::ParseTitleFromXml(xml::Element const* const element, char const* const zone,
                              char const* const parent) {
    char const* const model = element->GetAttribute("model");
    math::Vec3D const pos = element->GetAttributeVec3D("pos");
    // When the model file does not open, no title is made and nothing is reported.
    io::File* const file = OpenTitleModel(zone, model);
    if (file == nullptr) {
        return;
    }
    GlobeTitle* const title = new GlobeTitle;
    // The actor takes the zone's name. Picking, FindZone and the nested-title toggle all identify
    // the title by this name.
    title->m_pActor = scene::Scene3D::m_pActiveScene->AddActor(
        zone, file, model != nullptr ? model : "", false, Data().m_szPackDir);
    SetModelMaterial(title->m_pActor, "Titles");
    title->m_pActor->SetPos(pos);
    // Halving the radius shrinks the picking sphere CheckCollision tests. A radius of 2 becomes 1.
    title->m_pActor->m_fRadius = title->m_pActor->m_fRadius / 2;
    // Nested titles start hidden. Pressing their enclosing zone's title in explorer mode toggles
    // them.
    if (parent != nullptr) {
        title->m_szParentZone = str::dup(parent);
        title->m_pActor->m_bVisible = false;
    }
    for (xml::Element const* child = element->IterateChildren(nullptr); child != nullptr;
         child = element->IterateChildren(child)) {
        char const* const voice = child->GetAttribute("vo");
        // A second dialog_intro replaces the first. The set entries are appended in file order.
        if (Same(child->m_pName, "dialog_intro")) {
            delete[] title->m_szIntroVoice;
            title->m_szIntroVoice = world::CopyText(voice);
        } else if (Same(child->m_pName, "dialog_set_01")) {
            title->m_lFirstVoices.Add(world::CopyText(voice));
        } else if (Same(child->m_pName, "dialog_set_02")) {
            title->m_lSecondVoices.Add(world::CopyText(voice));
        }
    }
    // Titles keep file order, which is also the order CheckCollision tests them in.
    m_lTitles.PushBack(title);
}

void World::ParseHotspotFromXml(xml::Element const* const element, char const* const zone) {
    char const* const name = element->GetAttribute("name");
    char const* const type = element->GetAttribute("type");
    char const* material = element->GetAttribute("material");
    char const* highlight = element->GetAttribute("material_highlight");
    math::Vec3D const pos = element->GetAttributeVec3D("pos");
    math::Vec3D const rot = element->GetAttributeVec3D("rot");
    // Every attribute has been read by now, but a hotspot the mode does not show is dropped before
    // anything is allocated.
    if (!ModeKeepsHotspot(Data().m_iGameMode, type)) {
        return;
    }
    bool const mission = Same(type, "mission");
    // With a mission system present, the mission's state (0 locked, 1 open, 2 complete) replaces
    // the file's material pair. Any other state keeps the file's pair.
    if (mission && MissionSystem::m_pInstance != nullptr) {
        switch (MissionSystem::m_pInstance->GetMissionState(name)) {
        case 0: material = "Icon_Mission_Locked"; highlight = "Icon_Mission_Locked_Lit"; break;
        case 1: material = "Icon_Mission"; highlight = "Icon_Mission_Lit"; break;
        case 2: material = "Icon_Mission_Complete"; highlight = "Icon_Mission_Complete_Lit"; break;
        default: break;
        }
    }
    // A default material would draw the plane as a white square over the globe.
    if (!IsLoadedMaterial(material)) {
        // A missing name or material prints as empty text.
        DebugPrintf("World: %s: the hotspot %s has no material %s; skipped\n", ZonesFileName(*this),
                    name != nullptr ? name : "", material != nullptr ? material : "");
        return;
    }
    GlobeHotspot* const hotspot = new GlobeHotspot;
    // A nameless hotspot gets an actor with an empty name.
    hotspot->m_pActor =
        scene::Scene3D::m_pActiveScene->AddActor(name != nullptr ? name : "", kHotspotModel, false);
    hotspot->m_szType = str::dup(type);
    // Mission hotspots are handed to the mission system along with their zone. An hq hotspot is
    // visible only while the chosen headquarters is its zone. Every other type keeps the actor's
    // default visibility.
    if (mission && MissionSystem::m_pInstance != nullptr) {
        MissionSystem::m_pInstance->AddMissionActor(hotspot->m_pActor, zone);
    } else if (Same(type, "hq")) {
        hotspot->m_pActor->m_bVisible = Same(Data().m_szHQLocation, zone);
    }
    // SetIcon receives the same material pair that was checked and possibly replaced above.
    hotspot->SetIcon(material, highlight);
    Wug::sptr<gfx::Material> const look = gfx::MaterialManager::GetMaterial(material);
    hotspot->m_pActor->GetModel()->SetMaterial(look);
    // The flags are set on the material object the manager returns for that name, not on the
    // actor.
    look->m_bAlphaTest = true;
    look->m_bBlend = true;
    // Degrees from the rot attribute are applied in X, then Y, then Z order, as the product is
    // written Z·Y·X.
    math::Matrix4 const rotation = math::Matrix4::RotateZMatrix(Radians(rot.z)) *
                                   math::Matrix4::RotateYMatrix(Radians(rot.y)) *
                                   math::Matrix4::RotateXMatrix(Radians(rot.x));
    scene::Actor& actor = *hotspot->m_pActor;
    // The rotation is composed onto the model's transform, and the scale is reset to 1. The
    // position is set only after TransformChanged.
    actor.m_mTransform = actor.m_mTransform * rotation;
    actor.m_vScale = math::Vec3D(1, 1, 1);
    actor.TransformChanged();
    actor.SetPos(pos);
    hotspot->m_szZone = str::dup(zone);
    m_lGlobeHotspots.PushBack(hotspot);
}

// The globe actors go first, then the mission system's actors, then the records' actors, then the
// records. The materials are unloaded last, after everything using them has left the scene.
void World::ShutdownGlobe() {
    for (scene::Actor*& actor : m_apGlobeActors) {
        if (actor != nullptr) {
            scene::Scene3D::m_pActiveScene->RemoveActor(actor);
            actor = nullptr;
        }
    }
    if (MissionSystem::m_pInstance != nullptr) {
        MissionSystem::m_pInstance->RemoveMissionActors();
    }
    // The next LoadZoneData adds the titles' and hotspots' actors afresh: these go with their
    // records, models included.
    RemoveRecordActors<GlobeHotspot>(m_lGlobeHotspots);
    RemoveRecordActors<GlobeTitle>(m_lTitles);
    world::FreeGlobeRecords(*this);
    DebugPrintf("\n****Unloading Material****\n");
    world::UnloadGlobeMaterials(*this);
}

// Puts every hotspot back on its stored resting material, pressed or not.
void World::UpdateHotspotActors() {
    for (Wug::ListIterator it = m_lGlobeHotspots.First(); !it.IsEnd(); ++it) {
        GlobeHotspot const* const hotspot = static_cast<GlobeHotspot const*>(*it);
        SetModelMaterial(hotspot->m_pActor, hotspot->m_szMaterial);
    }
}

// For "mission", only missions in state 1 flash, and none do without a mission system. Types must
// match exactly. Switching on only sets the flag. Switching off also restores the resting
// material, since the lit one may be showing.
void World::FlashHotspots(char const* const type, bool const on) {
    bool const missionsOnly = Same(type, "mission");
    for (Wug::ListIterator it = m_lGlobeHotspots.First(); !it.IsEnd(); ++it) {
        GlobeHotspot* const hotspot = static_cast<GlobeHotspot*>(*it);
        if (missionsOnly &&
            (MissionSystem::m_pInstance == nullptr ||
             MissionSystem::m_pInstance->GetMissionState(hotspot->m_pActor->GetName()) != 1)) {
            continue;
        }
        if (!Same(hotspot->m_szType, type)) {
            continue;
        }
        hotspot->m_bFlashing = on;
        if (!on) {
            SetModelMaterial(hotspot->m_pActor, hotspot->m_szMaterial);
        }
    }
}

// Titles other than the equator and the oceans are always affected. The two flags decide whether
// those are included. Switching off puts the shared "Titles" material back.
void World::FlashTitles(bool const on, bool const equator, bool const oceans) {
    for (Wug::ListIterator it = m_lTitles.First(); !it.IsEnd(); ++it) {
        GlobeTitle* const title = static_cast<GlobeTitle*>(*it);
        char const* const name = title->m_pActor->GetName();
        if (!equator && Same(name, "Equator")) {
            continue;
        }
        bool ocean = false;
        for (char const* const candidate : kOceans) {
            ocean = ocean || Same(name, candidate);
        }
        if (!oceans && ocean) {
            continue;
        }
        title->m_bFlashing = on;
        if (!on) {
            SetModelMaterial(title->m_pActor, "Titles");
        }
    }
}

void World::LookAtZone(char const* const zone) { AimAt(*this, zone); }

// Zeroed first because AimAt adds to the yaw it finds.
void World::LookAtHq() {
    m_fYaw = 0;
    AimAt(*this, Data().m_szHQLocation);
}

// Compares squared distances from the camera to each visible hotspot's rotated position. The
// result is ZERO when no hotspot is visible. nearestDistance is read only after a first hotspot
// has set it.
math::Vec3D World::FindNearestHotspot() const {
    math::Vec3D nearest = math::Vec3D::ZERO;
    math::Fixed nearestDistance;
    bool found = false;
    math::Vec3D const camera = m_pCamera->GetPos();
    for (Wug::ListIterator it = m_lGlobeHotspots.First(); !it.IsEnd(); ++it) {
        scene::Actor const* const actor = static_cast<GlobeHotspot const*>(*it)->m_pActor;
        if (actor == nullptr || !actor->m_bVisible) {
            continue;
        }
        math::Vec3D const position = m_mGlobeRotation.TransformPoint(actor->GetPos());
        math::Fixed const distance = (position - camera).LengthSquared();
        if (!found || distance < nearestDistance) {
            found = true;
            nearest = position;
            nearestDistance = distance;
        }
    }
    return nearest;
}
