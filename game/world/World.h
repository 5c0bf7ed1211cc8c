// The world: what the game state shows and runs. It owns the 3D scene with the globe, the zones,
// the globe's zone titles and hotspots, the heads-up display with the zoom button, the loading
// picture, the star background, the plane (mission and derby modes) and the tutorial pen, and it
// makes the compass rose. It has two zoom levels, the globe and the current zone's land view,
// switched behind the loading picture; it lends the event manager its lists and the plane and
// obeys the world messages the events post.
//
// The operations live in four files: World.cpp (the controller: building, frames, the switches,
// the zoom button, the messages, teardown), WorldGlobe.cpp (the zones file and the globe's
// objects, aiming the globe), WorldInput.cpp (touches and buttons on the globe and the land,
// picking) and WorldTutorials.cpp (the globe's entry, the tutorials, the inactivity prompts and
// the headquarters choice).
#pragma once

#include "core/LinkedList.h"
#include "core/List.h"
#include "gui/ViewController.h"
#include "math/BoundingSphere.h"
#include "math/Fixed.h"
#include "math/Matrix4.h"
#include "math/Vec2D.h"
#include "math/Vec3D.h"
#include "world/Zone.h"

namespace gui {
class Image;
class View;
}  // namespace gui
namespace scene {
class Actor;
class Camera;
class Scene3D;
}  // namespace scene
namespace xml {
struct Element;
}
struct GlobeHotspot;
class Vehicle;

// One zone title on the globe: a plane whose texture rectangle shows the zone's name. Owned by
// the world; the event manager reads the list.
struct GlobeTitle {
    // The title model, owned by the scene; its name is the zone's.
    scene::Actor* m_pActor = nullptr;
    // Owned: the enclosing zone of a nested zone's title (null for a top zone), and the sound id
    // of the title's introduction line (null when none).
    char* m_szParentZone = nullptr;
    char* m_szIntroVoice = nullptr;
    // Owned sound ids of "dialog_set_01" and "dialog_set_02".
    Wug::List<char*> m_lFirstVoices{5};
    Wug::List<char*> m_lSecondVoices{5};
    // The lines were played since the title was last pressed.
    bool m_bVoicesPlayed = false;
    // The intro was played since the title was built.
    bool m_bIntroPlayed = false;
    bool m_bFlashing = false;
    // Milliseconds since the last flash change.
    math::Fixed m_fFlashTime;
};

class World final : public gui::ViewController {
public:
    // Angles and limits of the globe, as 16.16 values.
    static constexpr math::Fixed kDragThreshold = math::Fixed::FromRaw(0xA0000);   // 10 pixels
    static constexpr math::Fixed kPitchLimit = math::Fixed::FromRaw(75 << 16);     // degrees
    static constexpr math::Fixed kCameraDistance = math::Fixed::FromRaw(10 << 16);
    static constexpr math::Fixed kPickRangeSquared = math::Fixed::FromRaw(100 << 16);
    static constexpr math::Fixed kPressedHotspotScale = math::Fixed::FromRaw(0x18000);  // 1.5
    static constexpr math::Fixed kPressedTitleScale = math::Fixed::FromRaw(85197);      // 1.3
    static constexpr math::Fixed kPulseStep = math::Fixed::FromRaw(655);                // 0.01
    // 250 ms, the flash and blink interval, as 16.16 milliseconds.
    static constexpr math::Fixed kFlashInterval = math::Fixed::FromRaw(250 << 16);
    // Land visits after which "msg_goto_globeview" rebuilds the game state instead.
    static constexpr unsigned kMaxLandVisits = 4;

    // Empty lists, the tutorial steps at rest, the scene with its camera "mainCam" at (0, 0, 10)
    // (it becomes Scene3D::m_pActiveScene).
    World();
    // Destroys the lists and the zone list's storage only; Shutdown frees what they hold.
    ~World();
    World(World const&) = delete;
    World& operator=(World const&) = delete;

    // The game state's calls, in its order: Init, Enter, then every frame Update, Render,
    // Render3D and RenderLoadingScreen; at its end Exit then Shutdown.
    void Init();
    void Enter();
    void Update(math::Fixed dt);
    void Render();
    void Render3D();
    void RenderLoadingScreen();
    void Exit();
    void Shutdown();

    // The first zone named exactly name becomes current; no change when none is.
    void SetCurrentZone(char const* name);
    // Starts the switch to the current zone's land view; the loading picture's fade-in finishes
    // it (AnimFinished). Nothing without a current zone with tiles.
    void GotoLand();
    // Starts the switch back to the globe; nothing without a current zone.
    void GotoGlobe();
    // Keeps a copy of the activator the land view starts in derby mode.
    void SetDerbyMission(char const* name);
    // Obeys the event manager's world messages, removing the handled ones.
    void ProcessMessageSystem();
    // "ZoomPressed" from the hud; always true.
    bool Call(char const* function, gui::Param const* params, int count) override;
    // The loading picture's "Stock_FadeIn" finishes a switch.
    void AnimFinished(gui::View* view, char const* anim) override;
    // The zoom button's picture alternates lit and unlit every 250 ms.
    void FlashZoomIcon(math::Fixed dt);
    void SetZoomIconFlash(math::Fixed duration);
    // Hides and disables, or shows and enables, the hud's "ZoomButton".
    void ShowZoomButton(bool show);
    // Changes the picture of an image view (its quad's material's textures).
    static void ChangePicture(gui::View* view, char const* path, bool fullPath);

    // The globe's objects and the zones file (WorldGlobe.cpp).
    void InitGlobe();
    void LoadGlobeZones();
    void LoadZoneData();
    void ParseZoneFromXml(xml::Element const* zone, char const* parent, bool reload);
    void ParseTitleFromXml(xml::Element const* title, char const* zone, char const* parent);
    void ParseHotspotFromXml(xml::Element const* hotspot, char const* zone);
    void ShutdownGlobe();
    void UpdateHotspotActors();
    void FlashHotspots(char const* type, bool on);
    void FlashTitles(bool on, bool equator, bool oceans);
    void LookAtZone(char const* zone);
    void LookAtHq();
    math::Vec3D FindNearestHotspot() const;

    // Touches, buttons and picking (WorldInput.cpp).
    void ProcessGlobeInput(math::Fixed dt);
    void ProcessLandInput(math::Fixed dt);
    void CalculatePickingRay(math::Vec2D& screen);
    void CheckCollision();
    bool IntersectRaySphere(math::Vec3D& origin, math::Vec3D& direction, math::Matrix4& m,
                            math::BoundingSphere& sphere, math::Vec3D* hit);
    void GlobeHotspotOnDown();
    void GlobeHotspotOnUp();
    void GlobeTitleOnDown();
    void GlobeTitleOnUp();
    // Turns the globe about its vertical axis by degrees (rotation = RotY × rotation, yaw grows).
    void TurnGlobe(math::Fixed degrees);
    // Sets the pitch and moves the camera to (x, 10 sin, 10 cos) of it.
    void SetPitch(math::Fixed degrees);

    // The globe's entry, tutorials, prompts and the headquarters choice (WorldTutorials.cpp).
    void ProcessMMTutorial(math::Fixed dt);
    void ProcessQMTutorial(math::Fixed dt);
    void ProcessEMTutorial(math::Fixed dt);
    void ProcessHQTutorial(math::Fixed dt);
    void ProcessGlobeInactivity(math::Fixed dt);
    void ProcessContInactivity(math::Fixed dt);
    void ProcessGlobeTutorialInactivity(math::Fixed dt);
    void ProcessContTutorialInactivity(math::Fixed dt);
    void EnableHQ(char const* zone);

    // Input may be passed to the game (the game state's IsReady).
    bool m_bReady = false;
    scene::Scene3D* m_pScene = nullptr;
    scene::Camera* m_pCamera = nullptr;
    // Of Zone*, owned, in file order.
    Wug::List<Zone*> m_lZones{6};
    Zone* m_pCurrentZone = nullptr;
    // Of GlobeTitle*, owned.
    Wug::LinkedList m_lTitles{nullptr};
    GlobeTitle* m_pPressedTitle = nullptr;
    // 0 release the pressed title, 1 grow it, 2 shrink it.
    int m_iTitlePulse = 0;
    // Of GlobeHotspot*, owned.
    Wug::LinkedList m_lGlobeHotspots{nullptr};
    GlobeHotspot* m_pPressedGlobeHotspot = nullptr;
    Zone::Hotspot* m_pPressedLandHotspot = nullptr;
    gui::Image* m_pBackground = nullptr;
    // "GlobeSphere1" to "GlobeSphere4", "GlobeEquator"; owned by the scene.
    scene::Actor* m_apGlobeActors[5] = {};
    math::Matrix4 m_mGlobeRotation;
    // The plane, owned; modes 0 and 5 only.
    Vehicle* m_pVehicle = nullptr;
    bool m_bGlobeView = true;
    bool m_bDragging = false;
    bool m_bTutorialActive = false;
    bool m_bZoomPromptGiven = false;
    // Seconds.
    math::Fixed m_fZoomFlashTime;
    math::Fixed m_fZoomFlashDuration;
    bool m_bQuizTutorialPrompts = false;
    bool m_bMusicLowered = false;
    unsigned m_uiLandVisits = 0;
    // Screen position of the touch's start or last applied drag step; (0, 0) when not touching.
    math::Vec2D m_vTouchDown;
    math::Vec2D m_vTouch;
    // Degrees.
    math::Fixed m_fPitch;
    math::Fixed m_fSpin;
    math::Fixed m_fYaw;
    unsigned m_uiLandHotspotPresses = 0;
    unsigned m_uiTreasureHuntThreshold = 0;
    Zone::Hotspot* m_pPendingTreasureHunt = nullptr;
    // Seconds without input or voice.
    math::Fixed m_fInactivityTime;
    int m_iHintPresses = 0;
    gui::View* m_pLoadingScreen = nullptr;
    gui::View* m_pHud = nullptr;
    math::Vec3D m_vRayDirection;
    math::Vec3D m_vRayOrigin;
    gui::Image* m_pTutorialPen = nullptr;
    int m_iMissionTutorialStep = 4;
    int m_iExplorerTutorialStep = 16;
    int m_iQuizTutorialStep = 3;
    int m_iHQTutorialStep = 6;
    math::Fixed m_fPenTravel;
    // Milliseconds.
    math::Fixed m_fZoomBlinkTime;
    // Owned, or null.
    char* m_szDerbyMission = nullptr;

    // WorldGlobe.cpp: the world's load of the materials file is in force (InitGlobe loads it,
    // the first of ShutdownGlobe and Shutdown unloads it).
    bool m_bMaterialsLoaded = false;
    // WorldGlobe.cpp: the name the zones file being read was opened by, for the element
    // readers' debug lines; null outside a read.
    char const* m_sZonesFile = nullptr;
};
