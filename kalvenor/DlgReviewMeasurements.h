#pragma once
// DlgReviewMeasurements: a saved results file shown read-only with the results page's list,
// colours, picture and text export; no measuring, skipping or saving; a screen-dump key; back
// leads to the stored-results browser. A file that cannot be read is reported and the page
// returns to the browser.

#include "DlgMeasurementResults.h"

namespace Kalvenor {

class DlgReviewMeasurements : public DlgMeasurementResults {
public:
    enum ReviewCommand { eCmdPrint = 11 };

    DlgReviewMeasurements(CWnd* pParent, const QXLib::Str& strFileName);
    ~DlgReviewMeasurements() override;

    void OnFire() override {}
    void OnSkey(KeyID command) override;
    // The reviewed file's name; the page's own caption when none is loaded.
    QXLib::Str GetCaption() const override;
    bool ToolOnInitDialog() override;
    QXLib::Str GetStatusText() override;
    void ExitToMainMenu() override;
    virtual void PrintPage();

    // The stored file's name without folders and extension, as the stored-results list shows
    // it, whole (the caption bar ends a name too long for it in an ellipsis; a name cut at a
    // fixed length would hide its end); empty when none.
    static QXLib::Str MakeCaption(const QXLib::Str& filePath);

    // Loads a results file for review into results: the setup it was taken with first (when it
    // can still be read), so that what the results file does not hold comes from that setup.
    // Returns the results file's reader code; on failure results are emptied. A CSV export
    // that does not follow the file is made to agree with it (KlvResultsCsv::MakeAgree): asked
    // for by the setup (or, without the setup, present) it is written again, else removed.
    static int LoadForReview(QXKlv::Results& results, const QXLib::Str& fileName);

private:
    QXLib::Str m_strFileName;
};

} // namespace Kalvenor
