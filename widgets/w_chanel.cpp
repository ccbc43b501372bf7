#include "widgets/w_chanel.h"

#include "model/logging.h"
#include "model/numbertexts.h"
#include "model/paramtables.h"
#include "model/radiocalc.h"
#include "widgets/readout.h"
#include "widgets/w_pb.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>

#include <cmath>
#include <utility>

namespace {

// Up to this many channels fit on the row with their full text.
constexpr int MaxFullCaptions = 9;
// A channel in the subband, whose label has the shape of every channel's.
constexpr double SampleChannelMHz = 868.725;
// Characters of a channel text that hold its frequency in MHz ("868.725").
constexpr int FrequencyChars = 7;

double frequencyOf(const QString &channelText)
{
    return channelText.left(FrequencyChars).toDouble();
}

} // namespace

W_Chanel::W_Chanel(QWidget *parent)
    : W_QWidget(parent)
    , group(new QGroupBox)
    , buttonGrid(new QGridLayout)
    , label(new QLabel(tr("Channel")))
{
    auto *outer = new QGridLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(group, 0, 0);

    group->setObjectName(QStringLiteral("Chanel"));
    // The channel buttons' look is here, in one sheet for the whole row.
    group->setStyleSheet(QStringLiteral(
        "QGroupBox { margin-top: 1px; padding-top: 0px; padding-bottom: 5px; margin-bottom: 5px;}"
        "QPushButton { padding-left: 2px; padding-right: 2px; } "
        "QPushButton:checked  { background-color: #2c9bf4; }"));
    group->setLayout(buttonGrid);
    buttonGrid->setSpacing(0);
    buttonGrid->setContentsMargins(5, 0, 5, 0);

    // The label belongs to the group box but is placed only once the row of buttons exists.
    buttonGrid->addWidget(label, 0, 0);
    buttonGrid->removeWidget(label);

    const QString tip = tr("Channel: the radio frequency in the 868.7-869.2 MHz subband.\n"
                           "The RX filter decides how many channels fit (1 to 10) and how far apart they are.");
    group->setToolTip(tip);
    label->setToolTip(tip);
    reserveWidestRow();
}

void W_Chanel::reserveWidestRow()
{
    // The row is as wide and as high as its widest plan whatever plan it
    // shows, so that a new plan moves nothing beside or below it. Each button is as wide as
    // its caption, all captions of a row have one shape, and every RX filter has its plan.
    // Polishing a button under the row's style sheet is costly: the widest
    // caption is found by the font's advance, and only its buttons are made.
    const QString sample = ParamTables::channelLabel(SampleChannelMHz);
    W_Pb fontProbe(sample, true);
    fontProbe.setParent(group);
    fontProbe.ensurePolished();
    // The label's shape in the widest digits; the probes show it as every caption is shown.
    const QString shape = Readout::widestShape(fontProbe.fontMetrics(), {sample});
    int widestFull = 0;
    int widestShort = 0;
    buttonHeight = 0;
    for (bool full : {true, false}) {
        W_Pb probe(shape, full);
        probe.setParent(group);
        probe.ensurePolished();
        (full ? widestFull : widestShort) = probe.sizeHint().width();
        buttonHeight = qMax(buttonHeight, probe.sizeHint().height());
    }
    group->ensurePolished();
    const QMargins frame = group->contentsMargins();
    const QMargins grid = buttonGrid->contentsMargins();
    const int chrome = frame.left() + frame.right() + grid.left() + grid.right();
    int widestRow = 0;
    for (const RadioCalc::RxFilter &filter : RadioCalc::RxFilters) {
        if (!filter.choosable)
            continue;
        const int channels = RadioCalc::chooseRxFilter(filter.hz).channels;
        widestRow = qMax(widestRow, channels * (channels <= MaxFullCaptions ? widestFull : widestShort));
    }
    group->setMinimumWidth(chrome + widestRow);
}

void W_Chanel::setChannels(const QStringList *list)
{
    const bool rebuild = list && list->size() != buttons.size();
    if (rebuild) {
        for (W_Pb *button : std::as_const(buttons)) {
            buttonGrid->removeWidget(button);
            if (button != reporting) {
                delete button;
                continue;
            }
            // The button whose report led here is still inside its own signal:
            // it leaves the row now and is deleted once that report is over. A
            // button added since the last event-loop pass still has a show queued
            // by the layout; hidden explicitly, it is not shown as a window of its
            // own once it has no parent.
            button->hide();
            button->disconnect(this);
            button->setParent(nullptr);
            button->deleteLater();
        }
        buttons.clear();

        const bool full = list->size() <= MaxFullCaptions;
        for (const QString &text : *list) {
            qCDebug(lcPanels) << text;
            auto *button = new W_Pb(text, full);
            // One-line captions get the height of two-line ones: the row's height is the same for every plan.
            button->setMinimumHeight(qMax(button->minimumHeight(), buttonHeight));
            buttons << button;
            connect(button, &W_Pb::toggled, this, &W_Chanel::slChange);
        }
        for (int i = 0; i < buttons.size(); ++i)
            buttonGrid->addWidget(buttons.at(i), 1, i);
    }

    setChannel(current.isEmpty() ? 0 : nearestToCurrent());

    // The caption spans the row; placed again only when the row is new, as
    // placing it takes it out of the layout and puts it back.
    if (rebuild || !labelPlaced) {
        buttonGrid->addWidget(label, 0, 0, 1, qMax(1, buttons.size()));
        labelPlaced = true;
    }
}

int W_Chanel::nearestToCurrent() const
{
    const double target = frequencyOf(current);
    double best = 1000000;
    int chosen = 0;
    for (int i = 0; i < buttons.size(); ++i) {
        const double d = std::fabs(target - frequencyOf(buttons.at(i)->fullText()));
        if (d < best) {
            best = d;
            chosen = i;
        }
    }
    return chosen;
}

void W_Chanel::setChannel(int n)
{
    // Signals stay on: checking a new button reports the choice through slChange().
    for (int i = 0; i < buttons.size(); ++i) {
        W_Pb *button = buttons.at(i);
        if (i == n) {
            current = button->fullText();
            button->setChecked(true);
            showCurrent();
        } else {
            button->setChecked(false);
        }
    }
}

void W_Chanel::slChange(bool checked)
{
    auto *source = qobject_cast<W_Pb *>(sender());
    if (!source)
        return;

    if (!checked) {
        // A channel cannot be switched off, only replaced.
        const QSignalBlocker blocker(source);
        source->setChecked(true);
        return;
    }
    for (W_Pb *button : std::as_const(buttons)) {
        if (button == source)
            continue;
        const QSignalBlocker blocker(button);
        button->setChecked(false);
    }
    const QString text = source->fullText();
    {
        // A listener may rebuild the row while the source is in its signal.
        const QPointer<W_Pb> outer = std::exchange(reporting, source);
        emit sgChanel(text);
        emit sgTextChangeCustom(QStringLiteral("Chanel"), text);
        reporting = outer;
    }
    current = text;
    showCurrent();
}

void W_Chanel::showCurrent()
{
    label->setText(tr("Channel: %1").arg(NumberTexts::channel(current)));
}
