#include "storage/Lzss.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace tavlo::lzss {

namespace {

constexpr int kHashChains = 4096;
constexpr int kLengthBits = 4;  // L at every level
constexpr int kMaxTokenBits = 1 + 16 + 16;

struct Shape {
    int windowBits;   // W
    int lengthBits;   // L
    int minMatch;     // M
    qsizetype windowLen;
};

Shape MakeShape(int windowBits, int lengthBits)
{
    const int minMatch = std::max(3, (windowBits + lengthBits) / 9 + 1);
    return {windowBits, lengthBits, minMatch, (qsizetype(1) << windowBits) - 1 + minMatch};
}

// ---------------------------------------------------------------------------------------------
// Compressor

// Bits are stored most significant first; the stream is cut into 16-bit words, and the last
// pending 16..31 bits are flushed as one 32-bit word. That equals a plain MSB-first byte stream
// of 2 * (bits / 16) + 2 bytes, padded with zeros, which is what this writer produces.
class BitWriter {
public:
    explicit BitWriter(qsizetype capacity) : out_(capacity, Qt::Uninitialized), data_(reinterpret_cast<unsigned char*>(out_.data())) {}

    void Put(std::uint32_t value, int bits)
    {
        acc_ = (acc_ << bits) | value;
        pending_ += bits;
        totalBits_ += std::uint64_t(bits);
        while (pending_ >= 8) {
            pending_ -= 8;
            data_[pos_++] = static_cast<unsigned char>(acc_ >> pending_);
        }
    }

    // Bytes the word-wise writer has stored so far: whenever 32 bits are held, 16 go out.
    qsizetype WordBytesWritten() const { return totalBits_ < 32 ? 0 : qsizetype(2 * (totalBits_ / 16 - 1)); }

    QByteArray Finish()
    {
        const qsizetype total = qsizetype(2 * (totalBits_ / 16) + 2);
        if (pending_ > 0)
            data_[pos_++] = static_cast<unsigned char>(acc_ << (8 - pending_));
        while (pos_ < total)
            data_[pos_++] = 0;
        out_.truncate(total);
        return std::move(out_);
    }

private:
    QByteArray out_;
    unsigned char* data_;
    qsizetype pos_ = 0;
    std::uint64_t acc_ = 0;
    int pending_ = 0;
    std::uint64_t totalBits_ = 0;
};

// Positions of one hash value. The walk order is the order of `pos`; a full chain gives way at
// its oldest (smallest) position, which keeps its place. Positions come in increasing order, so
// age order is value order: `age` lists the slots oldest first (a ring from `head`), which makes
// both the eviction and the window pruning O(1) in the usual case.
struct Chain {
    int len = 0;
    int head = 0;
};

class Compressor {
public:
    Compressor(const unsigned char* data, qsizetype size, int windowBits, int chainLimit)
        : data_(data), size_(size), shape_(MakeShape(windowBits, kLengthBits)),
          maxMatch_(15 + shape_.minMatch), chainLimit_(chainLimit), chainCap_(chainLimit + 1),
          pos_(std::make_unique_for_overwrite<std::uint32_t[]>(std::size_t(kHashChains) * std::size_t(chainCap_))),
          age_(std::make_unique_for_overwrite<unsigned char[]>(std::size_t(kHashChains) * std::size_t(chainCap_))),
          chains_(kHashChains)
    {
    }

    std::optional<QByteArray> Run()
    {
        // Room for the whole input plus the header and flush: the size check below stops the
        // loop long before that is reached.
        BitWriter out(size_ + 64);
        out.Put(0x4C5A, 16);  // "LZ"
        out.Put(0x5353, 16);  // "SS"
        const auto size32 = std::uint32_t(size_);
        out.Put(size32 >> 16, 16);
        out.Put(size32 & 0xFFFF, 16);
        out.Put(std::uint32_t(shape_.windowBits), 8);
        out.Put(std::uint32_t(shape_.lengthBits), 8);

        qsizetype p = 0;
        while (p < size_) {
            if (out.WordBytesWritten() >= size_ - kRequiredSaving)
                return std::nullopt;
            const Match a = FindMatch(p, p);
            const Match b = p + 1 < size_ ? FindMatch(p + 1, p) : Match{};
            qsizetype next;
            if (a.length == 0 && b.length == 0) {
                PutLiteral(out, data_[p]);
                next = p + 1;
            } else if (a.length < b.length) {
                PutLiteral(out, data_[p]);
                PutMatch(out, b);
                next = p + 1 + b.length;
            } else {
                PutMatch(out, a);
                next = p + a.length;
            }
            for (qsizetype i = p; i < next; ++i)
                Insert(i);
            p = next;
        }
        out.Put(0, 16);  // end mark
        return out.Finish();
    }

private:
    struct Match {
        qsizetype distance = 0;
        qsizetype length = 0;  // 0: none
    };

    std::uint32_t Hash(qsizetype i) const
    {
        const std::uint32_t b0 = data_[i];
        const std::uint32_t b1 = i + 1 < size_ ? data_[i + 1] : 0;
        const std::uint32_t b2 = i + 2 < size_ ? data_[i + 2] : 0;
        return ((((b0 << 4) ^ b1) << 4 ^ b2) * 40543u >> 4) & 0xFFF;
    }

    std::uint32_t* Positions(std::uint32_t h) { return &pos_[std::size_t(h) * std::size_t(chainCap_)]; }
    unsigned char* Ages(std::uint32_t h) { return &age_[std::size_t(h) * std::size_t(chainCap_)]; }

    // Drops the positions before `oldest`: they are the chain's oldest entries.
    void Prune(std::uint32_t h, qsizetype oldest)
    {
        Chain& c = chains_[h];
        std::uint32_t* pos = Positions(h);
        unsigned char* age = Ages(h);
        if (c.len == 0 || pos[age[c.head]] >= oldest)
            return;
        // Compact the walk order, then rebuild the age ring from the survivors.
        int kept = 0;
        unsigned char newSlot[256];
        for (int s = 0; s < c.len; ++s) {
            if (pos[s] >= oldest) {
                newSlot[s] = static_cast<unsigned char>(kept);
                pos[kept++] = pos[s];
            }
        }
        // The dropped entries are the oldest ones, so the survivors are the ring's tail.
        unsigned char ring[256];
        for (int k = 0; k < kept; ++k)
            ring[k] = newSlot[age[Wrap(c.head + c.len - kept + k)]];
        std::memcpy(age, ring, std::size_t(kept));
        c.len = kept;
        c.head = 0;
    }

    int Wrap(int i) const { return i >= chainCap_ ? i - chainCap_ : i; }

    qsizetype CommonLength(qsizetype at, qsizetype q, qsizetype limit) const
    {
        if (size_ - at >= 24) {
            for (qsizetype k = 0; k < 24; k += 8) {
                std::uint64_t x, y;
                std::memcpy(&x, data_ + at + k, 8);
                std::memcpy(&y, data_ + q + k, 8);
                if (x != y)
                    return std::min<qsizetype>(limit, k + (__builtin_ctzll(x ^ y) >> 3));
            }
            return limit;
        }
        qsizetype k = 0;
        while (k < limit && data_[at + k] == data_[q + k])
            ++k;
        return k;
    }

    // Best match for the bytes at `at`; candidates are compared only up to the current input
    // position `p`, so a match never covers the bytes it is about to produce.
    Match FindMatch(qsizetype at, qsizetype p)
    {
        const std::uint32_t h = Hash(at);
        Prune(h, std::max<qsizetype>(0, at - shape_.windowLen));
        const std::uint32_t* chain = Positions(h);
        const int len = chains_[h].len;

        Match best;
        qsizetype bestLen = shape_.minMatch - 1;
        const qsizetype avail = std::min<qsizetype>(size_ - at, maxMatch_);
        const unsigned char* here = data_ + at;
        for (int i = 0; i < len; ++i) {
            const qsizetype q = chain[i];
            const qsizetype limit = std::min<qsizetype>(p - q, avail);
            // Only a longer count wins, and that needs the byte at bestLen to agree first.
            if (limit <= bestLen || data_[q + bestLen] != here[bestLen])
                continue;
            const qsizetype k = CommonLength(at, q, limit);
            if (k > bestLen) {
                bestLen = k;
                best = {at - q, k};
                if (k >= maxMatch_)
                    break;
            }
        }
        return best;
    }

    void Insert(qsizetype i)
    {
        const std::uint32_t h = Hash(i);
        Chain& c = chains_[h];
        std::uint32_t* pos = Positions(h);
        unsigned char* age = Ages(h);
        if (c.len == 0)
            c.head = 0;
        if (c.len <= chainLimit_) {
            pos[c.len] = std::uint32_t(i);
            age[Wrap(c.head + c.len)] = static_cast<unsigned char>(c.len);
            ++c.len;
        } else {
            // Full: the oldest gives way and keeps its slot; in the ring it becomes the youngest.
            pos[age[c.head]] = std::uint32_t(i);
            c.head = Wrap(c.head + 1);
        }
    }

    void PutLiteral(BitWriter& out, unsigned char byte) { out.Put(byte, 9); }

    void PutMatch(BitWriter& out, const Match& m)
    {
        out.Put(1, 1);
        out.Put(std::uint32_t(m.distance - shape_.minMatch), shape_.windowBits);
        out.Put(std::uint32_t(m.length - shape_.minMatch), shape_.lengthBits);
    }

    const unsigned char* data_;
    qsizetype size_;
    Shape shape_;
    qsizetype maxMatch_;
    int chainLimit_;
    int chainCap_;
    // Slots past a chain's length are never read, so these need no clearing (small inputs
    // would otherwise pay for clearing 2.6 MB on every call).
    std::unique_ptr<std::uint32_t[]> pos_;  // kHashChains chains of chainCap_ positions, walk order
    std::unique_ptr<unsigned char[]> age_;  // the same slots, oldest first from Chain::head
    std::vector<Chain> chains_;
};

struct LevelSetting {
    int windowBits;
    int chainLimit;
};

LevelSetting SettingFor(int level)
{
    switch (level) {
    case 1: return {13, 8};
    case 2: return {13, 16};
    case 3: return {14, 32};
    case 4: return {14, 128};
    default: return {10, 2};
    }
}

// ---------------------------------------------------------------------------------------------
// Decompressor

struct Header {
    std::uint32_t size;
    Shape shape;
};

std::uint32_t LoadBe32(const unsigned char* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::uint64_t LoadBe64(const unsigned char* p)
{
    return std::uint64_t(LoadBe32(p)) << 32 | LoadBe32(p + 4);
}

// The reader takes the stream word by word, so a lone last byte can never be read.
qsizetype ReadableBytes(QByteArrayView stream) { return stream.size() & ~qsizetype(1); }

std::optional<Header> ReadHeader(QByteArrayView stream)
{
    const qsizetype readable = ReadableBytes(stream);
    if (readable < kHeaderSize)
        return std::nullopt;
    const auto* s = reinterpret_cast<const unsigned char*>(stream.data());
    if (std::memcmp(s, "LZSS", 4) != 0)
        return std::nullopt;
    const int w = s[8];
    const int l = s[9];
    if (w < 1 || w > 16 || l < 1 || l > 16)
        return std::nullopt;
    Header h{LoadBe32(s + 4), MakeShape(w, l)};

    // The most a stream of this length can hold: a match gives more bytes per bit than a
    // literal (the longest match is at least 4 bytes, a match at most 33 bits), so as many
    // longest matches as fit, then literals in the bits left. A bigger size is a damaged header;
    // refusing it also keeps a few bytes from asking for gigabytes.
    const std::uint64_t matchBits = std::uint64_t(1 + w + l);
    const std::uint64_t longest = (std::uint64_t(1) << l) - 1 + std::uint64_t(h.shape.minMatch);
    const std::uint64_t bits = std::uint64_t(readable - kHeaderSize) * 8;
    if (h.size > bits / matchBits * longest + bits % matchBits / 9)
        return std::nullopt;
    return h;
}

}  // namespace

std::optional<QByteArray> Compress(QByteArrayView input, int level)
{
    if (input.size() < kMinInputSize || input.size() > qsizetype(std::numeric_limits<std::uint32_t>::max()))
        return std::nullopt;
    const LevelSetting setting = SettingFor(level);
    Compressor c(reinterpret_cast<const unsigned char*>(input.data()), input.size(), setting.windowBits, setting.chainLimit);
    return c.Run();
}

std::optional<QByteArray> StoreLiterals(QByteArrayView input, int level)
{
    if (input.size() > qsizetype(std::numeric_limits<std::uint32_t>::max()))
        return std::nullopt;
    const Shape shape = MakeShape(SettingFor(level).windowBits, kLengthBits);
    BitWriter out(kHeaderSize + input.size() + input.size() / 8 + 16);
    out.Put(0x4C5A, 16);  // "LZ"
    out.Put(0x5353, 16);  // "SS"
    const auto size32 = std::uint32_t(input.size());
    out.Put(size32 >> 16, 16);
    out.Put(size32 & 0xFFFF, 16);
    out.Put(std::uint32_t(shape.windowBits), 8);
    out.Put(std::uint32_t(shape.lengthBits), 8);
    for (const char c : input)
        out.Put(static_cast<unsigned char>(c), 9);  // literal: a 0 bit, then the byte
    out.Put(0, 16);  // end mark
    return out.Finish();
}

std::optional<std::uint32_t> UncompressedSize(QByteArrayView stream)
{
    const auto h = ReadHeader(stream);
    if (!h)
        return std::nullopt;
    return h->size;
}

std::optional<QByteArray> Decompress(QByteArrayView stream)
{
    const auto header = ReadHeader(stream);
    if (!header)
        return std::nullopt;
    const Shape shape = header->shape;
    const qsizetype size = header->size;
    const int w = shape.windowBits;
    const int l = shape.lengthBits;
    const int matchBits = 1 + w + l;
    const qsizetype minMatch = shape.minMatch;

    QByteArray result(size, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(result.data());
    const auto* in = reinterpret_cast<const unsigned char*>(stream.data()) + kHeaderSize;
    const auto* end = reinterpret_cast<const unsigned char*>(stream.data()) + ReadableBytes(stream);

    // Bits held left-aligned in `bits`; `count` of them are valid. Bits below them are either
    // zero or the stream's own next bits, so reloading them is harmless.
    std::uint64_t bits = 0;
    int count = 0;
    qsizetype pos = 0;
    while (pos < size) {
        if (count < kMaxTokenBits) {
            if (end - in >= 8) {
                bits |= LoadBe64(in) >> count;
                const int taken = (63 - count) >> 3;
                in += taken;
                count += taken * 8;
            } else {
                while (count <= 56 && in < end) {
                    bits |= std::uint64_t(*in++) << (56 - count);
                    count += 8;
                }
            }
        }
        if (count < 1)
            return std::nullopt;
        if ((bits >> 63) == 0) {
            if (count < 9)
                return std::nullopt;
            out[pos++] = static_cast<unsigned char>(bits >> 55);
            bits <<= 9;
            count -= 9;
        } else {
            if (count < matchBits)
                return std::nullopt;
            bits <<= 1;
            const qsizetype distance = qsizetype(bits >> (64 - w)) + minMatch;
            bits <<= w;
            const qsizetype length = qsizetype(bits >> (64 - l)) + minMatch;
            bits <<= l;
            count -= matchBits;
            if (distance > pos || length > size - pos)
                return std::nullopt;
            unsigned char* dst = out + pos;
            const unsigned char* src = dst - distance;
            if (distance >= length) {
                std::memcpy(dst, src, std::size_t(length));
            } else {
                // Overlapping copy repeats the last `distance` bytes, one byte at a time.
                for (qsizetype k = 0; k < length; ++k)
                    dst[k] = src[k];
            }
            pos += length;
        }
    }
    return result;
}

}  // namespace tavlo::lzss
