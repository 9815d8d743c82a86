#pragma once

// The overlap list: the overlaps of every pair of rectangles, kept as the rectangles they
// come from rather than one record per overlap.

#include "rechteck.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

// Reads as a list of TBaseRecht in pair order: for each appended list of rectangles, the
// intersection of every overlapping pair (i, j), i < j, ordered by i and then by j, with
// X = Y = 0 and the colour last set. It holds the edges of the rectangles it was given,
// so its memory grows with them, however many pairs overlap, and it does not change when
// the list it was given does. Entries are made as they are read.
class PairOverlaps {
public:
    // One appended list: its rectangles as they were, and what the command needs of its
    // overlaps, worked out once when it is appended. The rectangles are shared by copies of
    // the list, so that a copy kept to undo a command costs next to nothing.
    struct Layer {
        std::shared_ptr<const std::vector<TRect>> rects;
        TColor color = Colors::Black;
        std::uint64_t area = 0; // summed area of its overlaps, modulo 2^64
        bool anyPair = false;   // whether any two of its rectangles overlap
    };

    // Reads the entries in order, each made from its pair when the iterator reaches it.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TBaseRecht;
        using difference_type = std::ptrdiff_t;
        using pointer = const TBaseRecht*;
        using reference = const TBaseRecht&;

        Iterator() = default;
        reference operator*() const { return entry; }
        pointer operator->() const { return &entry; }
        Iterator& operator++();
        Iterator operator++(int);
        bool operator==(const Iterator& other) const
        {
            return layer == other.layer && i == other.i && j == other.j;
        }

    private:
        friend class PairOverlaps;
        Iterator(const std::vector<Layer>* layers, std::size_t layer);
        void settle(); // on the first overlapping pair from (layer, i, j) on, or at the end

        const std::vector<Layer>* layers = nullptr;
        std::size_t layer = 0, i = 0, j = 1;
        TBaseRecht entry;
    };

    // Appends the overlaps of every pair of rects. Nothing changes if this throws.
    void AppendPairsOf(const std::vector<TBaseRecht>& rects);
    // Empties the list and gives its memory back.
    void clear() noexcept;
    // Every entry held now reads with this colour; later ones start black.
    void SetColor(TColor color);

    // Counted when asked, by a search over the pairs: the program itself never asks.
    std::size_t size() const;
    bool empty() const;
    // The summed area of all entries, modulo 2^64.
    std::int64_t Area() const;

    Iterator begin() const { return {&layers, 0}; }
    Iterator end() const { return {&layers, layers.size()}; }
    const std::vector<Layer>& Layers() const { return layers; }

private:
    std::vector<Layer> layers;
};
