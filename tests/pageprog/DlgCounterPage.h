#pragma once
// The first page: counts presses of a soft key, asks a modal question and shows its end code,
// hands over to the second page, ends the program.

#include "QXDialog.h"

namespace PageProg {

class DlgCounterPage : public QXDialog {
public:
    enum Key { eAsk = 1, eCount, eNext, eExit };

    explicit DlgCounterPage(CWnd* host);

    BOOL QXOnInitDialog() override;
    void OnSkey(KeyID key) override;
    void OnEscButton() override;

private:
    void Ask();
    void ShowPresses();

    int m_nPresses = 0;
};

} // namespace PageProg
