/*
 * Asks a card reader for one card and turns the answer into a code of digits. A poll hands the
 * reader a fresh blank buffer and decodes it only on a zero return. The real reader forwards to a
 * library function resolved at construction, and the simulated one takes cards from a queue in the
 * order presented.
 */
#include "devices/RfidReader.h"

namespace tavlo {

QString RfidCardCode(const RfidBuffer& buffer)
{
    QString hex;
    for (int i = 0; i < 7; ++i)
        hex += QStringLiteral("%1").arg(buffer[i], 2, 16, QLatin1Char('0')).toUpper();
    QString code;
    // The hexadecimal digits A to F become 0 to 5, so byte 0x3C gives 3C and then 32; seven bytes
    // make fourteen digits.
    for (QChar c : hex) {
        if (c >= u'A' && c <= u'Z')
            code += QString::number(c.unicode() - u'A');
        else if (c >= u'0' && c <= u'9')
            code += c;
    }
    return code;
}

RfidBuffer BlankRfidBuffer()
{
    RfidBuffer b;
    b.fill(' ');
    return b;
}

QString PollRfid(RfidReader& reader)
{
    RfidBuffer buffer = BlankRfidBuffer();
    if (reader.request(kRfidReadCard, buffer) != 0)
        return {};
    return RfidCardCode(buffer);
}

LibraryRfidReader::LibraryRfidReader(const QString& library) : lib_(library)
{
    if (!lib_.load()) {
        error_ = lib_.errorString();
        return;
    }
    fn_ = reinterpret_cast<Fn>(lib_.resolve("UL_Request"));
    if (!fn_)
        error_ = lib_.errorString();
}

LibraryRfidReader::~LibraryRfidReader()
{
    fn_ = nullptr;
    if (lib_.isLoaded())
        lib_.unload();
}

int LibraryRfidReader::request(std::uint8_t mode, RfidBuffer& buffer)
{
    return fn_ ? fn_(mode, buffer.data()) : -1;
}

int SimulatedRfidReader::request(std::uint8_t mode, RfidBuffer& buffer)
{
    if (cards_.empty()) {
        journal_ << QStringLiteral("UL_Request %1 -> 1").arg(mode);
        return 1;
    }
    const QByteArray id = cards_.front();
    cards_.pop_front();
    for (int i = 0; i < 7; ++i)
        buffer[i] = i < id.size() ? static_cast<std::uint8_t>(id[i]) : ' ';
    journal_ << QStringLiteral("UL_Request %1 -> 0 %2").arg(mode).arg(QString::fromLatin1(id.left(7).toHex()));
    return 0;
}

}  // namespace tavlo
