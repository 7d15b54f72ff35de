#pragma once
// The RFID card reader: one call, UL_Request(mode, buffer of 64 bytes), that returns 0 when a card
// was read and leaves the card's identifier in the first 7 bytes. The reader comes as a shared
// library exporting that function; the simulator serves tests, training and demonstrations.

#include <QByteArray>
#include <QLibrary>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <deque>

namespace tavlo {

using RfidBuffer = std::array<std::uint8_t, 64>;

// The request mode the program uses: read the card in the field.
inline constexpr std::uint8_t kRfidReadCard = 0x26;
// Library name when no setting names one; QLibrary adds the platform's prefix and suffix.
inline constexpr char kRfidDefaultLibrary[] = "function";

class RfidReader {
public:
    virtual ~RfidReader() = default;
    // 0 when a card was read into `buffer`.
    virtual int request(std::uint8_t mode, RfidBuffer& buffer) = 0;
};

// The code a card gives: its first 7 bytes as two-digit upper-case hexadecimal, every letter then
// written as its position in the alphabet counted from 0 (A → 0, B → 1 ...), digits only.
QString RfidCardCode(const RfidBuffer& buffer);

// A buffer filled with spaces, as every request starts.
RfidBuffer BlankRfidBuffer();

// One poll: the card's code, or empty when no card was read.
QString PollRfid(RfidReader& reader);

// The reader's shared library, loaded for the life of the object.
class LibraryRfidReader final : public RfidReader {
public:
    explicit LibraryRfidReader(const QString& library = QString::fromLatin1(kRfidDefaultLibrary));
    ~LibraryRfidReader() override;
    bool loaded() const { return fn_ != nullptr; }
    QString errorString() const { return error_; }
    // Without the library every request fails (returns -1).
    int request(std::uint8_t mode, RfidBuffer& buffer) override;

private:
    using Fn = int (*)(std::uint8_t mode, std::uint8_t* buffer);
    QLibrary lib_;
    Fn fn_ = nullptr;
    QString error_;
};

// Answers from a queue of card identifiers and keeps a journal of the calls.
class SimulatedRfidReader final : public RfidReader {
public:
    // `id` is the card's identifier (7 bytes; shorter ones are padded with spaces).
    void presentCard(const QByteArray& id) { cards_.push_back(id); }
    int request(std::uint8_t mode, RfidBuffer& buffer) override;
    const QStringList& journal() const { return journal_; }

private:
    std::deque<QByteArray> cards_;
    QStringList journal_;
};

}  // namespace tavlo
