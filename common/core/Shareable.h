// Intrusive reference counting: Wug::Shareable<T> holds the count of a shared object and
// Wug::sptr<T> holds one reference to it. The last release deletes the object through T's
// virtual destructor.
#pragma once

namespace Wug {

// The count starts at 0; the first sptr makes it 1. T derives from Shareable<T> and has a
// virtual destructor.
template <typename T>
class Shareable {
public:
    Shareable() : m_iRefCount(0) {}
    Shareable(Shareable const&) : m_iRefCount(0) {}
    Shareable& operator=(Shareable const&) { return *this; }

    void AddRef() { ++m_iRefCount; }
    // Returns the count left; deleting at zero is the holder's work.
    int Release() { return --m_iRefCount; }
    int GetRefCount() const { return m_iRefCount; }

private:
    int m_iRefCount;
};

template <typename T>
class sptr {
public:
    sptr(T* p = nullptr) : m_p(p) { Hold(); }
    sptr(sptr const& other) : m_p(other.m_p) { Hold(); }
    ~sptr() { Reset(); }

    // The new object gains its reference before the old one loses its own, so assigning from an
    // sptr that the old object owns stays safe.
    sptr& operator=(sptr const& other) {
        if (this != &other) {
            T* const old = m_p;
            m_p = other.m_p;
            Hold();
            Drop(old);
        }
        return *this;
    }
    sptr& operator=(T* p) { return *this = sptr(p); }

    void Reset() {
        T* const old = m_p;
        m_p = nullptr;
        Drop(old);
    }

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    bool operator==(T const* p) const { return m_p == p; }
    bool operator!=(T const* p) const { return m_p != p; }
    bool operator==(sptr const& other) const { return m_p == other.m_p; }
    bool operator!=(sptr const& other) const { return m_p != other.m_p; }

private:
    void Hold() {
        if (m_p != nullptr) {
            static_cast<Shareable<T>*>(m_p)->AddRef();
        }
    }
    static void Drop(T* p) {
        if (p != nullptr && static_cast<Shareable<T>*>(p)->Release() == 0) {
            delete p;
        }
    }

    T* m_p;
};

}  // namespace Wug
