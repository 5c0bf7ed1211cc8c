// The world controller: building and tearing down, the frame, the two passes, the switches
// between the globe and the land view, the zoom button and the world messages.
#include "world/World.h"

#include "LandFiles.h"
#include "WorldParts.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/FadeScreen.h"
#include "gfx/Material.h"
#include "gfx/State.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"
#include "gfx/3D/Model.h"
#include "gui/Image.h"
#include "gui/View.h"
#include "io/IO_File.h"
#include "progress/EventManagerBase.h"
#include "progress/GlobeHotspot.h"
#include "progress/MicromodSystem.h"
#include "progress/MissionSystem.h"
#include "scene/3D/Entity.h"
#include "scene/3D/Scene3D.h"
#include "shell/GameData.h"
#include "shell/StateManager.h"
#include "world/CompassRose.h"
#include "world/ExplorerPoints.h"
#include "world/Vehicle.h"

#include <cstdlib>

namespace {

// Loaded once in Init as the HUD, whose "ZoomButton" subview is shown, hidden and re-pictured
// throughout this file.
constexpr char kHudFile[] = "xml/game/hud.xml";
// The loading screen covers every switch between the globe and the land view; its fade-in ending
// is what completes the switch in AnimFinished.
constexpr char kLoadingFile[] = "xml/game/loading.xml";
// Drawn in 2D behind the globe, and only while the globe view is up.
constexpr char kBackground[] = "world/3D/Background.png";
// Picture for the tutorial pen, made in Init only when a tutorial may need it.
constexpr char kStylus[] = "Sprites/stylus.png";
// Put on the loading screen by GotoGlobe; land switches use the zone's own picture instead.
constexpr char kGlobeLoadingPicture[] = "world/2d/loading.png";
// The zoom icon shows Out in the land view and In on the globe: Call sets them that way on each
// switch.
constexpr char kZoomIn[] = "Icons/Icon_Zoom_In.png";
constexpr char kZoomOut[] = "Icons/Icon_Zoom_Out.png";
// The only anim name AnimFinished reacts to, and only on the loading screen.
constexpr char kFadeInAnim[] = "Stock_FadeIn";
// Subview tags inside the loading screen: the zone or globe loading picture, and the picture of
// the vehicle that Init may replace with the active micromod's load image.
constexpr int kLoadingPictureTag = 1;
constexpr int kPlanePictureTag = 2;
// 0.95988 radians.
constexpr math::Fixed kCameraFov = math::Fixed::FromRaw(62907);
// The zoom icon's picture per current texture name; a texture loaded from a ".png" file is
// named ".oot", and both spellings are looked up.
struct ZoomBlink {
    // Texture name the icon has now, and the file to load to swap to the other look.
    char const* m_sCurrent;
    char const* m_sNext;
};
// Each unlit entry leads to its lit file and back, so repeated lookups alternate; a name missing
// from the table stops the blinking.
constexpr ZoomBlink kZoomBlinks[] = {
    {"Icons/Icon_Zoom_In.oot", "Icons/Icon_Zoom_In_lit.png"},
    {"Icons/Icon_Zoom_In_lit.oot", "Icons/Icon_Zoom_In.png"},
    {"Icons/Icon_Zoom_Out.oot", "Icons/Icon_Zoom_Out_lit.png"},
    {"Icons/Icon_Zoom_Out_lit.oot", "Icons/Icon_Zoom_Out.png"},
    {"Icons/Icon_Zoom_In.png", "Icons/Icon_Zoom_In_lit.png"},
    {"Icons/Icon_Zoom_In_lit.png", "Icons/Icon_Zoom_In.png"},
    {"Icons/Icon_Zoom_Out.png", "Icons/Icon_Zoom_Out_lit.png"},
    {"Icons/Icon_Zoom_Out_lit.png", "Icons/Icon_Zoom_Out.png"},
};

// Dereferenced without a check, so the game data must exist before any World method runs.
GameData& Data() { return *GameData::s_pData; }
// May be null; every caller in this file checks it, and a missing manager lets the world update
// and render freely.
EventManagerBase* Events() { return EventManagerBase::s_pInstance; }
// A set pack directory means a content pack is active, which turns off the first-time prompts and
// changes where loading pictures are looked for.
bool PackActive() { return Data().m_szPackDir != nullptr; }

bool Same(char const* const a, char const* const b) {
    // A null on either side counts as different, even when both are null, so a missing name never
    // matches anything.
    return a != nullptr && b != nullptr && str::equals(a, b, true);
}

// The flash timer of a hotspot or title: true when it is time to swap looks (the timer then
// starts again).
bool FlashDue(math::Fixed& time, math::Fixed const dt) {
    // dt is scaled by 1000 to milliseconds before being added; with dt 0.016 the timer grows 16
    // per frame. The frame that reaches the interval only resets the timer and adds nothing.
    if (time < World::kFlashInterval) {
        time += dt * 1000;
        return false;
    }
    time = 0;
    return true;
}

void SetModelMaterial(scene::Actor* const actor, char const* const name) {
    // Does nothing for a missing actor or model.
    if (actor != nullptr && actor->GetModel() != nullptr) {
        actor->GetModel()->SetMaterial(gfx::MaterialManager::GetMaterial(name));
    }
}

char const* ModelMaterialName(scene::Actor const* const actor) {
    // Null when there is no actor, model or material, which Same then treats as no match.
    if (actor == nullptr || actor->GetModel() == nullptr) {
        return nullptr;
    }
    Wug::sptr<gfx::Material> const material = actor->GetModel()->GetMaterial();
    return material.Get() != nullptr ? material->m_sName : nullptr;
}

// The name of the first texture on an image view's quad; null when it has none.
char const* PictureName(gui::View const* const view) {
    // The type-name check is what makes the cast to gui::Image below valid.
    if (view == nullptr || !Same(view->GetTypeName(), "image")) {
        return nullptr;
    }
    gfx::TexturedQuad const* const quad = static_cast<gui::Image const*>(view)->m_pQuad;
    // Null for no quad, no material, zero textures or an empty first slot.
    if (quad == nullptr || quad->m_pMaterial.Get() == nullptr ||
        quad->m_pMaterial->m_iTextureCount == 0 || quad->m_pMaterial->m_aTextures[0] == nullptr) {
        return nullptr;
    }
    return quad->m_pMaterial->m_aTextures[0]->GetName();
}

// Shows a view tree at full alpha through its stock fade-in of no duration: the fade's end
// finishes the switch it covers.
void ShowFadedIn(gui::View* const view) {
    // Full alpha is set before the fade so the screen shows at once; the fade exists only to send
    // the end notice.
    view->m_color.a = math::FIXED_ONE;
    view->ColorChanged();
    view->FadeIn(0, math::FIXED_ONE, nullptr, nullptr);
    view->m_bVisible = true;
}

// Used to restore full volume; Update also does this once m_bMusicLowered is set and no voice is
// playing.
void SetMusicVolume(math::Fixed const volume) { Data().m_cMusic.SetVolume(volume); }

// The zone's loading picture as a heap text, with whether it is a full disk path.
char* ZoneLoadingPicture(char const* const zone, bool& fullPath) {
    // Reset first, so every path that is not a pack file reports a relative path.
    fullPath = false;
    // Outside US and Canada, Australia always gets the UK picture; this check comes before the
    // pack one, so a pack cannot replace it.
    if (!Data().m_bLocaleUSorCA && Same(zone, "Australia")) {
        return world::FormatText("world/%s/2D/loading_uk.png", zone);
    }
    // A pack picture is used only if it exists on disk; otherwise its text is freed and the stock
    // path is returned. The caller frees the result with delete[].
    if (PackActive()) {
        char* const packPath =
            world::FormatText("%s/world/%s/2D/loading.png", Data().m_szPackDir, zone);
        if (io::File::ExistsOnDisk(packPath, false, true)) {
            fullPath = true;
            return packPath;
        }
        delete[] packPath;
    }
    return world::FormatText("world/%s/2D/loading.png", zone);
}

}  // namespace

World::World() {
    // The new scene becomes the active one; Shutdown clears that only if it still points at this
    // scene.
    m_pScene = new scene::Scene3D;
    scene::Scene3D::m_pActiveScene = m_pScene;
    m_pCamera = m_pScene->AddCamera("mainCam");
    m_pCamera->m_fFov = kCameraFov;
    // The camera sits kCameraDistance along z, aimed at the origin where the globe is centred.
    m_pCamera->m_vTarget = math::Vec3D::ZERO;
    m_pCamera->TransformChanged();
    m_pScene->SetActiveCamera("mainCam");
    m_pCamera->SetPos(0, 0, kCameraDistance);
    m_mGlobeRotation.SetIdentity();
    // std::rand() % 4 gives 0 to 3, so the threshold is 2, 3, 4 or 5.
    m_uiTreasureHuntThreshold = static_cast<unsigned>(std::rand() % 4 + 2);
}

World::~World() {}

void World::Init() {
    // Stays false until Update sees the fade finished and the loading screen hidden.
    m_bReady = false;
    InitGlobe();
    DebugPrintf("\n****World: Creating Globe Zones****\n");
    LoadGlobeZones();

    DebugPrintf("\n****World: Creating the HUD****\n");
    m_pHud = gui::View::LoadFromXml(kHudFile);
    m_pHud->m_pController = this;
    // The zoom button starts hidden; the first-time prompt in Update and the land start in
    // explorer mode show it.
    ShowZoomButton(false);

    DebugPrintf("\n****World: Creating the Loading Screen****\n");
    m_pLoadingScreen = gui::View::LoadFromXml(kLoadingFile);
    m_pLoadingScreen->m_pController = this;
    m_pLoadingScreen->m_bVisible = false;
    MicromodSystem const* const micromods = MicromodSystem::m_pInstance;
    MicromodSystem::Micromod const* const vehicle =
        micromods != nullptr ? micromods->GetActiveVehicle() : nullptr;
    // With an active vehicle micromod that has a load image, that image replaces the plane picture
    // on the loading screen.
    if (vehicle != nullptr && vehicle->m_szLoadImage != nullptr) {
        ChangePicture(m_pLoadingScreen->GetSubviewWithTag(kPlanePictureTag), vehicle->m_szLoadImage,
                      false);
    }

    DebugPrintf("\n****World: Creating the Background Image****\n");
    m_pBackground = new gui::Image(kBackground, nullptr, nullptr, false);

    DebugPrintf("\n****World: Creating the Vehicle****\n");
    int const mode = Data().m_iGameMode;
    // Other modes have no vehicle, and Render and StartLandForMode then skip it.
    if (mode == kModeMission || mode == kModeDerby) {
        m_pVehicle = new Vehicle;
        m_pVehicle->Init();
    }

    DebugPrintf("\n****World: Creating Compass Rose****\n");
    // The compass rose outlives a single Init and is made only when absent, but it is initialised
    // on every Init; Shutdown deletes it.
    if (CompassRose::m_pInstance == nullptr) {
        CompassRose::m_pInstance = new CompassRose;
    }
    CompassRose::m_pInstance->Init();

    GameData const& data = Data();
    bool const noPack = !PackActive();
    // The pen is wanted without a pack for a first-time mission globe, explorer or quiz session,
    // or in any case when no HQ location is set; it is then made only in mission, quiz, explorer
    // and headquarters modes.
    bool const penWanted =
        (noPack && (data.m_bFirstTimeMissionGlobeView || data.m_bFirstTimeExplorerMode)) ||
        data.m_szHQLocation == nullptr || (noPack && data.m_bFirstTimeQuizMode);
    if ((mode == kModeMission || mode == kModeQuiz || mode == kModeExplorer ||
         mode == kModeHeadquarters) &&
        penWanted) {
        // Starts hidden and fully transparent at (55, 95); the tutorials reveal it.
        m_pTutorialPen = new gui::Image(kStylus, "TutorialPen", nullptr, false);
        m_pTutorialPen->m_vPos.x = 55;
        m_pTutorialPen->m_vPos.y = 95;
        m_pTutorialPen->PositionChanged();
        m_pTutorialPen->m_bVisible = false;
        m_pTutorialPen->m_color.a = 0;
        m_pTutorialPen->ColorChanged();
    }

    // A derby mission left from an earlier world is dropped.
    delete[] m_szDerbyMission;
    m_szDerbyMission = nullptr;
    Data().Init3DParticles();
}

void World::Update(math::Fixed const dt) {
    // With no fade screen the alpha counts as zero.
    math::Fixed const fade =
        FadeScreen::m_pInstance != nullptr ? FadeScreen::m_pInstance->GetAlpha() : math::Fixed();
    // m_bReady is only ever set here; Init and a zoom press clear it.
    if (fade == 0 && !m_pLoadingScreen->m_bVisible) {
        m_bReady = true;
    }
    // The compass and the world messages run before the events gate, so they still run while the
    // events hold the world still.
    CompassRose::m_pInstance->Update(dt);
    ProcessMessageSystem();
    if (Events() != nullptr && !Events()->CanWorldUpdate()) {
        return;
    }

    // Everything from here on stops while the event manager says the world cannot update.
    m_pHud->Process(dt);
    m_pLoadingScreen->Process(dt);
    if (m_pTutorialPen != nullptr) {
        m_pTutorialPen->Process(dt);
    }
    m_pScene->Process(dt);

    int const mode = Data().m_iGameMode;
    // The land branch runs only when a zone is set, so nothing land-side happens between a switch
    // and its fade end.
    if (m_bGlobeView) {
        if (m_bTutorialActive) {
            switch (mode) {
            case kModeMission: ProcessMMTutorial(dt); break;
            case kModeQuiz: ProcessQMTutorial(dt); break;
            case kModeExplorer: ProcessEMTutorial(dt); break;
            case kModeHeadquarters: ProcessHQTutorial(dt); break;
            default: break;
            }
            ProcessGlobeTutorialInactivity(dt);
        } else {
            ProcessGlobeInput(dt);
            ProcessGlobeInactivity(dt);
        }
        // Every hotspot actor animates; only flashing ones toggle between their plain and
        // highlight materials each time the flash timer comes due.
        for (Wug::ListIterator it = m_lGlobeHotspots.First(); !it.IsEnd(); ++it) {
            GlobeHotspot* const hotspot = static_cast<GlobeHotspot*>(*it);
            hotspot->m_pActor->Process(dt);
            if (hotspot->m_bFlashing && FlashDue(hotspot->m_fFlashTime, dt)) {
                hotspot->m_bLit = !hotspot->m_bLit;
                SetModelMaterial(hotspot->m_pActor, hotspot->m_bLit ? hotspot->m_szHighlightMaterial
                                                                    : hotspot->m_szMaterial);
            }
        }
        for (Wug::ListIterator it = m_lTitles.First(); !it.IsEnd(); ++it) {
            GlobeTitle* const title = static_cast<GlobeTitle*>(*it);
            // Titles swap only between "Titles" and "Titles_Lit"; a title with any other material
            // keeps it.
            if (title->m_bFlashing && FlashDue(title->m_fFlashTime, dt)) {
                char const* const current = ModelMaterialName(title->m_pActor);
                if (Same(current, "Titles")) {
                    SetModelMaterial(title->m_pActor, "Titles_Lit");
                } else if (Same(current, "Titles_Lit")) {
                    SetModelMaterial(title->m_pActor, "Titles");
                }
            }
        }
        GameData const& data = Data();
        // First-time prompts: the mission one flashes mission hotspots, the explorer one flashes
        // titles; each plays its dialogue.
        bool const missionPrompt =
            mode == kModeMission && !PackActive() && data.m_bFirstTimeMissionGlobeView;
        bool const explorerPrompt =
            mode == kModeExplorer && !PackActive() && data.m_bFirstTimeExplorerMode;
        gui::View const* const zoom = m_pHud->GetSubview("ZoomButton");
        // The zoom button must be visible and enabled, so the prompt waits until the HUD offers
        // zooming.
        if ((missionPrompt || explorerPrompt) && zoom != nullptr && zoom->m_bVisible &&
            !zoom->m_bDisabled) {
            // Waits for any voice to stop, and m_bZoomPromptGiven makes the dialogue play only
            // once; after that the zoom icon blinks every frame these conditions hold.
            if (!Data().IsVoicePlaying() && !m_bZoomPromptGiven) {
                m_bZoomPromptGiven = true;
                if (missionPrompt) {
                    FlashHotspots("mission", false);
                    Data().PlayDialogueByID("TT_GEN_MMODE_GLOBE_006", true);
                } else {
                    FlashTitles(false, false, false);
                    Data().PlayDialogueByID("TT_GEN_EMODE_GLOBE_008", true);
                }
            }
            if (m_bZoomPromptGiven) {
                FlashZoomIcon(dt);
            }
        }
    } else if (m_pCurrentZone != nullptr) {
        m_pCurrentZone->Update(dt);
        // In the land view only the explorer tutorial has steps; the other modes run just the
        // tutorial inactivity check.
        if (m_bTutorialActive) {
            if (mode == kModeExplorer) {
                ProcessEMTutorial(dt);
            }
            ProcessContTutorialInactivity(dt);
        } else {
            ProcessLandInput(dt);
            ProcessContInactivity(dt);
        }
    }

    // A timed flash from SetZoomIconFlash; this timer adds dt as is, while the blink timer inside
    // FlashZoomIcon counts milliseconds.
    if (m_fZoomFlashDuration > 0) {
        if (m_fZoomFlashTime < m_fZoomFlashDuration) {
            m_fZoomFlashTime += dt;
            FlashZoomIcon(dt);
        } else {
            m_fZoomFlashDuration = 0;
            m_fZoomFlashTime = 0;
            // At the end the icon is reset to the zoom-out picture whichever look it was left in.
            ChangePicture(m_pHud->GetSubview("ZoomButton"), kZoomOut, false);
        }
    }

    // Music lowered for a voice comes back to full once no voice is playing.
    if (m_bMusicLowered && !Data().IsVoicePlaying()) {
        m_bMusicLowered = false;
        SetMusicVolume(math::FIXED_ONE);
    }
}

void World::Render() {
    if (Events() == nullptr || Events()->CanWorldRender()) {
        // Draw order in the land view: zone, explorer points, event pre-render, vehicle, then
        // hazards over the vehicle; the HUD goes over all of them.
        if (!m_bGlobeView && m_pCurrentZone != nullptr) {
            m_pCurrentZone->Render();
            if (ExplorerPoints::m_pInstance != nullptr) {
                ExplorerPoints::m_pInstance->Render();
            }
            if (Events() != nullptr) {
                Events()->PreRender();
            }
            if (m_pVehicle != nullptr) {
                m_pVehicle->Render();
            }
            m_pCurrentZone->RenderHazards();
        }
        m_pHud->Render(true);
    }
    // The tutorial pen is drawn even while the events block world rendering.
    if (m_pTutorialPen != nullptr) {
        m_pTutorialPen->Render(true);
    }
}

void World::Render3D() {
    if (!m_bGlobeView) {
        return;
    }
    // The background goes down first in a 2D pass, so the globe draws over it.
    gfx::State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true);
    m_pBackground->Render(true);
    gfx::State::End2D(true);
    m_pCamera->Render();
    gfx::State::PushMdlView();
    // The globe rotation is applied on top of the camera's model view, turning the globe, hotspots
    // and titles together; the push here is undone by the pop at the end.
    gfx::State::SetMdlView(gfx::State::m_mMdlView * m_mGlobeRotation);
    gfx::State::LoadMdlView();
    gfx::Material::BlendOrder const order = gfx::Material::kBlendOrderDefault;
    // Globe actors 0 to 3 go before the hotspots and titles; actor 4 is drawn after them, over the
    // top.
    for (int i = 0; i < 4; ++i) {
        if (m_apGlobeActors[i] != nullptr) {
            m_apGlobeActors[i]->Render(order);
        }
    }
    for (Wug::ListIterator it = m_lGlobeHotspots.First(); !it.IsEnd(); ++it) {
        static_cast<GlobeHotspot*>(*it)->m_pActor->Render(order);
    }
    for (Wug::ListIterator it = m_lTitles.First(); !it.IsEnd(); ++it) {
        static_cast<GlobeTitle*>(*it)->m_pActor->Render(order);
    }
    if (m_apGlobeActors[4] != nullptr) {
        m_apGlobeActors[4]->Render(order);
    }
    gfx::State::PopMdlView(true);
}

void World::RenderLoadingScreen() { m_pLoadingScreen->Render(true); }

void World::Exit() {
    // Leaving explorer mode resets the points baseline.
    if (Data().m_iGameMode == kModeExplorer && ExplorerPoints::m_pInstance != nullptr) {
        ExplorerPoints::m_pInstance->m_uiEventBaseline = 0;
    }
    Data().StopDialogue();
    Data().StopSFXIfPlaying();
    Data().StopBGMusic();
}

void World::SetCurrentZone(char const* const name) {
    // The first zone whose name matches wins; with no match the current zone stays as it was.
    for (unsigned i = 0; i < m_lZones.m_uiCount; ++i) {
        if (Same(m_lZones[i]->GetName(), name)) {
            m_pCurrentZone = m_lZones[i];
            return;
        }
    }
}

void World::GotoLand() {
    // A zone with no tiles has no land view, so nothing changes and no visit is counted.
    if (m_pCurrentZone == nullptr || m_pCurrentZone->GetTileCount() == 0) {
        DebugPrintf("World: %s has no land view; the globe stays\n",
                    m_pCurrentZone != nullptr ? m_pCurrentZone->GetName() : "no zone");
        return;
    }
    // Counts land visits; once the count passes kMaxLandVisits, msg_goto_globeview restarts the
    // game state instead of returning to the globe.
    ++m_uiLandVisits;
    bool fullPath = false;
    char* const picture = ZoneLoadingPicture(m_pCurrentZone->GetName(), fullPath);
    ChangePicture(m_pLoadingScreen->GetSubviewWithTag(kLoadingPictureTag), picture, fullPath);
    delete[] picture;
    // The switch itself waits for AnimFinished; until then m_bGlobeView still reads true.
    ShowFadedIn(m_pLoadingScreen);
    GlobeTitleOnUp();
    GlobeHotspotOnUp();
    CompassRose::m_pInstance->Hide(false);
    Data().m_cPrompt.Hide();
    int const mode = Data().m_iGameMode;
    // A first-time explorer session without a pack jumps its tutorial to step 6.
    if (mode == kModeExplorer && !PackActive() && Data().m_bFirstTimeExplorerMode) {
        m_iExplorerTutorialStep = 6;
    }
    if (mode == kModeMission) {
        FlashHotspots("mission", false);
        // Entering land ends the first-time mission globe tutorial and records it done.
        if (!PackActive() && Data().m_bFirstTimeMissionGlobeView) {
            Data().TutorialComplete("mission_globe_view");
            m_bTutorialActive = false;
        }
    }
    m_iHintPresses = 0;
}

void World::GotoGlobe() {
    // Nothing to leave without a current zone.
    if (m_pCurrentZone == nullptr) {
        return;
    }
    // In explorer mode a coin not yet collected is removed before leaving land.
    if (Data().m_iGameMode == kModeExplorer && ExplorerPoints::m_pInstance != nullptr) {
        ExplorerPoints::m_pInstance->RemoveUncollectedCoin();
    }
    ChangePicture(m_pLoadingScreen->GetSubviewWithTag(kLoadingPictureTag), kGlobeLoadingPicture,
                  false);
    ShowFadedIn(m_pLoadingScreen);
    CompassRose::m_pInstance->Hide(false);
    Data().m_cPrompt.Hide();
}

void World::SetDerbyMission(char const* const name) {
    // StartLandForMode drops the copy only once the derby's events are found.
    delete[] m_szDerbyMission;
    m_szDerbyMission = world::CopyText(name);
}

namespace {

// The land view just opened: what each game mode starts in it.
void StartLandForMode(World& world, Zone& zone) {
    // Called by AnimFinished after the land view is built and the event manager holds the zone's
    // lists.
    ExplorerPoints* const points = ExplorerPoints::m_pInstance;
    switch (Data().m_iGameMode) {
    case kModeMission:
        // A mission starts with a reset plane, then any queued activator plays.
        if (world.m_pVehicle != nullptr) {
            world.m_pVehicle->Reset();
        }
        if (Events() != nullptr) {
            Events()->PlayQueuedActivator();
        }
        if (points != nullptr) {
            points->SetZoneInfo(&zone.m_lTiles, world.m_pVehicle);
        }
        break;
    case kModeExplorer:
        // The zoom button is left hidden while a tutorial runs, since the tutorial decides when
        // zooming is offered.
        if (!world.m_bTutorialActive) {
            world.ShowZoomButton(true);
        }
        if (points != nullptr) {
            points->SetZoneInfo(&zone.m_lTiles, world.m_pVehicle);
            points->StartZoneCollecting();
        }
        break;
    case kModeDerby:
        // The derby starts only with a pending mission name; a failed lookup keeps the name, so
        // the next land entry tries again.
        if (world.m_szDerbyMission != nullptr) {
            if (world.m_pVehicle != nullptr) {
                world.m_pVehicle->Reset();
            }
            if (Events() != nullptr && Events()->FindEvents(world.m_szDerbyMission, 0)) {
                delete[] world.m_szDerbyMission;
                world.m_szDerbyMission = nullptr;
                if (points != nullptr) {
                    points->StartNewTally();
                }
            }
        }
        // Zone info is passed on whether or not a derby started.
        if (points != nullptr) {
            points->SetZoneInfo(&zone.m_lTiles, world.m_pVehicle);
        }
        break;
    default:
        break;
    }
}

}  // namespace

void World::AnimFinished(gui::View* const view, char const* const anim) {
    // Only the end of the loading screen's own fade-in completes a switch; every other anim end is
    // ignored.
    if (view != m_pLoadingScreen || !Same(anim, kFadeInAnim)) {
        return;
    }
    m_pLoadingScreen->m_bVisible = false;
    // m_bGlobeView still says where the switch started: true means going to land.
    if (m_bGlobeView) {
        if (m_pCurrentZone == nullptr) {
            return;
        }
        ShutdownGlobe();
        m_pCurrentZone->InitLandView();
        m_pCurrentZone->EnterLand();
        m_bGlobeView = false;
        // The event manager is handed the zone's hotspot and tile lists and the vehicle before the
        // mode starts, so those starts can use them.
        if (Events() != nullptr) {
            Events()->m_plLandHotspots = &m_pCurrentZone->m_lHotspots;
            Events()->m_plLandTiles = &m_pCurrentZone->m_lTiles;
            Events()->m_pVehicle = m_pVehicle;
        }
        StartLandForMode(*this, *m_pCurrentZone);
        return;
    }
    if (m_pCurrentZone != nullptr) {
        m_pCurrentZone->ShutdownLandView();
        m_pCurrentZone->LeaveLand();
    }
    // Back on the globe no zone is chosen until a zoom, hotspot or goto_zone picks one.
    m_pCurrentZone = nullptr;
    // The land view's hotspots are gone with it.
    m_pPendingTreasureHunt = nullptr;
    m_pPressedLandHotspot = nullptr;
    // The globe is rebuilt in full, since leaving it called ShutdownGlobe.
    InitGlobe();
    LoadZoneData();
    Enter();
    m_bGlobeView = true;
    ShowZoomButton(false);
    int const mode = Data().m_iGameMode;
    if (mode == kModeMission) {
        // Mission hotspot actors are refreshed, in case the land visit changed mission progress.
        UpdateHotspotActors();
    } else if (mode == kModeExplorer && ExplorerPoints::m_pInstance != nullptr) {
        ExplorerPoints::m_pInstance->StopZoneCollecting();
        ExplorerPoints::m_pInstance->ClearZoneInfo();
    }
}

bool World::Call(char const* const function, gui::Param const*, int) {
    // Any other function name is ignored and still reported as handled.
    if (!Same(function, "ZoomPressed")) {
        return true;
    }
    // Cleared even when the HUD is disabled and the press does nothing.
    m_bReady = false;
    if (m_pHud->m_bDisabled) {
        return true;
    }
    Data().PlaySFXByID("GG_GEN_ZOOM_SFX_001", false, false, math::FIXED_ONE);
    int const mode = Data().m_iGameMode;
    gui::View* const zoom = m_pHud->GetSubview("ZoomButton");
    if (m_bGlobeView) {
        // On the globe a zoom needs a chosen zone.
        if (m_pCurrentZone == nullptr) {
            return true;
        }
        if (mode == kModeMission) {
            // Mission mode hides the button for the land view; explorer mode keeps it, showing
            // zoom out.
            SetMusicVolume(math::FIXED_ONE);
            ShowZoomButton(false);
        } else if (mode == kModeExplorer) {
            ChangePicture(zoom, kZoomOut, false);
        }
        m_pCurrentZone->PlayEntranceDialog();
        GotoLand();
        return true;
    }
    if (mode == kModeExplorer) {
        ChangePicture(zoom, kZoomIn, false);
        // Leaving land in explorer mode during a treasure hunt marks that event done.
        if (Events() != nullptr && Events()->IsCurrentTreasureHunt()) {
            Events()->m_bEventDone = true;
        }
    }
    GotoGlobe();
    return true;
}

void World::ProcessMessageSystem() {
    EventManagerBase* const events = Events();
    if (events == nullptr) {
        return;
    }
    Wug::ListIterator it = events->m_lMessages.First();
    // The iterator moves on before the current entry may be removed, so removal never breaks the
    // walk.
    while (!it.IsEnd()) {
        char* const message = static_cast<char*>(*it);
        Wug::ListIterator const current = it;
        ++it;
        // Known messages are removed and freed with delete[] even when their action does nothing,
        // such as goto_zone in the land view; unknown ones stay in the list for other readers.
        bool handled = true;
        if (Same(message, "msg_goto_globeview")) {
            if (!m_bGlobeView) {
                // Up to kMaxLandVisits visits return to the globe; beyond that the game state is
                // requested afresh.
                if (m_uiLandVisits <= kMaxLandVisits) {
                    GotoGlobe();
                } else if (StateManager::s_pInstance != nullptr) {
                    StateManager::s_pInstance->RequestNewState(kStateGame, nullptr, nullptr);
                }
            }
        } else if (Same(message, "goto_zone")) {
            if (events->m_sMessageParam == nullptr) {
                DebugPrintf("World: goto_zone names no zone; ignored\n");
            } else if (m_bGlobeView) {
                // An unknown zone name leaves the current zone as it was, and GotoLand then enters
                // that one, or nothing if it is null or has no tiles.
                SetCurrentZone(events->m_sMessageParam);
                GotoLand();
            }
        } else if (Same(message, "play_zone_music")) {
            if (m_pCurrentZone != nullptr) {
                m_pCurrentZone->PlayZoneMusic();
            }
        } else if (Same(message, "disable_zoom")) {
            ShowZoomButton(false);
        } else if (Same(message, "enable_zoom")) {
            // On the globe the button is shown only once a zone is chosen, since a zoom press with
            // no zone does nothing.
            if (!m_bGlobeView || m_pCurrentZone != nullptr) {
                ShowZoomButton(true);
            }
        } else {
            handled = false;
        }
        if (handled) {
            events->m_lMessages.Remove(current);
            delete[] message;
        }
    }
}

void World::FlashZoomIcon(math::Fixed const dt) {
    // Same timing as FlashDue, with its own timer, in milliseconds.
    if (m_fZoomBlinkTime < kFlashInterval) {
        m_fZoomBlinkTime += dt * 1000;
        return;
    }
    m_fZoomBlinkTime = 0;
    gui::View* const zoom = m_pHud->GetSubview("ZoomButton");
    char const* const current = PictureName(zoom);
    // Both the loaded ".oot" name and a ".png" path set by an earlier swap are matched; an
    // unlisted picture stops the blink.
    for (ZoomBlink const& blink : kZoomBlinks) {
        if (Same(current, blink.m_sCurrent)) {
            ChangePicture(zoom, blink.m_sNext, false);
            return;
        }
    }
}

void World::SetZoomIconFlash(math::Fixed const duration) { m_fZoomFlashDuration = duration; }

// Visibility and enabled state always change together; calls before the HUD exists or after
// Shutdown do nothing.
void World::ShowZoomButton(bool const show) {
    gui::View* const zoom = m_pHud != nullptr ? m_pHud->GetSubview("ZoomButton") : nullptr;
    if (zoom == nullptr) {
        return;
    }
    zoom->m_bVisible = show;
    if (show) {
        zoom->Enable();
    } else {
        zoom->Disable();
    }
}

void World::ChangePicture(gui::View* const view, char const* const path, bool const fullPath) {
    // Views that are not images, or have no quad or material, are left alone.
    if (view == nullptr || !Same(view->GetTypeName(), "image")) {
        return;
    }
    gfx::TexturedQuad* const quad = static_cast<gui::Image*>(view)->m_pQuad;
    if (quad == nullptr || quad->m_pMaterial.Get() == nullptr) {
        return;
    }
    // Every texture is replaced by the one new picture.
    quad->m_pMaterial->RemoveAllTextures();
    quad->m_pMaterial->AddTexture(path, false, fullPath);
}

void World::Shutdown() {
    // Mission actors are removed first, while the scene they sit in still exists.
    if (MissionSystem::m_pInstance != nullptr) {
        MissionSystem::m_pInstance->RemoveMissionActors();
    }
    Data().Destroy3DParticles();
    DebugPrintf("\n****Shutting down World****\n");
    for (unsigned i = 0; i < m_lZones.m_uiCount; ++i) {
        DebugPrintf("\n****Deleting Zone %d****\n", static_cast<int>(i));
        // Zones are deleted here, so the pointers into them, current zone and land hotspots, are
        // cleared next.
        delete m_lZones[i];
    }
    m_lZones.m_uiCount = 0;
    m_pCurrentZone = nullptr;
    m_pPendingTreasureHunt = nullptr;
    m_pPressedLandHotspot = nullptr;
    DebugPrintf("\n****Unloading Material****\n");
    world::UnloadGlobeMaterials(*this);
    DebugPrintf("\n****Deleting Scene****\n");
    // The active scene is cleared only if it is still this world's.
    if (scene::Scene3D::m_pActiveScene == m_pScene) {
        scene::Scene3D::m_pActiveScene = nullptr;
    }
    delete m_pScene;
    m_pScene = nullptr;
    // The camera and globe actor pointers are cleared once the scene is gone.
    m_pCamera = nullptr;
    for (scene::Actor*& actor : m_apGlobeActors) {
        actor = nullptr;
    }
    DebugPrintf("\n****Deleting Hud****\n");
    delete m_pHud;
    m_pHud = nullptr;
    DebugPrintf("\n****Deleting Loading screen****\n");
    delete m_pLoadingScreen;
    m_pLoadingScreen = nullptr;
    DebugPrintf("\n****Deleting Background****\n");
    delete m_pBackground;
    m_pBackground = nullptr;
    world::FreeGlobeRecords(*this);
    DebugPrintf("\n****Deleting Vehicle****\n");
    if (m_pVehicle != nullptr) {
        // The vehicle frees its sprites in Shutdown before it is deleted.
        m_pVehicle->Shutdown();
        delete m_pVehicle;
        m_pVehicle = nullptr;
    }
    DebugPrintf("\n****Deleting Compass****\n");
    // The shared compass rose is deleted too, so the next Init makes a new one.
    if (CompassRose::m_pInstance != nullptr) {
        CompassRose::m_pInstance->Shutdown();
        delete CompassRose::m_pInstance;
        CompassRose::m_pInstance = nullptr;
    }
    delete m_pTutorialPen;
    m_pTutorialPen = nullptr;
    // A derby mission not yet started is dropped with the world.
    delete[] m_szDerbyMission;
    m_szDerbyMission = nullptr;
}
