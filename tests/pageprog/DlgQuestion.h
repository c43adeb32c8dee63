#pragma once
// A modal question over a page: Yes and No on the soft keys, Esc cancels; it takes digits and
// counts seconds on a timer, so a script can see keys and time reach a nested loop.

#include "QXDialog.h"

namespace PageProg {

class DlgQuestion : public QXDialog {
public:
    enum Key { eYes = 1, eNo };

    explicit DlgQuestion(CWnd* parent);

    BOOL QXOnInitDialog() override;
    void OnSkey(KeyID key) override;
    void OnDigitButton(int digit) override;
    void OnTimer(UINT_PTR id) override;

    const QXLib::Str& GetTyped() const { return m_strTyped; }

private:
    QXLib::Str m_strTyped;
    int m_nSeconds = 0;
};

} // namespace PageProg
