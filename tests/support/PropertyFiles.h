// Property streams as files in memory: a stream written inside an element "properties", as a
// property file holds it, and such a text read back into a stream in apply mode.
#pragma once

#include "ent/PropertyStream.h"
#include "io/IO_File.h"
#include "xml/Document.h"
#include "xml/Writer.h"

#include <memory>
#include <string>

namespace support {

// ok tells whether the stream reported a complete write.
inline std::string WriteStream(ent::PropertyStream& stream, bool& ok) {
    io::File* const file = io::File::OpenInMemory(io::File::kWriteBinary, 1024);
    xml::Writer writer(file);
    writer.WriteElement("properties", false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    writer.WriteLineBreak();
    ok = stream.WriteToXML(&writer);
    writer.WriteClosingTag("properties");
    writer.WriteLineBreak();
    std::string const text(reinterpret_cast<char const*>(file->GetMemFileBufferPtr()),
                           static_cast<std::size_t>(file->GetSize()));
    io::File::Close(file);
    return text;
}

// The document must outlive the stream: the names point into it.
struct ReadBack {
    std::unique_ptr<xml::Document> document;
    std::unique_ptr<ent::PropertyStream> stream;
    bool complete = false;
};

inline ReadBack ReadStream(char const* const text, std::size_t const size) {
    ReadBack result;
    result.document = std::make_unique<xml::Document>(text, static_cast<int>(size));
    result.stream = std::make_unique<ent::PropertyStream>(ent::PropertyStream::kApply);
    result.complete = result.stream->ReadFromXML(result.document->m_pRoot->m_pChild, nullptr);
    return result;
}

inline ReadBack ReadStream(std::string const& text) {
    return ReadStream(text.data(), text.size());
}

// Collects from, writes the stream, reads it back and applies it to to; false when the stream
// did not report a complete write or read. T has Serialize(ent::PropertyStream*).
template <typename T>
bool CopyThroughFile(T& from, T& to) {
    ent::PropertyStream collected(ent::PropertyStream::kCollect);
    from.Serialize(&collected);
    bool ok = false;
    std::string const text = WriteStream(collected, ok);
    ReadBack const read = ReadStream(text);
    to.Serialize(read.stream.get());
    return ok && read.complete;
}

}  // namespace support
