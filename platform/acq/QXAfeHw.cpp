/*
 * Hands out one function-local static front end, built on first use.
 */
#include "QXAfeHw.h"

namespace QXAfe {

Hw* Hw::Instance()
{
    static Hw hw;
    return &hw;
}

} // namespace QXAfe
