// The view's frame: Process (finish callbacks, animations, children, touch) and Render (the
// background quad and the children), the view transform, colour and scale inheritance, and the
// on-top pass at the end of the 2D frame.
#include "gui/View.h"

#include "LayoutText.h"

#include "gfx/ColorQuad.h"

#include <initializer_list>

namespace gui {

using layout::DataOf;

// An invisible or destroyed view skips its whole subtree. Callbacks, animations, children and then
// the view's own touch run in that order, and each step stops the frame once the view is
// destroyed.
void View::Process(math::Fixed const dt) {
    if (!m_bVisible || m_bDestroyed) {
        return;
    }
    Dispatch const dispatch;
    RunQueuedCallbacks();
    if (IsDestroyed()) {
        return;
    }
    ProcessAnimations(dt);
    if (IsDestroyed()) {
        return;
    }
    if (!ForEachChild([dt](View* const child) { child->Process(dt); })) {
        return;
    }
    TouchStep();
}

void View::Update(math::Fixed const dt) {
    Process(dt);
}

// Only the callbacks queued before this frame run; those they queue wait for the next.
void View::RunQueuedCallbacks() {
    // The count is taken first. For example, with two callbacks queued where the first queues a
    // third, only two run this frame. Each entry is removed and freed before its function runs.
    for (int count = m_lQueuedCallbacks.GetCount(); count > 0 && !m_lQueuedCallbacks.IsEmpty();
         --count) {
        tAnimCallback* const callback = DataOf<tAnimCallback>(m_lQueuedCallbacks.First());
        m_lQueuedCallbacks.Remove(m_lQueuedCallbacks.First());
        AnimFinishedFunc const function = callback->m_pFunction;
        void* const user = callback->m_pUser;
        delete callback;
        function(this, user);
        if (IsDestroyed()) {
            return;
        }
    }
}

// An instance may end and remove itself, and an ending animation may reach code that removes
// others, so the next instance is taken before each runs and looked for again when the list
// lost entries meanwhile.
void View::ProcessAnimations(math::Fixed const dt) {
    Wug::ListIterator it = m_lAnimations.First();
    while (!it.IsEnd()) {
        Animation::Instance* const instance = DataOf<Animation::Instance>(it);
        Wug::ListIterator next = it;
        ++next;
        Animation::Instance* const following =
            next.IsEnd() ? nullptr : DataOf<Animation::Instance>(next);
        unsigned const edits = m_uiAnimEdits;
        Wug::sptr<Animation> const animation = instance->m_pAnim;
        animation->Apply(this, instance, dt);
        if (IsDestroyed()) {
            return;
        }
        // If the list changed while the instance ran, the saved next instance is looked up again.
        // Once it is gone, Find reaches the end and the pass stops.
        if (edits != m_uiAnimEdits && following != nullptr) {
            next = m_lAnimations.Find(m_lAnimations.First(), m_lAnimations.End(), following);
        }
        it = next;
    }
}

gfx::Color4 View::GetColor() const {
    if (m_pParent == nullptr) {
        return m_color;
    }
    // The parent's colour is already inherited, so factors compound. With inherited alpha, 0.5
    // under 0.5 under 1 gives 0.25.
    gfx::Color4 const parent = m_pParent->GetColor();
    gfx::Color4 color = m_color;
    if (m_bInheritColor) {
        color.r = color.r * parent.r;
        color.g = color.g * parent.g;
        color.b = color.b * parent.b;
    }
    if (m_bInheritAlpha) {
        color.a = color.a * parent.a;
    }
    return color;
}

// Unlike GetColor, every ancestor's alpha multiplies in, whatever the inherit flags.
math::Fixed View::GetFade() const {
    math::Fixed fade = m_color.a;
    for (View const* view = m_pParent; view != nullptr; view = view->m_pParent) {
        fade = fade * view->m_color.a;
    }
    return fade;
}

math::Matrix4 View::GetTransformationMatrix(bool const withScale) const {
    // The parent's own scale enters only when this view inherits scale; each ancestor decides the
    // same for its own parent.
    math::Matrix4 matrix = m_pParent != nullptr
                               ? m_pParent->GetTransformationMatrix(m_bInheritScale)
                               : math::Matrix4::IDENTITY;
    // Moving to the pivot first, then back by it last, makes scaling and rotation turn about the
    // pivot. The scroll offset shifts y.
    matrix = matrix * math::Matrix4::TranslationMatrix(
                          m_vPos.x + m_vPivot.x, m_vPos.y + m_fScrollOffset + m_vPivot.y, m_vPos.z);
    if (withScale && (m_vScale.x != 1 || m_vScale.y != 1)) {
        matrix = matrix * math::Matrix4::ScaleMatrix(m_vScale.x, m_vScale.y, 1);
    }
    if (m_vRotation.z != 0) {
        matrix = matrix * math::Matrix4::RotateZMatrix(m_vRotation.z);
    }
    if (m_vPivot.x != 0 || m_vPivot.y != 0) {
        matrix = matrix * math::Matrix4::TranslationMatrix(-m_vPivot.x, -m_vPivot.y, 0);
    }
    return matrix;
}

math::Vec3D View::GetScreenPos() const {
    return GetScreenPos(math::Vec3D::ZERO);
}

math::Vec3D View::GetScreenPos(math::Vec3D const& point) const {
    return GetTransformationMatrix(true).TransformPoint(point);
}

math::Fixed View::GetScreenScaleX() const {
    return GetScreenScale().x;
}

math::Fixed View::GetScreenScaleY() const {
    return GetScreenScale().y;
}

math::Vec2D View::GetScreenScale() const {
    math::Vec2D scale = m_vScale;
    // Every ancestor's scale multiplies in here, whatever m_bInheritScale says.
    for (View const* view = m_pParent; view != nullptr; view = view->m_pParent) {
        scale = {scale.x * view->m_vScale.x, scale.y * view->m_vScale.y};
    }
    return scale;
}

math::Fixed View::GetScreenWidth() const {
    return m_fWidth * GetScreenScaleX();
}

math::Fixed View::GetScreenHeight() const {
    return m_fHeight * GetScreenScaleY();
}

math::Vec2D View::GetScreenSize() const {
    return {GetScreenWidth(), GetScreenHeight()};
}

void View::Render(bool const children) const {
    // On-top views are drawn only in the on-top pass, and only they are.
    bool const onTop = m_bOnTop || (m_pParent != nullptr && m_pParent->IsOnTop());
    if (onTop != m_bRenderingTopViews || !m_bVisible) {
        return;
    }
    gfx::Color4 const color = GetColor();
    // The background is drawn only when its alpha times the inherited alpha is above zero.
    if (m_bgColor.a * color.a > 0) {
        m_pBackground->m_mTransform = GetTransformationMatrix(true);
        m_pBackground->m_fWidth = m_fWidth;
        m_pBackground->m_fHeight = m_fHeight;
        m_pBackground->SetColor({m_bgColor.r * color.r, m_bgColor.g * color.g,
                                 m_bgColor.b * color.b, m_bgColor.a * color.a});
        m_pBackground->Render();
    }
    if (children) {
        RenderChildren();
    }
}

void View::RenderChildren() const {
    for (Wug::ListIterator it = m_lChildren.First(); !it.IsEnd(); ++it) {
        DataOf<View>(it)->Render(true);
    }
}

void View::SetOnTop() {
    if (m_plOnTop == nullptr) {
        m_plOnTop = new Wug::LinkedList(nullptr);
    }
    // Calling it twice lists the view twice; RemoveFromOnTop removes every copy.
    m_plOnTop->PushBack(this);
    m_bOnTop = true;
}

void View::RemoveFromOnTop() {
    m_bOnTop = false;
    if (m_plOnTop == nullptr) {
        return;
    }
    Wug::ListIterator it;
    while (!(it = m_plOnTop->Find(m_plOnTop->First(), m_plOnTop->End(), this)).IsEnd()) {
        m_plOnTop->Remove(it);
    }
    // The list is created on first use and deleted once it empties.
    if (m_plOnTop->IsEmpty()) {
        delete m_plOnTop;
        m_plOnTop = nullptr;
    }
}

void View::RenderTopViews() {
    if (m_plOnTop == nullptr) {
        return;
    }
    m_bRenderingTopViews = true;
    // Non-overlay views are drawn in the first pass and overlays in the second, so overlays land
    // above the other on-top views.
    for (bool const overlays : {false, true}) {
        for (Wug::ListIterator it = m_plOnTop->First(); !it.IsEnd(); ++it) {
            View const* const view = DataOf<View>(it);
            bool const overlay =
                view->m_bOverlay || (view->m_pParent != nullptr && view->m_pParent->IsOverlay());
            if (overlay == overlays) {
                view->Render(true);
            }
        }
    }
    m_bRenderingTopViews = false;
}

}  // namespace gui
