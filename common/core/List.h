// Growable arrays of plain elements: Wug::List grows its capacity by a fixed step,
// Wug::ExpList doubles it. The array always lives on the heap that was current when the list
// was built.
#pragma once

#include "memory/MEM_classic.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Wug {

// Owners read and write m_pData and m_uiCount directly and remove elements themselves
// (typically by moving the last element into the hole). The capacity is not stored: it is the
// count rounded up to the grow step (at least one step once the array exists), and the array
// grows exactly when it is null or the count is a non-zero multiple of the step. Elements move
// byte by byte, so T must be a plain type.
template <typename T>
class List {
    static_assert(std::is_trivially_copyable<T>::value, "list elements are copied byte by byte");

public:
    explicit List(unsigned grow = 16)
        : m_uiGrow(grow != 0 ? grow : 1),
          m_pData(nullptr),
          m_uiCount(0),
          m_pHeap(mem::g_pCurrentHeap) {}
    virtual ~List() {
        mem::DeleteBlock(m_pData);
        m_pData = nullptr;
    }
    List(List const&) = delete;
    List& operator=(List const&) = delete;

    void Add(T item) {
        if (m_pData == nullptr || (m_uiCount % m_uiGrow == 0 && m_uiCount != 0)) {
            unsigned grow = m_uiGrow;
            unsigned const extra = OnExpand(m_uiCount, grow);
            m_uiGrow = grow;
            Reallocate(m_uiCount + extra, nullptr, 0);
        }
        m_pData[m_uiCount] = item;
        ++m_uiCount;
    }

    // Appends n elements with at most one reallocation; returns the first of them. The items
    // may lie in this list's own array.
    T* Add(T const* items, int n) {
        unsigned const count = n > 0 ? static_cast<unsigned>(n) : 0;
        if (m_pData == nullptr || count > FreeRoom() ||
            (m_uiCount % m_uiGrow == 0 && m_uiCount != 0)) {
            std::uint64_t granted = 0;
            unsigned grow = m_uiGrow;
            do {
                granted += OnExpand(static_cast<unsigned>(m_uiCount + granted), grow);
            } while (granted < count);
            m_uiGrow = grow;
            Reallocate(m_uiCount + granted, items, count);
        } else if (count != 0) {
            std::memmove(m_pData + m_uiCount, items, count * sizeof(T));
        }
        T* const first = m_pData + m_uiCount;
        m_uiCount += count;
        return first;
    }

    // Elements to add to the capacity at a growth point; may change the grow step.
    virtual unsigned OnExpand(unsigned count, unsigned& grow) {
        unsigned const r = grow - count % grow;
        return count % grow != 0 ? r + grow : r;
    }

    T& operator[](unsigned i) { return m_pData[i]; }
    T const& operator[](unsigned i) const { return m_pData[i]; }

    unsigned m_uiGrow;
    T* m_pData;
    unsigned m_uiCount;
    mem::Heap* m_pHeap;

private:
    // Room left in the current array (the array exists and the count is not at a growth point).
    unsigned FreeRoom() const {
        unsigned const used = m_uiCount % m_uiGrow;
        return used != 0 || m_uiCount == 0 ? m_uiGrow - used : 0;
    }

    // Moves the elements to a new array of capacity elements on the list's heap and appends
    // the n given items there, before the old array (which may hold them) is freed.
    void Reallocate(std::uint64_t const capacity, T const* items, unsigned const n) {
        if (m_pHeap != nullptr) {
            mem::PushHeap(m_pHeap);
        }
        // A request beyond 32 bits can never be served by a heap.
        std::uint64_t const bytes = capacity * sizeof(T);
        void* block = nullptr;
        if (bytes <= 0xFFFFFFFFu) {
            block = mem::NewArray(static_cast<std::size_t>(bytes));
        } else {
            mem::AssertOutOfMemory(mem::kNewArrayLine);
        }
        if (m_pHeap != nullptr) {
            mem::PopHeap();
        }
        T* const array = static_cast<T*>(block);
        if (m_uiCount != 0) {
            std::memcpy(static_cast<void*>(array), m_pData, m_uiCount * sizeof(T));
        }
        if (n != 0) {
            std::memcpy(static_cast<void*>(array + m_uiCount), items, n * sizeof(T));
        }
        mem::DeleteBlock(m_pData);
        m_pData = array;
    }
};

// Each growth doubles the grow step, so the capacity doubles: 8, 16, 32, 64...
template <typename T>
class ExpList : public List<T> {
public:
    explicit ExpList(unsigned grow = 16) : List<T>(grow) {}
    ~ExpList() override {}

    unsigned OnExpand(unsigned count, unsigned& grow) override {
        if (count == 0) {
            return grow;
        }
        unsigned const old = grow;
        grow = old * 2;
        return 2 * old - count;
    }
};

}  // namespace Wug
