// Property streams: Serialize in both directions, and the XML form of a stream. The XML reader
// takes attribute values raw, so the writer leaves values unescaped and refuses what it cannot
// represent.
#include "ent/PropertyStream.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "xml/Element.h"
#include "xml/Writer.h"

#include <cstring>

namespace ent {

namespace {

// A text the reader gives back unchanged between double quotes.
bool IsRepresentable(char const* const text) {
    // A null text counts as representable because the callers then write no attribute for it at
    // all; any text containing a double quote is refused.
    return text == nullptr || std::strchr(text, '"') == nullptr;
}

char const* Printable(char const* const name) {
    // This is used only in debug lines, so a property without a name still prints something
    // instead of handing null to %s.
    return name != nullptr ? name : "(unnamed)";
}

}  // namespace

PropertyStream::PropertyStream(int const mode) : m_lProperties(kGrow), m_iMode(mode) {}

PropertyStream::~PropertyStream() {
    Clear();
}

void PropertyStream::Clear() {
    for (unsigned i = 0; i < m_lProperties.m_uiCount; ++i) {
        // The stream owns each property in its list, so each one is deleted here.
        delete m_lProperties[i];
    }
    // Resetting the count stops the destructor or a later Clear from deleting the same pointers
    // again.
    m_lProperties.m_uiCount = 0;
}

Property* PropertyStream::GetProperty(unsigned const index) const {
    // An index at or past the count gives null instead of reading beyond the used part of the
    // list.
    return index < m_lProperties.m_uiCount ? m_lProperties[index] : nullptr;
}

Property* PropertyStream::GetProperty(char const* const name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (unsigned i = 0; i < m_lProperties.m_uiCount; ++i) {
        Property* const property = m_lProperties[i];
        // Unnamed properties are passed over. When two properties share a name, only the first is
        // ever found.
        if (property->m_sName != nullptr && str::cmp(property->m_sName, name) == 0) {
            return property;
        }
    }
    return nullptr;
}

void PropertyStream::Serialize(E_PropertyType const type, char const* const name, void* const field,
                               Property::Params const* const params) {
    if (m_iMode == kCollect) {
        // The property is made through its type name, the same path the XML reader uses. A type
        // with no registered name gives null, and the field is not collected.
        Property* const property = Property::CreateFromTypeName(Property::GetTypeName(type));
        if (property == nullptr) {
            DebugPrintf("PropertyStream: %s has no property type %d\n", Printable(name), type);
            return;
        }
        if (params != nullptr) {
            property->SetParams(params);
        }
        // Only the pointer is stored, so the text must outlive the stream.
        property->m_sName = name;
        if (type == kPropertyStruct) {
            StructProperty* const group = static_cast<StructProperty*>(property);
            // The nested stream takes this stream's mode, so the object's own Serialize calls on
            // it collect its fields recursively instead of setting a value here.
            group->m_pStream = new PropertyStream(m_iMode);
            static_cast<Serializable*>(field)->Serialize(group->m_pStream);
        } else {
            property->SetValue(field);
        }
        // Properties are appended in the order of the Serialize calls. Duplicates are kept too,
        // and apply mode reads only the first.
        m_lProperties.Add(property);
        return;
    }
    if (m_iMode != kApply) {
        return;
    }
    // A null name finds nothing, so the field is left as it is.
    Property* const property = GetProperty(name);
    if (property == nullptr) {
        return;
    }
    // Another type's value would not fit the field (a text copied into an int overruns it).
    if (property->GetType() != type) {
        // name is non-null here, because a lookup with a null name returns null before this point.
        DebugPrintf("PropertyStream: %s is stored as %s, not %s; left unchanged\n", name,
                    Property::GetTypeName(property->GetType()),
                    Printable(Property::GetTypeName(type)));
        return;
    }
    if (type == kPropertyStruct) {
        PropertyStream* const nested = static_cast<StructProperty*>(property)->m_pStream;
        if (nested != nullptr) {
            // A nested stream that was collected earlier still carries kCollect. Without this
            // switch, the object's Serialize would append more properties instead of restoring its
            // fields.
            nested->m_iMode = m_iMode;
            static_cast<Serializable*>(field)->Serialize(nested);
        }
        return;
    }
    if (params != nullptr) {
        property->SetParams(params);
    }
    // SetParams runs first, so the stored property uses the caller's params when copying its value
    // into the field.
    property->GetValue(field);
}

bool PropertyStream::ReadFromXML(xml::Element const* const element, ArrayProperty* const into) {
    return Read(element, into, 0);
}

bool PropertyStream::Read(xml::Element const* const element, ArrayProperty* const into,
                          int const depth) {
    // An element with no children leaves nothing out, so the result is true.
    if (element == nullptr || element->m_pChild == nullptr) {
        return true;
    }
    if (depth >= kMaxDepth) {
        DebugPrintf("PropertyStream: properties nested deeper than %d levels not read\n",
                    kMaxDepth);
        // The child elements at this depth are not read. The array or struct property that led
        // here is still kept by the caller, left empty.
        return false;
    }
    bool complete = true;
    xml::Element const* child = element->m_pChild;
    // Children are read in order until the walk through m_pNext returns to the first child, so
    // each child is visited once.
    do {
        Property* const property = Property::CreateFromTypeName(child->m_pName);
        if (property != nullptr) {
            property->m_sName = child->GetAttribute("name");
            E_PropertyType const type = property->GetType();
            if (type == kPropertyArray) {
                // An array's child elements go into its own element list, one level deeper.
                complete &= Read(child, static_cast<ArrayProperty*>(property), depth + 1);
            } else if (type == kPropertyStruct) {
                // A struct gets a stream of its own, built in apply mode so it can be applied back
                // to an object's fields.
                PropertyStream* const nested = new PropertyStream(kApply);
                static_cast<StructProperty*>(property)->m_pStream = nested;
                // Using &= lets a false from any depth reach the top-level result.
                complete &= nested->Read(child, nullptr, depth + 1);
            } else {
                char const* const value = child->GetAttribute("value");
                if (value == nullptr) {
                    DebugPrintf("PropertyStream: %s %s has no value, skipped\n", child->m_pName,
                                Printable(property->m_sName));
                    delete property;
                    // In a do-while loop, continue jumps straight to the condition, so the advance
                    // must happen here or the walk would stay on this child.
                    child = child->m_pNext;
                    continue;
                }
                property->SetString(value);
            }
            if (into != nullptr) {
                // The same property object is never put in both lists.
                into->m_lElements.Add(property);
            } else {
                m_lProperties.Add(property);
            }
        }
        child = child->m_pNext;
    } while (child != element->m_pChild);
    return complete;
}

bool PropertyStream::WriteToXML(xml::Writer* const writer) {
    return Write(writer, 0);
}

bool PropertyStream::WriteArrayToXML(xml::Writer* const writer, ArrayProperty* const array) {
    return WriteArray(writer, array, 0);
}

bool PropertyStream::Write(xml::Writer* const writer, int const depth) {
    bool ok = true;
    for (unsigned i = 0; i < m_lProperties.m_uiCount; ++i) {
        // Using &= means a refused property does not stop the ones after it. The writer's failure
        // state is checked once, at the end.
        ok &= WriteProperty(writer, m_lProperties[i], depth);
    }
    return ok && !writer->HasFailed();
}

bool PropertyStream::WriteProperty(xml::Writer* const writer, Property* const property,
                                   int const depth) {
    bool ok = true;
    switch (property->GetType()) {
        case kPropertyArray:
            ok = WriteArray(writer, static_cast<ArrayProperty*>(property), depth);
            // WriteArray leaves its closing line break to the caller, so the break is written
            // here. Structs and values write their own.
            writer->WriteLineBreak();
            return ok;
        case kPropertyStruct:
            return WriteStruct(writer, static_cast<StructProperty*>(property), depth);
        default:
            return WriteValue(writer, property);
    }
}

bool PropertyStream::OpenElement(xml::Writer* const writer, char const* const tag,
                                 char const* const name, int const depth) {
    // The content would lie one level deeper than the element, and the reader stops at kMaxDepth.
    // For example, an array at depth 31 would put its elements at depth 32, which the reader
    // refuses, so nothing is written for it.
    if (!IsRepresentable(name) || depth + 1 >= kMaxDepth) {
        DebugPrintf("PropertyStream: %s %s cannot be written\n", tag, Printable(name));
        return false;
    }
    // The name attribute is written only when there is a name. Passing false keeps the tag open
    // until WriteClosingTag.
    writer->WriteElement(tag, false, name != nullptr ? "name" : nullptr, name, nullptr, nullptr,
                         nullptr, nullptr);
    writer->WriteLineBreak();
    return true;
}

bool PropertyStream::WriteArray(xml::Writer* const writer, ArrayProperty* const array,
                                int const depth) {
    // When the array is refused, its elements are skipped along with it.
    if (!OpenElement(writer, "array", array->m_sName, depth)) {
        return false;
    }
    bool ok = true;
    for (unsigned i = 0; i < array->m_lElements.m_uiCount; ++i) {
        ok &= WriteProperty(writer, array->m_lElements[i], depth + 1);
    }
    writer->WriteClosingTag("array");
    return ok && !writer->HasFailed();
}

bool PropertyStream::WriteStruct(xml::Writer* const writer, StructProperty* const property,
                                 int const depth) {
    if (!OpenElement(writer, "struct", property->m_sName, depth)) {
        return false;
    }
    bool ok = true;
    if (property->m_pStream != nullptr) {
        // A struct without a stream is written as an empty struct element.
        ok = property->m_pStream->Write(writer, depth + 1);
    }
    writer->WriteClosingTag("struct");
    writer->WriteLineBreak();
    return ok;
}

bool PropertyStream::WriteValue(xml::Writer* const writer, Property* const property) {
    char text[Property::kTextSize];
    property->GetString(text, sizeof(text));
    char const* const name = property->m_sName;
    // Both texts are checked before anything is written, so a refused property leaves no partial
    // element behind.
    if (!IsRepresentable(name) || !IsRepresentable(text)) {
        DebugPrintf("PropertyStream: %s holds a double quote, not written\n", Printable(name));
        return false;
    }
    // The tag is the type name, which CreateFromTypeName on the reading side turns back into a
    // property of that type.
    char const* const type = Property::GetTypeName(property->GetType());
    if (name != nullptr) {
        writer->WriteElement(type, true, "name", name, "value", text, nullptr, nullptr);
    } else {
        writer->WriteElement(type, true, "value", text, nullptr, nullptr, nullptr, nullptr);
    }
    writer->WriteLineBreak();
    return true;
}

}  // namespace ent
