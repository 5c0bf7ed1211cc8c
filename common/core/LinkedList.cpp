// The pooled doubly linked list.
#include "core/LinkedList.h"

#include "memory/MEM_classic.h"

#include <new>

namespace Wug {

// The node pool is placed in memory taken from heap when one is given, otherwise from the current
// source, and it serves ListNode-sized slots in blocks of kNodesPerBlock. When that memory cannot
// be had, the out-of-memory assertion fires and m_pPool stays null, so later insertions assert
// again and yield null iterators.
LinkedList::LinkedList(mem::Heap* const heap, CompareFunc const compare)
    : m_pPool(nullptr), m_pHead(nullptr), m_pTail(nullptr), m_pCompare(compare), m_iCount(0) {
    mem::MemorySource* const source = heap != nullptr ? heap : mem::GetCurrentSource();
    void* const memory = heap != nullptr ? operator new(sizeof(mem::DynamicSimpleMemoryPool), heap)
                                         : source->Alloc(sizeof(mem::DynamicSimpleMemoryPool));
    if (memory == nullptr) {
        mem::AssertOutOfMemory(mem::kNewObjectLine);
        return;
    }
    m_pPool = new (memory) mem::DynamicSimpleMemoryPool(source, sizeof(ListNode), kNodesPerBlock);
}

LinkedList::~LinkedList() {
    // A list whose pool was never made holds no nodes, so there is nothing to free.
    if (m_pPool == nullptr) {
        return;
    }
    // Clear must run before the pool is destroyed, because it returns each node to that pool.
    Clear();
    m_pPool->~DynamicSimpleMemoryPool();
    mem::DeleteBlock(m_pPool);
    m_pPool = nullptr;
}

void LinkedList::Clear() {
    // Only nodes are freed; the data pointers are not owned and are left alone. Each next pointer
    // is read before its node goes back to the pool.
    ListNode* node = m_pHead;
    while (node != nullptr) {
        ListNode* const next = node->m_pNext;
        m_pPool->Free(node);
        node = next;
    }
    m_pHead = nullptr;
    m_pTail = nullptr;
    m_iCount = 0;
}

// A node that cannot be had is fatal, like a list that cannot grow.
ListNode* LinkedList::NewNode(void* const data) {
    ListNode* const node = m_pPool != nullptr ? static_cast<ListNode*>(m_pPool->Alloc()) : nullptr;
    if (node == nullptr) {
        mem::AssertOutOfMemory(mem::kNewArrayLine);
        return nullptr;
    }
    node->m_pData = data;
    node->m_pNext = nullptr;
    node->m_pPrev = nullptr;
    return node;
}

// Links node in before next; a null next appends at the tail.
void LinkedList::LinkBefore(ListNode* const next, ListNode* const node) {
    // Example: for the list A, C with next = C, prev is A, and the links become A, node, C; with
    // next null, prev is the old tail and node becomes the new tail.
    ListNode* const prev = next != nullptr ? next->m_pPrev : m_pTail;
    node->m_pNext = next;
    node->m_pPrev = prev;
    if (prev != nullptr) {
        prev->m_pNext = node;
    } else {
        m_pHead = node;
    }
    if (next != nullptr) {
        next->m_pPrev = node;
    } else {
        m_pTail = node;
    }
    ++m_iCount;
}

ListIterator LinkedList::PushFront(void* const data) {
    return InsertBefore(First(), data);
}

ListIterator LinkedList::PushBack(void* const data) {
    return InsertBefore(End(), data);
}

ListIterator LinkedList::InsertBefore(ListIterator const& position, void* const data) {
    ListNode* const node = NewNode(data);
    if (node != nullptr) {
        LinkBefore(position.m_pNode, node);
    }
    return ListIterator(node);
}

ListIterator LinkedList::Insert(void* const data) {
    ListNode* next = m_pHead;
    if (m_pCompare == nullptr) {
        next = nullptr;  // a list without order appends
    }
    // The walk stops at the first node where compare(data, node) is not negative, so the new entry
    // goes before existing entries that compare equal to it. Example: with compare(a, b) = a - b
    // and data 5, 3, 1, inserting 3 stops at the existing 3 and lands before it.
    while (next != nullptr && m_pCompare(data, next->m_pData) < 0) {
        next = next->m_pNext;
    }
    return InsertBefore(ListIterator(next), data);
}

void LinkedList::Remove(ListIterator const& position) {
    ListNode* const node = position.m_pNode;
    if (node == nullptr) {
        return;
    }
    // The iterator's node must belong to this list; after the call it points at freed pool memory.
    if (node->m_pPrev != nullptr) {
        node->m_pPrev->m_pNext = node->m_pNext;
    } else {
        m_pHead = node->m_pNext;
    }
    if (node->m_pNext != nullptr) {
        node->m_pNext->m_pPrev = node->m_pPrev;
    } else {
        m_pTail = node->m_pPrev;
    }
    m_pPool->Free(node);
    --m_iCount;
}

void LinkedList::Remove(void const* const data) {
    // Only the first node holding this exact pointer goes; when there is none, Find returns End()
    // and that is what Remove receives.
    Remove(Find(First(), End(), data));
}

ListIterator LinkedList::Find(ListIterator from, ListIterator const& to,
                              void const* const data) const {
    for (; from != to && !from.IsEnd(); ++from) {
        // Pointers are compared, not the data they point at.
        if (*from == data) {
            return from;
        }
    }
    return to;
}

ListIterator LinkedList::Find(ListIterator from, ListIterator const& to, void const* const data,
                              MatchFunc const match) const {
    for (; from != to && !from.IsEnd(); ++from) {
        if (match(data, *from)) {
            return from;
        }
    }
    return to;
}

void LinkedList::Sort() {
    Sort(m_pCompare);
}

// Exchange passes over the data pointers (nodes stay in place) until a pass swaps nothing. After
// a swap the pass stays on the same node; the step still counts. Equal neighbours never swap.
void LinkedList::Sort(CompareFunc const compare) {
    // Empty and one-node lists make steps below 1 and are left unchanged.
    int const steps = m_iCount - 1;
    if (steps < 1 || compare == nullptr) {
        return;
    }
    bool swapped = true;
    while (swapped) {
        swapped = false;
        ListNode* current = m_pHead;
        for (int step = 0; step < steps; ++step) {
            ListNode* const next = current->m_pNext;
            // A pass ends with compare(current, next) not negative for neighbours. Example:
            // compare(a, b) = a - b on 1, 3, 2 gives 3, 1, 2, then 3, 2, 1, so this compare sorts
            // descending.
            if (compare(current->m_pData, next->m_pData) < 0) {
                void* const data = current->m_pData;
                current->m_pData = next->m_pData;
                next->m_pData = data;
                swapped = true;
            } else {
                current = next;
            }
        }
    }
}

}  // namespace Wug
