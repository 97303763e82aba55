#pragma once
// The outcome of reading outside bytes: a value, or the reason a person can
// read for refusing them ("width 400 is outside 20..320").
#include <optional>
#include <string>
#include <utility>

namespace formats {

template <class T>
struct ReadResult {
    std::optional<T> value;
    std::string refusal;  // empty when value holds

    static ReadResult accept(T v) { return ReadResult{std::move(v), {}}; }
    static ReadResult refuse(std::string reason) { return ReadResult{std::nullopt, std::move(reason)}; }
    explicit operator bool() const { return value.has_value(); }
    const T& operator*() const { return *value; }
    T& operator*() { return *value; }
    const T* operator->() const { return &*value; }
    T* operator->() { return &*value; }
};

}  // namespace formats
