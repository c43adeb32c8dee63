#pragma once
// QXDataAcqParamsStr: the acquisition parameters with a labelled choice set per enum field,
// for the setup pages' choice lists and for reading values back from text. Each set is bound
// to its field of this object (also in a copy). A value registered twice has two labels.

#include "LabelledEnum.h"
#include "QXDataAcqParams.h"

class QXDataAcqParamsStr : public QXDataAcqParams {
public:
    QXDataAcqParamsStr();
    QXDataAcqParamsStr(const QXDataAcqParamsStr& other);
    QXDataAcqParamsStr& operator=(const QXDataAcqParamsStr& other);
    ~QXDataAcqParamsStr() override = default;

    LabelledEnum<QXAfe::Enums::TrigSource> m_leTrigSource;
    LabelledEnum<QXAfe::Enums::Edge> m_leTrigEdge;
    LabelledEnum<DataAcquisition::XducerUnits> m_leXducerUnits;
    LabelledEnum<DataAcquisition::DisplayUnits> m_leDisplayUnits;
    LabelledEnum<DataAcquisition::Coupling> m_leCoupling;
    LabelledEnum<DataAcquisition::Input> m_leInput;
    LabelledEnum<DataAcquisition::FreqType> m_leFreqType;
    LabelledEnum<DataAcquisition::AvgType> m_leAvgType;
    LabelledEnum<DataAcquisition::Detection> m_leDetection;
    LabelledEnum<DataAcquisition::Window> m_leWindow;
    LabelledEnum<DataAcquisition::AutorangeMode> m_leAutorangeMode;
    LabelledEnum<RANGEMODE> m_leRangeMode;
    LabelledEnum<MEASTYPE> m_leMeasType;
    LabelledEnum<MEASDOMAIN> m_leMeasDomain;
    LabelledEnum<QXAfe::Enums::PullSource> m_lePullSource;
    LabelledEnum<BIN_ZEROING> m_leBinZeroing;
    LabelledEnum<FrequencyType> m_leFrequencyType;

private:
    void BindLabels();
};
