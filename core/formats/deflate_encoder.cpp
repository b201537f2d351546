#include "core/formats/deflate_encoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

namespace bw {
namespace {

// ---------------------------------------------------------------------------------------------
// The format's tables (RFC 1951, 3.2.5).

constexpr int kMaxMatch = 258;
constexpr uint32_t kWindow = 1u << 15;
constexpr size_t kMaxStored = 65535;
constexpr int kLitLenSymbols = 288, kDistSymbols = 30, kEndOfBlock = 256;

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the code-length code's lengths are written.
constexpr uint8_t kPrecodeOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

struct SymbolTables {
    std::array<uint8_t, kMaxMatch + 1> length;  // match length → length symbol − 257
    std::array<uint8_t, 512> distance;          // see distance_symbol
    std::array<uint8_t, kLitLenSymbols> fixed_lit_len;
    std::array<uint16_t, kLitLenSymbols> fixed_lit_code;
    std::array<uint8_t, kDistSymbols> fixed_dist_len;
    std::array<uint16_t, kDistSymbols> fixed_dist_code;
};

uint16_t reversed(uint32_t code, int len) {
    uint32_t r = 0;
    for (int b = 0; b < len; ++b) r |= ((code >> b) & 1) << (len - 1 - b);
    return static_cast<uint16_t>(r);
}

// Canonical codes for the lengths, bit-reversed: deflate sends a code's first bit first,
// into a stream packed from each byte's low bit.
void make_codes(const uint8_t* lens, int n, uint16_t* codes) {
    uint32_t count[16] = {}, next[16] = {};
    for (int i = 0; i < n; ++i) ++count[lens[i]];
    count[0] = 0;
    uint32_t code = 0;
    for (int len = 1; len < 16; ++len) {
        code = (code + count[len - 1]) << 1;
        next[len] = code;
    }
    for (int i = 0; i < n; ++i)
        codes[i] = lens[i] ? reversed(next[lens[i]]++, lens[i]) : 0;
}

const SymbolTables& tables() {
    static const SymbolTables t = [] {
        SymbolTables s{};
        for (int sym = 0; sym < 29; ++sym) {
            const int end = sym == 28 ? kMaxMatch + 1 : kLengthBase[sym + 1];
            for (int len = kLengthBase[sym]; len < end; ++len) s.length[static_cast<size_t>(len)] = static_cast<uint8_t>(sym);
        }
        // Distances up to 256 by themselves; above, every symbol's range starts at a multiple
        // of 128, so (d − 1) >> 7 tells the symbol.
        for (int sym = 0; sym < kDistSymbols; ++sym) {
            const int end = sym == 29 ? 32769 : kDistBase[sym + 1];
            for (int d = kDistBase[sym]; d < end; ++d) {
                const int i = d <= 256 ? d - 1 : 256 + ((d - 1) >> 7);
                s.distance[static_cast<size_t>(i)] = static_cast<uint8_t>(sym);
            }
        }
        for (int i = 0; i < kLitLenSymbols; ++i)
            s.fixed_lit_len[static_cast<size_t>(i)] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
        s.fixed_dist_len.fill(5);
        make_codes(s.fixed_lit_len.data(), kLitLenSymbols, s.fixed_lit_code.data());
        make_codes(s.fixed_dist_len.data(), kDistSymbols, s.fixed_dist_code.data());
        return s;
    }();
    return t;
}

int distance_symbol(const SymbolTables& t, uint32_t d) {
    return t.distance[d <= 256 ? d - 1 : 256 + ((d - 1) >> 7)];
}

// Huffman code lengths for the `n` frequencies, none above `limit`. Every used symbol gets a
// length, and at least two symbols do: some decoders refuse a code of one symbol. When the
// tree is too deep, the frequencies are flattened and the tree built again; with all of
// them at 1 it is at most ⌈log2 n⌉ deep, within every limit deflate sets.
void build_lengths(const uint32_t* freq, int n, int limit, uint8_t* lens) {
    std::fill(lens, lens + n, 0);
    std::array<uint64_t, kLitLenSymbols> leaves;
    int m = 0;
    for (int i = 0; i < n; ++i)
        if (freq[i]) leaves[static_cast<size_t>(m++)] = uint64_t{freq[i]} << 16 | static_cast<uint64_t>(i);
    if (m < 2) {
        const int a = m ? static_cast<int>(leaves[0] & 0xFFFF) : 0;
        lens[a] = 1;
        lens[a == 0 ? 1 : 0] = 1;
        return;
    }
    std::sort(leaves.begin(), leaves.begin() + m);
    std::array<uint64_t, 2 * kLitLenSymbols> weight;
    std::array<uint16_t, 2 * kLitLenSymbols> parent;
    std::array<uint8_t, 2 * kLitLenSymbols> depth;
    for (int shift = 0;; ++shift) {
        for (int i = 0; i < m; ++i) {
            const uint64_t f = leaves[static_cast<size_t>(i)] >> 16;
            weight[static_cast<size_t>(i)] = shift ? std::max<uint64_t>(1, f >> shift) : f;
        }
        // Two queues: the leaves in order of weight, and the joined nodes, which are made in
        // order of weight too; the two lightest heads join.
        int leaf = 0, node = m, made = m;
        auto lightest = [&] {
            if (leaf < m && (node == made || weight[static_cast<size_t>(leaf)] <= weight[static_cast<size_t>(node)]))
                return leaf++;
            return node++;
        };
        while (made < 2 * m - 1) {
            const int a = lightest(), b = lightest();
            weight[static_cast<size_t>(made)] = weight[static_cast<size_t>(a)] + weight[static_cast<size_t>(b)];
            parent[static_cast<size_t>(a)] = parent[static_cast<size_t>(b)] = static_cast<uint16_t>(made);
            ++made;
        }
        // A node's parent is made after it: depths from the root down.
        depth[static_cast<size_t>(2 * m - 2)] = 0;
        int deepest = 0;
        for (int i = 2 * m - 3; i >= 0; --i) {
            depth[static_cast<size_t>(i)] = static_cast<uint8_t>(std::min(255, depth[parent[static_cast<size_t>(i)]] + 1));
            if (i < m) deepest = std::max<int>(deepest, depth[static_cast<size_t>(i)]);
        }
        if (deepest <= limit) break;
    }
    for (int i = 0; i < m; ++i) lens[leaves[static_cast<size_t>(i)] & 0xFFFF] = depth[static_cast<size_t>(i)];
}

// ---------------------------------------------------------------------------------------------
// Search settings by level: how many earlier places with the same four bytes to try, the
// length at which a match is taken at once, and whether the next byte's match is tried
// before one is taken.
struct Search {
    bool lazy;
    uint32_t depth;
    int nice;
};
constexpr Search kSearch[13] = {
    {false, 0, 0},      {false, 2, 8},       {false, 6, 10},      {false, 12, 14},     {false, 16, 30},
    {true, 16, 30},     {true, 35, 65},      {true, 100, 130},    {true, 300, kMaxMatch},
    {true, 600, kMaxMatch}, {true, 1000, kMaxMatch}, {true, 2000, kMaxMatch}, {true, 4096, kMaxMatch}};

// A block ends after this many literals and matches, so that its codes follow the data.
constexpr size_t kBlockTokens = size_t{1} << 16;
// A block is looked at in parts of this many tokens; a part that would save this many bits
// (about what the codes in a block's header cost) as a block of its own starts a new one.
constexpr size_t kPartTokens = 2048;
constexpr double kSplitBits = 1000;
constexpr int kHashBits = 15, kHash3Bits = 15;
// A three-byte match only this near: far away it costs about what its literals would.
constexpr int32_t kNear3 = 8192;

// The shortest match worth taking depends on the data: where literals are cheap (few
// distinct bytes) or matches far, short ones cost more than the bytes they replace, and
// taking them also makes the literals' codes longer. So every so often a sample of what
// follows is parsed with each of these shortest lengths, and the one whose literals and
// matches code smallest is kept until the next trial.
constexpr int kTrialLengths[] = {3, 4, 6, 8, 12};
constexpr uint32_t kTrialBytes = 32768, kTrialEvery = 4u << 20;
// Inside a long match of a short period (a run of one pixel, mostly) only the last places
// go into the chains: they hold every phase of the period, so the next search finds its
// matches there, and the rest would cost much of the time.
constexpr int kInsertAll = 64;
constexpr uint32_t kInsertLast = 8;

uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
uint64_t load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Earlier places of the same bytes: for each hash of four bytes the newest place, chained
// to older ones, and for each hash of three bytes the newest place alone. Places are
// positions in the input; a chain is followed only while its places are in the window.
struct Chains {
    std::array<int32_t, size_t{1} << kHashBits> head;
    std::array<int32_t, kWindow> prev;
    std::array<int32_t, size_t{1} << kHash3Bits> head3;
    uint32_t inserted = 0;  // places before this one are in the chains

    void reset(uint32_t from) {
        head.fill(INT32_MIN / 2);
        head3.fill(INT32_MIN / 2);
        inserted = from;
    }
};

class Encoder {
public:
    size_t run(std::span<const uint8_t> data, int level, bool last, uint8_t* out, size_t capacity);

private:
    // --- output: bits packed from each byte's low bit, stored 8 bytes at a time
    void put(uint32_t value, int n) {
        bits_ |= uint64_t{value} << nbits_;
        nbits_ += n;
    }
    void flush_bits() {
        std::memcpy(p_, &bits_, 8);
        p_ += nbits_ >> 3;
        bits_ >>= nbits_ & ~7;
        nbits_ &= 7;
    }
    // Whether `n` more bits, the closing flush and one 8-byte store still fit.
    bool room(uint64_t n) const {
        return static_cast<uint64_t>(end_ - p_) * 8 >= static_cast<uint64_t>(nbits_) + n + 40 + 64;
    }
    void align() {
        nbits_ = (nbits_ + 7) & ~7;
        flush_bits();
    }

    // --- blocks
    bool write_block(size_t start, size_t end, bool final);
    bool write_stored(size_t start, size_t end, bool final);
    void write_tokens(const uint8_t* lit_len, const uint16_t* lit_code, const uint8_t* dist_len,
                      const uint16_t* dist_code);
    void clear_block() {
        ntokens_ = 0;
        part_token_ = 0;
        lit_freq_.fill(0);
        dist_freq_.fill(0);
    }
    struct BlockCodes {
        uint8_t lit_len[kLitLenSymbols], dist_len[kDistSymbols];
        uint64_t dynamic_bits = 0, fixed_bits = 0;
    };
    BlockCodes block_codes();

    // --- matches
    static uint32_t hash4(uint32_t v) { return (v * 0x1E35A7BDu) >> (32 - kHashBits); }
    static uint32_t hash3(uint32_t v) { return ((v << 8) * 0x9E3779B1u) >> (32 - kHash3Bits); }
    void insert(Chains& c, uint32_t pos) {
        const uint32_t v = load32(in_ + pos);
        const uint32_t h = hash4(v);
        c.prev[pos & (kWindow - 1)] = c.head[h];
        c.head[h] = static_cast<int32_t>(pos);
        if (use3_) c.head3[hash3(v)] = static_cast<int32_t>(pos);
    }
    void insert_up_to(Chains& c, uint32_t end) {
        end = std::min(end, hashable_);
        for (; c.inserted < end; ++c.inserted) insert(c, c.inserted);
    }
    int longest_match(Chains& c, uint32_t pos, int better_than, uint32_t& dist);
    // Gathers the literals and matches of [from, to) into the block. When `write`, a full
    // block is written and the parse stops after it, at a block boundary; otherwise it stops
    // with the block full. Returns the position reached (a match may end past `to`), or 0
    // when the block did not fit in the output.
    uint32_t parse(Chains& c, uint32_t from, uint32_t to, int min_len, bool write, uint32_t& block_start);
    int trial_min_len(uint32_t from);
    // Every few thousand tokens: when the part just gathered codes much smaller on its own
    // than together with the block before it, the block is written without it and the part
    // begins the next one.
    bool end_block_if_changed(uint32_t pos, uint32_t& block_start);

    void literal(uint8_t byte) {
        tokens_[ntokens_++] = byte;
        ++lit_freq_[byte];
    }
    void match(int len, uint32_t dist) {
        tokens_[ntokens_++] = static_cast<uint32_t>(len) << 16 | dist;
        ++lit_freq_[static_cast<size_t>(257 + t_.length[static_cast<size_t>(len)])];
        ++dist_freq_[static_cast<size_t>(distance_symbol(t_, dist))];
    }

    const SymbolTables& t_ = tables();
    const uint8_t* in_ = nullptr;
    uint32_t size_ = 0, hashable_ = 0;
    Search search_{};
    bool use3_ = true;
    Chains chains_, trial_chains_;
    // A literal is its byte, a match length << 16 | distance; with room for a lazy run's literals.
    std::array<uint32_t, kBlockTokens + kMaxMatch> tokens_;
    size_t ntokens_ = 0;
    std::array<uint32_t, kLitLenSymbols> lit_freq_;
    std::array<uint32_t, kDistSymbols> dist_freq_;
    // The block is looked at in parts: the counts before the part being gathered, and where
    // that part began among the tokens and in the input.
    std::array<uint32_t, kLitLenSymbols> before_lit_;
    std::array<uint32_t, kDistSymbols> before_dist_;
    double before_bits_ = 0;  // their ideal size, kept from the last look
    size_t part_token_ = 0;
    uint32_t part_pos_ = 0;

    uint8_t* p_ = nullptr;
    uint8_t* end_ = nullptr;
    uint64_t bits_ = 0;
    int nbits_ = 0;
};

int Encoder::longest_match(Chains& c, uint32_t pos, int better_than, uint32_t& dist) {
    const int max_len = static_cast<int>(std::min<uint32_t>(kMaxMatch, size_ - pos));
    const uint8_t* cur = in_ + pos;
    const uint32_t first = load32(cur);
    const uint32_t h = hash4(first), h3 = hash3(first);
    int32_t cand = c.head[h];
    const int32_t cand3 = c.head3[h3];
    c.prev[pos & (kWindow - 1)] = cand;
    c.head[h] = static_cast<int32_t>(pos);
    if (use3_) c.head3[h3] = static_cast<int32_t>(pos);
    c.inserted = pos + 1;
    if (better_than >= max_len) return 0;
    const int32_t oldest = static_cast<int32_t>(pos) - static_cast<int32_t>(kWindow - 1);
    int best = better_than;
    if (better_than < 3 && cand3 >= static_cast<int32_t>(pos) - kNear3 &&
        (load32(in_ + cand3) & 0xFFFFFF) == (first & 0xFFFFFF)) {
        best = 3;
        dist = pos - static_cast<uint32_t>(cand3);
    }
    for (uint32_t tries = search_.depth; tries && cand >= oldest;
         --tries, cand = c.prev[static_cast<uint32_t>(cand) & (kWindow - 1)]) {
        const uint8_t* m = in_ + cand;
        // The byte that would make this match longer than the best first: it differs most often.
        if (m[best] != cur[best] || load32(m) != first) continue;
        int len = 4;
        while (len + 8 <= max_len) {
            const uint64_t diff = load64(m + len) ^ load64(cur + len);
            if (diff) {
                len += std::countr_zero(diff) >> 3;
                goto measured;
            }
            len += 8;
        }
        while (len < max_len && m[len] == cur[len]) ++len;
    measured:
        if (len > best) {
            best = len;
            dist = pos - static_cast<uint32_t>(cand);
            if (len >= search_.nice || len == max_len) break;
        }
    }
    return best > better_than ? best : 0;
}

void Encoder::write_tokens(const uint8_t* lit_len, const uint16_t* lit_code, const uint8_t* dist_len,
                           const uint16_t* dist_code) {
    for (size_t i = 0; i < ntokens_; ++i) {
        const uint32_t token = tokens_[i];
        if (token < 256) {
            put(lit_code[token], lit_len[token]);
        } else {
            const uint32_t len = token >> 16, dist = token & 0xFFFF;
            const int ls = t_.length[len];
            put(lit_code[257 + ls], lit_len[257 + ls]);
            put(len - kLengthBase[ls], kLengthExtra[ls]);
            const int ds = distance_symbol(t_, dist);
            put(dist_code[ds], dist_len[ds]);
            put(dist - kDistBase[ds], kDistExtra[ds]);
        }
        flush_bits();
    }
    put(lit_code[kEndOfBlock], lit_len[kEndOfBlock]);
    flush_bits();
}

bool Encoder::write_stored(size_t start, size_t end, bool final) {
    size_t at = start;
    do {
        const size_t len = std::min(kMaxStored, end - at);
        if (!room(48 + 8 * uint64_t{len})) return false;
        put(final && at + len == end ? 1 : 0, 3);
        align();
        put(static_cast<uint32_t>(len | (~len & 0xFFFF) << 16), 32);
        flush_bits();
        std::memcpy(p_, in_ + at, len);
        p_ += len;
        at += len;
    } while (at < end);
    return true;
}

// The gathered literals' and matches' Huffman code lengths, and the bits they take, extra
// bits included, under those codes and under the fixed ones; block headers left out.
Encoder::BlockCodes Encoder::block_codes() {
    BlockCodes c;
    lit_freq_[kEndOfBlock] = 1;
    build_lengths(lit_freq_.data(), kLitLenSymbols, 15, c.lit_len);
    build_lengths(dist_freq_.data(), kDistSymbols, 15, c.dist_len);
    uint64_t extra = 0;
    for (int s = 0; s < kLitLenSymbols; ++s) {
        const uint64_t f = lit_freq_[static_cast<size_t>(s)];
        c.dynamic_bits += f * c.lit_len[s];
        c.fixed_bits += f * t_.fixed_lit_len[static_cast<size_t>(s)];
        if (s > 256 && s < 286) extra += f * kLengthExtra[s - 257];
    }
    for (int s = 0; s < kDistSymbols; ++s) {
        const uint64_t f = dist_freq_[static_cast<size_t>(s)];
        c.dynamic_bits += f * c.dist_len[s];
        c.fixed_bits += f * t_.fixed_dist_len[static_cast<size_t>(s)];
        extra += f * kDistExtra[s];
    }
    c.dynamic_bits += extra;
    c.fixed_bits += extra;
    return c;
}

// Writes the literals and matches gathered for input [start, end) as one block, in whichever
// of the three block types is smallest.
bool Encoder::write_block(size_t start, size_t end, bool final) {
    const BlockCodes codes = block_codes();
    const uint8_t* lit_len = codes.lit_len;
    const uint8_t* dist_len = codes.dist_len;

    // The dynamic header: both codes' lengths as one sequence, runs shortened by the
    // code-length code's symbols 16 (repeat the last length), 17 and 18 (runs of zeros).
    int nlit = 286, ndist = kDistSymbols;
    while (nlit > 257 && lit_len[nlit - 1] == 0) --nlit;
    while (ndist > 1 && dist_len[ndist - 1] == 0) --ndist;
    uint8_t all[320];
    std::memcpy(all, lit_len, static_cast<size_t>(nlit));
    std::memcpy(all + nlit, dist_len, static_cast<size_t>(ndist));
    const int count = nlit + ndist;
    uint8_t items[320], item_extra[320];
    int nitems = 0;
    uint32_t pre_freq[19] = {};
    for (int i = 0; i < count;) {
        const uint8_t v = all[i];
        int run = 1;
        while (i + run < count && all[i + run] == v) ++run;
        i += run;
        auto item = [&](int sym, int x) {
            items[nitems] = static_cast<uint8_t>(sym);
            item_extra[nitems++] = static_cast<uint8_t>(x);
            ++pre_freq[sym];
        };
        if (v == 0) {
            for (; run >= 11; run -= std::min(run, 138)) item(18, std::min(run, 138) - 11);
            if (run >= 3) {
                item(17, run - 3);
                run = 0;
            }
        } else {
            item(v, 0);
            --run;
            for (; run >= 3; run -= std::min(run, 6)) item(16, std::min(run, 6) - 3);
        }
        for (; run > 0; --run) item(v, 0);
    }
    uint8_t pre_len[19];
    uint16_t pre_code[19];
    build_lengths(pre_freq, 19, 7, pre_len);
    make_codes(pre_len, 19, pre_code);
    int npre = 19;
    while (npre > 4 && pre_len[kPrecodeOrder[npre - 1]] == 0) --npre;
    uint64_t header_bits = 5 + 5 + 4 + 3 * static_cast<uint64_t>(npre);
    for (int s = 0; s < 19; ++s) header_bits += uint64_t{pre_freq[s]} * pre_len[s];
    header_bits += uint64_t{pre_freq[16]} * 2 + uint64_t{pre_freq[17]} * 3 + uint64_t{pre_freq[18]} * 7;

    const uint64_t dynamic_bits = codes.dynamic_bits + 3 + header_bits;
    const uint64_t fixed_bits = codes.fixed_bits + 3;
    const uint64_t stored_bits = 48 * ((end - start + kMaxStored - 1) / kMaxStored + 1) + 8 * uint64_t{end - start};

    if (stored_bits < std::min(dynamic_bits, fixed_bits)) return write_stored(start, end, final);
    if (!room(std::min(dynamic_bits, fixed_bits))) return false;
    if (fixed_bits <= dynamic_bits) {
        put(final ? 1 : 0, 1);
        put(1, 2);
        write_tokens(t_.fixed_lit_len.data(), t_.fixed_lit_code.data(), t_.fixed_dist_len.data(),
                     t_.fixed_dist_code.data());
        return true;
    }
    uint16_t lit_code[kLitLenSymbols], dist_code[kDistSymbols];
    make_codes(lit_len, kLitLenSymbols, lit_code);
    make_codes(dist_len, kDistSymbols, dist_code);
    put(final ? 1 : 0, 1);
    put(2, 2);
    put(static_cast<uint32_t>(nlit - 257), 5);
    put(static_cast<uint32_t>(ndist - 1), 5);
    put(static_cast<uint32_t>(npre - 4), 4);
    flush_bits();
    for (int i = 0; i < npre; ++i) {
        put(pre_len[kPrecodeOrder[i]], 3);
        flush_bits();
    }
    static constexpr int kExtraBits[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
    for (int i = 0; i < nitems; ++i) {
        put(pre_code[items[i]], pre_len[items[i]]);
        put(item_extra[i], kExtraBits[items[i]]);
        flush_bits();
    }
    write_tokens(lit_len, lit_code, dist_len, dist_code);
    return true;
}

uint32_t Encoder::parse(Chains& c, uint32_t from, uint32_t to, int min_len, bool write, uint32_t& block_start) {
    uint32_t pos = from;
    use3_ = min_len <= 3;  // the three-byte places serve only three-byte matches
    while (pos < to) {
        uint32_t dist = 0;
        int len = pos < hashable_ ? longest_match(c, pos, min_len - 1, dist) : 0;
        if (len && search_.lazy) {
            // A longer match at the next byte is worth the one literal before it.
            while (len < search_.nice && pos + 1 < hashable_) {
                uint32_t next_dist = 0;
                const int next = longest_match(c, pos + 1, len, next_dist);
                if (!next) break;
                literal(in_[pos]);
                ++pos;
                len = next;
                dist = next_dist;
            }
        }
        if (len) {
            match(len, dist);
            if (len > kInsertAll && dist <= kInsertLast)
                c.inserted = std::max(c.inserted, pos + static_cast<uint32_t>(len) - kInsertLast);
            insert_up_to(c, pos + static_cast<uint32_t>(len));
            pos += static_cast<uint32_t>(len);
        } else {
            literal(in_[pos]);
            ++pos;
        }
        if (ntokens_ >= kBlockTokens) {
            if (!write) break;
            if (pos < size_) {
                if (!write_block(block_start, pos, false)) return 0;
                block_start = pos;
                clear_block();
                break;  // a block boundary: the caller may try the lengths again
            }
        } else if (write && ntokens_ >= part_token_ + kPartTokens) {
            if (!end_block_if_changed(pos, block_start)) return 0;
        }
    }
    return pos;
}

namespace {

// The bits an ideal code for these counts would take: N log2 N − Σ f log2 f.
double entropy_bits(const uint32_t* freq, int n) {
    double total = 0, sum = 0;
    for (int i = 0; i < n; ++i) {
        if (!freq[i]) continue;
        const double f = freq[i];
        total += f;
        sum += f * std::log2(f);
    }
    return total > 0 ? total * std::log2(total) - sum : 0;
}

double entropy_bits(const std::array<uint32_t, kLitLenSymbols>& lit, const std::array<uint32_t, kDistSymbols>& dist) {
    return entropy_bits(lit.data(), kLitLenSymbols) + entropy_bits(dist.data(), kDistSymbols);
}

}  // namespace

bool Encoder::end_block_if_changed(uint32_t pos, uint32_t& block_start) {
    double before_bits;  // of the counts that are "before" the next part
    if (part_token_ > 0) {
        std::array<uint32_t, kLitLenSymbols> lit;
        std::array<uint32_t, kDistSymbols> dist;
        for (size_t i = 0; i < lit.size(); ++i) lit[i] = lit_freq_[i] - before_lit_[i];
        for (size_t i = 0; i < dist.size(); ++i) dist[i] = dist_freq_[i] - before_dist_[i];
        lit[kEndOfBlock] = 0;
        const double together = entropy_bits(lit_freq_, dist_freq_);
        const double part = entropy_bits(lit, dist);
        before_bits = together;
        if (together > before_bits_ + part + kSplitBits) {
            // The last part differs from the block before it: the block ends where it began.
            const size_t all = ntokens_;
            std::swap(lit_freq_, before_lit_);
            std::swap(dist_freq_, before_dist_);
            ntokens_ = part_token_;
            if (!write_block(block_start, part_pos_, false)) return false;
            std::memmove(tokens_.data(), tokens_.data() + part_token_, (all - part_token_) * sizeof(uint32_t));
            ntokens_ = all - part_token_;
            lit_freq_ = lit;
            dist_freq_ = dist;
            block_start = part_pos_;
            before_bits = part;
        }
    } else {
        before_bits = entropy_bits(lit_freq_, dist_freq_);
    }
    before_bits_ = before_bits;
    before_lit_ = lit_freq_;
    before_dist_ = dist_freq_;
    part_token_ = ntokens_;
    part_pos_ = pos;
    return true;
}

int Encoder::trial_min_len(uint32_t from) {
    int chosen = 3;
    uint64_t best = UINT64_MAX;
    for (const int m : kTrialLengths) {
        trial_chains_.reset(from);
        clear_block();
        uint32_t unused = from;
        parse(trial_chains_, from, from + kTrialBytes, m, false, unused);
        const uint64_t bits = block_codes().dynamic_bits;
        if (bits < best) {
            best = bits;
            chosen = m;
        }
    }
    clear_block();
    return chosen;
}

size_t Encoder::run(std::span<const uint8_t> data, int level, bool last, uint8_t* out, size_t capacity) {
    in_ = data.data();
    size_ = static_cast<uint32_t>(data.size());
    hashable_ = size_ >= 4 ? size_ - 3 : 0;
    p_ = out;
    end_ = out + capacity;
    bits_ = 0;
    nbits_ = 0;
    search_ = kSearch[std::clamp(level, 0, 12)];
    if (!room(0)) return 0;

    if (size_ == 0) {
        if (last) {
            put(1, 1);  // a final fixed-code block holding only its end
            put(1, 2);
            put(t_.fixed_lit_code[kEndOfBlock], 7);
        }
    } else if (level <= 0) {
        if (!write_stored(0, size_, last)) return 0;
    } else {
        chains_.reset(0);
        clear_block();
        uint32_t pos = 0, block_start = 0, next_trial = 0;
        int min_len = 3;
        while (pos < size_) {
            if (pos >= next_trial) {
                if (size_ - pos >= 2 * kTrialBytes) min_len = trial_min_len(pos);
                next_trial = pos + kTrialEvery;
            }
            pos = parse(chains_, pos, size_, min_len, true, block_start);
            if (pos == 0) return 0;
        }
        if (!write_block(block_start, size_, last)) return 0;
    }
    if (!last) {
        // The sync flush: an empty stored block, not final, ending on a byte boundary.
        put(0, 3);
        align();
        put(0xFFFF0000u, 32);
    }
    flush_bits();
    if (nbits_) ++p_;
    return static_cast<size_t>(p_ - out);
}

}  // namespace

size_t encode_deflate_piece(std::span<const uint8_t> data, int level, bool last, uint8_t* out, size_t capacity) {
    if (data.size() > UINT32_MAX - kWindow) return 0;
    thread_local const std::unique_ptr<Encoder> encoder = std::make_unique<Encoder>();
    return encoder->run(data, level, last, out, capacity);
}

}  // namespace bw
