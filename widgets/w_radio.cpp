/*
 * Assembles the radio panel: one group box holding, row by row, the delay slider, the quality row,
 * the rate panel and the channel buttons, then the common-parameters column with three captioned
 * boxes and the power dial beside it. The constructor runs createPanels, layOutPanels and
 * forwardReports in that order, because the layout needs the widgets and the forwarding needs
 * delay and chanel. The remaining public methods hand their values to the nested panel that owns
 * them. setSerialTimeoutForBaud fills the common panel's box through serialTimeoutForBaud and then
 * this panel's visible twin.
 */
#include "widgets/w_radio.h"

#include "model/logging.h"
#include "widgets/devicemark.h"
#include "widgets/radiodelay.h"
#include "widgets/tooltips.h"
#include "widgets/w_chanel.h"
#include "widgets/w_power.h"
#include "widgets/w_quality.h"
#include "widgets/w_radiocommonleft.h"
#include "widgets/w_radiorate.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

W_Radio::W_Radio(QWidget *parent)
    : W_QWidget(parent)
{
    // Every control is created inside its final parent: moving a built
    // subtree into this styled panel would resolve fonts, palettes and the
    // style sheet of all its widgets once more.
    auto *outer = new QGridLayout(this);
    outer->setContentsMargins(10, 3, 0, 0);
    setStyleSheet(QStringLiteral("QGroupBox { margin-top: 0px; padding-top: 0px; padding-bottom: 0spx;}"));

    radioGroup = new QGroupBox(tr("Radio Module                    Subband (868.7-869.2 MHz)"), this);
    auto *grid = new QGridLayout(radioGroup);
    grid->setSpacing(0);

    // Order matters: layOutPanels and forwardReports both dereference the members that
    // createPanels fills.
    createPanels();
    layOutPanels(grid);
    forwardReports();

    outer->addWidget(radioGroup, 0, 0);
    DeviceMark::reserveRoom(this);
}

void W_Radio::createPanels()
{
    delay = new RadioDelay(radioGroup);
    delay->setMaximumHeight(30);
    quality = new W_Quality(radioGroup);
    quality->setMaximumHeight(35);
    rate = new W_RadioRate(radioGroup);
    rate->setMaximumHeight(55);
    // Only the rate panel wires its own controls at construction; the other nested panels report
    // only once a walk from an outer panel reaches them.
    rate->connectControls();
    chanel = new W_Chanel(radioGroup);
    chanel->setMaximumHeight(68);
    common = new W_RadioCommonLeft(radioGroup);
    common->setMaximumHeight(220);

    // These boxes carry the same object names as the hidden ones inside common, so a set by name,
    // which matches by prefix, reaches both.
    modulationBox = W_RadioCommonLeft::newModulationIndexBox(radioGroup);
    serialTimeoutBox = W_RadioCommonLeft::newSerialTimeoutBox(radioGroup);
    testAddressBox = W_RadioCommonLeft::newTestAddressBox(radioGroup);

    power = new W_Power(radioGroup);
    // Named so that setValue("Power", v) reaches it through the W_Power branch of the int setter,
    // which passes v & 0xFF.
    power->setObjectName(QStringLiteral("Power"));
    power->setMaximumHeight(110);
}

void W_Radio::layOutPanels(QGridLayout *grid)
{
    grid->addWidget(delay, 0, 0, 1, 3);
    grid->addWidget(quality, 1, 0, 1, 3);
    grid->addWidget(rate, 2, 0, 1, 3);
    grid->addWidget(chanel, 3, 0, 1, 3);
    grid->addWidget(common, 4, 0, 4, 1);
    // Pairs each twin box with its caption so that the loop creates every label with its buddy in
    // the same way.
    const struct {
        QString caption;
        QWidget *box;
    } captionedBoxes[] = {
        {tr("Modulation Index:  "), modulationBox},
        {tr("Serial Timeout:"), serialTimeoutBox},
        {tr("Address:"), testAddressBox},
    };
    // The three captioned boxes take rows 4 to 6 in columns 1 and 2, beside common, which spans
    // rows 4 to 7 in column 0; power takes row 7 across columns 1 and 2.
    constexpr int FirstCaptionedRow = 4;
    int row = FirstCaptionedRow;
    for (const auto &captioned : captionedBoxes) {
        auto *caption = new QLabel(captioned.caption, radioGroup);
        caption->setBuddy(captioned.box);
        grid->addWidget(caption, row, 1);
        grid->addWidget(captioned.box, row++, 2);
    }
    grid->addWidget(power, 7, 1, 1, 2);
    ToolTips::shareWithCaptions(radioGroup);
}

void W_Radio::forwardReports()
{
    // The slider is how the user sets the frame size.
    connect(delay, &RadioDelay::sgChange, this,
            [this](int v) { common->setValue(QStringLiteral("Frame size"), v); });
    // Channel buttons are built after the walk, so their choice is forwarded here.
    connect(chanel, &W_Chanel::sgTextChangeCustom, this, [this](const QString &name, const QString &val) {
        // Re-emitted under this panel's own signal, so it reaches listeners the same way a walked
        // control's report does.
        emit sgTextChange(name, val);
    });
}

void W_Radio::setRangeSettings(const RangeSettings &range)
{
    common->setRangeSettings(range);
}

void W_Radio::setSerialTimeoutForBaud(quint32 speed)
{
    // The returned timeout is either 200 or a range-file value of 0 to 10000, so the quint16 cast
    // keeps it intact.
    serialTimeoutBox->setValue(quint16(common->serialTimeoutForBaud(speed)));
}

double W_Radio::modulationIndex() const
{
    return common->modulationIndex();
}

void W_Radio::setChannels(const QStringList *list)
{
    // Both parts receive the same list; common ignores a null pointer.
    common->setChannels(list);
    chanel->setChannels(list);
}

void W_Radio::setDelayRange(quint8 minimum, quint8 maximum)
{
    delay->setRange(minimum, maximum);
}

void W_Radio::setDelay(double ms)
{
    delay->setDelay(ms);
}

void W_Radio::setPercent(quint8 p)
{
    rate->setPercent(p);
}

int W_Radio::avgRate() const
{
    return rate->avgRate();
}
