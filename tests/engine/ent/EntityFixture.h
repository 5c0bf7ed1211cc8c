// Entities for the entity tests and the entity-file fuzz target: a 2D probe that logs its
// lifecycle calls into a shared text and holds a link, and a factory registering it beside the
// plain Entity2D, installed for as long as the fixture lives.
#pragma once

#include "ent/EntityKinds.h"
#include "ent/EntityManager.h"
#include "ent/PropertyStream.h"
#include "io/IO_File.h"
#include "xml/Writer.h"

#include <string>

namespace enttest {

class Probe : public ent::Entity2D {
public:
    explicit Probe(std::string* log = nullptr) : m_pLog(log) {}

    void SetDefaultName() override { SetNameFrom("Probe%d"); }
    char const* GetTypeName() const override { return "Probe"; }
    void PreInit() override { Note("pre"); }
    void PostInit() override { Note("post"); }
    void Update(math::Fixed const dt) override {
        Note("update");
        Entity2D::Update(dt);
    }
    void Render() override {
        Note("render");
        Entity2D::Render();
    }
    void Serialize(ent::PropertyStream* const stream) override {
        Entity2D::Serialize(stream);
        stream->Serialize(ent::kPropertyLink, "Target", &m_iTarget, nullptr);
        if (stream->m_iMode == ent::PropertyStream::kApply) {
            Note("props");
        }
    }

    int m_iTarget = -1;

private:
    void Note(char const* const what) const {
        if (m_pLog != nullptr) {
            *m_pLog += std::string(m_aName) + ":" + what + " ";
        }
    }

    std::string* m_pLog;
};

// Probes made by the factory log into s_pLog.
inline std::string* s_pLog = nullptr;

inline ent::Entity* MakeProbe() {
    return new Probe(s_pLog);
}
inline ent::Entity* MakeEntity2D() {
    return new ent::Entity2D;
}

template <typename Kind>
ent::Entity* Make() {
    return new Kind;
}

// The probe, the plain Entity2D and every drawable kind.
inline void RegisterTypes(ent::EntityFactory& factory) {
    factory.Register("Probe", MakeProbe, "Test");
    factory.Register("Entity2D", MakeEntity2D, "Basic");
    factory.Register("ColorQuad", Make<ent::ColorQuad>, "Drawn");
    factory.Register("Sprite", Make<ent::Sprite>, "Drawn");
    factory.Register("TextBox", Make<ent::TextBox>, "Drawn");
    factory.Register("TexturedQuad", Make<ent::TexturedQuad>, "Drawn");
}

class FactoryScope {
public:
    explicit FactoryScope(std::string* const log = nullptr) {
        s_pLog = log;
        RegisterTypes(m_factory);
        ent::EntityFactory::m_pInstance = &m_factory;
    }
    ~FactoryScope() {
        ent::EntityFactory::m_pInstance = nullptr;
        s_pLog = nullptr;
    }
    FactoryScope(FactoryScope const&) = delete;
    FactoryScope& operator=(FactoryScope const&) = delete;

    ent::EntityFactory m_factory;
};

// The names of the entity's children, in order, space-separated.
inline std::string ChildNames(ent::Entity const& entity) {
    std::string names;
    for (unsigned i = 0; i < entity.GetChildCount(); ++i) {
        names += (i != 0 ? " " : "") + std::string(entity.GetChild(i)->m_aName);
    }
    return names;
}

// The entity file of the entity and its saved subtree, as Save writes it; ok tells whether the
// writer refused nothing.
inline std::string WrittenEntity(ent::EntityManager& manager, ent::Entity* const entity,
                                 bool& ok) {
    io::File* const file = io::File::OpenInMemory(io::File::kWriteBinary, 1024);
    {
        xml::Writer writer(file);
        ok = manager.WriteEntity(&writer, entity);
    }
    std::string const text(reinterpret_cast<char const*>(file->GetMemFileBufferPtr()),
                           static_cast<std::size_t>(file->GetSize()));
    io::File::Close(file);
    return text;
}

}  // namespace enttest
