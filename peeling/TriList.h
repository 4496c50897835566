// TriList<T>: a dense 3-D grid of T over an inclusive integer box, stored flat with x slowest
// and z fastest. The peelable object sorts its skin vertices into such a grid while its
// content is prepared; at run time only the list of non-empty cells is kept.
#pragma once

#include <stdexcept>
#include <vector>

template <class T>
class TriList {
public:
    std::vector<T> arr; // the cells, x slowest, z fastest
    int length = 0;     // X_Length * Y_Length * Z_Length
    int X_Length = 0, Y_Length = 0, Z_Length = 0; // cells per axis: max - min + 1
    int X_Offset = 0, Y_Offset = 0, Z_Offset = 0; // the minimum of each axis

    // A box from (minX, minY, minZ) to (maxX, maxY, maxZ), bounds included, of empty cells.
    TriList(int minX, int maxX, int minY, int maxY, int minZ, int maxZ)
        : X_Length(maxX - minX + 1), Y_Length(maxY - minY + 1), Z_Length(maxZ - minZ + 1),
          X_Offset(minX), Y_Offset(minY), Z_Offset(minZ), minX_(minX), maxX_(maxX), minY_(minY),
          maxY_(maxY), minZ_(minZ), maxZ_(maxZ) {
        length = X_Length * Y_Length * Z_Length;
        arr.resize(static_cast<std::size_t>(length));
    }

    int minX() const { return minX_; }
    int maxX() const { return maxX_; }
    int minY() const { return minY_; }
    int maxY() const { return maxY_; }
    int minZ() const { return minZ_; }
    int maxZ() const { return maxZ_; }

    // The cell at integer cell coordinates; throws "index is out of limit" outside the box.
    T& operator()(int i, int j, int k) { return arr[FlatIndex(i, j, k)]; }
    const T& operator()(int i, int j, int k) const { return arr[FlatIndex(i, j, k)]; }

    // The cell at a flat index, unchecked like any array access.
    T& operator[](int i) { return arr[static_cast<std::size_t>(i)]; }
    const T& operator[](int i) const { return arr[static_cast<std::size_t>(i)]; }

private:
    std::size_t FlatIndex(int i, int j, int k) const {
        if (i < minX_ || i > maxX_ || j < minY_ || j > maxY_ || k < minZ_ || k > maxZ_)
            throw std::out_of_range("index is out of limit");
        return static_cast<std::size_t>(((i - X_Offset) * Y_Length + (j - Y_Offset)) * Z_Length + (k - Z_Offset));
    }

    int minX_, maxX_, minY_, maxY_, minZ_, maxZ_;
};
