/*
 * Turns any exception into user text, using a BrindleError's own QString and otherwise decoding
 * what() as local 8-bit.
 */
#include "BrindleError.h"

namespace brindle {

QString errorText(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const BrindleError*>(&e))
        return own->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace brindle
