/*
 * Binds a labelled choice set to each enum field of the acquisition parameters and registers the
 * texts of each value: a short label and, where given, a longer one. Each set holds a pointer to
 * its field, so the binding has to be made for every object. Both constructors call BindLabels.
 * Assignment copies only the field values, so the sets of the left-hand object keep pointing at
 * its own fields.
 */
#include "QXDataAcqParamsStr.h"

QXDataAcqParamsStr::QXDataAcqParamsStr() { BindLabels(); }

// A member-wise copy of the sets would still point at the fields of other, so after the base copy
// the sets are bound afresh to this copy's fields.
QXDataAcqParamsStr::QXDataAcqParamsStr(const QXDataAcqParamsStr& other) : QXDataAcqParams(other) { BindLabels(); }

QXDataAcqParamsStr& QXDataAcqParamsStr::operator=(const QXDataAcqParamsStr& other)
{
    // The choice sets stay bound to this object's own fields.
    QXDataAcqParams::operator=(other);
    return *this;
}

// Each block first points one set at its field with SetValuePtr, then adds one AddLabel entry per
// text for a value of that field's enum.
void QXDataAcqParamsStr::BindLabels()
{
    using D = DataAcquisition;
    using E = QXAfe::Enums;
    m_leTrigSource.SetValuePtr(&m_eTrigSource);
    m_leTrigSource.AddLabel(E::eTrigFreeRun, L"F", L"Free Run");
    m_leTrigSource.AddLabel(E::eTrigTTL, L"T", L"TTL");
    m_leTrigSource.AddLabel(E::eTrigExternal, L"E", L"External");
    m_leTrigSource.AddLabel(E::eTrigTTL, L"L", L"Laser Tach");

    m_leTrigEdge.SetValuePtr(&m_eTrigEdge);
    m_leTrigEdge.AddLabel(E::eEdgePositive, L"+", L"+");
    m_leTrigEdge.AddLabel(E::eEdgeNegative, L"-", L"-");

    m_leXducerUnits.SetValuePtr(&m_eXducerUnits);
    m_leXducerUnits.AddLabel(D::eXducerAcc, L"Acc", L"Acceleration");
    m_leXducerUnits.AddLabel(D::eXducerVel, L"Vel", L"Velocity");
    m_leXducerUnits.AddLabel(D::eXducerDisp, L"D", L"Displacement");
    m_leXducerUnits.AddLabel(D::eXducerVolts, L"V", L"Volts");
    m_leXducerUnits.AddLabel(D::eXducerAccelms2, L"Accelm", L"Accelms2");
    m_leXducerUnits.AddLabel(D::eXducerAccelms2, L"Accelm", L"Accelms\u00B2");

    m_leDisplayUnits.SetValuePtr(&m_eDisplayUnits);
    // Most display units are added with a single text, where other sets pass a short and a long
    // form.
    m_leDisplayUnits.AddLabel(D::eDisplayG, L"g");
    m_leDisplayUnits.AddLabel(D::eDisplayMMS2, L"mm/s2");
    m_leDisplayUnits.AddLabel(D::eDisplayINS2, L"in/s2");
    m_leDisplayUnits.AddLabel(D::eDisplayMMS, L"mm/s");
    m_leDisplayUnits.AddLabel(D::eDisplayINS, L"in/s");
    m_leDisplayUnits.AddLabel(D::eDisplayUM, L"um");
    m_leDisplayUnits.AddLabel(D::eDisplayMILS, L"mils");
    m_leDisplayUnits.AddLabel(D::eDisplayVolts, L"V", L"Volts");
    m_leDisplayUnits.AddLabel(D::eDisplayEU, L"eu");
    m_leDisplayUnits.AddLabel(D::eDisplayMS2, L"m/s2");
    m_leDisplayUnits.AddLabel(D::eDisplayMM, L"mm");
    // This second group adds superscript-two spellings and the ips forms for values already
    // registered above, so those values carry two texts.
    m_leDisplayUnits.AddLabel(D::eDisplayMMS2, L"mm/s\u00B2");
    m_leDisplayUnits.AddLabel(D::eDisplayINS2, L"ips\u00B2");
    m_leDisplayUnits.AddLabel(D::eDisplayINS, L"ips");
    m_leDisplayUnits.AddLabel(D::eDisplayMS2, L"m/s\u00B2");

    m_leCoupling.SetValuePtr(&m_eCoupling);
    m_leCoupling.AddLabel(D::eCouplingAC, L"AC");
    m_leCoupling.AddLabel(D::eCouplingICP, L"ICP");
    m_leCoupling.AddLabel(D::eCouplingDC, L"DC");
    m_leCoupling.AddLabel(D::eCouplingDCOnly, L"DC Only");

    m_leInput.SetValuePtr(&m_eInput);
    m_leInput.AddLabel(D::eInputX, L"X");
    m_leInput.AddLabel(D::eInputY, L"Y");
    m_leInput.AddLabel(D::eInputZ, L"Z");
    m_leInput.AddLabel(D::eInputR, L"R");
    m_leInput.AddLabel(D::eInputT, L"T", L"Trigger");

    // This set is bound to the engine's frequency type (field 13), which offers only Hz and
    // Orders. The display frequency type, which adds CPM, has its own set at the end.
    m_leFreqType.SetValuePtr(&m_eFreqType);
    m_leFreqType.AddLabel(D::eFreqHz, L"H", L"Hz");
    m_leFreqType.AddLabel(D::eFreqOrders, L"O", L"Orders");

    m_leAvgType.SetValuePtr(&m_eAvgType);
    m_leAvgType.AddLabel(D::eAvgRMS, L"R", L"RMS");
    m_leAvgType.AddLabel(D::eAvgTimeSync, L"T", L"Timesync");
    m_leAvgType.AddLabel(D::eAvgPeakHold, L"P", L"PkHold");
    m_leAvgType.AddLabel(D::eAvgExponential, L"E", L"Exponential");
    m_leAvgType.AddLabel(D::eAvgNegative, L"N", L"Negative");

    m_leDetection.SetValuePtr(&m_eDetection);
    m_leDetection.AddLabel(D::eDetPeak, L"Pe", L"Peak");
    m_leDetection.AddLabel(D::eDetRMS, L"R", L"RMS");
    m_leDetection.AddLabel(D::eDetPkPk, L"PkPk");
    m_leDetection.AddLabel(D::eDetTruePeak, L"TruePk");
    m_leDetection.AddLabel(D::eDetTruePkPk, L"TruePkPk");
    // The long texts of the five detection values are added as separate entries after the short
    // ones.
    m_leDetection.AddLabel(D::eDetPeak, L"Peak");
    m_leDetection.AddLabel(D::eDetRMS, L"RMS");
    m_leDetection.AddLabel(D::eDetPkPk, L"Peak-Peak");
    m_leDetection.AddLabel(D::eDetTruePeak, L"True Peak");
    m_leDetection.AddLabel(D::eDetTruePkPk, L"True Peak-Peak");

    m_leWindow.SetValuePtr(&m_eWindow);
    m_leWindow.AddLabel(D::eWindowHanning, L"Han", L"Hanning");
    m_leWindow.AddLabel(D::eWindowHamming, L"Ham", L"Hamming");
    m_leWindow.AddLabel(D::eWindowFlatTop, L"F", L"FlatTop");
    m_leWindow.AddLabel(D::eWindowRect, L"R", L"Rect");

    m_leAutorangeMode.SetValuePtr(&m_eAutorangeMode);
    m_leAutorangeMode.AddLabel(D::eAutorangeContinuous, L"Auto(c", L"Auto(cont)");
    m_leAutorangeMode.AddLabel(D::eAutorangeOneShot, L"Auto(1", L"Auto(1shot)");
    m_leAutorangeMode.AddLabel(D::eAutorangeFixed, L"F", L"Fixed");

    m_leRangeMode.SetValuePtr(&m_eRangeMode);
    m_leRangeMode.AddLabel(eConservative, L"C", L"Conservative");
    m_leRangeMode.AddLabel(eAggressive, L"A", L"Aggressive");

    m_leMeasType.SetValuePtr(&m_eMeasType);
    m_leMeasType.AddLabel(eBaseband, L"B", L"Baseband");
    m_leMeasType.AddLabel(eESP, L"E", L"ESP");
    m_leMeasType.AddLabel(eGE, L"g", L"gE");
    m_leMeasType.AddLabel(eRPM, L"R", L"RPM");

    m_leMeasDomain.SetValuePtr(&m_eMeasDomain);
    // The short labels the settings list shows abbreviate Spectrum.
    m_leMeasDomain.AddLabel(eSpectrum, L"Spec", L"Spectrum");
    m_leMeasDomain.AddLabel(eTime, L"T", L"Time");
    m_leMeasDomain.AddLabel(eSpecTime, L"Spec+", L"Spec+Time");

    m_lePullSource.SetValuePtr(&m_ePullSource);
    m_lePullSource.AddLabel(E::ePullOn, L"On");
    m_lePullSource.AddLabel(E::ePullOff, L"Off");

    // On is the zero value of this enum; SetDefaults leaves the field at Off.
    m_leBinZeroing.SetValuePtr(&m_eBinZeroing);
    m_leBinZeroing.AddLabel(eBinZeroingOn, L"On");
    m_leBinZeroing.AddLabel(eBinZeroingOff, L"Off");

    // Bound to the display frequency type (field 27), which the Fmax limits, the Fmax list and the
    // CPM conversion of QXDataAcqParams read.
    m_leFrequencyType.SetValuePtr(&m_eFrequencyType);
    m_leFrequencyType.AddLabel(eHz, L"Hz");
    m_leFrequencyType.AddLabel(eCPM, L"CPM");
    m_leFrequencyType.AddLabel(eOrders, L"Orders");
}
