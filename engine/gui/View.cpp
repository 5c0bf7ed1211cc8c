// The view's life: construction with its defaults, destruction, deferred deletion, the child
// list and lookups in the tree, and the registry of view types with the layout loader.
#include "gui/View.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "gfx/ColorQuad.h"
#include "gfx/Material.h"
#include "LayoutText.h"
#include "gui/ViewController.h"
#include "platform/Platform.h"
#include "xml/Document.h"

#include <initializer_list>

namespace gui {

using layout::DataOf;

namespace {

// The device's screen, for views built before there is a platform object.
constexpr int kDefaultScreenWidth = 320;
constexpr int kDefaultScreenHeight = 240;

// Each event owns its parameter texts, the parameter array and the function name; they are freed
// in that order, and the event itself goes last because the loop reads its count and array.
void FreeEvent(Event* const event) {
    for (int i = 0; i < event->m_iParamCount; ++i) {
        delete[] event->m_pParams[i].m_sText;
    }
    delete[] event->m_pParams;
    delete[] event->m_sFunction;
    delete event;
}

}  // namespace

// The list ends with a null entry, so a loop over it can stop there without a separate count.
char const* const g_strViewAlignmentLiterals[] = {"left",   "right", "center", "top",
                                                  "bottom", "none",  nullptr};

char const* const View::s_strEvtOnCreate = "OnCreate";
char const* const View::s_strEvtOnTouch = "OnTouch";
char const* const View::s_strEvtOnSelfTouch = "OnSelfTouch";
char const* const View::s_strEvtOnLeave = "OnLeave";
char const* const View::s_strEvtOnDown = "OnDown";
char const* const View::s_strEvtOnSelfDown = "OnSelfDown";
char const* const View::s_strEvtOnUp = "OnUp";
char const* const View::s_strEvtOnFirstTouch = "OnFirstTouch";
char const* const View::s_strEvtOnEnter = "OnEnter";
char const* const View::s_strEvtOnTouchInside = "OnTouchInside";

// Each list is built on first use: the creator list by RegisterType and the deferred list by
// Destroy. A null pointer stands for an empty list.
Wug::LinkedList* View::m_plRegisteredCreators = nullptr;
Wug::LinkedList* View::m_plOnTop = nullptr;
Wug::LinkedList* View::m_plDestroyed = nullptr;
bool View::m_bRenderingTopViews = false;
// Counts the Dispatch scopes that are currently open; while it is above zero, Destroy sets views
// aside instead of deleting them.
int View::s_iDispatchDepth = 0;
int View::s_iEventDepth = 0;
int View::s_iChainDepth = 0;
int View::s_iChainFirings = 0;
bool View::s_bChainReported = false;

// The lists take their nodes from the heap current when the view is made.
View::View(View* const parent)
    : m_pParent(parent),
      m_lChildren(nullptr),
      m_lAnimations(nullptr),
      m_lLoadedAnims(nullptr),
      m_lEvents(nullptr),
      m_lRawEvents(nullptr),
      m_lAnimCallbacks(nullptr),
      m_lQueuedCallbacks(nullptr) {
    // Init reads m_pParent through ParentSize, so the parent must already be stored by the
    // initializer list above.
    Init();
}

View::View(char const* const name, View* const parent) : View(parent) {
    SetName(name);
}

View::View(xml::Element* const element, View* const parent, bool const parse) : View(parent) {
    // Without parsing, or with no element, the name becomes an empty string rather than staying
    // null.
    if (parse && element != nullptr) {
        View::ParseXml(element);
    } else {
        SetName("");
    }
}

void View::Init() {
    // A new view fills its parent, or the whole screen when it has no parent, until SetSize
    // changes it.
    math::Vec2D const size = ParentSize();
    m_fWidth = size.x;
    m_fHeight = size.y;
    m_vPos = math::Vec3D::ZERO;
    m_vPivot = math::Vec2D::ZERO;
    m_vScale = math::Vec2D(1, 1);
    m_vRotation = math::Vec3D::ZERO;
    // The background quad is owned by the view and deleted in the destructor; it starts at the
    // view's initial size.
    m_pBackground = new gfx::ColorQuad(m_fWidth, m_fHeight);
    gfx::Material* const material = m_pBackground->m_pMaterial.Get();
    material->m_bDepthTest = false;
    material->m_bDepthWrite = false;
    material->m_bAlphaTest = false;
    material->m_bStencil = false;
    material->m_bBlend = true;
    // The quad carries the view's whole transform itself.
    m_pBackground->SetMdlViewType(gfx::State::kMdlViewIdentity);
    m_color = {1, 1, 1, 1};
    // The background's alpha is zero, so it draws nothing until a colour with alpha is set.
    m_bgColor = {1, 1, 1, 0};
    m_sName = nullptr;
    m_bVisible = true;
    m_bTouched = false;
    m_bTouchedLastFrame = false;
    m_bPointerDownLastFrame = false;
    m_bDisabled = false;
    m_bChildTouched = false;
    m_bChildTouchedLastFrame = false;
    m_pController = nullptr;
    m_bOnTop = false;
    m_bOverlay = false;
    m_bInheritColor = true;
    m_bInheritAlpha = true;
    m_bInheritScale = true;
    m_bIsRoot = false;
    m_vDragStart = math::Vec2D::ZERO;
    m_vSpringHome = math::Vec2D::ZERO;
    m_bDragging = false;
    m_bSpringing = false;
    m_bSpringX = false;
    m_bSpringY = false;
    m_bSliding = false;
    m_bTouchableWhileSliding = false;
    m_vSlideTarget = math::Vec2D::ZERO;
    m_bScrollX = false;
    m_bScrollY = false;
    m_vLastTouch = math::Vec2D::ZERO;
    m_vPrevTouch = math::Vec2D::ZERO;
    m_fScrollOffset = 0;
    m_fScrollHeight = 0;
    m_fScrollVelocity = 0;
    m_iTag = -1;
    m_iDepth = 0;
    m_eAlignX = kAlignNone;
    m_eAlignY = kAlignNone;
    m_bDestroyed = false;
    m_pListedIn = nullptr;
    m_uiChildEdits = 0;
    m_uiAnimEdits = 0;
}

View::~View() {
    // A view set aside by Destroy but deleted another way, such as by its parent's destructor,
    // must come off the deferred list here, or FlushDestroyed would delete it a second time.
    // FlushDestroyed clears the flag first, so this search is skipped for views it deletes itself.
    if (m_bDestroyed && m_plDestroyed != nullptr) {
        m_plDestroyed->Remove(this);
    }
    // The view leaves its parent's list before anything is freed, so the parent never holds a
    // pointer to a half-destroyed child.
    LeaveParent();
    delete m_pBackground;
    m_pBackground = nullptr;
    delete[] m_sName;
    m_sName = nullptr;
    // Animations chained to each other hold each other; the links go first so they can be freed.
    for (Wug::ListIterator it = m_lLoadedAnims.First(); !it.IsEnd(); ++it) {
        for (Wug::ListIterator other = m_lLoadedAnims.First(); !other.IsEnd(); ++other) {
            DataOf<tLoadedAnim>(it)->m_pAnim->RemoveChain(DataOf<tLoadedAnim>(other)->m_pAnim);
        }
    }
    for (Wug::ListIterator it = m_lLoadedAnims.First(); !it.IsEnd(); ++it) {
        tLoadedAnim* const record = DataOf<tLoadedAnim>(it);
        delete[] record->m_sName;
        delete record;
    }
    m_lLoadedAnims.Clear();
    for (Wug::ListIterator it = m_lEvents.First(); !it.IsEnd(); ++it) {
        FreeEvent(DataOf<Event>(it));
    }
    m_lEvents.Clear();
    // Each child leaves the list before it goes, so that it finds nothing to unlink itself from.
    while (!m_lChildren.IsEmpty()) {
        View* const child = DataOf<View>(m_lChildren.First());
        m_lChildren.Remove(m_lChildren.First());
        child->m_pListedIn = nullptr;
        // The child's own destructor frees its subtree in the same way, so one delete frees the
        // whole branch.
        delete child;
    }
    RemoveAllAnimations();
    for (Wug::LinkedList* const list : {&m_lAnimCallbacks, &m_lQueuedCallbacks}) {
        for (Wug::ListIterator it = list->First(); !it.IsEnd(); ++it) {
            delete DataOf<tAnimCallback>(it);
        }
        list->Clear();
    }
    for (Wug::ListIterator it = m_lRawEvents.First(); !it.IsEnd(); ++it) {
        delete DataOf<RawEvent>(it);
    }
    m_lRawEvents.Clear();
    if (m_bOnTop) {
        RemoveFromOnTop();
    }
}

// ---- Deferred deletion ----

View::Dispatch::Dispatch() {
    ++s_iDispatchDepth;
}

View::Dispatch::~Dispatch() {
    // Only the outermost scope flushes. Views destroyed inside nested handlers stay alive until
    // the whole dispatch has unwound, so code further up the stack can still touch them.
    if (--s_iDispatchDepth == 0) {
        FlushDestroyed();
    }
}

void View::Destroy(View* const view) {
    if (view == nullptr) {
        return;
    }
    // Outside any dispatch nothing can still be walking the tree, so the view is deleted at once.
    if (s_iDispatchDepth == 0) {
        delete view;
        return;
    }
    // A second Destroy on a view that is already waiting does nothing, so the list holds each view
    // at most once.
    if (view->m_bDestroyed) {
        return;
    }
    // Hidden, it is neither processed, touched nor drawn until it goes.
    view->m_bDestroyed = true;
    view->m_bVisible = false;
    if (m_plDestroyed == nullptr) {
        m_plDestroyed = new Wug::LinkedList(nullptr);
    }
    m_plDestroyed->PushBack(view);
}

// A view deleted here takes its set-aside descendants off the list itself.
void View::FlushDestroyed() {
    // The loop always takes the first entry and checks the list again, because deleting one view
    // can remove its descendants from this list while the loop runs.
    while (m_plDestroyed != nullptr && !m_plDestroyed->IsEmpty()) {
        View* const view = DataOf<View>(m_plDestroyed->First());
        m_plDestroyed->Remove(m_plDestroyed->First());
        // The view is already off the list, so the flag is cleared to keep its destructor from
        // searching the list for it.
        view->m_bDestroyed = false;
        delete view;
    }
    // The emptied list is freed; the next deferred Destroy creates a new one.
    delete m_plDestroyed;
    m_plDestroyed = nullptr;
}

// ---- Names and sizes ----

void View::SetName(char const* const name) {
    if (name == nullptr) {
        return;
    }
    // The copy is made before the old name is freed, so passing the view's own name is handled. A
    // null name leaves the current name in place.
    char* const copy = str::dup(name);
    delete[] m_sName;
    m_sName = copy;
}

void View::SetSize(math::Fixed const width, math::Fixed const height) {
    m_fWidth = width;
    m_fHeight = height;
    // SizeChanged is virtual, so subclasses such as the text field can lay themselves out again
    // after a resize.
    SizeChanged();
}

void View::SetSize(math::Vec2D const& size) {
    SetSize(size.x, size.y);
}

// The size falls back in three steps: the parent's size, then screen 0 of the platform, then 320
// by 240 when there is no platform object yet.
math::Vec2D View::ParentSize() const {
    if (m_pParent != nullptr) {
        return {m_pParent->m_fWidth, m_pParent->m_fHeight};
    }
    grelm::Platform* const platform = grelm::Platform::m_pPlatform;
    if (platform == nullptr) {
        return {kDefaultScreenWidth, kDefaultScreenHeight};
    }
    return {platform->GetScreenWidth(0), platform->GetScreenHeight(0)};
}

void View::LoadToVRAM() {
    for (Wug::ListIterator it = m_lChildren.First(); !it.IsEnd(); ++it) {
        DataOf<View>(it)->LoadToVRAM();
    }
}

void View::UnloadFromVRAM() {
    for (Wug::ListIterator it = m_lChildren.First(); !it.IsEnd(); ++it) {
        DataOf<View>(it)->UnloadFromVRAM();
    }
}

// ---- Tree ----

void View::InsertByDepth(View* const child) {
    // The walk stops at the first child whose depth is not lower than the new child's, so the new
    // child goes in front of siblings of equal depth. For example, with depths 0, 2, 5, inserting
    // a 2 gives 0, 2 (new), 2, 5.
    Wug::ListIterator it = m_lChildren.First();
    while (!it.IsEnd() && DataOf<View>(it)->m_iDepth < child->m_iDepth) {
        ++it;
    }
    m_lChildren.InsertBefore(it, child);
    child->m_pListedIn = this;
    ++m_uiChildEdits;
}

// The view is unlinked through m_pListedIn rather than m_pParent, because a view can have a parent
// pointer without being in that parent's list.
void View::LeaveParent() {
    if (m_pListedIn == nullptr) {
        return;
    }
    Wug::LinkedList& siblings = m_pListedIn->m_lChildren;
    Wug::ListIterator const it = siblings.Find(siblings.First(), siblings.End(), this);
    // The edit count of the list rises only if the view was actually found and removed.
    if (!it.IsEnd()) {
        siblings.Remove(it);
        ++m_pListedIn->m_uiChildEdits;
    }
    m_pListedIn = nullptr;
}

void View::AddSubview(View* const child) {
    if (child == nullptr) {
        return;
    }
    // Leaving the old list first means that adding a view to its current parent again moves it to
    // its depth position instead of listing it twice.
    child->LeaveParent();
    child->m_pParent = this;
    InsertByDepth(child);
}

// A reference view that is not a child appends the child, so that it is never lost.
void View::AddSubviewBefore(View* const child, View* const before) {
    if (child == nullptr) {
        return;
    }
    child->LeaveParent();
    child->m_pParent = this;
    m_lChildren.InsertBefore(m_lChildren.Find(m_lChildren.First(), m_lChildren.End(), before),
                             child);
    child->m_pListedIn = this;
    ++m_uiChildEdits;
}

// A view that no parent lists only records its new depth; a listed one is removed and inserted
// again at its sorted place.
void View::SetDepth(int const depth) {
    if (depth == m_iDepth) {
        return;
    }
    m_iDepth = depth;
    if (View* const list = m_pListedIn) {
        LeaveParent();
        list->InsertByDepth(this);
    }
}

// A view its parent does not list stays out of the list.
void View::BecomeFirstChild() {
    // This bypasses the depth order, so the list may no longer be sorted by depth afterwards. The
    // edit count rises once, through LeaveParent.
    if (View* const list = m_pListedIn) {
        LeaveParent();
        list->m_lChildren.PushFront(this);
        m_pListedIn = list;
    }
}

void View::BecomeLastChild() {
    if (View* const list = m_pListedIn) {
        LeaveParent();
        list->m_lChildren.PushBack(this);
        m_pListedIn = list;
    }
}

// The index is counted down as the iterator moves forward; an index past the end runs off the list
// and returns null.
View* View::GetChild(unsigned i) const {
    for (Wug::ListIterator it = m_lChildren.First(); !it.IsEnd(); ++it, --i) {
        if (i == 0) {
            return DataOf<View>(it);
        }
    }
    return nullptr;
}

View* View::GetSubviewWithIndex(int const i) const {
    // Zero and negative indices both give the first child; for example, -3 gives child 0.
    return GetChild(i <= 0 ? 0u : static_cast<unsigned>(i));
}

View* View::GetChildByID(int const tag) const {
    for (Wug::ListIterator it = m_lChildren.First(); !it.IsEnd(); ++it) {
        if (DataOf<View>(it)->GetTag() == tag) {
            return DataOf<View>(it);
        }
    }
    return nullptr;
}

// The search is depth-first. A child's name is checked before its subtree, and that whole subtree
// is searched before the next sibling, so the first match in that order wins.
View* View::GetSubview(char const* const name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (Wug::ListIterator it = m_lChildren.First(); !it.IsEnd(); ++it) {
        View* const child = DataOf<View>(it);
        char const* const childName = child->GetName();
        if (childName != nullptr && str::cmp(childName, name) == 0) {
            return child;
        }
        if (View* const found = child->GetSubview(name)) {
            return found;
        }
    }
    return nullptr;
}

View* View::GetSubviewWithTag(int const tag) const {
    for (Wug::ListIterator it = m_lChildren.First(); !it.IsEnd(); ++it) {
        View* const child = DataOf<View>(it);
        if (child->GetTag() == tag) {
            return child;
        }
        if (View* const found = child->GetSubviewWithTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

// Returns the nearest view flagged as a root, starting with this view itself, or null if no view
// up the chain is flagged. GetTrueRoot instead climbs to the top of the tree regardless of flags.
View* View::GetRoot() {
    for (View* view = this; view != nullptr; view = view->m_pParent) {
        if (view->m_bIsRoot) {
            return view;
        }
    }
    return nullptr;
}

View* View::GetTrueRoot() {
    View* view = this;
    while (view->m_pParent != nullptr) {
        view = view->m_pParent;
    }
    return view;
}

bool View::IsOnTop() const {
    return AnyUpward(&View::m_bOnTop);
}

bool View::IsOverlay() const {
    return AnyUpward(&View::m_bOverlay);
}

bool View::IsDisabled() const {
    return AnyUpward(&View::m_bDisabled);
}

bool View::IsDestroyed() const {
    return AnyUpward(&View::m_bDestroyed);
}

// Returns true if the flag is set on this view or on any ancestor. For example, IsDestroyed is
// true for a child of a view waiting in the deferred list, even though the child's own flag is
// clear.
bool View::AnyUpward(bool View::*const flag) const {
    for (View const* view = this; view != nullptr; view = view->m_pParent) {
        if (view->*flag) {
            return true;
        }
    }
    return false;
}

// Returns the nearest controller, starting with this view itself and walking up to its ancestors.
ViewController* View::GetController() const {
    for (View const* view = this; view != nullptr; view = view->m_pParent) {
        if (view->m_pController != nullptr) {
            return view->m_pController;
        }
    }
    return nullptr;
}

// ---- Registry and loading ----

View* View::CreateFromXML(xml::Element* const element, View* const parent) {
    return new View(element, parent, true);
}

// The tag is copied. A tag registered twice keeps both entries, and every lookup below uses the
// one registered first.
void View::RegisterType(char const* const tag, CreateFunc const create) {
    if (m_plRegisteredCreators == nullptr) {
        m_plRegisteredCreators = new Wug::LinkedList(nullptr);
    }
    tCreator* const creator = new tCreator;
    creator->m_sTag = str::dup(tag);
    creator->m_pCreate = create;
    m_plRegisteredCreators->PushBack(creator);
}

// After this, the type lookups and the loader return null until types are registered again.
void View::Cleanup() {
    if (m_plRegisteredCreators == nullptr) {
        return;
    }
    for (Wug::ListIterator it = m_plRegisteredCreators->First(); !it.IsEnd(); ++it) {
        tCreator* const creator = DataOf<tCreator>(it);
        delete[] creator->m_sTag;
        delete creator;
    }
    delete m_plRegisteredCreators;
    m_plRegisteredCreators = nullptr;
}

unsigned View::GetNumTypes() {
    return m_plRegisteredCreators != nullptr
               ? static_cast<unsigned>(m_plRegisteredCreators->GetCount())
               : 0u;
}

char const* View::GetTypeName(unsigned i) {
    if (m_plRegisteredCreators == nullptr) {
        return nullptr;
    }
    for (Wug::ListIterator it = m_plRegisteredCreators->First(); !it.IsEnd(); ++it, --i) {
        if (i == 0) {
            return DataOf<tCreator>(it)->m_sTag;
        }
    }
    return nullptr;
}

// A view built by type name has no element and no parent, so it gets only its defaults.
View* View::CreateFromType(char const* const tag) {
    if (m_plRegisteredCreators == nullptr || tag == nullptr) {
        return nullptr;
    }
    for (Wug::ListIterator it = m_plRegisteredCreators->First(); !it.IsEnd(); ++it) {
        tCreator const* const creator = DataOf<tCreator>(it);
        if (str::cmp(creator->m_sTag, tag) == 0) {
            return creator->m_pCreate(nullptr, nullptr);
        }
    }
    return nullptr;
}

View* View::LoadFromXml(char const* const path) {
    // Without any registered type, no file is read.
    if (m_plRegisteredCreators == nullptr || path == nullptr) {
        return nullptr;
    }
    xml::Document const document(path, false);
    View* const view = CreateFromDocument(document);
    if (view == nullptr) {
        DebugPrintf("gui::View::LoadFromXml: no view in %s\n", path);
    }
    return view;
}

View* View::CreateFromDocument(xml::Document const& document) {
    if (m_plRegisteredCreators == nullptr) {
        return nullptr;
    }
    // The registry order decides which element is used, not the order of elements in the document:
    // if "view" was registered before "textedit" and the root has both, the "view" element is
    // built.
    for (Wug::ListIterator it = m_plRegisteredCreators->First(); !it.IsEnd(); ++it) {
        tCreator const* const creator = DataOf<tCreator>(it);
        xml::Element* const element = document.m_pRoot->FindChild(creator->m_sTag);
        if (element != nullptr) {
            return creator->m_pCreate(element, nullptr);
        }
    }
    return nullptr;
}

}  // namespace gui
