#ifndef PARAMTABLES_H
#define PARAMTABLES_H

#include <QList>
#include <QString>
#include <QStringList>

// The value tables shared by the main window, the panels and dizctl:
// channels, radio rates, serial speeds and transmit powers. One instance,
// created on first use, kept for the whole run and never changed: its
// channel lists hold the ten-channel plan. The plan a configuration calls
// for is derived with it (DerivedFigures), never stored here, so nothing
// that shows or edits a configuration depends on who built a plan last.
class ParamTables
{
public:
    struct Channel {
        QString label;
        quint16 freqMHz;
        quint16 fractFreq; // fraction of a MHz in units of 1/65536
    };
    // A radio rate an edit may choose; adding one is adding a row.
    struct RadioRate {
        QString label;
        int rate;     // bit/s
        // Kept as the modem's documented interface: the setup command's rate word
        // for the rate (preScale 15); an edit computes the word from the rate.
        int rateWord;
        quint8 rxBw;  // the setup command's filter code the rate takes when chosen
    };
    struct SerialSpeed {
        QString label;
        int speed;          // bit/s
        int serialTimeout;  // the serial timeout for this speed when diz.ini names none
    };
    struct Power {
        QString label; // dBm
        quint16 txPower;
    };

    static const ParamTables *instance();

    // Replaces this copy's channel plan: `count` channels in the 868.7-869.2 MHz subband.
    void buildChannels(quint8 count, quint16 stepKHz);
    // The plan buildChannels makes, leaving the current one alone; frequencies in kHz.
    static QList<int> planFrequencies(quint8 count, quint16 stepKHz);
    static QList<Channel> channelPlan(quint8 count, quint16 stepKHz);

    // Lookups by index; the caller passes a valid index.
    int rate(int index) const { return radioRates.at(index).rate; }
    // Kept as the documented lookup of a rate's word, like the column.
    int rateWord(int index) const { return radioRates.at(index).rateWord; }
    quint8 rxBw(int index) const { return radioRates.at(index).rxBw; }
    int speed(int index) const { return serialSpeeds.at(index).speed; }
    quint16 txPower(int index) const { return powers.at(index).txPower; }
    quint16 freqMHz(int index) const { return channels.at(index).freqMHz; }
    quint16 fractFreq(int index) const { return channels.at(index).fractFreq; }

    // Searches: the index of the first match, or -1.
    int indexOfFrequency(int kHz) const;
    // Kept as the documented search of the rate words, like the column.
    int indexOfRateWord(int rateWord) const;
    int indexOfRate(int rate) const;
    int indexOfSpeed(int speed) const;
    int indexOfTxPower(quint16 txPower) const;

    // A channel's label: "868.875 MHz".
    static QString channelLabel(double mhz);

    // Labels in list order, for filling combo boxes and button rows.
    QStringList channelLabels() const;
    QStringList radioRateLabels() const;
    QStringList serialSpeedLabels() const;
    QStringList powerLabels() const;

    QList<Channel> channels;
    QList<RadioRate> radioRates;
    QList<SerialSpeed> serialSpeeds;
    QList<Power> powers;
    QList<int> frequencies; // kHz

private:
    ParamTables();
};

#endif // PARAMTABLES_H
