// The sprite manager: loads sprite packs (the .anim description, the frame map, the anchor
// file and the page textures), keeps the playing instances of packs under handles, advances
// their animations with callbacks and frame scripts, places their part quads and draws them.
#pragma once

#include "core/LinkedList.h"
#include "core/List.h"
#include "gfx/State.h"
#include "math/Box.h"
#include "math/Color.h"
#include "math/Fixed.h"
#include "math/Matrix4.h"
#include "math/Vec2D.h"

class Walk;

namespace mem {
class Heap;
}
namespace xml {
class Document;
struct Element;
}  // namespace xml

namespace gfx {

class Sprite;
class Texture;
class TexturedQuad;

class SpriteManager {
public:
    // Events passed to anim callbacks, as bits of a callback's mask.
    enum eAnimEvent : unsigned {
        kEventStopped = 1,    // a non-looping anim reached its end and stopped
        kEventLooped = 2,     // a looping anim wrapped
        kEventDestroyed = 4,  // the instance is about to be destroyed (self-destructing anim)
    };

    typedef void (*AnimCallback)(unsigned handle, int anim, void* user, unsigned event);

    struct tInstance;

    // A duration of 0 or less would never let time pass an anim's end; such anims play as if
    // they lasted one display frame at the platform's 60 frames per second.
    static constexpr math::Fixed kOneFrameTime = math::Fixed::FromRaw(0x10000 / 60);
    // A damaged frame map could name any page up to 65535 and so ask for that many page
    // textures; frames beyond this many pages show page 0.
    static constexpr unsigned kMaxPages = 64;

    // One entry of the handle table; a pack index of -1 marks a free entry.
    struct tHandle {
        int m_iPack;
        unsigned m_uiSlot;  // position in the pack's instances list
    };

    // One page texture, shared through the texture registry.
    struct tPack {
        Texture* m_pTexture;
    };

    // Anchor 0 is a part's pivot and has no name; named anchors follow in document order. Only
    // names and count matter after loading.
    struct tAnchor {
        char* m_sName;
        unsigned char m_ucFlags;
        math::Vec2D m_vPos;
    };

    // One frame script, handed to the script interpreter.
    struct tEvent {
        char* m_sScript;
    };

    struct tAnim {
        tAnim() : m_lFrames(8) {}
        char* m_sName = nullptr;
        int m_iTag = 0;
        Wug::List<unsigned> m_lFrames;  // frame numbers of the pack, in playing order
        math::Fixed m_fDuration = 1;    // seconds for the whole anim, not one frame
        bool m_bLoop = true;
        bool m_bDestruct = false;
        Walk* m_pWalk = nullptr;  // collision mask of a single-frame anim
    };

    struct tPart {
        tPart() : m_lAnims(8), m_lAnchors(8) {}
        Wug::List<tAnim*> m_lAnims;
        char* m_sName = nullptr;
        unsigned m_uiDefaultAnim = 0;
        Wug::List<tAnchor> m_lAnchors;
    };

    struct tFrame {
        tFrame() : m_lAnchors(8), m_lEnter(64), m_lExit(64) {}
        char* m_sName = nullptr;  // source image name; null for a rectangle frame
        int m_iX = 0;             // top-left of the stored image on its page, pixels
        int m_iY = 0;
        int m_iWidth = 0;  // size of the stored image as shown on screen, pixels
        int m_iHeight = 0;
        // Transparent margins cut away around the stored image, pixels.
        int m_iLeftTrim = 0;
        int m_iRightTrim = 0;
        int m_iTopTrim = 0;
        int m_iBottomTrim = 0;
        unsigned m_uiPage = 0;
        bool m_bRotated = false;  // stored turned on its page, covering height x width there
        // One offset per anchor of the part, whole pixels from the stored image's top-left;
        // offset 0 is the pivot.
        Wug::List<math::Vec2D> m_lAnchors;
        Wug::List<tEvent*> m_lEnter;
        Wug::List<tEvent*> m_lExit;
    };

    // One loaded pack.
    struct tXML {
        tXML() : m_lParts(8), m_lFrames(32), m_lInstances(32), m_lPages(32) {}
        Wug::List<tPart*> m_lParts;
        char* m_sName = nullptr;  // exactly as passed to Load
        Wug::List<tFrame*> m_lFrames;
        Wug::ExpList<tInstance*> m_lInstances;
        Wug::ExpList<tPack> m_lPages;
        Box m_customBox = {};  // distances from the sprite position to its logical box's edges
    };

    // One decoded record of the frame map, kept while a pack loads.
    struct tMap {
        unsigned m_aGeometry[8];  // x, y, width, height, left, right, top and bottom trims
        unsigned m_uiPage;
        bool m_bRotated;
    };

    // The names of a loading pack's frames read so far, to their frame numbers: open addressing on
    // the registries' string hash, doubled when half full, so that a frame's source is found
    // without a search of every frame.
    struct tFrameNames {
        unsigned* m_pSlots;  // frame number + 1; 0 is free
        unsigned m_uiSize;   // a power of two
        unsigned m_uiCount;
    };

    // The map records and anchor entries of a loading pack, with their counts.
    struct tPackData {
        tMap const* m_pMaps;
        unsigned m_uiMapCount;
        math::Vec2D const* m_pAnchors;
        unsigned m_uiAnchorCount;
        tFrameNames* m_pNames;
    };

    // One part of an instance.
    struct tPlay {
        unsigned m_uiAnim;
        int m_iTag;
        TexturedQuad* m_pQuad;  // owned; made with the first anim that has a frame
        math::Fixed m_fTime;    // seconds into the current anim
        math::Fixed m_fSpeed;   // 1.0 whenever an anim is set; may be negative
        unsigned m_uiFrame;     // position of the shown frame in the anim's frame list
        bool m_bPlaying;
        math::Vec2D m_vTiltOrigin;  // relative to the untrimmed frame's top-left
    };

    struct tCallback {
        unsigned m_uiMask;
        AnimCallback m_pFunction;
        void* m_pUser;
    };

    struct tInstance {
        tInstance() : m_lPlays(8), m_lCallbacks(nullptr) {}
        Wug::List<tPlay> m_lPlays;  // one per part, in part order
        unsigned m_uiHandle = 0;
        Sprite* m_pSprite = nullptr;  // the sprite whose position each update copies
        math::Fixed m_fX;
        math::Fixed m_fY;
        math::Fixed m_fZ;
        Wug::LinkedList m_lCallbacks;  // of tCallback*, in registration order
    };

    SpriteManager();
    // Unloads every pack, destroying every instance.
    ~SpriteManager();
    SpriteManager(SpriteManager const&) = delete;
    SpriteManager& operator=(SpriteManager const&) = delete;

    // Packs. Names are compared as paths (ignoring case, '\\' equal to '/').
    void Load(char const* name);
    // Loads a pack from its parsed description and the bytes of its map and anchor files, held
    // by the caller; Load reads the three files and comes here. Page textures and collision
    // masks are still looked up by name.
    void LoadPack(char const* name, xml::Document const& document, unsigned char const* map,
                  unsigned mapSize, unsigned char const* anchors, unsigned anchorSize);
    // part when it is not -1; else the index of the part named "root", made when missing.
    unsigned CreatePart(tXML* pack, int part);
    // Reads one anim element into the part; highestPage and anchorsUsed carry over between
    // calls.
    void LoadAnims(tXML* pack, xml::Element* element, unsigned part, tPackData const& data,
                   unsigned& highestPage, unsigned& anchorsUsed);
    void Unload(int pack);
    // The first pack whose name equals name exactly; nothing when there is none. The flag has
    // no effect.
    void Unload(char const* name, bool unused);
    void UnloadUninstantiated();
    // The index of the pack of that name (path comparison), or -1.
    int FindPack(char const* name) const;

    // Instances. Except for Destroy, handles that are not live are refused: queries give 0,
    // null or false and the rest does nothing.
    unsigned CreateHandle(char const* pack);
    Sprite* Create(char const* pack);
    void Link(Sprite* sprite);
    void Destroy(unsigned handle);
    bool IsLive(unsigned handle) const;
    // The pack of a live handle, or null.
    tXML const* GetPack(unsigned handle) const { return PackOf(handle); }
    // The frame a part of a live handle shows, or null.
    tFrame const* GetFrame(unsigned handle, unsigned part) const;

    void SetPartAnimIndex(unsigned handle, unsigned part, unsigned anim);
    void SetAnimIndex(unsigned handle, unsigned anim);
    void SetAnim(unsigned handle, char const* name);
    void SetAnim(unsigned handle, unsigned tag);

    void Update(unsigned handle, math::Fixed dt);
    void SetAnimStatus(unsigned handle, math::Fixed status);
    math::Fixed GetAnimStatus(unsigned handle) const;
    void SetAnimSpeedFactor(unsigned handle, math::Fixed factor);
    // The pack's shared anim record: a new duration affects every instance of the pack.
    void SetAnimDuration(math::Fixed duration, unsigned handle, unsigned anim, unsigned part);
    math::Fixed GetAnimDuration(unsigned handle, unsigned anim, unsigned part) const;
    bool IsPlaying(unsigned handle) const;
    bool IsLooping(unsigned handle, unsigned part) const;
    bool HasAnimationFinished(unsigned handle, unsigned part) const;
    unsigned GetCurrentAnim(unsigned handle, unsigned part) const;
    unsigned GetCurrentFrame(unsigned handle, unsigned part) const;
    unsigned GetLastFrame(unsigned handle, unsigned part) const;
    int GetCurrentAnimTag(unsigned handle, unsigned part) const;
    Walk* GetCurrentWalk(unsigned handle, unsigned part) const;

    void RegisterAnimCallback(unsigned handle, AnimCallback function, unsigned mask, void* user);
    void UnregisterAnimCallback(unsigned handle, AnimCallback function, unsigned mask, void* user);
    void TriggerCallbacks(unsigned handle, int anim, unsigned events);

    unsigned GetParts(unsigned handle) const;
    char const* GetPartName(unsigned handle, unsigned part) const;
    // -1 when no part has the name.
    int GetPartIndex(unsigned handle, char const* name) const;
    char const* GetXMLName(unsigned handle) const;
    // Null for a part whose anims have no frame to show.
    TexturedQuad* GetQuad(unsigned handle, unsigned part) const;
    // Anchors 1 and up; -1 when none has the name.
    int GetAnchorIndex(unsigned handle, unsigned part, char const* name) const;
    int AnchorExists(unsigned handle, unsigned part, char const* name) const;
    math::Vec2D GetAnchorPos(unsigned handle, unsigned part, unsigned anchor) const;
    math::Vec2D GetRelativeAnchorPos(unsigned handle, unsigned part, unsigned anchor) const;

    void SetPos(unsigned handle, math::Fixed x, math::Fixed y, math::Fixed z);
    void SetTiltOrigin(unsigned handle, math::Vec2D const& origin);
    void SetTilt(unsigned handle, math::Fixed angle);
    math::Fixed GetTilt(unsigned handle) const;
    void Flip(unsigned handle, bool on);
    void SetScale(unsigned handle, math::Vec2D const& scale);
    math::Vec2D GetScale(unsigned handle) const;
    void SetParallax(unsigned handle, math::Fixed factor);
    void SetParallaxOrigin(unsigned handle, math::Vec2D const& origin);
    void SetTransform(unsigned handle, math::Matrix4 const& transform);
    void SetMdlViewType(unsigned handle, State::eMdlViewType type);
    void SetIgnoreOffset(unsigned handle, bool on);
    void SetColor(unsigned handle, Color4 const& color);
    Color4 GetColor(unsigned handle) const;

    void SetStencil(unsigned handle, bool on);
    void SetZFunction(unsigned handle, State::eDepthFunc function);
    void SetAdditive(unsigned handle, bool on);
    void SetABlend(unsigned handle, bool on);
    void SetATest(unsigned handle, bool on);
    void SetZTest(unsigned handle, bool on);
    void SetZWrite(unsigned handle, bool on);

    void LoadToVRAM(unsigned handle, bool keep);
    void UnloadFromVRAM(unsigned handle);
    int GetVRAMSize(unsigned handle) const;

    Box GetBox(unsigned handle) const;
    Box GetCustomBox(unsigned handle) const;
    Box GetStaticCustomBox(unsigned handle) const;
    bool HasCustomBox(unsigned handle) const;

    void Draw(unsigned handle) const;

    static SpriteManager* m_pInstance;

    Wug::ExpList<tHandle> m_lHandles;
    unsigned m_uiFirstHandle;
    Wug::List<tXML*> m_lPacks;
    mem::Heap* m_pHeap;

private:
    // Counts every anim set, so that playback notices a callback or a frame script that set a
    // new anim on the part it is advancing.
    unsigned m_uiAnimSets = 0;

    // The live instance of handle, or null; and its pack.
    tInstance* FindInstance(unsigned handle) const;
    tXML* PackOf(unsigned handle) const;
    // The play's anim, or null when the part has no anim of that number.
    static tAnim* AnimOf(tXML const* pack, unsigned part, tPlay const& play);
    // The frame the play shows, or null when its anim has no frames.
    static tFrame* FrameOf(tXML const* pack, unsigned part, tPlay const& play);
    static void FreePack(tXML* pack);
    static void FreeFrame(tFrame* frame);
    static void FreePart(tPart* part);
    // Reads the children of parent with the current part (-1 at the top level).
    void ReadElements(tXML* pack, xml::Element* parent, int part, tPackData const& data,
                      unsigned& highestPage, unsigned& anchorsUsed, char*& defaultName);
    void ReadSourceFrame(tXML* pack, tAnim* anim, xml::Element* element, unsigned part,
                         tPackData const& data, unsigned& highestPage, unsigned& anchorsUsed);
    void ReadRectangleFrame(tXML* pack, tAnim* anim, xml::Element* element);
    static void ResolveDefaults(tXML* pack, char const* defaultName);
    // Without atlas pages, the pages "_pack%d.png" up to highestPage; then every frame
    // naming a page beyond the list shows page 0.
    static void FinishPages(tXML* pack, unsigned highestPage);
    // Gives a single named frame's anim the collision mask beside its picture, if there is one;
    // an anim that no longer has exactly one frame loses its mask.
    static void UpdateWalk(tAnim* anim, tXML const* pack);
    // Shows frame to on the play's quad, made when missing: its page (unless from is on the
    // same page) and its image.
    static void ShowFrame(tXML const* pack, tPlay& play, tFrame const* from, tFrame const* to);
    // Advances one part; false when the instance was destroyed.
    bool AdvancePart(unsigned handle, unsigned part, math::Fixed dt);
    // One pass of the end rules of a part whose time ran past an end; false when destroyed.
    bool PassEnd(unsigned handle, unsigned part, tAnim const& anim, bool forwards, bool& stopped);
    void RunScripts(Wug::List<tEvent*> const& scripts) const;
    void SetPosOfParts(tInstance* instance, tXML const* pack);
    void SetTiltOriginOfParts(tInstance* instance, tXML const* pack, math::Vec2D const& origin);
    template <typename Apply>
    void ForEachQuad(unsigned handle, Apply const& apply) const;
};

// The effective duration of an anim: one frame's time for 0 or less.
math::Fixed PlayDuration(math::Fixed duration);

}  // namespace gfx
