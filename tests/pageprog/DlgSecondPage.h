#pragma once
// The second page: Back (or Esc) hands over to a new counter page.

#include "QXDialog.h"

namespace PageProg {

class DlgSecondPage : public QXDialog {
public:
    enum Key { eBack = 1 };

    explicit DlgSecondPage(CWnd* host);

    BOOL QXOnInitDialog() override;
    void OnSkey(KeyID key) override;
    void OnEscButton() override;
};

} // namespace PageProg
