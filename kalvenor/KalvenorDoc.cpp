#include "KalvenorDoc.h"

#include "QXLibLog.h"

KalvenorDoc::KalvenorDoc() { QXLOG(0, "KalvenorDoc::KalvenorDoc()"); }

KalvenorDoc::~KalvenorDoc() { QXLOG(0, "KalvenorDoc::~KalvenorDoc()"); }
