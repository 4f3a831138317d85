// An optional value kept on the heap: one pointer while empty, where a
// std::optional holds the whole value's room. For the bench's rare faults,
// which every resource of a large bench carries. Copies copy the value.
#pragma once

#include <memory>
#include <utility>

namespace visasim {

template <typename T>
class HeapOptional {
public:
    HeapOptional() = default;
    HeapOptional(const HeapOptional& other) : m_value(other ? std::make_unique<T>(*other) : nullptr) {}
    HeapOptional(HeapOptional&&) noexcept = default;
    HeapOptional& operator=(const HeapOptional& other)
    {
        if (this != &other)
            m_value = other ? std::make_unique<T>(*other) : nullptr;
        return *this;
    }
    HeapOptional& operator=(HeapOptional&&) noexcept = default;
    HeapOptional& operator=(T value)
    {
        m_value = std::make_unique<T>(std::move(value));
        return *this;
    }

    bool has_value() const { return m_value != nullptr; }
    explicit operator bool() const { return has_value(); }
    const T& operator*() const { return *m_value; }
    T& operator*() { return *m_value; }
    const T* operator->() const { return m_value.get(); }
    T* operator->() { return m_value.get(); }
    void reset() { m_value.reset(); }

    friend bool operator==(const HeapOptional& a, const HeapOptional& b)
    {
        return a && b ? *a == *b : a.has_value() == b.has_value();
    }
    // Set and equal to `value`, as a std::optional compares.
    template <typename U>
    friend bool operator==(const HeapOptional& a, const U& value)
    {
        return a && *a == value;
    }

private:
    std::unique_ptr<T> m_value;
};

}  // namespace visasim
