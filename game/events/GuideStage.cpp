/*
 * Runs the guides' stage. Build loads the layout and the two backdrop quads. StartVehicle fills a
 * list of frame picture paths, and AdvanceFrames cycles the vehicle view through them.
 * ShowCharacterSpeaking and SendGuidesAway slide the two guide views in and out by starting their
 * layout animations. The Line helpers keep each spoken line as three heap texts in a caller's
 * Wug::LinkedList. The caller owns whatever TakeFirstLine hands back. Release undoes Build, and
 * Build runs it first, so a stage can be built again.
 */
#include "events/GuideStage.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/Material.h"
#include "gfx/TexturedQuad.h"
#include "gui/Image.h"
#include "gui/View.h"
#include "progress/MicromodSystem.h"
#include "shell/GameData.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Subview names of the layout and animation names looked up on them. The two sound ids are the
// standard biplane's, used when no vehicle micromod is active.
constexpr char kTamrin[] = "Tamrin";
constexpr char kOleska[] = "Oleska";
constexpr char kVehicle[] = "Vehicle";
constexpr char kAppear[] = "appear";
constexpr char kDisappear[] = "disappear";
constexpr char kDisappear2[] = "disappear2";
constexpr char kBiplaneFlying[] = "MM_GEN_BPLANE_SFX_004";
constexpr char kBiplaneLeaving[] = "MM_GEN_BPLANE_SFX_005";

// The sunburst's turn per frame: 113 in 16.16 radians, about 0.0017 radian, clockwise.
constexpr math::Fixed kSunburstStep = math::Fixed::FromRaw(113);

// Where a guide stands: on the stage between these x positions (pixels, the layout's), and off
// it beyond them. Tamrin enters from the right, Oleska from the left.
constexpr int kTamrinOffAbove = 232;
// Tamrin counts as off the stage right of 232 and as on it left of 320. Oleska counts as off left
// of -10 and as on right of -100. Between a guide's two bounds both tests hold, so a guide
// standing there can be sent either way.
constexpr int kTamrinOnBelow = 320;
constexpr int kOleskaOffBelow = -10;
constexpr int kOleskaOnAbove = -100;

// Only these moods change a guide's picture; any other mood leaves it as it is.
char const* const kMoods[] = {"normal", "happy", "concerned", "explain"};

// A null text becomes an empty copy, so a Line's texts can be compared and deleted without null
// checks.
char* CopyOrEmpty(char const* const text) {
    return str::dup(text != nullptr ? text : "");
}

bool HasText(char const* const text) {
    return text != nullptr && text[0] != '\0';
}

// Does nothing when no GameData exists, so the stage runs without sound.
void PlayEffect(char const* const id, bool const loop) {
    if (GameData::s_pData != nullptr) {
        GameData::s_pData->PlaySFXByID(id, false, loop, 1);
    }
}

// Null both when the micromod system is missing and when it has no active vehicle. Callers treat
// null as the standard biplane.
MicromodSystem::Micromod const* ActiveVehicle() {
    return MicromodSystem::m_pInstance != nullptr ? MicromodSystem::m_pInstance->GetActiveVehicle()
                                                  : nullptr;
}

// The image view's picture replaced; a view of another kind keeps its looks.
void ShowPicture(gui::View* const view, char const* const picture) {
    if (view == nullptr || str::cmp(view->GetTypeName(), "image") != 0) {
        return;
    }
    gfx::TexturedQuad* const quad = static_cast<gui::Image*>(view)->m_pQuad;
    // A view with no quad is left unchanged.
    if (quad != nullptr) {
        quad->m_pMaterial->RemoveAllTextures();
        quad->m_pMaterial->AddTexture(picture, false, false);
    }
}

void StartAnim(gui::View* const view, char const* const name) {
    if (view != nullptr) {
        view->AddAnimation(view->FindAnim(name));
    }
}

}  // namespace

// The caller owns the returned Line. It is freed with DeleteLine, or with DeleteLines once it is
// in a list.
GuideStage::Line* GuideStage::NewLine(char const* const vo, char const* const character,
                                      char const* const mood) {
    return new Line{CopyOrEmpty(vo), CopyOrEmpty(character), CopyOrEmpty(mood)};
}

void GuideStage::DeleteLine(Line* const line) {
    if (line == nullptr) {
        return;
    }
    delete[] line->m_sVo;
    delete[] line->m_sCharacter;
    delete[] line->m_sMood;
    delete line;
}

// Each entry must be a Line from NewLine. The list is cleared only after every line is deleted.
void GuideStage::DeleteLines(Wug::LinkedList& lines) {
    for (Wug::ListIterator it = lines.First(); !it.IsEnd(); ++it) {
        DeleteLine(static_cast<Line*>(*it));
    }
    lines.Clear();
}

// The line is unlinked but not freed; the caller must pass it to DeleteLine.
GuideStage::Line* GuideStage::TakeFirstLine(Wug::LinkedList& lines) {
    if (lines.IsEmpty()) {
        return nullptr;
    }
    Line* const line = static_cast<Line*>(*lines.First());
    lines.Remove(lines.First());
    return line;
}

bool GuideStage::Build(gui::ViewController* const controller) {
    // Frees any earlier screen, quads and frames first, so Build may be called on a stage that is
    // already built.
    Release();
    m_pScreen = gui::View::LoadFromXml(kLayout);
    if (m_pScreen == nullptr) {
        DebugPrintf("GuideStage: no stage in %s\n", kLayout);
        return false;
    }
    // Calls from the layout's views go to this controller.
    m_pScreen->m_pController = controller;
    m_pParallax = gfx::TexturedQuad::CreateRegistered(kSunburst);
    m_pParallax->m_vPosition = math::Vec3D(-96, 140, 0);
    // The sunburst turns about this tilt origin, so TurnSunburst spins it around that point.
    m_pParallax->m_vTiltOrigin = math::Vec2D(256, 256);
    m_pParallax->m_fTilt = 0;
    m_pBackground = gfx::TexturedQuad::CreateRegistered(kBackdrop);
    m_fFrameTimer = 0;
    m_iFrame = 0;
    return true;
}

void GuideStage::StartVehicle() {
    // Old frame names are freed and the index reset, so a new start never mixes two vehicles'
    // frames.
    ClearFrames();
    MicromodSystem::Micromod const* const vehicle = ActiveVehicle();
    if (vehicle == nullptr) {
        PlayEffect(kBiplaneFlying, true);
        // Paths run from vehicles/biplane_1.png to vehicles/biplane_5.png. No frame is shown here,
        // so the layout's picture stays until AdvanceFrames first changes it.
        for (int i = 1; i <= kBiplaneFrameCount; ++i) {
            char picture[64];
            std::snprintf(picture, sizeof picture, "vehicles/biplane_%d.png", i);
            m_aVehicleFrames.Add(str::dup(picture));
        }
        return;
    }
    if (HasText(vehicle->m_szNisFlyingSfx)) {
        PlayEffect(vehicle->m_szNisFlyingSfx, true);
    }
    for (unsigned i = 0; i < vehicle->m_lNisFrames.m_uiCount; ++i) {
        m_aVehicleFrames.Add(str::dup(vehicle->m_lNisFrames[i]));
    }
    // A micromod with no frames leaves the vehicle view unchanged, and AdvanceFrames never changes
    // it either.
    if (m_aVehicleFrames.m_uiCount != 0) {
        ShowVehicleFrame(m_aVehicleFrames[0]);
    }
}

void GuideStage::StartVehicleExit() {
    if (m_aVehicleFrames.m_uiCount != 0) {
        ShowVehicleFrame(m_aVehicleFrames[m_aVehicleFrames.m_uiCount - 1]);
    }
    gui::View* const vehicleView = GetView(kVehicle);
    StartAnim(vehicleView, kDisappear);
    StartAnim(vehicleView, kDisappear2);
    MicromodSystem::Micromod const* const vehicle = ActiveVehicle();
    if (vehicle == nullptr) {
        PlayEffect(kBiplaneLeaving, false);
    } else if (HasText(vehicle->m_szNisLeavingSfx)) {
        PlayEffect(vehicle->m_szNisLeavingSfx, false);
    }
}

void GuideStage::ShowCharacterSpeaking(Line const& line) {
    // Names are matched exactly and in lower case, so "Tamrin" shows nobody.
    bool const tamrin = str::cmp(line.m_sCharacter, "tamrin") == 0;
    bool const oleska = str::cmp(line.m_sCharacter, "oleska") == 0;
    if (!tamrin && !oleska) {
        return;
    }
    // The pair of pictures is drawn for every line, so the choice of the two follows rand()
    // whatever the mood.
    bool const first = (std::rand() & 1) != 0;
    // At most one mood matches. For example, "happy" gives "nis/tamrin_happy.png" when first is
    // true and "nis/tamrin_happy_2.png" otherwise.
    for (char const* const mood : kMoods) {
        if (str::cmp(line.m_sMood, mood) == 0) {
            char picture[48];
            std::snprintf(picture, sizeof picture, "nis/%s_%s%s.png", line.m_sCharacter, mood,
                          first ? "" : "_2");
            ShowPicture(GetView(tamrin ? kTamrin : kOleska), picture);
        }
    }
    gui::View* const tamrinView = GetView(kTamrin);
    gui::View* const oleskaView = GetView(kOleska);
    // A guide appears only while it stands off the stage and leaves only while on it. Repeated
    // lines for the same guide therefore do not restart its animation.
    if (tamrin) {
        if (tamrinView != nullptr && tamrinView->m_vPos.x > kTamrinOffAbove) {
            StartAnim(tamrinView, kAppear);
        }
        if (oleskaView != nullptr && oleskaView->m_vPos.x > kOleskaOnAbove) {
            StartAnim(oleskaView, kDisappear);
        }
    } else {
        if (oleskaView != nullptr && oleskaView->m_vPos.x < kOleskaOffBelow) {
            StartAnim(oleskaView, kAppear);
        }
        if (tamrinView != nullptr && tamrinView->m_vPos.x < kTamrinOnBelow) {
            StartAnim(tamrinView, kDisappear);
        }
    }
}

void GuideStage::SendGuidesAway() {
    gui::View* const tamrinView = GetView(kTamrin);
    gui::View* const oleskaView = GetView(kOleska);
    // These are the same bounds as in ShowCharacterSpeaking: only a guide still on the stage is
    // sent off.
    if (oleskaView != nullptr && oleskaView->m_vPos.x > kOleskaOnAbove) {
        StartAnim(oleskaView, kDisappear);
    }
    if (tamrinView != nullptr && tamrinView->m_vPos.x < kTamrinOnBelow) {
        StartAnim(tamrinView, kDisappear);
    }
}

void GuideStage::Update(math::Fixed const dt) {
    if (m_pScreen != nullptr) {
        m_pScreen->Process(dt);
    }
}

void GuideStage::TurnSunburst() {
    if (m_pParallax != nullptr) {
        // A fixed step per call, not scaled by dt, so the turning speed follows the frame rate.
        m_pParallax->m_fTilt -= kSunburstStep;
    }
}

void GuideStage::AdvanceFrames(math::Fixed const dt) {
    // The timer counts in milliseconds. At dt 1/60 it gains about 16.7 per call, so with the 1000
    // period a frame holds for about 60 calls, plus the call that resets it.
    if (m_fFrameTimer < m_fFramePeriod) {
        m_fFrameTimer += dt * 1000;
        return;
    }
    m_fFrameTimer = 0;
    if (m_aVehicleFrames.m_uiCount == 0) {
        return;
    }
    // The index wraps round: with 5 frames it runs 1, 2, 3, 4, 0 and so on. The first change after
    // StartVehicle therefore shows index 1.
    m_iFrame = (m_iFrame + 1) % static_cast<int>(m_aVehicleFrames.m_uiCount);
    ShowVehicleFrame(m_aVehicleFrames[static_cast<unsigned>(m_iFrame)]);
}

// Drawn back to front, so the views sit over the sunburst and the sunburst over the backdrop.
void GuideStage::Render() const {
    if (m_pBackground != nullptr) {
        m_pBackground->Render();
    }
    if (m_pParallax != nullptr) {
        m_pParallax->Render();
    }
    if (m_pScreen != nullptr) {
        m_pScreen->Render(true);
    }
}

void GuideStage::Release() {
    gui::View::Destroy(m_pScreen);
    // Nulled so that GetScreen and GetView report no stage after a release.
    m_pScreen = nullptr;
    gfx::TexturedQuad::DeleteRegistered(m_pParallax);
    gfx::TexturedQuad::DeleteRegistered(m_pBackground);
    ClearFrames();
}

gui::View* GuideStage::GetView(char const* const name) const {
    return m_pScreen != nullptr ? m_pScreen->GetSubview(name) : nullptr;
}

void GuideStage::ShowVehicleFrame(char const* const picture) const {
    ShowPicture(GetView(kVehicle), picture);
}

// Frees each path, then empties the list by its count.
void GuideStage::ClearFrames() {
    for (unsigned i = 0; i < m_aVehicleFrames.m_uiCount; ++i) {
        delete[] m_aVehicleFrames[i];
    }
    m_aVehicleFrames.m_uiCount = 0;
    m_iFrame = 0;
}
