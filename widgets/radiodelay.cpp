/*
 * Builds the radio panel's "Delay:" row: a caption, a frame-size slider and a disabled line edit
 * that shows the frame time. The line edit's width is fixed once, from the longest frame time any
 * configuration can give, so later readings never resize the row. Tooltips come from the table and
 * are shared with the caption. The owner calls setRange and setDelay, and each slider value change
 * goes out through sgChange.
 */
#include "widgets/radiodelay.h"

#include "model/configmodel.h"
#include "model/numbertexts.h"
#include "model/paramtables.h"
#include "model/radiocalc.h"
#include "widgets/customslider.h"
#include "widgets/readout.h"
#include "widgets/tooltips.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace {
// Only the starting range: setRange replaces it.
constexpr int SliderMinimum = 1;
constexpr int SliderMaximum = 100;

// The longest frame time a configuration can give: the slowest serial
// speed, the largest frame, the longest preamble and sync word the format
// bytes hold, and the slowest radio rate a rate word other than 0 stands for.
double longestFrameTimeMs()
{
    using namespace RadioCalc;
    constexpr quint32 SlowestRateWord = 1;
    // The largest value a quint8 can hold is 255, the same bound setRange can take.
    constexpr int LargestFrame = std::numeric_limits<quint8>::max();
    const QList<ParamTables::SerialSpeed> &speeds = ParamTables::instance()->serialSpeeds;
    // Takes the lowest entry of the speed table, which gives the longest time per byte.
    const int slowestSpeed = std::min_element(speeds.cbegin(), speeds.cend(), [](const auto &a, const auto &b) {
                                 return a.speed < b.speed;
                             })->speed;
    return frameTime(slowestSpeed, ConfigModel::SixBits, ConfigModel::SixBits, FrameStartUnits, FrameGuardUnits,
                     LargestFrame, rateOfWord(SlowestRateWord));
}

QString frameTimeText(const QString &figure)
{
    return RadioDelay::tr("%1 ms").arg(figure);
}

const ToolTipRow ToolTipTable[] = {
    {"Radio Delay",
     QT_TRANSLATE_NOOP("RadioDelay",
                       "Frame size: how many bytes the modem gathers from the RS-485 line into one radio frame.\n"
                       "The range follows the serial speed.\n"
                       "Changes the average radio rate, the frame time beside it, the deviation,\n"
                       "the RX filter, the channel plan and Distance %.")},
};
} // namespace

RadioDelay::RadioDelay(QWidget *parent)
    : W_QWidget(parent)
    , slider(new CustomSlider(Qt::Horizontal))
    , delayText(new QLineEdit)
{
    slider->setObjectName(QStringLiteral("Radio Delay"));
    slider->setRange(SliderMinimum, SliderMaximum);
    slider->setValue(SliderMinimum);

    // The field only shows a reading and never takes input.
    delayText->setEnabled(false);

    setStyleSheet(QStringLiteral(
        "QGroupBox { margin-top: 20px; padding-top: 20px; padding-bottom: 0spx;}"));

    auto *caption = new QLabel(tr("Delay:"));
    caption->setBuddy(slider);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(10);
    grid->setContentsMargins(5, 15, 5, 0);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(slider, 0, 1);
    grid->addWidget(delayText, 0, 2);
    QStringList widest;
    // Every shape, wrapped in its unit, counts toward the width. For a longest time of 250 ms the
    // shapes are "0", "1.11111", "11.1111", "111.111" and "250", each followed by " ms".
    for (const QString &figure : Readout::generalNotationShapes(longestFrameTimeMs()))
        widest << frameTimeText(figure);
    Readout::reserveWidth(delayText, widest);

    ToolTips::apply(this, "RadioDelay", ToolTipTable);
    delayText->setToolTip(tr("Frame time in ms: how long one frame of this size takes,\n"
                             "on the serial line and over the air.\n"
                             "Follows the frame size, the serial speed and the quality."));
    ToolTips::shareWithCaptions(this);

    // Value changes caused by setRange clamping the slider are reported here too.
    connect(slider, &QSlider::valueChanged, this, &RadioDelay::sgChange);
}

void RadioDelay::setRange(quint8 minimum, quint8 maximum)
{
    // Each call can clamp the value and emit valueChanged, so one setRange may report two changes.
    slider->setMinimum(minimum);
    slider->setMaximum(maximum);
}

void RadioDelay::setDelay(double ms)
{
    slider->setDelay(ms);
    // Uses the same "%1 ms" wrapper as the width reserved in the constructor, so the text always
    // fits.
    delayText->setText(frameTimeText(NumberTexts::general(ms)));
}
