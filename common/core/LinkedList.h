// Doubly linked list of untyped pointers. Nodes come from a pool that grows in blocks of 16 on
// the list's heap, so pushing and removing never search a heap.
#pragma once

#include "memory/MEM_Heap.h"
#include "memory/MEM_Pool.h"

namespace Wug {

struct ListNode {
    void* m_pData;
    ListNode* m_pNext;
    ListNode* m_pPrev;
};

// Orders a list: the list keeps compare(earlier, later) >= 0 for neighbours, so a - b gives a
// descending list.
typedef int (*CompareFunc)(void* a, void* b);
typedef bool (*MatchFunc)(void const* data, void const* element);

// A position in a LinkedList; the null node is the end.
class ListIterator {
public:
    ListIterator(ListNode* node = nullptr) : m_pNode(node) {}

    void* operator*() const { return m_pNode->m_pData; }
    ListIterator& operator++() {
        m_pNode = m_pNode->m_pNext;
        return *this;
    }
    ListIterator& operator--() {
        m_pNode = m_pNode->m_pPrev;
        return *this;
    }
    bool operator==(ListIterator const& other) const { return m_pNode == other.m_pNode; }
    bool operator!=(ListIterator const& other) const { return m_pNode != other.m_pNode; }
    bool IsEnd() const { return m_pNode == nullptr; }

    ListNode* m_pNode;
};

class LinkedList {
public:
    static constexpr unsigned kNodesPerBlock = 16;

    // Nodes come from heap; a null heap means the heap current now (the system source when
    // none is). compare may be null when the list is never sorted.
    explicit LinkedList(mem::Heap* heap, CompareFunc compare = nullptr);
    ~LinkedList();
    LinkedList(LinkedList const&) = delete;
    LinkedList& operator=(LinkedList const&) = delete;

    // Returns every node to the pool; the pool keeps its blocks.
    void Clear();

    ListIterator First() const { return ListIterator(m_pHead); }
    ListIterator Last() const { return ListIterator(m_pTail); }
    ListIterator End() const { return ListIterator(); }
    int GetCount() const { return m_iCount; }
    bool IsEmpty() const { return m_iCount == 0; }

    ListIterator PushFront(void* data);
    ListIterator PushBack(void* data);
    // Before position; the end position appends.
    ListIterator InsertBefore(ListIterator const& position, void* data);
    // Sorted insertion with the stored compare function: before the first element for which
    // compare(data, element) >= 0, so ahead of the elements that compare equal to it.
    ListIterator Insert(void* data);

    void Remove(ListIterator const& position);
    // Removes the first node holding data; nothing when there is none.
    void Remove(void const* data);

    // First position in [from, to) holding data (or matching it), else to.
    ListIterator Find(ListIterator from, ListIterator const& to, void const* data) const;
    ListIterator Find(ListIterator from, ListIterator const& to, void const* data,
                      MatchFunc match) const;

    void Sort();
    void Sort(CompareFunc compare);

    void SetCompareFunc(CompareFunc compare) { m_pCompare = compare; }

private:
    ListNode* NewNode(void* data);
    void LinkBefore(ListNode* next, ListNode* node);

    mem::DynamicSimpleMemoryPool* m_pPool;
    ListNode* m_pHead;
    ListNode* m_pTail;
    CompareFunc m_pCompare;
    int m_iCount;
};

}  // namespace Wug
