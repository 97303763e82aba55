#pragma once
// Fixed-width little-endian reading and writing over byte buffers, shared by
// every format. Records are always taken apart field by field.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace formats {

// Appends little-endian fields to a growing buffer.
class ByteWriter {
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
    void bytes(std::span<const std::uint8_t> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    void text(std::string_view text) {
        for (char c : text) u8(static_cast<std::uint8_t>(c));
    }
    std::size_t size() const { return bytes_.size(); }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads little-endian fields from bytes it does not own. A read past the end
// delivers zeros and clears ok(), so a caller checks once after a run of reads.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::uint8_t u8() {
        if (!has(1)) return fail();
        return data_[position_++];
    }
    std::uint16_t u16() {
        if (!has(2)) return fail();
        auto value = static_cast<std::uint16_t>(data_[position_] | (data_[position_ + 1] << 8));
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
    // The next count bytes; empty (and ok() cleared) when fewer are left.
    std::span<const std::uint8_t> bytes(std::size_t count) {
        if (!has(count)) {
            fail();
            return {};
        }
        auto out = data_.subspan(position_, count);
        position_ += count;
        return out;
    }

    bool has(std::size_t count) const { return ok_ && count <= data_.size() - position_; }
    bool ok() const { return ok_; }
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return data_.size() - position_; }

private:
    std::uint8_t fail() {
        ok_ = false;
        position_ = data_.size();
        return 0;
    }

    std::span<const std::uint8_t> data_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

}  // namespace formats
