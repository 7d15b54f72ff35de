// The compressor's fast search against a plain, step-by-step model of the search it must
// reproduce: chains as lists, pruning and insertion exactly as the format's writer does them, one
// bit at a time into 16-bit words and the 32-bit flush. Any difference in a single byte is a file
// the other implementation would write differently.
#include "storage/Lzss.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QString>
#include <algorithm>
#include <list>
#include <string>
#include <vector>

using namespace tavlo;

namespace {

// Run() searches the chains at the current position and the next, writes a literal or a match, and
// only then inserts the bytes it consumed. Find() and Insert() share the chains, and Find() also
// prunes them, so the order of these calls decides the output.
class ModelCompressor {
public:
    ModelCompressor(const QByteArray& in, int level) : b_(in)
    {
        static const int windowBits[] = {10, 13, 13, 14, 14, 10};
        static const int chainLimits[] = {2, 8, 16, 32, 128, 2};
        w_ = windowBits[level];
        chainLimit_ = chainLimits[level];
        m_ = std::max(3, (w_ + 4) / 9 + 1);
        // m_ comes out as 3 for each window size above. With 10 bits the farthest distance is 1023
        // + 3 = 1026, and the longest match is 15 + 3 = 18.
        windowLen_ = (1 << w_) - 1 + m_;
        longest_ = 15 + m_;
    }

    std::optional<QByteArray> Run()
    {
        const qsizetype size = b_.size();
        if (size < 32)
            return std::nullopt;
        for (char c : QByteArray("LZSS"))
            Put(static_cast<unsigned char>(c), 8);
        Put(quint32(size) >> 16, 16);
        Put(quint32(size) & 0xFFFF, 16);
        Put(quint32(w_), 8);
        Put(4, 8);
        qsizetype p = 0;
        while (p < size) {
            // Gives up when the output comes within 16 bytes of the input size. Bits still held in
            // acc_ are not counted, so the way Put() flushes affects where this happens.
            if (out_.size() >= size - 16)
                return std::nullopt;
            const auto [distA, lenA] = Find(p, p);
            // Looks one byte ahead, still without the byte at p among the candidates. The call
            // matters even when the first match is long, because it prunes the chain of p + 1.
            const auto [distB, lenB] = p + 1 < size ? Find(p + 1, p) : std::pair<qsizetype, qsizetype>{0, 0};
            qsizetype next;
            if (lenA == 0 && lenB == 0) {
                Put(0, 1);
                Put(Byte(p), 8);
                next = p + 1;
            } else if (lenA < lenB) {
                // Writing one byte plain pays when the next position matches longer: 4 against 5
                // gives a literal and a 5-byte match. Equal lengths take the match at p.
                Put(0, 1);
                Put(Byte(p), 8);
                PutMatch(distB, lenB);
                next = p + 1 + lenB;
            } else {
                PutMatch(distA, lenA);
                next = p + lenA;
            }
            for (qsizetype i = p; i < next; ++i)
                Insert(i);
            p = next;
        }
        Put(0, 16);
        // used_ is 16 to 31 here, so the shift of 1 to 16 moves the waiting bits to the top before
        // all four bytes go out.
        if (used_ > 0)
            acc_ <<= (32 - used_);
        for (int shift : {24, 16, 8, 0})
            out_.append(char(acc_ >> shift));
        return out_;
    }

private:
    quint32 Byte(qsizetype i) const { return i < b_.size() ? static_cast<unsigned char>(b_[i]) : 0; }

    void Put(quint32 v, int n)
    {
        for (int i = n - 1; i >= 0; --i) {
            acc_ = (acc_ << 1) | ((v >> i) & 1);
            // At 32 bits the upper half goes out and the lower half stays, so the latest 16 bits
            // are always held back.
            if (++used_ == 32) {
                out_.append(char(acc_ >> 24));
                out_.append(char(acc_ >> 16));
                used_ = 16;
            }
        }
    }

    void PutMatch(qsizetype dist, qsizetype len)
    {
        Put(1, 1);
        Put(quint32(dist - m_), w_);
        Put(quint32(len - m_), 4);
    }

    int Hash(qsizetype i) const { return int(((((Byte(i) << 4) ^ Byte(i + 1)) << 4 ^ Byte(i + 2)) * 40543u >> 4) & 0xFFF); }

    std::pair<qsizetype, qsizetype> Find(qsizetype at, qsizetype p)
    {
        auto& chain = chains_[Hash(at)];
        const qsizetype oldest = std::max<qsizetype>(0, at - windowLen_);
        chain.remove_if([&](qsizetype q) { return q < oldest; });
        qsizetype best = m_ - 1, dist = 0;
        for (qsizetype q : chain) {
            qsizetype k = 0;
            // The source may not run into p, so a match never overlaps itself and its distance is
            // at least its length.
            while (q + k < p && at + k < b_.size() && b_[at + k] == b_[q + k])
                ++k;
            if (k > best) {
                best = std::min(k, longest_);
                dist = at - q;
                if (k >= longest_)
                    break;
            }
        }
        return dist ? std::pair{dist, best} : std::pair<qsizetype, qsizetype>{0, 0};
    }

    void Insert(qsizetype i)
    {
        auto& chain = chains_[Hash(i)];
        // A chain grows to chainLimit_ + 1 entries, 3 for a limit of 2. After that the oldest
        // position is overwritten where it stands, so the chain is no longer in order of age and
        // the search order changes with it.
        if (qsizetype(chain.size()) <= chainLimit_)
            chain.push_back(i);
        else
            *std::min_element(chain.begin(), chain.end()) = i;
    }

    QByteArray b_;
    int w_, chainLimit_, m_;
    qsizetype windowLen_, longest_;
    std::list<qsizetype> chains_[4096];
    QByteArray out_;
    quint32 acc_ = 0;
    int used_ = 0;
};

// Inputs that fill chains past every limit, prune them, and hit the window edges.
std::vector<std::pair<std::string, QByteArray>> Inputs()
{
    std::vector<std::pair<std::string, QByteArray>> r;
    QRandomGenerator rng(42);
    auto wide = [](const QString& s) { return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2); };

    QByteArray records;
    for (int i = 0; i < 1500; ++i) {
        const QString name = QStringLiteral("Гость %1 %2").arg(rng.bounded(300)).arg(QChar(u'А' + rng.bounded(32)));
        records += wide(name) + QByteArray(40 - name.size() * 2 % 40, '\0');
        const double d = rng.bounded(100000) / 100.0;
        records += QByteArray(reinterpret_cast<const char*>(&d), 8);
    }
    r.emplace_back("records", records);

    QByteArray smallAlphabet(20000, Qt::Uninitialized);
    for (auto& c : smallAlphabet)
        c = char('a' + rng.bounded(3));
    r.emplace_back("three letters", smallAlphabet);

    QByteArray zeros(20000, '\0');
    for (int i = 0; i < zeros.size(); i += int(rng.bounded(1, 400)))
        zeros[i] = char(rng.bounded(256));
    r.emplace_back("sparse", zeros);

    QByteArray far;
    const QByteArray block = QByteArray("Счёт закрыт; оплата наличными. ").repeated(20);
    // With 8194 the next block starts exactly as far on as a 13-bit window reaches back, 8191 + 3,
    // and 8195 is one byte too far. 16386 and 16387 do the same for 14 bits.
    for (int gap : {1026, 1027, 8194, 8195, 16386, 16387}) {
        QByteArray filler(gap - block.size(), Qt::Uninitialized);
        for (auto& c : filler)
            c = char('0' + rng.bounded(8));
        far += block + filler;
    }
    r.emplace_back("repeats at window edges", far + block);
    return r;
}

}  // namespace

TEST(LzssCompressModel, SameBytesAsTheModelAtEveryLevel)
{
    for (const auto& [name, input] : Inputs()) {
        for (int level = lzss::kMinLevel; level <= lzss::kMaxLevel; ++level) {
            SCOPED_TRACE(name + ", level " + std::to_string(level));
            const auto expected = ModelCompressor(input, level).Run();
            const auto actual = lzss::Compress(input, level);
            ASSERT_EQ(actual.has_value(), expected.has_value());
            // At this level each input has to compress, so the test cannot pass just because both
            // sides give up.
            if (level == 4) {
                ASSERT_TRUE(expected.has_value());
            }
            if (expected) {
                // The sizes have to match first, because std::mismatch reads as many bytes from
                // expected as actual has.
                ASSERT_EQ(actual->size(), expected->size());
                const auto diff = std::mismatch(actual->begin(), actual->end(), expected->begin());
                EXPECT_EQ(diff.first - actual->begin(), actual->size()) << "first difference at this byte";
                EXPECT_EQ(lzss::Decompress(*actual), input);
            }
        }
    }
}
