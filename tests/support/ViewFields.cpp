// Field-by-field comparison of view trees and animations, and a tree written to text.
#include "support/ViewFields.h"

#include "ent/PropertyStream.h"
#include "io/IO_File.h"
#include "support/PropertyFiles.h"
#include "xml/Writer.h"

#include <cstdio>
#include <cstring>

namespace support {

namespace {

using gui::Animation;
using gui::View;

// Prints the value as a decimal with five places beside its raw integer, so a difference too small
// for the decimal still shows: raw 98304 prints "1.50000 (raw 98304)".
std::string Text(math::Fixed const value) {
    char text[48];
    std::snprintf(text, sizeof(text), "%.5f (raw %d)", static_cast<double>(value.Raw()) / 65536.0,
                  value.Raw());
    return text;
}

// These overloads give Diff::Check a text for each field type it compares; comparing a type that
// has none of them does not compile.
std::string Text(math::Vec2D const& value) {
    return Text(value.x) + ", " + Text(value.y);
}

std::string Text(math::Vec3D const& value) {
    return Text(value.x) + ", " + Text(value.y) + ", " + Text(value.z);
}

std::string Text(gfx::Color4 const& value) {
    return Text(value.r) + ", " + Text(value.g) + ", " + Text(value.b) + ", " + Text(value.a);
}

std::string Text(gfx::Color3 const& value) {
    return Text(value.r) + ", " + Text(value.g) + ", " + Text(value.b);
}

std::string Text(int const value) {
    return std::to_string(value);
}

std::string Text(bool const value) {
    return value ? "true" : "false";
}

// Quoted, so an empty string still shows as "" in a difference line.
std::string Text(std::string const& value) {
    return "\"" + value + "\"";
}

// A heap text as the writer sees it: null stays distinct from empty.
std::string Exact(char const* const text) {
    return text != nullptr ? text : "(null)";
}

// As a property stream sees it: null reads as empty.
std::string Loose(char const* const text) {
    return text != nullptr ? text : "";
}

// Records the fields of one object that differ.
class Diff {
public:
    // A Diff writes into a list it does not own, so the Diffs made for a view, its animations and
    // its children all add to the one list the caller returns.
    Diff(Differences& out, std::string where) : m_out(out), m_where(std::move(where)) {}

    // Needs only operator== and a Text overload for T; a mismatch adds one line with a's value
    // first, e.g. "menu/#2: tag 3 / 4".
    template <typename T>
    void Check(char const* const field, T const& a, T const& b) {
        if (!(a == b)) {
            m_out.push_back(m_where + ": " + field + " " + Text(a) + " / " + Text(b));
        }
    }

    Differences& m_out;
    std::string m_where;
};

// A view is named by its name, or by "#" and its index among its siblings when it has none, joined
// to its parent's path with '/': an unnamed third child of "menu" gives "menu/#2".
std::string Where(std::string const& parent, View const& view, int const index) {
    std::string const name = view.GetName() != nullptr && view.GetName()[0] != '\0'
                                 ? view.GetName()
                                 : "#" + std::to_string(index);
    return parent.empty() ? name : parent + "/" + name;
}

// An unchecked downcast: callers first match the type name with Is, for b as well as a, since
// reading a member through the wrong kind is undefined.
template <typename T>
T const& As(Animation const& animation) {
    return static_cast<T const&>(animation);
}

bool Is(Animation const& animation, char const* const type) {
    return std::strcmp(animation.GetTypeName(), type) == 0;
}

// The names of the chained animations, as the chain runs.
std::string ChainNames(Animation const& animation) {
    // Each list entry points at a Wug::sptr<Animation>, hence the double cast; each name ends with
    // ';' and a null name prints as (null), so [x, unnamed] gives "x;(null);".
    std::string names;
    for (Wug::ListIterator it = animation.m_lChain.First(); !it.IsEnd(); ++it) {
        names += Exact((*static_cast<Wug::sptr<Animation> const*>(*it))->GetName()) + ";";
    }
    return names;
}

std::string ChainText(Animation const& animation) {
    // The chain as text, while ChainNames gives the animations held in its list; both are
    // compared.
    char text[Animation::kChainSize];
    animation.GetChainText(text, sizeof(text));
    return text;
}

// Member pointers let one template compare the start and end of any kind whose fields have a Text
// overload; the start is left out when start is false.
template <typename T, typename V>
void CheckPair(Diff& diff, Animation const& a, Animation const& b, bool const start,
               V T::*const from, V T::*const to) {
    if (start) {
        diff.Check("start", As<T>(a).*from, As<T>(b).*from);
    }
    diff.Check("end", As<T>(a).*to, As<T>(b).*to);
}

// The start and end values of the kinds that have them.
void CheckExtents(Diff& diff, Animation const& a, Animation const& b, bool const start) {
    // Only a's type is tested: both callers return before this when the type names differ. A kind
    // not listed here adds no line.
    if (Is(a, "fade")) {
        CheckPair(diff, a, b, start, &gui::FadeAnim::m_fStart, &gui::FadeAnim::m_fEnd);
    } else if (Is(a, "slide")) {
        CheckPair(diff, a, b, start, &gui::SlideAnim::m_vStart, &gui::SlideAnim::m_vEnd);
    } else if (Is(a, "scale")) {
        CheckPair(diff, a, b, start, &gui::ScaleAnim::m_vStart, &gui::ScaleAnim::m_vEnd);
    } else if (Is(a, "rotate")) {
        CheckPair(diff, a, b, start, &gui::RotateAnim::m_fStart, &gui::RotateAnim::m_fEnd);
    } else if (Is(a, "color_blend")) {
        CheckPair(diff, a, b, start, &gui::ColorBlendAnim::m_start, &gui::ColorBlendAnim::m_end);
    }
}

// Delay and sprite animations are the kinds without a start and an end; for any other unlisted
// kind CheckExtents adds nothing.
bool HasExtents(Animation const& animation) {
    return !Is(animation, "delay") && !Is(animation, "sprite_anim");
}

void CheckSpriteName(Diff& diff, Animation const& a, Animation const& b) {
    if (Is(a, "sprite_anim") && Is(b, "sprite_anim")) {
        diff.Check("anim_name", std::string(As<gui::SpriteAnim>(a).m_sAnimName),
                   std::string(As<gui::SpriteAnim>(b).m_sAnimName));
    }
}

void LayoutAnimation(Diff& diff, Animation const& a, Animation const& b) {
    diff.Check("type", std::string(a.GetTypeName()), std::string(b.GetTypeName()));
    // With different kinds the checks below would cast b to a's kind, so the type line is the only
    // difference recorded.
    if (!Is(a, b.GetTypeName())) {
        return;
    }
    diff.Check("name", Exact(a.GetName()), Exact(b.GetName()));
    diff.Check("mode", static_cast<int>(a.m_eType), static_cast<int>(b.m_eType));
    diff.Check("speed", a.m_fSpeed, b.m_fSpeed);
    diff.Check("accel", a.m_fAcceleration, b.m_fAcceleration);
    diff.Check("repeat", a.m_iRepeatCount, b.m_iRepeatCount);
    diff.Check("relative", a.m_bRelative, b.m_bRelative);
    diff.Check("end_event", Exact(a.GetEndEvent()), Exact(b.GetEndEvent()));
    diff.Check("chain", ChainText(a), ChainText(b));
    diff.Check("chained", ChainNames(a), ChainNames(b));
    if (HasExtents(a)) {
        diff.Check("from current", a.m_bFromCurrent, b.m_bFromCurrent);
        // A start taken from the view is not written.
        CheckExtents(diff, a, b, !a.m_bFromCurrent);
    }
    CheckSpriteName(diff, a, b);
}

// Where and how the view is drawn: what both the layout writer and the property streams carry.
void CheckPlacement(Diff& diff, View const& a, View const& b) {
    // Width and height go as one Vec2D so a size change is one line; of the rotation only z is
    // compared.
    diff.Check("size", math::Vec2D(a.m_fWidth, a.m_fHeight), math::Vec2D(b.m_fWidth, b.m_fHeight));
    diff.Check("pos", a.m_vPos, b.m_vPos);
    diff.Check("rotation", a.m_vRotation.z, b.m_vRotation.z);
    diff.Check("align_x", static_cast<int>(a.m_eAlignX), static_cast<int>(b.m_eAlignX));
    diff.Check("align_y", static_cast<int>(a.m_eAlignY), static_cast<int>(b.m_eAlignY));
    diff.Check("color", a.m_color, b.m_color);
    diff.Check("bg_color", a.m_bgColor, b.m_bgColor);
    diff.Check("pivot", a.m_vPivot, b.m_vPivot);
    diff.Check("scroll_height", a.m_fScrollHeight, b.m_fScrollHeight);
}

// Recurses through the children, so a difference deep in the tree is named by its whole path from
// the root.
void LayoutView(Differences& out, std::string const& where, View const& a, View const& b) {
    Diff diff(out, where);
    diff.Check("type", std::string(a.GetTypeName()), std::string(b.GetTypeName()));
    diff.Check("name", Exact(a.GetName()), Exact(b.GetName()));
    diff.Check("tag", a.m_iTag, b.m_iTag);
    struct tFlag {
        char const* m_sName;
        bool View::*m_pField;
    };
    // Each flag is read through its member pointer, giving one line per differing flag under the
    // name given here.
    static tFlag const kFlags[] = {
        {"is_root", &View::m_bIsRoot},
        {"visible", &View::m_bVisible},
        {"disabled", &View::m_bDisabled},
        {"spring_x", &View::m_bSpringX},
        {"spring_y", &View::m_bSpringY},
        {"scroll_x", &View::m_bScrollX},
        {"scroll_y", &View::m_bScrollY},
        {"inherit_color", &View::m_bInheritColor},
        {"inherit_alpha", &View::m_bInheritAlpha},
        {"inherit_scale", &View::m_bInheritScale},
        {"on_top", &View::m_bOnTop},
        {"overlay", &View::m_bOverlay},
    };
    for (tFlag const& flag : kFlags) {
        diff.Check(flag.m_sName, a.*flag.m_pField, b.*flag.m_pField);
    }
    diff.Check("depth", a.m_iDepth, b.m_iDepth);
    CheckPlacement(diff, a, b);
    diff.Check("scale", a.m_vScale, b.m_vScale);

    // Counts are compared first, then the lists are walked in step until either ends: with 3
    // animations against 2, one count line is written and only the first two pairs are compared.
    diff.Check("animations", a.m_lLoadedAnims.GetCount(), b.m_lLoadedAnims.GetCount());
    for (unsigned i = 0; a.GetLoadedAnimation(i) != nullptr && b.GetLoadedAnimation(i) != nullptr;
         ++i) {
        // Animation lines carry the view's path and a's animation name, e.g. "menu anim fadein",
        // with (null) for an unnamed one.
        Diff anim(out, where + " anim " + Exact(a.GetLoadedAnimation(i)->GetName()));
        LayoutAnimation(anim, *a.GetLoadedAnimation(i), *b.GetLoadedAnimation(i));
    }
    diff.Check("events", a.m_lRawEvents.GetCount(), b.m_lRawEvents.GetCount());
    for (unsigned i = 0; a.GetRawEvent(i) != nullptr && b.GetRawEvent(i) != nullptr; ++i) {
        diff.Check("event type", std::string(a.GetRawEvent(i)->m_sType),
                   std::string(b.GetRawEvent(i)->m_sType));
        diff.Check("event do", std::string(a.GetRawEvent(i)->m_sDo),
                   std::string(b.GetRawEvent(i)->m_sDo));
    }
    diff.Check("children", a.m_lChildren.GetCount(), b.m_lChildren.GetCount());
    for (unsigned i = 0; a.GetChild(i) != nullptr && b.GetChild(i) != nullptr; ++i) {
        // The child's path comes from a's child and its index; b's names never appear in a path.
        LayoutView(out, Where(where, *a.GetChild(i), static_cast<int>(i)), *a.GetChild(i),
                   *b.GetChild(i));
    }
}

}  // namespace

Differences LayoutDifferences(View const& a, View const& b) {
    Differences out;
    // The root's path is its own name, or "#0" when it has none.
    LayoutView(out, Where("", a, 0), a, b);
    return out;
}

Differences StreamDifferences(View const& a, View const& b) {
    Differences out;
    Diff diff(out, Where("", a, 0));
    // Loose, not Exact: a stream reads a null name back as empty, so null against empty is no
    // difference. Children are not visited here.
    diff.Check("name", Loose(a.GetName()), Loose(b.GetName()));
    diff.Check("tag", a.m_iTag, b.m_iTag);
    diff.Check("visible", a.m_bVisible, b.m_bVisible);
    diff.Check("disabled", a.m_bDisabled, b.m_bDisabled);
    diff.Check("is_root", a.m_bIsRoot, b.m_bIsRoot);
    CheckPlacement(diff, a, b);
    diff.Check("spring_x", a.m_bSpringX, b.m_bSpringX);
    diff.Check("spring_y", a.m_bSpringY, b.m_bSpringY);
    diff.Check("scroll_x", a.m_bScrollX, b.m_bScrollX);
    diff.Check("scroll_y", a.m_bScrollY, b.m_bScrollY);
    return out;
}

Differences StreamDifferences(Animation const& a, Animation const& b) {
    Differences out;
    Diff diff(out, std::string("anim ") + Loose(a.GetName()));
    diff.Check("type", std::string(a.GetTypeName()), std::string(b.GetTypeName()));
    if (!Is(a, b.GetTypeName())) {
        return out;
    }
    diff.Check("name", Loose(a.GetName()), Loose(b.GetName()));
    diff.Check("end_event", Loose(a.GetEndEvent()), Loose(b.GetEndEvent()));
    diff.Check("chain", std::string(a.m_sChain), std::string(b.m_sChain));
    CheckSpriteName(diff, a, b);
    // For a sprite animation the comparison ends here, after name, end event, chain and sprite
    // name; timing and extents below are compared for the other kinds only.
    if (Is(a, "sprite_anim")) {
        return out;
    }
    diff.Check("mode", static_cast<int>(a.m_eType), static_cast<int>(b.m_eType));
    diff.Check("speed", a.m_fSpeed, b.m_fSpeed);
    diff.Check("relative", a.m_bRelative, b.m_bRelative);
    diff.Check("repeat", a.m_iRepeatCount, b.m_iRepeatCount);
    diff.Check("accel", a.m_fAcceleration, b.m_fAcceleration);
    // A colour blend's colours are not among its properties.
    if (!Is(a, "color_blend")) {
        // Here the start is always compared, whatever m_bFromCurrent holds, unlike the layout
        // comparison.
        CheckExtents(diff, a, b, true);
    }
    return out;
}

// A linear search by strcmp over the seven kinds; each entry's lambda makes a default-constructed
// animation of that kind.
gui::Animation* NewAnimation(char const* const type) {
    struct tKind {
        char const* m_sType;
        gui::Animation* (*m_pNew)();
    };
    static tKind const kKinds[] = {
        {"fade", []() -> gui::Animation* { return new gui::FadeAnim; }},
        {"slide", []() -> gui::Animation* { return new gui::SlideAnim; }},
        {"scale", []() -> gui::Animation* { return new gui::ScaleAnim; }},
        {"rotate", []() -> gui::Animation* { return new gui::RotateAnim; }},
        {"color_blend", []() -> gui::Animation* { return new gui::ColorBlendAnim; }},
        {"delay", []() -> gui::Animation* { return new gui::DelayAnim; }},
        {"sprite_anim", []() -> gui::Animation* { return new gui::SpriteAnim; }},
    };
    for (tKind const& kind : kKinds) {
        if (std::strcmp(kind.m_sType, type) == 0) {
            return kind.m_pNew();
        }
    }
    return nullptr;
}

std::string SaveLayout(gui::View& view, bool& ok) {
    // The layout is written to an in-memory file, and its text is copied out before the file is
    // closed.
    io::File* const file = io::File::OpenInMemory(io::File::kWriteBinary, 4096);
    xml::Writer writer(file);
    view.Save(&writer);
    ok = !writer.HasFailed();
    std::string const text(reinterpret_cast<char const*>(file->GetMemFileBufferPtr()),
                           static_cast<std::size_t>(file->GetSize()));
    io::File::Close(file);
    return text;
}

namespace {

Animation* Declared(View const* const view, unsigned const i) {
    return view->GetLoadedAnimation(i).Get();
}

// The properties a view gives, as a property file: what its widget adds included.
std::string Collected(View& view, bool& ok) {
    // Collect mode gathers the properties Serialize gives; WriteStream turns them into
    // property-file text and sets ok.
    ent::PropertyStream stream(ent::PropertyStream::kCollect);
    view.Serialize(&stream);
    return WriteStream(stream, ok);
}

}  // namespace

View* CopyThroughStreams(View& original, bool& ok) {
    // ok gathers every copy's result: each call stands left of && ok, so it still runs after an
    // earlier failure, and one false keeps ok false.
    ok = true;
    View* const copy = View::CreateFromType(original.GetTypeName());
    ok = CopyThroughFile(original, *copy) && ok;
    // The condition declares the animation, so the loop ends at the first null from Declared.
    for (unsigned i = 0; Animation* const animation = Declared(&original, i); ++i) {
        Animation* const fresh = NewAnimation(animation->GetTypeName());
        ok = CopyThroughFile(*animation, *fresh) && ok;
        copy->AddLoadedAnimation(fresh);
    }
    for (Wug::ListIterator it = original.m_lRawEvents.First(); !it.IsEnd(); ++it) {
        View::RawEvent* const event = new View::RawEvent{};
        ok = CopyThroughFile(*static_cast<View::RawEvent*>(*it), *event) && ok;
        copy->m_lRawEvents.PushBack(event);
    }
    // Every copy has depth 0 and goes in front: last first keeps the order.
    for (Wug::ListIterator it = original.m_lChildren.Last(); !it.IsEnd(); --it) {
        // Each child reports through its own flag, folded into ok after the copy is added.
        bool childOk = false;
        copy->AddSubview(CopyThroughStreams(*static_cast<View*>(*it), childOk));
        ok = childOk && ok;
    }
    return copy;
}

// The root's own fields, then the full property text of both views, then declared animations,
// events and children in step, recursing into the children.
Differences StreamTreeDifferences(View& a, View& b) {
    Differences out = StreamDifferences(a, b);
    bool okA = false;
    bool okB = false;
    std::string const collectedA = Collected(a, okA);
    std::string const collectedB = Collected(b, okB);
    // Both property texts go whole into one entry; an entry is made when either was not written
    // whole, even if the texts match.
    if (!okA || !okB || collectedA != collectedB) {
        out.push_back(std::string(a.GetTypeName()) + " properties" +
                      (okA && okB ? "" : " (not written whole)") + ":\n" + collectedA + "\n" +
                      collectedB);
    }
    for (unsigned i = 0; Declared(&a, i) != nullptr && Declared(&b, i) != nullptr; ++i) {
        Differences const more = StreamDifferences(*Declared(&a, i), *Declared(&b, i));
        out.insert(out.end(), more.begin(), more.end());
    }
    for (unsigned i = 0; a.GetRawEvent(i) != nullptr && b.GetRawEvent(i) != nullptr; ++i) {
        // Events are compared in step, but only the index of a differing one is reported.
        if (std::string(a.GetRawEvent(i)->m_sType) != b.GetRawEvent(i)->m_sType ||
            std::string(a.GetRawEvent(i)->m_sDo) != b.GetRawEvent(i)->m_sDo) {
            out.push_back("event " + std::to_string(i));
        }
    }
    // A count difference is one entry; the walk below compares only as many children as both have.
    if (a.m_lChildren.GetCount() != b.m_lChildren.GetCount()) {
        out.push_back("child count");
    }
    for (unsigned i = 0; a.GetChild(i) != nullptr && b.GetChild(i) != nullptr; ++i) {
        Differences const more = StreamTreeDifferences(*a.GetChild(i), *b.GetChild(i));
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

}  // namespace support
