// The land hotspots in play: touches counted toward the explorer badges, flashing as hints, and
// the treasure-hunt markers of explorer mode.
#include "ZoneIcons.h"
#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/Material.h"
#include "gfx/TexturedQuad.h"
#include "gui/Animation.h"
#include "gui/Image.h"
#include "progress/BadgeSystem.h"
#include "shell/GameData.h"
#include "world/Zone.h"

#include <cstdlib>

namespace {

// PlayTreasureSound plays this each time SpawnTreasureHunt places a marker or FindTreasureHunt
// reveals one.
constexpr char kTreasureSound[] = "EM_GEN_TRHUNT_SFX_001";
// Every marker from NewTreasureMarker gets this type, and FlashHotspots compares against it to
// decide whether the spawned marker flashes too.
constexpr char kTreasureType[] = "treasure_hunt";
// m_uiTouches runs 1, 2, 3 and then wraps back to 1. FindTreasureHunt acts only when it equals
// this value, so only every third selection counts.
constexpr unsigned kTouchCycle = 3;
// A spawned marker goes right of its target unless that would reach past this screen x.
constexpr math::Fixed kMarkerScreenRight = 320;
// The right-side test adds this and the target icon's width to its screen x. For example, with x
// 200 and width 60 the sum is 200+35+60 = 295, which is under 320, so the marker goes right.
constexpr math::Fixed kMarkerClearance = 35;
// The spawned marker pops up to full size in a second, then settles at the icons' scale.
constexpr math::Fixed kPopSeconds = 1;
// 0x8000 in 16.16 is half a second, the time to shrink from full size to kIconScale.
constexpr math::Fixed kSettleSeconds = math::Fixed::FromRaw(0x8000);
// Both the pop and the settle animation use this acceleration.
constexpr math::Fixed kPopAcceleration = math::Fixed::FromRaw(72090);

// The badge a touched hotspot counts toward, by zone (null: any) and type (null: any); the
// first rule that matches acts, and a rule without a report counts for nothing.
struct BadgeRule {
    char const* m_sZone;
    char const* m_sType;
    // Null means the rule stops the search but reports nothing, as for "country".
    void (BadgeSystem::*m_pReport)(char const*);
};
// Order matters. A "kids" hotspot in Europe hits the kids rule before Europe's landmark rule. A
// "country" hotspot in Asia stops at the country rule and never counts as a landmark. An "animal"
// in Europe falls through to Europe's landmark rule.
constexpr BadgeRule kBadgeRules[] = {
    {"Africa", "animal", &BadgeSystem::AfricaAnimalFound},
    {"SouthAmerica", "animal", &BadgeSystem::SamAnimalFound},
    {"Antarctica", "animal", &BadgeSystem::AntAnimalFound},
    {"Australia", "animal", &BadgeSystem::AusAnimalFound},
    {nullptr, "kids", &BadgeSystem::KidFound},
    {nullptr, "country", nullptr},
    {"NorthAmerica", nullptr, &BadgeSystem::NamLandmarkFound},
    {"Asia", nullptr, &BadgeSystem::AsiLandmarkFound},
    {"Europe", nullptr, &BadgeSystem::EurLandmarkFound},
};

// A null rule matches anything, a null text included. A non-null rule never matches a null text.
bool Matches(char const* const rule, char const* const text) {
    return rule == nullptr || (text != nullptr && str::cmp(rule, text) == 0);
}

// Nothing counts outside explorer mode, nor in first-time explorer mode when no pack directory is
// set. A matching report receives the icon's name.
void CountTowardBadge(char const* const zone, ZoneHotspot const* const hotspot) {
    GameData const* const data = GameData::s_pData;
    BadgeSystem* const badges = BadgeSystem::m_pInstance;
    if (data == nullptr || badges == nullptr || data->m_iGameMode != kModeExplorer ||
        (data->m_szPackDir == nullptr && data->m_bFirstTimeExplorerMode)) {
        return;
    }
    for (BadgeRule const& rule : kBadgeRules) {
        if (Matches(rule.m_sZone, zone) && Matches(rule.m_sType, hotspot->m_szType)) {
            if (rule.m_pReport != nullptr) {
                (badges->*rule.m_pReport)(hotspot->m_pImage->GetName());
            }
            // The first matching rule ends the search even when it has no report.
            return;
        }
    }
}

void PlayTreasureSound() {
    if (GameData::s_pData != nullptr) {
        GameData::s_pData->PlaySFXByID(kTreasureSound, false, false, 1);
    }
}

// Starts or stops one hotspot's flashing; a stopped one shows its regular icon again.
void SetFlashing(ZoneHotspot* const hotspot, bool const on, bool const fullPath) {
    // Only a lit hotspot needs its regular picture put back. An unlit one already shows it, and
    // turning flashing on leaves the picture unchanged here.
    if (!on && hotspot->m_bLit) {
        world::ShowIcon(hotspot, hotspot->m_szIcon, fullPath);
    }
    hotspot->m_bFlashing = on;
}

}  // namespace

namespace world {

ZoneHotspot* NewTreasureMarker(char const* const name, gui::View* const parent) {
    // Value-initialising the record leaves touches, flashing, lit, the full-path flag and the
    // activator zero or null. The three strings are heap copies.
    ZoneHotspot* const marker = new ZoneHotspot{};
    marker->m_pImage = new gui::Image(kTreasureIcon, name, parent, false);
    marker->m_szType = str::dup(kTreasureType);
    marker->m_szIcon = str::dup(kTreasureIcon);
    marker->m_szLitIcon = str::dup(kTreasureLitIcon);
    marker->m_bTreasureMarker = true;
    return marker;
}

void ShowIcon(ZoneHotspot const* const hotspot, char const* const path, bool const fullPath) {
    gfx::TexturedQuad* const quad = hotspot->m_pImage->m_pQuad;
    // With no quad or no material the picture is left as it was.
    if (quad == nullptr || quad->m_pMaterial.Get() == nullptr) {
        return;
    }
    // Emptying the material first makes the new picture replace the old one instead of adding to
    // it.
    quad->m_pMaterial->RemoveAllTextures();
    quad->m_pMaterial->AddTexture(path, false, fullPath);
}

}  // namespace world

Zone::Hotspot* Zone::ProcessHotspotInput() {
    // The spawned marker is checked first and returned as it is. It is not in m_lHotspots, so it
    // gets no touch count and no badge report.
    if (m_pSpawnedMarker != nullptr && m_pSpawnedMarker->m_pImage->BeingTouched(nullptr)) {
        DebugPrintf("(%s) selcted\n", m_pSpawnedMarker->m_pImage->GetName());
        return m_pSpawnedMarker;
    }
    Hotspot* touched = nullptr;
    // The loop stops at the first touched icon in file order.
    for (Wug::ListIterator it = m_lHotspots.First(); !it.IsEnd() && touched == nullptr; ++it) {
        Hotspot* const hotspot = static_cast<Hotspot*>(*it);
        if (hotspot->m_pImage->BeingTouched(nullptr)) {
            touched = hotspot;
        }
    }
    if (touched == nullptr) {
        return nullptr;
    }
    // For example, 0 becomes 1, 2 becomes 3, and 3 becomes 1 again.
    touched->m_uiTouches = touched->m_uiTouches % kTouchCycle + 1;
    DebugPrintf("(%s) selected\nNumber of Touches = %u\n", touched->m_pImage->GetName(),
                touched->m_uiTouches);
    // A touched marker from the file hides and stops taking input until FindTreasureHunt shows it
    // again.
    if (touched->m_bTreasureMarker) {
        touched->m_pImage->Disable();
        touched->m_pImage->m_bVisible = false;
    }
    CountTowardBadge(m_szName, touched);
    return touched;
}

void Zone::FlashHotspots(char const* const type, bool const on) {
    for (Wug::ListIterator it = m_lHotspots.First(); !it.IsEnd(); ++it) {
        Hotspot* const hotspot = static_cast<Hotspot*>(*it);
        // Because of the null check, FlashHotspots(nullptr, on) changes nothing. Use
        // FlashAllHotspots to flash every hotspot.
        if (Matches(type, hotspot->m_szType) && type != nullptr) {
            SetFlashing(hotspot, on, hotspot->m_bIconFullPath);
        }
    }
    // The spawned marker uses the built-in treasure icons, so its paths are never full paths.
    if (m_pSpawnedMarker != nullptr && type != nullptr && str::cmp(type, kTreasureType) == 0) {
        SetFlashing(m_pSpawnedMarker, on, false);
    }
}

void Zone::FlashAllHotspots(bool const on) {
    for (Wug::ListIterator it = m_lHotspots.First(); !it.IsEnd(); ++it) {
        Hotspot* const hotspot = static_cast<Hotspot*>(*it);
        SetFlashing(hotspot, on, hotspot->m_bIconFullPath);
    }
    if (m_pSpawnedMarker != nullptr) {
        SetFlashing(m_pSpawnedMarker, on, false);
    }
}

void Zone::SpawnTreasureHunt(Hotspot* const target) {
    // Any earlier marker is deleted first, so at most one spawned marker exists. It is gone even
    // when no new one is made below.
    DeleteHotspot(m_pSpawnedMarker);
    m_pSpawnedMarker = nullptr;
    // With no names left or no target, no marker is placed.
    if (m_lTreasureNames.m_uiCount == 0 || target == nullptr) {
        return;
    }
    // For example, with 4 names left, i is 0 to 3.
    unsigned const i = static_cast<unsigned>(std::rand()) % m_lTreasureNames.m_uiCount;
    gui::Image* const icon = target->m_pImage;
    // The marker's parent is the target's icon, so its position is relative to that icon and it
    // moves with it.
    Hotspot* const marker = world::NewTreasureMarker(m_lTreasureNames[i], icon);
    gui::Image* const view = marker->m_pImage;
    // A centred pivot makes the scale animations grow and shrink the marker about its middle.
    view->m_vPivot = math::Vec2D(view->m_fWidth / 2, view->m_fHeight / 2);
    view->m_bInheritColor = false;

    // The target's icon centre on the screen: its tile is a top-level view.
    math::Fixed const screenX =
        icon->m_vPos.x + (icon->m_pParent != nullptr ? icon->m_pParent->m_vPos.x : 0);
    bool const right = screenX + kMarkerClearance + icon->m_fWidth < kMarkerScreenRight;
    bool const country = target->m_szType != nullptr && str::cmp(target->m_szType, "country") == 0;
    // A country target gets closer offsets: x 15 or -30 and y 3, against 35 or -70 and y 7 for
    // other targets.
    if (country) {
        view->m_vPos = math::Vec3D(right ? 15 : -30, 3, 0);
    } else {
        view->m_vPos = math::Vec3D(right ? 35 : -70, 7, 0);
    }
    view->PositionChanged();
    // The scale does not come from the parent icon, so the target's own scale does not multiply
    // it.
    view->m_bInheritScale = false;
    view->m_vScale = math::Vec2D(kIconScale, kIconScale);

    // The pop goes from 0 to 1 over kPopSeconds and is chained to the settle, which goes from 1 to
    // kIconScale. The smart pointers keep both animations alive.
    gui::ScaleAnim* const pop = new gui::ScaleAnim;
    Wug::sptr<gui::Animation> const popped(pop);
    pop->m_vStart = math::Vec2D(0, 0);
    pop->m_vEnd = math::Vec2D(1, 1);
    pop->SetDuration(kPopSeconds);
    pop->SetAcceleration(kPopAcceleration);
    gui::ScaleAnim* const settle = new gui::ScaleAnim;
    Wug::sptr<gui::Animation> const settled(settle);
    settle->m_vStart = math::Vec2D(1, 1);
    settle->m_vEnd = math::Vec2D(kIconScale, kIconScale);
    settle->SetDuration(kSettleSeconds);
    settle->SetAcceleration(kPopAcceleration);
    pop->ChainAnim(settled);
    view->AddAnimation(popped);
    view->Process(0);
    m_pSpawnedMarker = marker;

    // Each name is drawn once per cycle: it moves to the used names, the last name takes its
    // place, and an emptied list takes every used name back.
    m_lUsedTreasureNames.Add(str::dup(m_lTreasureNames[i]));
    // The used list keeps a copy and the original is freed, then the last slot fills the gap. For
    // example, with A B C D and i = 1, B is moved out and the list becomes A D C.
    delete[] m_lTreasureNames[i];
    m_lTreasureNames[i] = m_lTreasureNames[m_lTreasureNames.m_uiCount - 1];
    --m_lTreasureNames.m_uiCount;
    // Once the list is empty, every used name pointer moves back into it.
    if (m_lTreasureNames.m_uiCount == 0) {
        for (unsigned used = 0; used < m_lUsedTreasureNames.m_uiCount; ++used) {
            m_lTreasureNames.Add(m_lUsedTreasureNames[used]);
        }
        // The count is reset without freeing anything, because m_lTreasureNames now owns those
        // pointers.
        m_lUsedTreasureNames.m_uiCount = 0;
    }
    PlayTreasureSound();
}

// Every marker with this activator is revealed, not only the first, and each one's touch count is
// reset.
bool Zone::FindTreasureHunt(Hotspot const* const hotspot) {
    bool found = false;
    // A null hotspot skips the loop and the method returns false.
    for (Wug::ListIterator it = m_lHotspots.First(); !it.IsEnd() && hotspot != nullptr; ++it) {
        Hotspot* const marker = static_cast<Hotspot*>(*it);
        if (!marker->m_bTreasureMarker || marker->m_szActivator == nullptr ||
            str::cmp(marker->m_szActivator, hotspot->m_pImage->GetName()) != 0) {
            continue;
        }
        if (hotspot->m_uiTouches == kTouchCycle) {
            marker->m_pImage->Enable();
            marker->m_pImage->m_bVisible = true;
            marker->m_uiTouches = 0;
            PlayTreasureSound();
            found = true;
        }
    }
    return found;
}

// Only the first icon with that name changes. A null name matches nothing.
void Zone::UnhighlightHotspot(char const* const name) {
    for (Wug::ListIterator it = m_lHotspots.First(); !it.IsEnd(); ++it) {
        gui::Image* const icon = static_cast<Hotspot*>(*it)->m_pImage;
        if (name != nullptr && str::cmp(icon->GetName(), name) == 0) {
            icon->m_color = {1, 1, 1, 1};
            icon->ColorChanged();
            return;
        }
    }
}

// Only hotspots in the list are affected; the spawned marker keeps its state.
void Zone::EnabledHotspots(bool const enable) {
    for (Wug::ListIterator it = m_lHotspots.First(); !it.IsEnd(); ++it) {
        gui::Image* const icon = static_cast<Hotspot*>(*it)->m_pImage;
        if (enable) {
            icon->Enable();
        } else {
            icon->Disable();
        }
    }
}
