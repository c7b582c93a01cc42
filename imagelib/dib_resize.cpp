// Scaling a 24-bit picture: point sampling, or box averaging where it shrinks and linear
// interpolation where it grows.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dib_reshape.h"
#include "dib_resize.h"

namespace {

using Wide = int64_t;

// The range of source cells [first, first + 4) around a sampled position, clipped to the picture.
struct Box {
    LONG first, last;
    LONG count() const { return last - first + 1; }
};

Box box_around(LONG centre, LONG size) {
    return {centre - 2 < 0 ? 0 : centre - 2, centre + 1 >= size ? size - 1 : centre + 1};
}

// The destination cells [first, last] that source cell x of size old_size spreads over.
struct Span {
    LONG first, last;
    LONG n() const { return last - first > 1 ? last - first : 1; }
};

Span span_of(LONG x, LONG old_size, LONG new_size) {
    LONG first = static_cast<LONG>(static_cast<Wide>(new_size) * x / old_size);
    LONG last = static_cast<LONG>(static_cast<Wide>(new_size) * (x + 1) / old_size);
    return {first, last < new_size - 1 ? last : new_size - 1};
}

LONG scaled(LONG i, LONG from, LONG to) {
    return static_cast<LONG>(static_cast<Wide>(i) * from / to);
}

int point_sample(const DibReshape& job) {
    auto* columns = static_cast<LONG*>(std::malloc(static_cast<size_t>(job.dst_width) * sizeof(LONG)));
    if (columns == nullptr) return IMG_ERR_MEMORY;
    for (LONG j = 0; j < job.dst_width; ++j) columns[j] = 3 * scaled(j, job.src_width, job.dst_width);
    LONG previous = -1;
    for (LONG i = 0; i < job.dst_height; ++i) {
        if (job.cancelled()) {
            std::free(columns);
            return IMG_ERR_CANCELLED;
        }
        LONG r = scaled(i, job.src_height, job.dst_height);
        BYTE* out = job.dst_row(i);
        if (r == previous) {
            std::memcpy(out, job.dst_row(i - 1), static_cast<size_t>(job.dst_scan));
            continue;
        }
        const BYTE* in = job.src_row(r);
        // Four-byte copies while both the source and the next destination pixel have room for
        // the extra byte (the next pixel overwrites it); three bytes for the rest.
        LONG j = 0;
        for (; j + 1 < job.dst_width && columns[j] + 4 <= job.src_scan; ++j, out += 3) std::memcpy(out, in + columns[j], 4);
        for (; j < job.dst_width; ++j, out += 3) std::memcpy(out, in + columns[j], 3);
        previous = r;
    }
    std::free(columns);
    return IMG_OK;
}

// The linear blend at step g of n between two box sums of count pixels each.
BYTE blend(Wide n, Wide g, Wide sum, Wide next_sum, Wide count) {
    return static_cast<BYTE>(((n - g) * sum / count + g * next_sum / count) / n);
}

// Sum of the three channels of source columns [cols.first, cols.last] in row r.
void sum_columns(const DibReshape& job, LONG r, Box cols, Wide sum[3]) {
    sum[0] = sum[1] = sum[2] = 0;
    const BYTE* p = job.src_row(r) + 3 * cols.first;
    for (LONG x = cols.first; x <= cols.last; ++x, p += 3) {
        for (int c = 0; c < 3; ++c) sum[c] += p[c];
    }
}

// Both dimensions shrink: the mean of a 4x4 box around the sampled position.
int shrink_both(const DibReshape& job) {
    for (LONG i = 0; i < job.dst_height; ++i) {
        if (job.cancelled()) return IMG_ERR_CANCELLED;
        Box rows = box_around(scaled(i, job.src_height, job.dst_height), job.src_height);
        BYTE* out = job.dst_row(i);
        for (LONG j = 0; j < job.dst_width; ++j, out += 3) {
            Box cols = box_around(scaled(j, job.src_width, job.dst_width), job.src_width);
            Wide total[3] = {0, 0, 0};
            for (LONG r = rows.first; r <= rows.last; ++r) {
                Wide row_sum[3];
                sum_columns(job, r, cols, row_sum);
                for (int c = 0; c < 3; ++c) total[c] += row_sum[c];
            }
            Wide count = static_cast<Wide>(rows.count()) * cols.count();
            for (int c = 0; c < 3; ++c) out[c] = static_cast<BYTE>(total[c] / count);
        }
    }
    return IMG_OK;
}

// Height shrinks, width grows or stays: each source column is summed over a box of rows, then
// spread linearly over the destination columns it covers.
int shrink_rows_grow_columns(const DibReshape& job) {
    auto* sums = static_cast<Wide*>(std::malloc(static_cast<size_t>(job.src_width) * 3 * sizeof(Wide)));
    if (sums == nullptr) return IMG_ERR_MEMORY;
    for (LONG i = 0; i < job.dst_height; ++i) {
        if (job.cancelled()) {
            std::free(sums);
            return IMG_ERR_CANCELLED;
        }
        Box rows = box_around(scaled(i, job.src_height, job.dst_height), job.src_height);
        std::memset(sums, 0, static_cast<size_t>(job.src_width) * 3 * sizeof(Wide));
        for (LONG r = rows.first; r <= rows.last; ++r) {
            const BYTE* p = job.src_row(r);
            for (LONG k = 0; k < 3 * job.src_width; ++k) sums[k] += p[k];
        }
        const Wide count = rows.count();
        BYTE* out = job.dst_row(i);
        for (LONG x = 0; x < job.src_width; ++x) {
            Span span = span_of(x, job.src_width, job.dst_width);
            const Wide* here = sums + 3 * x;
            const Wide* next = sums + 3 * (x + 1 < job.src_width ? x + 1 : x);
            const Wide n = span.n();
            for (LONG g = 0; g <= span.last - span.first; ++g) {
                BYTE* o = out + 3 * (span.first + g);
                for (int c = 0; c < 3; ++c) o[c] = blend(n, g, here[c], next[c], count);
            }
        }
    }
    std::free(sums);
    return IMG_OK;
}

// Calls row(r, r1, n, g, out) for every destination row: source row r spreads over n + 1 rows
// (g = 0 ... n, the last one shared with the next source row), r1 is the row above it or r itself.
template <typename Row>
int for_each_spread_row(const DibReshape& job, Row row) {
    for (LONG r = 0; r < job.src_height; ++r) {
        Span span = span_of(r, job.src_height, job.dst_height);
        const LONG r1 = r + 1 < job.src_height ? r + 1 : r;
        for (LONG g = 0; g <= span.last - span.first; ++g) {
            if (job.cancelled()) return IMG_ERR_CANCELLED;
            row(r, r1, static_cast<Wide>(span.n()), static_cast<Wide>(g), job.dst_row(span.first + g));
        }
    }
    return IMG_OK;
}

// Height grows or stays, width shrinks: a box of columns in a source row and in the row above it,
// blended linearly over the destination rows the source row covers.
int grow_rows_shrink_columns(const DibReshape& job) {
    return for_each_spread_row(job, [&job](LONG r, LONG r1, Wide n, Wide g, BYTE* out) {
        for (LONG j = 0; j < job.dst_width; ++j, out += 3) {
            Box cols = box_around(scaled(j, job.src_width, job.dst_width), job.src_width);
            Wide s[3], s1[3];
            sum_columns(job, r, cols, s);
            sum_columns(job, r1, cols, s1);
            for (int c = 0; c < 3; ++c) out[c] = blend(n, g, s[c], s1[c], cols.count());
        }
    });
}

// Both dimensions grow or stay: bilinear interpolation between a source pixel and its neighbours
// to the right and above, a missing neighbour taken from the last row or column.
int grow_both(const DibReshape& job) {
    return for_each_spread_row(job, [&job](LONG r, LONG r1, Wide n, Wide g, BYTE* out) {
        const BYTE* low = job.src_row(r);
        const BYTE* high = job.src_row(r1);
        for (LONG x = 0; x < job.src_width; ++x) {
            Span cols = span_of(x, job.src_width, job.dst_width);
            const LONG x1 = x + 1 < job.src_width ? x + 1 : x;
            const Wide m = cols.n();
            for (LONG k = 0; k <= cols.last - cols.first; ++k) {
                BYTE* o = out + 3 * (cols.first + k);
                for (int c = 0; c < 3; ++c) {
                    Wide v = (n - g) * (m - k) * low[3 * x + c] + (n - g) * k * low[3 * x1 + c] +
                             g * (m - k) * high[3 * x + c] + g * k * high[3 * x1 + c];
                    o[c] = static_cast<BYTE>(v / (n * m));
                }
            }
        }
    });
}

int smooth(const DibReshape& job) {
    const bool rows_shrink = job.dst_height < job.src_height;
    const bool columns_shrink = job.dst_width < job.src_width;
    if (rows_shrink && columns_shrink) return shrink_both(job);
    if (rows_shrink) return shrink_rows_grow_columns(job);
    if (columns_shrink) return grow_rows_shrink_columns(job);
    return grow_both(job);
}

} // namespace

extern "C" int dib_resize_image(Dib* dib, LONG new_width, LONG new_height, WORD filter, ImgCancelFn cancel,
                                void* cancel_data) {
    // Every path reads three bytes per pixel; other depths would be read past their rows.
    bool same_size = new_width == dib->header.biWidth && new_height == dib->header.biHeight;
    if (!same_size && dib->header.biBitCount != 24) return IMG_ERR_FORMAT;
    return dib_reshape(dib, new_width, new_height, cancel, cancel_data,
                       filter == DIB_FILTER_SMOOTH ? smooth : point_sample);
}
