#pragma once
// CNumEdit: the number field of the manual-entry page. The first character typed after the
// program filled the field replaces its text; after that only digits and a point get in
// (any character into an empty field, so a sign can start a number). The left arrow deletes
// the last character; on an empty field it hands the field back to the program.

#include "CEdit.h"
#include "QXLibStr.h"

namespace Kalvenor {

class CNumEdit : public CEdit {
public:
    CNumEdit() = default;
    ~CNumEdit() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    bool IsTyping() const { return m_bTyping; }

    QXLib::Str GetText() const;

private:
    void SetTextAndCaretToEnd(const QXLib::Str& text);

    bool m_bTyping = false;
};

} // namespace Kalvenor
