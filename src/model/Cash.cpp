#include "model/Cash.h"

namespace tavlo {

const std::vector<AListStolB>& SharedLines::get() const
{
    static const std::vector<AListStolB> none;
    return lines_ ? *lines_ : none;
}

void CopyCashRecord(AListKas& target, const AListKas& source)
{
    target = source;  // SharedLines copies the pointer, so both records use one line list
}

}  // namespace tavlo
