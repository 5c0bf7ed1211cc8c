// The one channel through which an object describes its settings: its Serialize names its fields
// one by one, and the stream's mode decides the direction (collect the values into properties,
// or apply stored properties back). A stream is also written to XML and read back from it.
#pragma once

#include "core/List.h"
#include "ent/Property.h"

namespace xml {
struct Element;
class Writer;
}  // namespace xml

namespace ent {

class PropertyStream {
public:
    enum eMode {
        kApply = 0,    // the stream's values are written into the object
        kCollect = 1,  // the object's values are read into the stream
    };
    static constexpr unsigned kGrow = 64;
    // Arrays and structs nest at most this deep in a file; deeper content is not read.
    static constexpr int kMaxDepth = 32;

    // An empty stream on the current heap.
    explicit PropertyStream(int mode);
    // Deletes every property.
    ~PropertyStream();
    PropertyStream(PropertyStream const&) = delete;
    PropertyStream& operator=(PropertyStream const&) = delete;

    // Moves one field: collect mode appends a property made from it; apply mode copies the
    // first property of that name (compared exactly) into it, leaving the field as it was when
    // there is none, or when the stored property has another type. Any other mode does nothing.
    // name must outlive the stream; params may be null. For a struct, field is a Serializable*.
    void Serialize(E_PropertyType type, char const* name, void* field,
                   Property::Params const* params);

    // Appends one property per child element named by a type name (exactly), to into's
    // elements when into is given. Other children are skipped with their content, and so is a
    // child without a value attribute. Names point into the element's document. False when
    // content nested deeper than kMaxDepth was left out.
    bool ReadFromXML(xml::Element const* element, ArrayProperty* into);
    // Writes every property as an element, one a line; elements of arrays keep the names they
    // were read with. A name or value that would not read back the same (a double quote in it)
    // is left out with its element and a debug line; the result is then false, as it is when
    // the writer failed. The line break after an array is the caller's.
    bool WriteToXML(xml::Writer* writer);
    bool WriteArrayToXML(xml::Writer* writer, ArrayProperty* array);

    Property* GetProperty(unsigned index) const;
    // The first property whose name equals name exactly; null when none has it.
    Property* GetProperty(char const* name) const;
    unsigned GetPropertyCount() const { return m_lProperties.m_uiCount; }
    // Deletes every property; the list keeps its storage.
    void Clear();

    Wug::List<Property*> m_lProperties;
    int m_iMode;

private:
    bool Read(xml::Element const* element, ArrayProperty* into, int depth);
    bool Write(xml::Writer* writer, int depth);
    // One property and its line break, array and struct elements included.
    bool WriteProperty(xml::Writer* writer, Property* property, int depth);
    // The opening tag of an array or struct and its line break; false (nothing written) when
    // its name would not read back or its content would lie deeper than the reader goes.
    bool OpenElement(xml::Writer* writer, char const* tag, char const* name, int depth);
    bool WriteArray(xml::Writer* writer, ArrayProperty* array, int depth);
    bool WriteStruct(xml::Writer* writer, StructProperty* property, int depth);
    // A self-closing element of the property's type: the name, when it has one, and the value.
    bool WriteValue(xml::Writer* writer, Property* property);
};

}  // namespace ent
