// gui::View, the node of every screen: built from an XML layout file, it updates its animations
// and children, polls touch, fires its layout's events, reports to its controller and queues its
// background and children for drawing. Also the registry of view types by XML tag.
#pragma once

#include "core/LinkedList.h"
#include "core/Shareable.h"
#include "gui/Animation.h"
#include "gui/Event.h"
#include "math/Color.h"
#include "math/Fixed.h"
#include "math/Matrix4.h"
#include "math/Vec2D.h"
#include "math/Vec3D.h"
#include "xml/Writer.h"

namespace ent {
class PropertyStream;
}
namespace gfx {
class ColorQuad;
class Sprite;
}  // namespace gfx
namespace xml {
class Document;
struct Element;
}  // namespace xml

namespace gui {

class ViewController;

// The alignment literals of the view tree, in the order of View::eAlignment, null-terminated.
// (The text box view keeps its own list of text alignments.)
extern char const* const g_strViewAlignmentLiterals[];

class View {
public:
    enum eAlignment {
        kAlignLeft = 0,
        kAlignRight = 1,
        kAlignCenter = 2,
        kAlignTop = 3,
        kAlignBottom = 4,
        kAlignNone = 5,
    };

    // A creator builds a view of its type from an element (null: the type's defaults) under a
    // parent (may be null).
    typedef View* (*CreateFunc)(xml::Element* element, View* parent);
    typedef void (*AnimFinishedFunc)(View* view, void* user);

    // One registered view type.
    struct tCreator {
        char* m_sTag;  // heap copy
        CreateFunc m_pCreate;
    };

    // The texts of an "event" element as written, kept for writing the layout back.
    struct RawEvent {
        static constexpr unsigned kTypeSize = 64;
        static constexpr unsigned kDoSize = 256;

        // The "event" element and a line break.
        void Save(xml::Writer* writer) const;
        // The texts as properties "type" and "action".
        void Serialize(ent::PropertyStream* stream);

        char m_sType[kTypeSize];
        char m_sDo[kDoSize];
    };

    // An animation declared on the view by an "anim" element or AddLoadedAnimation.
    struct tLoadedAnim {
        char* m_sName;  // heap copy
        Wug::sptr<Animation> m_pAnim;
    };

    // A finish callback. It holds its animation, whose name a removal by name reads even after
    // the animation stopped running.
    struct tAnimCallback {
        Wug::sptr<Animation> m_pAnim;
        AnimFinishedFunc m_pFunction;
        void* m_pUser;
    };

    // Names of the events the views fire themselves, matched exactly.
    static char const* const s_strEvtOnCreate;
    static char const* const s_strEvtOnTouch;
    static char const* const s_strEvtOnSelfTouch;
    static char const* const s_strEvtOnLeave;
    static char const* const s_strEvtOnDown;
    static char const* const s_strEvtOnSelfDown;
    static char const* const s_strEvtOnUp;
    static char const* const s_strEvtOnFirstTouch;
    static char const* const s_strEvtOnEnter;
    static char const* const s_strEvtOnTouchInside;

    // Not added to the parent's child list: whoever builds a view this way keeps, processes,
    // renders and deletes it.
    View(char const* name, View* parent);
    // With parse set and an element, reads the element with View::ParseXml (never a widget's);
    // otherwise the name becomes "".
    View(xml::Element* element, View* parent, bool parse);
    // Takes the view out of its parent's child list and off the on-top list, and deletes its
    // children. A view that may be reporting to its controller right now (its controller's Call,
    // AnimFinished or a touch notice, or a finish callback) is deleted with Destroy instead.
    virtual ~View();
    View(View const&) = delete;
    View& operator=(View const&) = delete;

    virtual void Process(math::Fixed dt);
    virtual void Update(math::Fixed dt);
    virtual void Render(bool children) const;
    virtual char const* GetName() const { return m_sName; }
    // A heap copy; null changes nothing.
    virtual void SetName(char const* name);
    virtual int GetTag() const { return m_iTag; }
    virtual void SetTag(int tag) { m_iTag = tag; }
    virtual void SetSize(math::Fixed width, math::Fixed height);
    virtual void SetSize(math::Vec2D const& size);
    // The effective colour: the own colour times the parent's, as the inherit flags say.
    virtual gfx::Color4 GetColor() const;
    virtual void Disable() { m_bDisabled = true; }
    virtual void Enable() { m_bDisabled = false; }
    // Collects the view's settings into the stream, or applies the stream's to the view.
    virtual void Serialize(ent::PropertyStream* stream);
    virtual char const* GetTypeName() const { return "view"; }
    // The attributes of the view's layout element; a widget adds its own, then calls this.
    virtual void SaveAttributes(xml::Writer::Element* element);
    virtual void LoadToVRAM();
    virtual void UnloadFromVRAM();
    virtual void ParseXml(xml::Element* element);
    // The touch hit test of this frame, with its drag and scroll side effects.
    virtual bool CalcBeingTouched(char const* name);
    // The "set" action.
    virtual void SetProperty(Event const* event);
    virtual void PositionChanged() {}
    virtual void SizeChanged() {}
    virtual void ColorChanged() {}
    // The sprite a sprite animation plays on; only sprite views have one.
    virtual gfx::Sprite* GetSprite() const { return nullptr; }

    // ---- Construction, loading and the type registry ----
    static View* CreateFromXML(xml::Element* element, View* parent);
    static void RegisterType(char const* tag, CreateFunc create);
    static void Cleanup();
    static unsigned GetNumTypes();
    static char const* GetTypeName(unsigned i);
    // The first type whose tag equals tag exactly, built from no element and no parent.
    static View* CreateFromType(char const* tag);
    // The first top-level element of a registered type (types in registry order) built as the
    // root; the caller owns it. Null for a missing file or one without such an element.
    static View* LoadFromXml(char const* path);
    // The same from a document the caller opened; the caller owns the view and the document.
    static View* CreateFromDocument(xml::Document const& document);
    // The view and its subtree as layout XML that LoadFromXml turns into the same tree: its
    // element, declared animations, events and children (last first, as the reader puts each
    // new child in front). What cannot be written so that it reads back the same is reported
    // through the writer's HasFailed, with a debug line.
    void Save(xml::Writer* writer);
    void SaveAnims(xml::Writer* writer);
    void SaveEvents(xml::Writer* writer);
    // Deletes the view, or, while any view is processing, firing events or ending an
    // animation, hides it and deletes it once the outermost of these returns, so that no code
    // runs on a deleted view. Null does nothing.
    static void Destroy(View* view);

    // ---- Tree ----
    void AddSubview(View* child);
    void AddSubviewBefore(View* child, View* before);
    void SetDepth(int depth);
    void BecomeFirstChild();
    void SendToBack() { BecomeFirstChild(); }
    void BecomeLastChild();
    void BringToFront() { BecomeLastChild(); }
    View* GetChild(unsigned i) const;
    View* GetSubviewWithIndex(int i) const;
    View* GetChildByID(int tag) const;
    View* GetSubview(char const* name) const;
    View* GetSubviewWithTag(int tag) const;
    View* GetRoot();
    View* GetTrueRoot();
    bool IsOnTop() const;
    bool IsOverlay() const;
    bool IsDisabled() const;
    ViewController* GetController() const;
    void SetHorizontalAlignment(eAlignment alignment);
    void SetVerticalAlignment(eAlignment alignment);
    void SetAlignment(eAlignment horizontal, eAlignment vertical);

    // ---- Layout text parsers ----
    static gfx::Color4 ParseColor(char const* text);
    static math::Vec2D ParseVec2D(char const* text, math::Fixed currentX, math::Fixed currentY);
    static math::Vec3D ParseVec3D(char const* text);

    // ---- Processing and drawing ----
    void RenderChildren() const;
    math::Matrix4 GetTransformationMatrix(bool withScale) const;
    // The product of the view's alpha and every ancestor's, whatever the inherit flags say.
    math::Fixed GetFade() const;
    math::Vec3D GetScreenPos() const;
    math::Vec3D GetScreenPos(math::Vec3D const& point) const;
    math::Fixed GetScreenScaleX() const;
    math::Fixed GetScreenScaleY() const;
    math::Vec2D GetScreenScale() const;
    math::Fixed GetScreenWidth() const;
    math::Fixed GetScreenHeight() const;
    math::Vec2D GetScreenSize() const;
    void SetOnTop();
    void RemoveFromOnTop();
    // The on-top pass at the end of the 2D frame: the on-top views, then the overlays.
    static void RenderTopViews();

    // ---- Animations ----
    // Starts the animation unless it already runs here (then the running instance is returned
    // untouched). Null for an empty pointer.
    Animation::Instance* AddAnimation(Wug::sptr<Animation> const& animation);
    // The natural end: controller notice and end event, finish callbacks queued, instances
    // removed.
    void RemoveAnimation(Wug::sptr<Animation> const& animation);
    // Stops by name (ignoring case): callbacks queued, no notice, no end event.
    void RemoveAnimation(char const* name);
    void RemoveAllAnimations();
    void FadeIn(math::Fixed duration, math::Fixed acceleration, AnimFinishedFunc callback,
                void* user);
    void FadeOut(math::Fixed duration, math::Fixed acceleration, AnimFinishedFunc callback,
                 void* user);
    void RegisterAnimFinishedCallback(Wug::sptr<Animation> const& animation,
                                      AnimFinishedFunc function, void* user);
    void UnregisterAnimFinishedCallback(AnimFinishedFunc function);
    void AddLoadedAnimation(Animation* animation);
    Wug::sptr<Animation> GetLoadedAnimation(unsigned i) const;
    void RemoveLoadedAnimation(Wug::sptr<Animation> const& animation);
    // Declared here or on the nearest ancestor that declares it (ignoring case).
    Wug::sptr<Animation> FindAnim(char const* name) const;
    bool HaveAnim(char const* name) const;
    void ParseAnimsFromXml(xml::Element* element);

    // ---- Events ----
    void ParseEventsFromXml(xml::Element* element);
    RawEvent const* GetRawEvent(unsigned i) const;
    void TriggerEvent(char const* name, bool recursive, int force);
    void TriggerEvent(EEventType type, bool recursive);
    void SendEvent(Event const* event, bool recursive);

    // ---- Touch ----
    bool BeingTouched(char const* name);
    bool PointInView(math::Vec2D const& point) const;

    // Whether the view or an ancestor was handed to Destroy and waits for deletion.
    bool IsDestroyed() const;

    View* m_pParent;  // not owned
    math::Fixed m_fWidth;
    math::Fixed m_fHeight;
    math::Vec3D m_vPos;    // the own origin in the parent's space, pixels
    math::Vec2D m_vPivot;  // in the view's own pixels
    math::Vec2D m_vScale;
    math::Vec3D m_vRotation;  // radians; only z is used
    gfx::ColorQuad* m_pBackground;
    gfx::Color4 m_color;                 // tint; its alpha is the view's alpha
    gfx::Color4 m_bgColor;               // alpha 0: no background
    Wug::LinkedList m_lChildren;         // of View*, owned, in drawing order (ascending depth)
    Wug::LinkedList m_lAnimations;       // of Animation::Instance*, owned
    Wug::LinkedList m_lLoadedAnims;      // of tLoadedAnim*, owned
    Wug::LinkedList m_lEvents;           // of Event*, owned
    Wug::LinkedList m_lRawEvents;        // of RawEvent*, owned
    Wug::LinkedList m_lAnimCallbacks;    // of tAnimCallback*, owned: registered
    Wug::LinkedList m_lQueuedCallbacks;  // of tAnimCallback*, owned: due at the next Process
    char* m_sName;
    bool m_bVisible;
    bool m_bTouched;
    bool m_bTouchedLastFrame;
    bool m_bPointerDownLastFrame;
    bool m_bDisabled;
    bool m_bChildTouched;
    bool m_bChildTouchedLastFrame;
    ViewController* m_pController;  // not owned
    bool m_bOnTop;
    bool m_bOverlay;
    bool m_bInheritColor;
    bool m_bInheritAlpha;
    bool m_bInheritScale;
    bool m_bIsRoot;  // the root of a touch group: dragged, and a bound for touch
    math::Vec2D m_vDragStart;
    math::Vec2D m_vSpringHome;
    bool m_bDragging;
    bool m_bSpringing;
    bool m_bSpringX;
    bool m_bSpringY;
    bool m_bSliding;
    bool m_bTouchableWhileSliding;
    math::Vec2D m_vSlideTarget;
    bool m_bScrollX;  // read and written with the layout; no effect
    bool m_bScrollY;
    math::Vec2D m_vLastTouch;  // screen pixels
    math::Vec2D m_vPrevTouch;
    math::Fixed m_fScrollOffset;    // added to the vertical translation
    math::Fixed m_fScrollHeight;    // the visible window of a scrolling view
    math::Fixed m_fScrollVelocity;  // pixels per frame
    int m_iTag;
    int m_iDepth;
    eAlignment m_eAlignX;
    eAlignment m_eAlignY;

    // Each made on the current heap when first needed and deleted when it empties.
    static Wug::LinkedList* m_plRegisteredCreators;  // of tCreator*
    static Wug::LinkedList* m_plOnTop;               // of View*
    static Wug::LinkedList* m_plDestroyed;           // of View*, waiting for deletion
    static bool m_bRenderingTopViews;

protected:
    // Counts the views processing, firing events or ending animations; the outermost to finish
    // deletes what Destroy set aside. A widget holds one across its own work after the view's.
    class Dispatch {
    public:
        Dispatch();
        ~Dispatch();
        Dispatch(Dispatch const&) = delete;
        Dispatch& operator=(Dispatch const&) = delete;
    };

private:
    // The defaults, under parent.
    explicit View(View* parent);
    void Init();
    // Whether the flag is set on the view or on any ancestor.
    bool AnyUpward(bool View::*flag) const;
    // Inserts by the depth rule: before the first child of greater or equal depth.
    void InsertByDepth(View* child);
    // Takes the view out of its parent's child list when the parent lists it.
    void LeaveParent();
    // Runs f on every child in list order; false (and no further child) once the view is
    // destroyed. A child list that f changes is followed from the child just visited.
    template <typename F>
    bool ForEachChild(F const& f);
    // Where an alignment puts the view's x (or y) now; current for any other value.
    math::Fixed AlignedX(eAlignment alignment, math::Fixed current) const;
    math::Fixed AlignedY(eAlignment alignment, math::Fixed current) const;
    // The position and alignments as the reader takes them: the alignment, then an offset.
    void SavePosition(xml::Writer::Element* element) const;
    void SaveBackground(xml::Writer::Element* element) const;
    // Marks the element refused when the subtree cannot be written so that it reads back the
    // same: an unregistered tag, children out of depth order, a chain that would not resolve.
    void CheckWritable(xml::Writer::Element* element) const;
    void ParseSize(xml::Element const* element);
    void ParsePosition(xml::Element const* element);
    void ParsePivot(char const* text);
    void ParseChildren(xml::Element* element);
    void RunQueuedCallbacks();
    void ProcessAnimations(math::Fixed dt);
    void QueueCallbacks(bool (*match)(Animation const*, void const*), void const* key);
    void RemoveInstances(bool (*match)(Animation const*, void const*), void const* key);
    void Fade(char const* name, math::Fixed end, math::Fixed duration, math::Fixed acceleration,
              AnimFinishedFunc callback, void* user);
    void RunHandlers(char const* name, bool recursive);
    bool RunAction(Event const* event, bool recursive);
    // Whether a handler may fire one more event now; counts it.
    bool MayChain(char const* name) const;
    void TouchStep();
    void ScrollMomentum();
    bool FireTransitions();
    void SpringBack();
    void SlideOn();
    void Drag(math::Vec2D const& point);
    math::Vec2D ParentSize() const;
    static void FlushDestroyed();

    bool m_bDestroyed;
    // The view whose child list holds this one, or null. It is the parent, except while a view
    // placed in screen coordinates (an exposed text field and its bar) has no parent pointer yet
    // keeps its place among its siblings. A view that lists another never dies before it.
    View* m_pListedIn;
    unsigned m_uiChildEdits;  // grows with every change of the child list
    unsigned m_uiAnimEdits;   // grows with every removal from the running list

    static int s_iDispatchDepth;
    static int s_iEventDepth;    // TriggerEvent calls in progress
    static int s_iChainDepth;    // of them, fired by handlers
    static int s_iChainFirings;  // fired by handlers since the outermost TriggerEvent began
    static bool s_bChainReported;
};

// Registers the view types with their XML tags, in the order the layout reader tries them
// ("view", "image", "textbox", "textedit", "sprite"). The engine build calls it and hooks the
// on-top pass (RenderTopViews) into the end of the 2D frame.
void RegisterViewTypes();

template <typename F>
bool View::ForEachChild(F const& f) {
    Wug::ListIterator it = m_lChildren.First();
    while (!it.IsEnd()) {
        View* const child = static_cast<View*>(*it);
        Wug::ListIterator next = it;
        ++next;
        unsigned const edits = m_uiChildEdits;
        f(child);
        if (IsDestroyed()) {
            return false;
        }
        if (edits != m_uiChildEdits) {
            next = m_lChildren.Find(m_lChildren.First(), m_lChildren.End(), child);
            if (next.IsEnd()) {
                return true;
            }
            ++next;
        }
        it = next;
    }
    return true;
}

}  // namespace gui
