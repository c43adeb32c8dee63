/*
 * Logs the document's creation and destruction; it keeps no data.
 */
#include "KalvenorDoc.h"

#include "QXLibLog.h"

namespace Kalvenor {

KalvenorDoc::KalvenorDoc() { QXLOG(0, "KalvenorDoc::KalvenorDoc()"); }

KalvenorDoc::~KalvenorDoc() { QXLOG(0, "KalvenorDoc::~KalvenorDoc()"); }

} // namespace Kalvenor
