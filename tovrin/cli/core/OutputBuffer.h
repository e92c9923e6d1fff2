// Bytes that output is formatted into directly. A writer asks for room for
// the most it may write, writes through a plain pointer and commits where it
// ended, so a short line costs no call and no zero-filling.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace tovrin {

class OutputBuffer {
public:
    // At least n writable bytes after the text; valid until the buffer grows.
    char* room(size_t n) {
        if (capacity_ - size_ < n) {
            grow(n);
        }
        return data_.get() + size_;
    }
    // Ends the text at end, a pointer into the last room().
    void commit(const char* end) { size_ = static_cast<size_t>(end - data_.get()); }

    void append(const char* bytes, size_t n) {
        if (n != 0) {
            std::memcpy(room(n), bytes, n);
            size_ += n;
        }
    }
    void append(std::string_view bytes) { append(bytes.data(), bytes.size()); }
    void push(char c) {
        *room(1) = c;
        ++size_;
    }

    // Drops everything after the first size bytes.
    void truncate(size_t size) { size_ = std::min(size, size_); }
    void clear() { size_ = 0; }
    size_t size() const { return size_; }
    std::string_view view() const { return {data_.get(), size_}; }

private:
    void grow(size_t n) {
        const size_t capacity = std::max({capacity_ * 2, size_ + n, size_t{256}});
        std::unique_ptr<char[]> data(new char[capacity]); // no zero-fill: only the text is read
        if (size_ != 0) {
            std::memcpy(data.get(), data_.get(), size_);
        }
        data_ = std::move(data);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

} // namespace tovrin
