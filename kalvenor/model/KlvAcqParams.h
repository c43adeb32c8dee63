#pragma once
// KlvAcqParams: the parameters of one acceptance-check measurement: the engine's settings plus
// the results location (measurement index) the values go to, the envelope band served
// (0 baseband, 1 .. 4 gE1 .. gE4) and the running speed. Writes its parameter rows into a
// spectrum export.

#include "QXAqeParams.h"
#include "QXLibStr.h"

class QXMtCsv;

class KlvAcqParams : public QXAqe::Params {
public:
    KlvAcqParams();
    KlvAcqParams(const KlvAcqParams& other);
    ~KlvAcqParams() override;

    void SetDefaults() override;
    KlvAcqParams& operator=(const KlvAcqParams& other);

    virtual int GetLocationIndex() const { return m_nLocationIndex; }
    virtual void SetLocationIndex(int index) { m_nLocationIndex = index; }
    virtual int GetEnvelopeBand() const { return m_nEnvelopeBand; }
    virtual void SetEnvelopeBand(int envBand) { m_nEnvelopeBand = envBand; }
    // The parameter rows of channel ch (rows of channel-0 labels "CH1 ..." whatever ch is).
    virtual void WriteCsvParams(QXMtCsv& csv, int ch);
    // The RPM at single precision with "%g" (1234.5678 -> "1234.57").
    virtual QXLib::Str RpmToStr() const;
    // Exactly one finite number: the RPM becomes it; otherwise false and the RPM stays.
    virtual bool RpmFromStr(const wchar_t* text);
    virtual double GetRpm() const { return m_dRpm; }
    virtual void SetRpm(double rpm) { m_dRpm = rpm; }

    // Text of row "Sensor Units" for a units code.
    static QXLib::Str SensorUnitsText(int units);

protected:
    // The base readies the channel; then the channel's physical input is muted on the
    // headphones.
    bool SetChannel(int ch) override;

private:
    int m_nEnvelopeBand = 0;
    int m_nLocationIndex = -1;
    double m_dRpm = 0.0;
};
