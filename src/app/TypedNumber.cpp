/*
 * Collects up to three typed digits into one number: Start opens an entry, AddDigit extends it and
 * Finish returns the result and closes it.
 */
#include "app/TypedNumber.h"

namespace tavlo {

int TableIndexOfNumber(int number, int tableCount)
{
    return number >= 1 && number <= tableCount ? number - 1 : -1;
}

void TypedNumberEntry::Start(TypedKind kind)
{
    kind_ = kind;
    digits_.clear();
    lastAt_ = -1;
}

bool TypedNumberEntry::AddDigit(int digit, DateTime at)
{
    if (!active() || digit < 0 || digit > 9 || digits_.size() >= kMaxDigits)
        return false;
    if (!digits_.isEmpty() && at == lastAt_)
        return false;
    digits_ += QChar(u'0' + digit);
    lastAt_ = at;
    return true;
}

TypedKeys TypedNumberEntry::Finish()
{
    // Built before the reset below, which wipes both kind_ and digits_.
    TypedKeys r{kind_, digits_.isEmpty() ? 0 : digits_.toInt()};
    kind_ = TypedKind::None;
    digits_.clear();
    lastAt_ = -1;
    return r;
}

}  // namespace tavlo
