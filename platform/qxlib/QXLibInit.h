#pragma once
// LibUp and LibDown bracket the program: LibDown destroys every registered singleton (newest
// first), so the leak report that follows lists only real leaks.

namespace QXLib {

void LibUp();
void LibDown();
bool IsLibUp();

} // namespace QXLib
