#pragma once
// The acceptance-check program's document: it holds nothing (the job lives in the
// application's results); the document template needs one.

#include "CDocument.h"

namespace Kalvenor {

class KalvenorDoc : public CDocument {
public:
    KalvenorDoc();
    ~KalvenorDoc() override;
};

} // namespace Kalvenor
