// A first-in first-out queue that allocates nothing until something is put
// in: a std::deque allocates its first block as it is made, which every
// device of a large bench paid for an error queue that mostly stays empty.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace visasim {

template <typename T>
class LazyQueue {
public:
    bool empty() const { return m_head == m_items.size(); }
    std::size_t size() const { return m_items.size() - m_head; }
    T& front() { return m_items[m_head]; }
    T& back() { return m_items.back(); }
    auto begin() const { return m_items.begin() + static_cast<std::ptrdiff_t>(m_head); }
    auto end() const { return m_items.end(); }

    void push_back(T item) { m_items.push_back(std::move(item)); }
    // Taken items leave the storage once they are half of it, so both ends
    // stay constant time on average.
    void pop_front()
    {
        if (++m_head == m_items.size()) {
            clear();
        } else if (2 * m_head >= m_items.size()) {
            m_items.erase(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(m_head));
            m_head = 0;
        }
    }
    void clear()
    {
        m_items.clear();
        m_head = 0;
    }

private:
    std::vector<T> m_items;
    std::size_t m_head = 0;  // the first item not taken yet
};

}  // namespace visasim
