#pragma once
// Fixed-width little-endian reading and writing over byte buffers. Files are
// read whole into memory and checked there; they are built whole in memory and
// written in one go. Records are always taken apart field by field.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace binary_io {

// Appends little-endian fields to a growing buffer.
class Writer {
public:
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void u16(std::uint16_t value) {
        bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value) {
        u16(static_cast<std::uint16_t>(value & 0xFFFF));
        u16(static_cast<std::uint16_t>(value >> 16));
    }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void bytes(const std::uint8_t* data, std::size_t count) {
        bytes_.insert(bytes_.end(), data, data + count);
    }
    void text(std::string_view text) {
        for (char c : text) u8(static_cast<std::uint8_t>(c));
    }
    // Overwrites a 32-bit field written earlier (sizes known only afterwards).
    void patch_u32(std::size_t offset, std::uint32_t value) {
        for (int k = 0; k < 4; ++k) bytes_.at(offset + k) = static_cast<std::uint8_t>(value >> (8 * k));
    }

    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& data() const { return bytes_; }
    std::vector<std::uint8_t>& data() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads little-endian fields from a buffer it does not own. A read past the end
// delivers zeros and clears ok(), so a caller checks once after a run of reads.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit Reader(const std::vector<std::uint8_t>& data) : Reader(data.data(), data.size()) {}

    std::uint8_t u8() {
        if (!has(1)) return fail();
        return data_[position_++];
    }
    std::uint16_t u16() {
        if (!has(2)) return fail();
        std::uint16_t value = static_cast<std::uint16_t>(data_[position_] | (data_[position_ + 1] << 8));
        position_ += 2;
        return value;
    }
    std::uint32_t u32() {
        if (!has(4)) return fail();
        std::uint32_t low = u16();
        std::uint32_t high = u16();
        return low | (high << 16);
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    // Copies count bytes into out; on a short buffer copies nothing.
    bool bytes(std::uint8_t* out, std::size_t count) {
        if (!has(count)) {
            fail();
            return false;
        }
        for (std::size_t k = 0; k < count; ++k) out[k] = data_[position_ + k];
        position_ += count;
        return true;
    }
    bool skip(std::size_t count) {
        if (!has(count)) {
            fail();
            return false;
        }
        position_ += count;
        return true;
    }

    bool has(std::size_t count) const { return ok_ && count <= size_ - position_; }
    bool ok() const { return ok_; }
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return size_ - position_; }

private:
    std::uint8_t fail() {
        ok_ = false;
        position_ = size_;
        return 0;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

}  // namespace binary_io
