// The micromod catalogue: reading "micromods.xml", the owned flags, switching micromods on and
// off, and the list indexes the game save keeps.
#include "progress/MicromodSystem.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "progress/DesignFile.h"
#include "shell/Downloads.h"
#include "shell/GameData.h"
#include "xml/Document.h"

#include <initializer_list>

namespace {

constexpr char const* kMicromodsFile = "xml/design/micromods.xml";
// Growth steps of the owned lists: the catalogue, each vehicle's story frames and each vehicle's
// hangar frames.
constexpr unsigned kCatalogueGrow = 10;
constexpr unsigned kNisFramesGrow = 6;
constexpr unsigned kHangarAnimsGrow = 5;
// Raw 0x10000 is the fixed-point 1.0 that a micromod's scale defaults to.
constexpr math::Fixed kOne = math::Fixed::FromRaw(0x10000);

// A missing attribute becomes an empty owned text, so any field set from a present element is
// never null.
char* Copy(char const* const text) {
    return str::dup(text != nullptr ? text : "");
}

// Element names and the texts that select behaviour compare exactly.
bool Is(char const* const text, char const* const expected) {
    return text != nullptr && str::equals(text, expected, true);
}

// A later element of the same name replaces what an earlier one gave.
void Replace(char*& field, char const* const text) {
    delete[] field;
    field = Copy(text);
}

void AddCopy(Wug::List<char*>& list, char const* const text) {
    list.Add(Copy(text));
}

// Frees each owned text and zeroes the count; the list's storage itself is kept.
void FreeTexts(Wug::List<char*>& list) {
    for (unsigned i = 0; i < list.m_uiCount; ++i) {
        delete[] list[i];
    }
    list.m_uiCount = 0;
}

// Any text other than exactly "shake" or "hover", including a missing one, gives no motion.
int ReadMotion(char const* const text) {
    if (Is(text, "shake")) {
        return MicromodSystem::kMotionShake;
    }
    if (Is(text, "hover")) {
        return MicromodSystem::kMotionHover;
    }
    return MicromodSystem::kMotionNone;
}

// A flip attribute that is missing counts as "none".
bool NamesFlip(char const* const text) {
    // So "none" or a missing attribute means no flip, while any other text, even an empty one,
    // names one.
    return text != nullptr && !Is(text, "none");
}

}  // namespace

MicromodSystem* MicromodSystem::m_pInstance = nullptr;

// Every text starts null and the scale starts at 1.0, so a theme, or a vehicle without "scale",
// keeps its natural size. Motion stays none unless a vehicle sets it.
MicromodSystem::Micromod::Micromod()
    : m_szName(nullptr),
      m_szType(nullptr),
      m_bUnlocked(false),
      m_bActive(false),
      m_szAtlas(nullptr),
      m_szHangarImage(nullptr),
      m_szLoadImage(nullptr),
      m_szFlyingSfx(nullptr),
      m_szLandingSfx(nullptr),
      m_szNisFlyingSfx(nullptr),
      m_szNisLeavingSfx(nullptr),
      m_szStartingUpSfx(nullptr),
      m_lNisFrames(kNisFramesGrow),
      m_szFlipAnim01(nullptr),
      m_szFlipAnim02(nullptr),
      m_fScale(kOne),
      m_iMotion(kMotionNone),
      m_lHangarAnims(kHangarAnimsGrow),
      m_szHangar(nullptr),
      m_szMonitor(nullptr) {}

MicromodSystem::Micromod::~Micromod() {
    // Deletes every owned text, including null ones (delete[] of null does nothing), then the
    // texts in both frame lists.
    for (char* const text : {m_szName, m_szType, m_szAtlas, m_szHangarImage, m_szLoadImage,
                             m_szFlyingSfx, m_szLandingSfx, m_szNisFlyingSfx, m_szNisLeavingSfx,
                             m_szStartingUpSfx, m_szFlipAnim01, m_szFlipAnim02, m_szHangar,
                             m_szMonitor}) {
        delete[] text;
    }
    FreeTexts(m_lNisFrames);
    FreeTexts(m_lHangarAnims);
}

// The catalogue must be read before the kept indexes are checked, because SwitchOnKept tests them
// against the list. The store is dereferenced here and in parsing, so it must exist first.
MicromodSystem::MicromodSystem() : m_lMicromods(kCatalogueGrow) {
    DebugPrintf("MicromodSystem: parsing micromods from xml\n");
    ParseMicromodsFromXml();
    GameData* const data = GameData::s_pData;
    SwitchOnKept(kVehicle, data->m_iVehicleMdlActive);
    SwitchOnKept(kTheme, data->m_iThemeMdlActive);
}

void MicromodSystem::SwitchOnKept(char const* const type, int& index) {
    // Any negative kept index is normalised to -1, meaning none.
    if (index < 0) {
        index = -1;
        return;
    }
    unsigned const at = static_cast<unsigned>(index);
    // The index must fall inside the list, name a micromod of exactly this type, and be owned. For
    // example, a kept vehicle index 4 with four micromods fails the first test. Because index
    // refers to the store's field, the store then holds -1.
    if (at < m_lMicromods.m_uiCount && Is(m_lMicromods[at]->m_szType, type) &&
        m_lMicromods[at]->m_bUnlocked) {
        m_lMicromods[at]->m_bActive = true;
        return;
    }
    DebugPrintf("MicromodSystem: the kept %s %d is no owned %s; none is switched on\n", type, index,
                type);
    index = -1;
}

MicromodSystem::~MicromodSystem() {
    // The catalogue owns its micromods, and each micromod's destructor frees its texts.
    for (unsigned i = 0; i < m_lMicromods.m_uiCount; ++i) {
        delete m_lMicromods[i];
    }
    m_lMicromods.m_uiCount = 0;
    // The shared pointer is cleared only while it still points here, so a system registered since
    // then stays registered.
    if (m_pInstance == this) {
        m_pInstance = nullptr;
    }
}

void MicromodSystem::ParseMicromodsFromXml() {
    xml::Document const document(kMicromodsFile, false);
    // The root's first child is taken as the top element, whatever its name, and its children are
    // the catalogue entries. Without a root or top element no entry is read.
    xml::Element const* const top =
        document.m_pRoot != nullptr ? document.m_pRoot->IterateChildren(nullptr) : nullptr;
    GameData const* const data = GameData::s_pData;
    // The count before parsing lets the report give only the micromods this call added.
    unsigned const before = m_lMicromods.m_uiCount;
    unsigned others = 0;
    unsigned untyped = 0;
    // Each kind has its own position, which indexes the store's owned arrays apart from the list
    // index. For example, a file with Theme, Vehicle, Vehicle gives list indexes 0, 1 and 2, but
    // owned slots theme 0, vehicle 0 and vehicle 1.
    int vehicles = 0;
    int themes = 0;
    for (xml::Element const* entry = top != nullptr ? top->IterateChildren(nullptr) : nullptr;
         entry != nullptr; entry = top->IterateChildren(entry)) {
        // A child that is not a micromod is counted and skipped, and never enters the list.
        if (!Is(entry->m_pName, "micromod")) {
            DebugPrintf("Error: Invalid node name %s in micromods.xml. Expected 'micromod'.\n",
                        entry->m_pName);
            ++others;
            continue;
        }
        // Every micromod element enters the list, even one of neither kind, so list indexes follow
        // the order of micromod elements in the file.
        Micromod* const micromod = new Micromod;
        Replace(micromod->m_szName, entry->GetAttribute("name"));
        Replace(micromod->m_szType, entry->GetAttribute("type"));
        // Only the first three of each kind have an owned flag: any later one stays locked.
        if (Is(micromod->m_szType, kVehicle)) {
            micromod->m_iMotion = ReadMotion(entry->GetAttribute("motion"));
            ParseVehicleFromXml(entry, micromod);
            if (vehicles < kVehicleCount) {
                micromod->m_bUnlocked = data->m_abVehicleOwned[vehicles];
            }
            ++vehicles;
        } else if (Is(micromod->m_szType, kTheme)) {
            ParseThemeFromXml(entry, micromod);
            if (themes < kThemeCount) {
                micromod->m_bUnlocked = data->m_abThemeOwned[themes];
            }
            ++themes;
        } else {
            ++untyped;
        }
        // No micromod starts switched on; the constructor's SwitchOnKept does that after parsing.
        micromod->m_bActive = false;
        m_lMicromods.Add(micromod);
    }
    // Passes the added count, the skipped elements and the micromods of neither kind to
    // ReportDamage under this file's name.
    progress::ReportDamage("MicromodSystem", kMicromodsFile, "micromod",
                           m_lMicromods.m_uiCount - before, others, "of neither kind", untyped);
}

void MicromodSystem::ParseVehicleFromXml(xml::Element const* const element,
                                         Micromod* const micromod) {
    // Without a scale a vehicle is drawn at its natural size.
    char const* const scale = element->GetAttribute("scale");
    micromod->m_fScale = scale != nullptr ? str::toFlt(scale) : kOne;
    for (xml::Element const* child = element->IterateChildren(nullptr); child != nullptr;
         child = element->IterateChildren(child)) {
        // Other child elements are ignored. A repeated textures or audio element replaces earlier
        // texts but appends to the frame lists.
        if (Is(child->m_pName, "textures")) {
            Replace(micromod->m_szAtlas, child->GetAttribute("atlas"));
            Replace(micromod->m_szHangarImage, child->GetAttribute("hangar_image"));
            // Only the present attributes among hangar_anim1 to 3 are appended, in that order, so
            // a missing anim2 moves anim3 into the second slot.
            for (char const* const name : {"hangar_anim1", "hangar_anim2", "hangar_anim3"}) {
                if (char const* const frame = child->GetAttribute(name)) {
                    AddCopy(micromod->m_lHangarAnims, frame);
                }
            }
            Replace(micromod->m_szLoadImage, child->GetAttribute("load_image"));
            // With flip_anim_01 "none" or missing, flip_anim_02 is ignored even when set. A later
            // textures element with "none" leaves an earlier flip in place.
            char const* const first = child->GetAttribute("flip_anim_01");
            if (NamesFlip(first)) {
                Replace(micromod->m_szFlipAnim01, first);
                char const* const second = child->GetAttribute("flip_anim_02");
                if (NamesFlip(second)) {
                    Replace(micromod->m_szFlipAnim02, second);
                }
            }
            // Story frames come from the nis_frame children of this textures element itself.
            ParseNisFrames(child, micromod);
        } else if (Is(child->m_pName, "audio")) {
            Replace(micromod->m_szFlyingSfx, child->GetAttribute("flying_sfx"));
            Replace(micromod->m_szLandingSfx, child->GetAttribute("landing_sfx"));
            Replace(micromod->m_szNisFlyingSfx, child->GetAttribute("nis_flying_sfx"));
            Replace(micromod->m_szNisLeavingSfx, child->GetAttribute("nis_leaving_sfx"));
            Replace(micromod->m_szStartingUpSfx, child->GetAttribute("starting_up_sfx"));
        }
    }
}

void MicromodSystem::ParseThemeFromXml(xml::Element const* const element,
                                       Micromod* const micromod) {
    for (xml::Element const* child = element->IterateChildren(nullptr); child != nullptr;
         child = element->IterateChildren(child)) {
        if (Is(child->m_pName, "textures")) {
            // A theme reads only textures elements, and a repeated one replaces both names.
            Replace(micromod->m_szHangar, child->GetAttribute("hangar"));
            Replace(micromod->m_szMonitor, child->GetAttribute("monitor"));
        }
    }
}

void MicromodSystem::ParseNisFrames(xml::Element const* const element, Micromod* const micromod) {
    for (xml::Element const* child = element->IterateChildren(nullptr); child != nullptr;
         child = element->IterateChildren(child)) {
        // Each nis_frame adds one text, which is empty when the element has no image attribute.
        if (Is(child->m_pName, "nis_frame")) {
            AddCopy(micromod->m_lNisFrames, child->GetAttribute("image"));
        }
    }
}

void MicromodSystem::Activate(unsigned const index) {
    if (index >= m_lMicromods.m_uiCount) {
        return;
    }
    Micromod* const chosen = m_lMicromods[index];
    // Every micromod whose type text equals the chosen one is switched off, the chosen one
    // included, before the chosen one is switched on. That leaves it the only active one of its
    // type. Ownership is not checked here.
    for (unsigned i = 0; i < m_lMicromods.m_uiCount; ++i) {
        if (str::equals(m_lMicromods[i]->m_szType, chosen->m_szType, true)) {
            m_lMicromods[i]->m_bActive = false;
        }
    }
    chosen->m_bActive = true;
}

void MicromodSystem::Deactivate(unsigned const index) {
    if (index < m_lMicromods.m_uiCount) {
        m_lMicromods[index]->m_bActive = false;
    }
}

MicromodSystem::Micromod* MicromodSystem::GetActive(char const* const type) const {
    // Returns the first active match in list order, whereas GetActiveIndex keeps the last. The two
    // differ only when several of a kind are active.
    for (unsigned i = 0; i < m_lMicromods.m_uiCount; ++i) {
        if (m_lMicromods[i]->m_bActive && Is(m_lMicromods[i]->m_szType, type)) {
            return m_lMicromods[i];
        }
    }
    return nullptr;
}

MicromodSystem::Micromod* MicromodSystem::GetActiveVehicle() const {
    return GetActive(kVehicle);
}

MicromodSystem::Micromod* MicromodSystem::GetActiveTheme() const {
    return GetActive(kTheme);
}

int MicromodSystem::GetActiveIndex(char const* const type) const {
    int active = -1;
    for (unsigned i = 0; i < m_lMicromods.m_uiCount; ++i) {
        if (m_lMicromods[i]->m_bActive && Is(m_lMicromods[i]->m_szType, type)) {
            active = static_cast<int>(i);
        }
    }
    return active;
}

bool MicromodSystem::GetActiveIndexes(int& vehicle, int& theme) {
    // With no instance both outputs stay untouched, so callers must test the result.
    if (m_pInstance == nullptr) {
        return false;
    }
    vehicle = m_pInstance->GetActiveIndex(kVehicle);
    theme = m_pInstance->GetActiveIndex(kTheme);
    return true;
}
