#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace coder
{
// A dense array stored column by column (all of column 0, then column 1, ...). Resizing keeps the
// capacity, so a reused array stops allocating once it has reached its largest size.
template <typename T, int Dimensions>
class array
{
public:
    static_assert (Dimensions == 2, "only two-dimensional arrays are used");

    void set_size (int rows, int columns)
    {
        sizes = { rows, columns };
        values.resize ((size_t) rows * (size_t) columns);
    }

    int size (int dimension) const noexcept { return sizes[(size_t) dimension]; }
    int numel() const noexcept { return sizes[0] * sizes[1]; }

    T& operator[] (int index) noexcept { return values[(size_t) index]; }
    const T& operator[] (int index) const noexcept { return values[(size_t) index]; }

    T& at (int row, int column) noexcept { return values[(size_t) column * (size_t) sizes[0] + (size_t) row]; }
    const T& at (int row, int column) const noexcept
    {
        return values[(size_t) column * (size_t) sizes[0] + (size_t) row];
    }

    T* column (int c) noexcept { return values.data() + (size_t) c * (size_t) sizes[0]; }
    const T* column (int c) const noexcept { return values.data() + (size_t) c * (size_t) sizes[0]; }

private:
    std::array<int, 2> sizes { 0, 0 };
    std::vector<T> values;
};
} // namespace coder
