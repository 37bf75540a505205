#pragma once
#include "platform/os/large_blocks.h"
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace db {

// The values a query result keeps, appended one by one and read by index.
// The first few kilobytes grow as a vector, as most results are small; a
// long result goes on in large blocks (os::allocateLargeBlock) that are
// never moved: nothing read is copied again, and fresh memory is touched
// once, in huge pages where the system has them, instead of once per 4 KiB
// page and once more at every doubling.
template <typename T>
class RowStore {
public:
    RowStore() = default;
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;
    RowStore(RowStore&& other) noexcept { take(other); }
    RowStore& operator=(RowStore&& other) noexcept {
        if (this != &other) {
            clear();
            take(other);
        }
        return *this;
    }
    ~RowStore() { clear(); }

    size_t size() const { return size_; }

    const T& operator[](size_t i) const {
        if (i < kFirst) return first_[i];
        i -= kFirst;
        return large_[i / kLarge].get()[i % kLarge];
    }

    template <typename... Args>
    void emplace_back(Args&&... args) {
        if (size_ < kFirst) {
            first_.emplace_back(std::forward<Args>(args)...);
        } else {
            const size_t i = size_ - kFirst;
            // A block is added only when the index needs it, so a value whose
            // construction threw leaves no gap behind.
            if (large_.size() <= i / kLarge) large_.emplace_back(static_cast<T*>(os::allocateLargeBlock()));
            ::new (static_cast<void*>(large_.back().get() + i % kLarge)) T(std::forward<Args>(args)...);
        }
        ++size_;
    }

    void clear() {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (size_t i = kFirst; i < size_; ++i)
                large_[(i - kFirst) / kLarge].get()[(i - kFirst) % kLarge].~T();
        }
        large_.clear();
        std::vector<T>().swap(first_);
        size_ = 0;
    }

private:
    void take(RowStore& other) noexcept {
        first_ = std::move(other.first_);
        large_ = std::move(other.large_);
        size_ = std::exchange(other.size_, 0);
        other.first_.clear();
        other.large_.clear();
    }

    static_assert(sizeof(T) <= os::kLargeBlockBytes);
    static constexpr size_t kFirst = std::max<size_t>(1, 32768 / sizeof(T));
    static constexpr size_t kLarge = os::kLargeBlockBytes / sizeof(T);
    struct FreeLarge {
        void operator()(T* block) const { os::freeLargeBlock(block); }
    };
    std::vector<T> first_;
    std::vector<std::unique_ptr<T, FreeLarge>> large_;
    size_t size_ = 0;
};

}  // namespace db
